// OpResult: the value every fallible operation of the program returns.
//
// A status code (0 success, kNoStatus for a failure without a system status,
// anything else the HRESULT of the failed call) and the id of the message in
// the string table that describes the failure. The text is looked up in the
// user-interface language when the result is reported, so this type has no
// platform dependency and the portable layers can return it too.
//
// The type is [[nodiscard]]: a caller either acts on a result (returns it,
// reports it, tests it) or says with IgnoreResult that it decided not to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class [[nodiscard]] OpResult {
public:
    static constexpr uint32_t kNoStatus = 0xFFFFFFFFu;

    // Success: code 0, no message.
    OpResult() = default;
    static OpResult Success() { return OpResult(); }

    // A failure described by a string-table message and the failing call's
    // status. A status of 0 makes the result count as success.
    OpResult(uint32_t messageId, uint32_t status) : code_(status), messageId_(messageId) {}

    // A failure without a system status (reported without a parenthesis).
    explicit OpResult(uint32_t messageId) : code_(kNoStatus), messageId_(messageId) {}

    bool IsOk() const { return code_ == 0; }
    uint32_t Code() const { return code_; }
    uint32_t MessageId() const { return IsOk() ? 0 : messageId_; }
    bool HasStatus() const { return code_ != 0 && code_ != kNoStatus; }

    bool operator==(const OpResult&) const = default;

private:
    uint32_t code_ = 0;
    uint32_t messageId_ = 0;
};

// A result the caller has decided not to act on: a clean-up step, or a
// value the device may refuse and that then leaves things as they were.
// The call site says why beside it.
inline void IgnoreResult(const OpResult& /*result*/) {}

// The one line a failure report shows: "<Error>: <message>" and, for a
// result with a system status, " (<symbolic name>)".
std::wstring FormatReportText(std::wstring_view errorWord, std::wstring_view message, const OpResult& result,
                              std::wstring_view statusName);

//---------------------------------------------------------------------------
// Early returns on OpResult paths, the counterparts of the HRESULT macros
// (RETURN_IF_FAILED and its kin). A failure is traced with the expression,
// file and line through TraceResultFailure before it is returned.

// Writes one line about a failed step where a debugger (or WINEDEBUG) can
// see it; nothing in the native build.
void TraceResultFailure(uint32_t code, const char* expression, const char* file, int line);

// `status` is an HRESULT (any signed 32-bit status): a failed one returns
// OpResult(messageId, status) from the calling function.
#define RETURN_OP_IF_FAILED(status, messageId)                                                 \
    do {                                                                                       \
        const int32_t opStatus_ = static_cast<int32_t>(status);                                \
        if (opStatus_ < 0) {                                                                   \
            TraceResultFailure(static_cast<uint32_t>(opStatus_), #status, __FILE__, __LINE__); \
            return OpResult((messageId), static_cast<uint32_t>(opStatus_));                    \
        }                                                                                      \
    } while (0)

// When `cond` holds, returns OpResult(messageId): a failure without a
// system status.
#define RETURN_OP_IF(cond, messageId)                                           \
    do {                                                                        \
        if (cond) {                                                             \
            TraceResultFailure(OpResult::kNoStatus, #cond, __FILE__, __LINE__); \
            return OpResult(messageId);                                         \
        }                                                                       \
    } while (0)

// `expr` is an OpResult: a failure is returned unchanged, as every layer
// passes results up.
#define RETURN_IF_NOT_OK(expr)                                               \
    do {                                                                     \
        OpResult opResult_ = (expr);                                         \
        if (!opResult_.IsOk()) {                                             \
            TraceResultFailure(opResult_.Code(), #expr, __FILE__, __LINE__); \
            return opResult_;                                                \
        }                                                                    \
    } while (0)
