// The native build's failure trace: nobody listens there, and the tests
// check the results themselves. The Windows build uses result_trace_win.cpp.
#include "common/op_result.h"

void TraceResultFailure(uint32_t /*code*/, const char* /*expression*/, const char* /*file*/, int /*line*/) {}
