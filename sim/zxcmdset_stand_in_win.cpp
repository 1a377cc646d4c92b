// zxcmdset.dll as the ZoomText stand-in installs it: ZoomText's command
// library, answering from the stand-in's configuration and recording every
// call (sim/zoomtext_stand_in_registry_win.h). It runs inside the process
// that loaded it (the program, or a test).
//
// It answers:
//   ZoomTextVersionRunning   the configured version word while one of the
//                            mutexes "zxMutex9" and "zxMutex8" exists, else 0
//   ZxCommandApi(214, 0)     the configured state ("Magnifying")
//   ZxCommandApi(1030, ...)  the configured camera feature value
//   ZxCommandApi(1033/1023)  a camera area: the configured one, else the
//                            half of the screen the position names (the
//                            whole screen for 2, the given rectangle for 1),
//                            and the configured gap
//   every command            the configured result in its result field
//                            (none with "LeaveResult") and the configured
//                            return value (with "AnswerApi": only that
//                            command; the others succeed)
// A second build leaves out "_ZoomTextVersionRunning@0", as a damaged or
// foreign library would.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "magnifier/zoomtext_protocol.h"
#include "sim/zoomtext_stand_in_records.h"
#include "sim/zoomtext_stand_in_registry_win.h"

namespace {

using orvel::sim::AppendZoomTextStandInRecord;
using orvel::sim::ReadZoomTextStandInConfig;
using orvel::sim::ZoomTextStandInConfig;

bool MutexExists(const char* name)
{
    HANDLE mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, name);
    if (!mutex)
        return false;
    ::CloseHandle(mutex);
    return true;
}

std::vector<uint32_t> Words(const void* data, uint32_t bytes)
{
    std::vector<uint32_t> words(bytes / sizeof(uint32_t));
    if (data && bytes)
        std::memcpy(words.data(), data, words.size() * sizeof(uint32_t));
    return words;
}

Rect AreaFor(int32_t position, const Rect& asked, const ZoomTextStandInConfig& config)
{
    if (config.cameraArea)
        return *config.cameraArea;
    const int32_t width = ::GetSystemMetrics(SM_CXSCREEN);
    const int32_t height = ::GetSystemMetrics(SM_CYSCREEN);
    switch (position) {
    case 1:
        return asked;
    case 3:
        return {0, 0, width / 2, height};
    case 4:
        return {0, 0, width, height / 2};
    case 5:
        return {width / 2, 0, width, height};
    case 6:
        return {0, height / 2, width, height};
    default:
        return {0, 0, width, height};
    }
}

template <class Request>
void AnswerSplit(Request& request, const ZoomTextStandInConfig& config)
{
    request.cameraArea = AreaFor(request.position, request.cameraArea, config);
    request.gap = config.gap;
}

void SetResult(uint32_t& field, const ZoomTextStandInConfig& config)
{
    if (!config.leaveResult)
        field = config.result;
}

void RecordExport(const char* name)
{
    AppendZoomTextStandInRecord(FormatZoomTextExportRecord(name));
}

}  // namespace

extern "C" {

uint32_t WINAPI StandInZxCommandApi(uint32_t api, void* data)
{
    AppendZoomTextStandInRecord(FormatZoomTextCommandRecord({api, Words(data, ZoomTextDataBlockSize(api))}));
    ZoomTextStandInConfig config = ReadZoomTextStandInConfig();
    if (config.answerApi != 0 && config.answerApi != api) {
        config.result = 0;
        config.leaveResult = false;
        config.returnValue = 0;
    }
    if (api == kZoomTextStateQueryApi)
        return config.magnifying;
    if (!data)
        return config.returnValue;
    switch (api) {
    case 1030: {
        auto* block = static_cast<ZoomTextFeatureQueryBlock*>(data);
        block->value = config.cameraFeature;
        SetResult(block->result, config);
        break;
    }
    case 1033: {
        auto* block = static_cast<ZoomTextSplitBlock*>(data);
        AnswerSplit(block->request, config);
        SetResult(block->result, config);
        break;
    }
    case 1023: {
        auto* block = static_cast<ZoomTextSplitBlockV1*>(data);
        AnswerSplit(block->request, config);
        SetResult(block->result, config);
        break;
    }
    case 1024:
        SetResult(static_cast<ZoomTextReleaseBlock*>(data)->result, config);
        break;
    case 1025:
        SetResult(static_cast<ZoomTextBeginRenderBlock*>(data)->result, config);
        break;
    case 1026:
        SetResult(static_cast<ZoomTextEndRenderBlock*>(data)->result, config);
        break;
    default:
        break;
    }
    return config.returnValue;
}

uint32_t WINAPI StandInZoomTextVersionRunning()
{
    const bool running = MutexExists("zxMutex9") || MutexExists("zxMutex8");
    const uint32_t answer = running ? ReadZoomTextStandInConfig().versionWord : 0;
    AppendZoomTextStandInRecord(FormatZoomTextRunningRecord(answer));
    return answer;
}

uint32_t WINAPI StandInZxCommand(uint32_t /*command*/)
{
    RecordExport("ZxCommand");
    return 1;
}

uint32_t WINAPI StandInZoomTextIsMagnifying()
{
    RecordExport("ZoomTextIsMagnifying");
    return ReadZoomTextStandInConfig().magnifying;
}

uint32_t WINAPI StandInZoomTextStart(uint32_t /*how*/)
{
    RecordExport("ZoomTextStart");
    return 0;
}

uint32_t WINAPI StandInZxCommandSetPower(uint32_t /*on*/)
{
    RecordExport("ZxCommandSetPower");
    return 0;
}

uint32_t WINAPI StandInZoomTextExit()
{
    RecordExport("ZoomTextExit");
    return 0;
}

uint32_t WINAPI StandInZoomTextTestSpeech(uint32_t, uint32_t, uint32_t, uint32_t)
{
    RecordExport("ZoomTextTestSpeech");
    return 0;
}

}  // extern "C"
