/*
 * Binds six exports of a library at run time and forwards calls to them through function pointers
 * kept in one process-wide Bridge. LoadVantorBridge has to run first, and it fills the pointers
 * either all together or not at all. Each wrapper loads its pointer once, tests that copy and
 * calls through it, so calls made before loading or after a failed load are harmless no-ops.
 */
#include "magnifier/split_bridge_win.h"

#include "framework/program_module_win.h"

#include <atomic>
#include <string>

#include "framework/unique_handle.h"

namespace magnifier {

namespace {

constexpr wchar_t kLibraryName[] = L"cctvbridge.dll";

using InitFn = int(WINAPI*)(HWND, UINT);
using SetViewportFn = int(WINAPI*)(int, int, int, int, int, int);
using IntFn = int(WINAPI*)();
using StartRenderFn = void(WINAPI*)(DWORD);
using VoidFn = void(WINAPI*)();

// Written once on the user-interface thread before any call; the atomics
// let the presenter's thread see them whole.
struct Bridge {
    UniqueModule module;
    std::atomic<InitFn> init{nullptr};
    std::atomic<SetViewportFn> setViewport{nullptr};
    std::atomic<IntFn> clearViewport{nullptr};
    std::atomic<StartRenderFn> startRender{nullptr};
    std::atomic<VoidFn> stopRender{nullptr};
    std::atomic<IntFn> close{nullptr};
    // Not atomic, unlike the pointers, so only one thread may call LoadVantorBridge.
    bool tried = false;
};

Bridge& TheBridge()
{
    static Bridge bridge;
    return bridge;
}

}  // namespace

bool LoadVantorBridge()
{
    Bridge& bridge = TheBridge();
    if (bridge.tried)
        return VantorBridgeLoaded();
    // Set before the attempt, so a failure is final: later calls answer false without touching the
    // disk again.
    bridge.tried = true;
    const std::wstring folder = ProgramFolder();
    if (folder.empty())
        return false;
    // The name is appended directly, so the folder must already end with a separator.
    const std::wstring path = folder + kLibraryName;
    // Only the library beside the program, and no system dialog when it is
    // missing.
    const UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // With a full path, this flag makes Windows look for the library's own dependencies in that
    // library's folder instead of the program's.
    UniqueModule module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    ::SetErrorMode(oldMode);
    if (!module)
        return false;
    const auto init = ExportOf<InitFn>(module.Get(), "VantorZURU_Init");
    const auto setViewport = ExportOf<SetViewportFn>(module.Get(), "VantorZURU_SetViewport");
    const auto clearViewport = ExportOf<IntFn>(module.Get(), "VantorZURU_ClearViewport");
    const auto startRender = ExportOf<StartRenderFn>(module.Get(), "VantorZURU_StartRender");
    const auto stopRender = ExportOf<VoidFn>(module.Get(), "VantorZURU_StopRender");
    const auto close = ExportOf<IntFn>(module.Get(), "VantorZURU_Close");
    // Nothing has been stored in the bridge yet, so a library lacking even one export leaves every
    // wrapper inactive.
    if (!init || !setViewport || !clearViewport || !startRender || !stopRender || !close)
        return false;
    bridge.module = std::move(module);
    bridge.setViewport = setViewport;
    bridge.clearViewport = clearViewport;
    bridge.startRender = startRender;
    bridge.stopRender = stopRender;
    bridge.close = close;
    // Stored last because VantorBridgeLoaded tests this pointer alone: a thread that sees it set
    // also sees the other five.
    bridge.init = init;
    return true;
}

bool VantorBridgeLoaded()
{
    return TheBridge().init.load() != nullptr;
}

int VantorInit(HWND window, UINT message)
{
    const InitFn init = TheBridge().init.load();
    return init ? init(window, message) : 0;
}

void VantorSetViewport(const RECT& area, int gap, int option)
{
    if (const SetViewportFn setViewport = TheBridge().setViewport.load())
        setViewport(area.left, area.top, area.right, area.bottom, gap, option);
}

void VantorClearViewport()
{
    if (const IntFn clearViewport = TheBridge().clearViewport.load())
        clearViewport();
}

void VantorStartRender(DWORD threadId)
{
    if (const StartRenderFn startRender = TheBridge().startRender.load())
        startRender(threadId);
}

void VantorStopRender()
{
    if (const VoidFn stopRender = TheBridge().stopRender.load())
        stopRender();
}

void VantorClose()
{
    if (const IntFn close = TheBridge().close.load())
        close();
}

}  // namespace magnifier
