/*
 * Holds the one application object and runs the program through it. AfxWinMain takes the object
 * from g_app, which the constructor fills, so the object must exist before the entry runs. Run
 * then alternates idle work with messages: each message is offered to PreTranslateMessage and is
 * dispatched only if no window claims it. The settings calls pass straight to profile_, which
 * SetRegistryKey points at the program's own key.
 */
#include "framework/app_base.h"

#include "framework/frame_wnd.h"
#include "framework/message_box.h"
#include "framework/resources.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinApp::CWinApp(const wchar_t* appName) : appName_(appName ? appName : L"")
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    // An object that g_app no longer names leaves the pointer alone, so destroying it cannot
    // unregister a later one.
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetRegistryKey(const wchar_t* company)
{
    // With company "Acme" and name "Demo" the key is Software\Acme\Demo. `company` must not be
    // null.
    profile_ = RegistryProfile(HKEY_CURRENT_USER, std::wstring(L"Software\\") + company + L"\\" + appName_);
}

UINT CWinApp::GetProfileIntW(const wchar_t* section, const wchar_t* entry, int defaultValue) const
{
    return profile_.GetInt(section, entry, defaultValue);
}

std::wstring CWinApp::GetProfileStringW(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue) const
{
    return profile_.GetString(section, entry, defaultValue);
}

bool CWinApp::GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data) const
{
    return profile_.GetBinary(section, entry, data);
}

bool CWinApp::WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value) const
{
    return profile_.WriteInt(section, entry, value);
}

bool CWinApp::WriteProfileStringW(const wchar_t* section, const wchar_t* entry, const wchar_t* value) const
{
    return profile_.WriteString(section, entry, value);
}

bool CWinApp::WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size) const
{
    return profile_.WriteBinary(section, entry, data, size);
}

void CWinApp::ReportFailure(const OpResult& result)
{
    AfxMessageBox(LoadResString(result.MessageId()), MB_OK, 0);
}

bool CWinApp::PreTranslateMessage(MSG* msg)
{
    // The target window and its parents first (a child control's keys
    // reach the frame's accelerators), then the main window.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = CWnd::FromHandle(hwnd)) {
            if (wnd->PreTranslateMessage(msg))
                return true;
            // The walk has already asked the main window, so stopping here keeps it from being
            // asked twice.
            if (wnd == mainWindow_)
                return false;
        }
    }
    // Reached when the main window is not among the parents, or when the message has no window.
    return mainWindow_ && mainWindow_->PreTranslateMessage(msg);
}

bool CWinApp::OnIdle(LONG count)
{
    // Once per idle period: the main frame's delayed layout and the state
    // of its bars' buttons and controls, as menus get theirs when they open.
    if (count == 0) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(mainWindow_))
            frame->OnIdleUpdate();
    }
    return false;
}

int CWinApp::Run()
{
    MSG msg;
    LONG idleCount = 0;
    bool idle = true;
    for (;;) {
        while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop, the error with
        // exit code -1.
        if (got == 0 || got == -1) {
            exitCode_ = got == 0 ? static_cast<int>(msg.wParam) : -1;
            break;
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // Input and painting change what the bars should show.
        if (msg.message != WM_TIMER || idleCount != 0) {
            idle = true;
            idleCount = 0;
        }
    }
    return ExitInstance();
}

int AfxWinMain()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    // A failed start still goes through ExitInstance, but never enters the loop.
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
