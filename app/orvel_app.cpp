#include "app/orvel_app.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "app/language_dialog_win.h"
#include "app/report.h"
#include "framework/resources.h"
#include "framework/windows_version.h"
#include "mainwindow/main_frame.h"
#include "mainwindow/view.h"
#include "resources/resource.h"

namespace {
// SetThreadUILanguage exists from Windows Vista on (version 6); it is looked
// up so the program still starts on older systems.
using SetThreadUILanguageFn = LANGID(WINAPI*)(LANGID);

void ApplyUserInterfaceLanguage(uint32_t locale)
{
    if (WindowsMajorVersion() >= 6) {
        auto setUiLanguage = reinterpret_cast<SetThreadUILanguageFn>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadUILanguage")));
        if (setUiLanguage)
            setUiLanguage(static_cast<LANGID>(locale & 0xFFFF));
    } else {
        ::SetThreadLocale(locale);
    }
    SetResourceLanguage(static_cast<LANGID>(locale & 0xFFFF));
}
}  // namespace

COrvelViewerApp theApp;

COrvelViewerApp& TheApp()
{
    return theApp;
}

COrvelViewerApp::COrvelViewerApp() : CWinApp(L"Orvel Studio"), settings(*this)
{
    SetMainWindow(new COrvelViewerFrm(settings));
}

namespace {
// A frame that still exists when the program ends takes its video down first.
void DeleteFrame(COrvelViewerFrm* frame)
{
    // A clean-up step: its result is of no use any more.
    if (frame && frame->View())
        IgnoreResult(frame->View()->VideoControl().Close(true));
    delete frame;
}
}  // namespace

COrvelViewerApp::~COrvelViewerApp()
{
    if (COrvelViewerFrm* frame = Frame()) {
        SetMainWindow(nullptr);
        DeleteFrame(frame);
    }
    ::CoUninitialize();
}

COrvelViewerFrm* COrvelViewerApp::Frame() const
{
    return static_cast<COrvelViewerFrm*>(MainWindow());
}

BOOL COrvelViewerApp::InitInstance()
{
    ::InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey(L"Orvel");

    // Loading always succeeds: missing values take their defaults.
    IgnoreResult(settings.Load());
    ApplyUserInterfaceLanguage(settings.locale);

    // The frame class carries the program's icon (task switcher, caption).
    SetFrameClassIcon(::LoadIconW(Instance(), MAKEINTRESOURCEW(IDI_MAINFRAME)));

    COrvelViewerFrm* frame = Frame();
    const std::wstring title = LoadResString(IDS_APP_TITLE);
    if (!frame ||
        !frame->Create(nullptr, title.c_str(), WS_OVERLAPPEDWINDOW, kRectDefault, nullptr, nullptr, 0, nullptr)) {
        // Without its window the program has nothing to show; the message
        // loop would never end, so stop here (ExitInstance still saves).
        return FALSE;
    }
    ::ShowWindow(frame->Handle(), SW_SHOW);
    ::UpdateWindow(frame->Handle());
    frame->InitFrame();
    return TRUE;
}

int COrvelViewerApp::ExitInstance()
{
    // Saving always succeeds; the profile functions keep what they can.
    IgnoreResult(settings.Save());
    if (COrvelViewerFrm* frame = Frame()) {
        // The loop ended by a quit request while the frame still existed.
        SetMainWindow(nullptr);
        DeleteFrame(frame);
    }
    return CWinApp::ExitInstance();
}

void COrvelViewerApp::ReportFailure(const OpResult& result)
{
    Report(result);
}

//---------------------------------------------------------------------------
// Commands

const CommandEntry<COrvelViewerApp> COrvelViewerApp::kCommands[] = {
    OnCommand(ID_SETTINGS_LANGUAGE, &COrvelViewerApp::OnLanguage, &COrvelViewerApp::OnUpdateLanguage),
};

bool COrvelViewerApp::HandleOwnCommand(UINT id, CCmdUI* ui)
{
    return DispatchCommand(this, kCommands, id, ui);
}

void COrvelViewerApp::OnLanguage()
{
    CLanguageDialog dialog(settings.locale);
    if (dialog.DoModal() == IDOK && dialog.selectedIndex >= 0)
        settings.locale = dialog.chosenLocale;
    // Nothing else changes now: the registry gets the value at exit, the
    // language changes at the next start.
}

void COrvelViewerApp::OnUpdateLanguage(CCmdUI* ui)
{
    ui->Enable(true);
}
