#include "mainwindow/main_frame.h"

#include <strsafe.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/dock.h"
#include "framework/resources.h"
#include "magnifier/zoomtext_client_win.h"
#include "mainwindow/view.h"
#include "mainwindow/zoomtext_version.h"
#include "resources/resource.h"

namespace {

// Toolbars: a flat control, docked at the top with a gripper, tooltips and
// the prompt in the status bar, and resizable when floating; hidden until
// the window presets place them.
constexpr DWORD kToolBarStyle =
    WS_CHILD | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr DWORD kDialogBarStyle = CBRS_GRIPPER | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT | CBRS_TOOLTIPS | CBRS_FLYBY;
// ModifyStyle's flags for the caption: the window stays where it is.
constexpr UINT kKeepPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// What a screen reader calls each of them.
const UINT kIndicatorNames[] = {IDS_STATUS_PANE_MESSAGES, IDS_STATUS_PANE_CAPS, IDS_STATUS_PANE_NUM,
                                IDS_STATUS_PANE_SCROLL};
static_assert(ARRAYSIZE(kIndicatorNames) == ARRAYSIZE(kIndicators), "one name per pane");

// The program file's fixed version as "a.b.c.d"; empty when the file has
// no version resource.
std::wstring ProgramFileVersion()
{
    wchar_t path[MAX_PATH] = L"";
    if (!::GetModuleFileNameW(nullptr, path, MAX_PATH))
        return {};
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &handle);
    if (!size)
        return {};
    std::vector<BYTE> block(size);
    if (!::GetFileVersionInfoW(path, 0, size, block.data()))
        return {};
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO))
        return {};
    wchar_t text[64];
    StringCchPrintfW(text, ARRAYSIZE(text), L"%d.%d.%d.%d", HIWORD(info->dwFileVersionMS),
                     LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
    return text;
}

}  // namespace

//---------------------------------------------------------------------------
// About box

namespace {

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent, unsigned zoomTextVersion)
        : CDialog(IDD_ABOUTBOX, parent), zoomTextVersion_(zoomTextVersion)
    {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetItemText(IDC_ABOUT_VERSION, GetItemText(IDC_ABOUT_VERSION) + ProgramFileVersion());
        const std::wstring zoomText = FormatZoomTextVersion(zoomTextVersion_);
        if (!zoomText.empty())
            SetItemText(IDC_ABOUT_ZOOMTEXT, zoomText);
        return TRUE;
    }

private:
    unsigned zoomTextVersion_;
};

}  // namespace

//---------------------------------------------------------------------------
// Command table

const CommandEntry<COrvelViewerFrm> COrvelViewerFrm::kCommands[] = {
    OnCommand(ID_APP_EXIT_FILE, &COrvelViewerFrm::OnQuit),
    OnCommand(ID_APP_EXIT_POPUP, &COrvelViewerFrm::OnQuit),
    OnCommand(ID_VIEW_TITLEBAR, &COrvelViewerFrm::OnTitleBar, &COrvelViewerFrm::OnUpdateTitleBar),
    OnCommand(ID_VIEW_MENUBAR, &COrvelViewerFrm::OnMenuBar, &COrvelViewerFrm::OnUpdateMenuBar),
    OnCommand(ID_VIEW_MAXIMIZED, &COrvelViewerFrm::OnMaximized, &COrvelViewerFrm::OnUpdateMaximized),
    OnCommand(ID_VIEW_ALWAYS_ON_TOP, &COrvelViewerFrm::OnAlwaysOnTop, &COrvelViewerFrm::OnUpdateAlwaysOnTop),
    OnCommand(ID_VIEW_FULLSCREEN, &COrvelViewerFrm::OnFullScreen, &COrvelViewerFrm::OnUpdateFullScreen),
    OnCommandRange(ID_VIEW_TOOLBAR_CAMERA, ID_VIEW_TOOLBAR_CAMERA, &COrvelViewerFrm::OnBarToggle,
                   &COrvelViewerFrm::OnUpdateBarToggle),
    OnCommandRange(ID_VIEW_TOOLBAR_IMAGE_MODES, ID_VIEW_BAR_IMAGE_SETTINGS, &COrvelViewerFrm::OnBarToggle,
                   &COrvelViewerFrm::OnUpdateBarToggle),
    OnCommandRange(ID_VIEW_TOOLBAR_ASPECT, ID_VIEW_TOOLBAR_ASPECT, &COrvelViewerFrm::OnBarToggle,
                   &COrvelViewerFrm::OnUpdateBarToggle),
    OnCommandRange(ID_VIEW_BAR_ADVANCED_SETTINGS, ID_VIEW_BAR_ADVANCED_SETTINGS, &COrvelViewerFrm::OnBarToggle,
                   &COrvelViewerFrm::OnUpdateBarToggle),
    OnCommand(ID_APP_ABOUT, &COrvelViewerFrm::OnAbout),
    OnCommandRange(ID_WINDOWPOSITION_LOAD_1, ID_WINDOWPOSITION_SAVE_3, &COrvelViewerFrm::OnWindowPresetCommand),
    OnCommandRange(ID_WINDOWPOSITION_LOAD_5, ID_WINDOWPOSITION_SAVE_6, &COrvelViewerFrm::OnWindowPresetCommand),
    OnCommand(ID_SETTINGS_HOTKEYS, &COrvelViewerFrm::OnHotkeys),
    OnCommand(ID_ACTIVATE_APPLICATION, &COrvelViewerFrm::OnActivateApplication),
    OnCommand(ID_ACTIVATEANDSHOW_APPLICATION, &COrvelViewerFrm::OnActivateAndShowApplication),
    OnCommand(ID_ACTIVATEANDMINIMIZE_APPLICATION, &COrvelViewerFrm::OnActivateAndMinimizeApplication),
};

UINT COrvelViewerFrm::HookMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"ORSTUDIO");
    return message;
}

//---------------------------------------------------------------------------
// Creation

bool COrvelViewerFrm::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return false;
    // The picture reaches the window's edges: no sunken border around the
    // client area, whoever asked for one.
    cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return true;
}

int COrvelViewerFrm::OnCreate(CREATESTRUCTW* cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;

    icon_ = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAINFRAME));
    menu_.Reset(LoadResMenu(IDR_MAINFRAME));
    if (!icon_ || !menu_)
        return -1;
    ::SetMenu(Handle(), menu_.Get());
    HookMessage();
    SetUpHotkeys();

    if (!CreateBars())
        return -1;
    if (const auto note = hotkeys_.TakeStartupNote())
        SetMessageText(*note);
    return 0;
}

bool COrvelViewerFrm::CreateBars()
{
    const RECT noBorders{};
    const struct {
        CToolBar* bar;
        UINT id;
        UINT resource;
        UINT caption;
    } toolbars[] = {
        {&cameraBar_, IDW_TOOLBAR_CAMERA, IDR_TOOLBAR_CAMERA, IDS_BAR_CAMERA},
        {&imageModesBar_, IDW_TOOLBAR_IMAGE_MODES, IDR_TOOLBAR_IMAGE_MODES, IDS_BAR_IMAGE_MODES},
        {&aspectBar_, IDW_TOOLBAR_ASPECT, IDR_TOOLBAR_ASPECT, IDS_BAR_ASPECT},
    };
    for (const auto& t : toolbars) {
        if (!t.bar->CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, noBorders, t.id) || !t.bar->LoadToolBar(t.resource))
            return false;
        t.bar->SetCaption(LoadResString(t.caption));
    }

    if (!statusBar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !statusBar_.SetIndicators(kIndicators, ARRAYSIZE(kIndicators)))
        return false;
    statusBar_.SetPaneNames(kIndicatorNames, ARRAYSIZE(kIndicatorNames));

    const struct {
        CMyDialogBarVideoSliders* bar;
        UINT id;
        UINT caption;
    } dialogBars[] = {
        {&imageSettingsBar_, IDD_IMAGE_SETTINGS, IDS_BAR_IMAGE_SETTINGS},
        {&advancedSettingsBar_, IDD_ADVANCED_SETTINGS, IDS_BAR_ADVANCED_SETTINGS},
    };
    for (const auto& d : dialogBars) {
        if (!d.bar->Create(this, d.id, kDialogBarStyle, d.id))
            return false;
        ::ShowWindow(d.bar->Handle(), SW_HIDE);
        d.bar->SetCaption(LoadResString(d.caption));
    }

    for (CControlBar* bar : std::initializer_list<CControlBar*>{&cameraBar_, &imageModesBar_, &aspectBar_,
                                                                &imageSettingsBar_, &advancedSettingsBar_})
        bar->EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    return true;
}

bool COrvelViewerFrm::HandleOwnCommand(UINT id, CCmdUI* ui)
{
    return DispatchCommand(this, kCommands, id, ui) || splitCommands_.HandleCommand(id, ui);
}

void COrvelViewerFrm::OnQuit()
{
    // Quitting from a menu is closing the window.
    OnClose();
}

void COrvelViewerFrm::OnStartupTimer()
{
    // Killed first: loading the preset may show a report, whose message
    // loop would otherwise let the timer fire again.
    ::KillTimer(Handle(), kStartupTimerId);
    if (view_)
        view_->ImagePresetControl().RestoreLastRun();
}

//---------------------------------------------------------------------------
// Window modes

namespace {
WINDOWINFO InfoOf(HWND window)
{
    WINDOWINFO info{};
    info.cbSize = sizeof(info);
    ::GetWindowInfo(window, &info);
    return info;
}
}  // namespace

bool COrvelViewerFrm::HasTitleBar() const
{
    return (InfoOf(Handle()).dwStyle & WS_CAPTION) == WS_CAPTION;
}
bool COrvelViewerFrm::HasMenuBar() const
{
    return ::GetMenu(Handle()) != nullptr;
}
bool COrvelViewerFrm::IsWindowMaximized() const
{
    return (InfoOf(Handle()).dwStyle & WS_MAXIMIZE) != 0;
}
bool COrvelViewerFrm::IsTopmost() const
{
    return (InfoOf(Handle()).dwExStyle & WS_EX_TOPMOST) != 0;
}

bool COrvelViewerFrm::PreTranslateMessage(MSG* msg)
{
    // The zoom keys are held, not pressed: they come before the
    // accelerators, which would only see the press.
    if (hotkeys_.TranslateZoomKeys(*msg))
        return true;
    // The accelerators come first, so that a command that has Esc as its
    // hotkey keeps it.
    if (CFrameWnd::PreTranslateMessage(msg))
        return true;
    // Full screen hides the menu; a user who cannot see the right-click
    // menu needs a key that brings the window back.
    const bool plainEscape = msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && ::GetKeyState(VK_CONTROL) >= 0 &&
                             ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_MENU) >= 0;
    if (plainEscape && IsFullScreen()) {
        OnFullScreen();
        return true;
    }
    return false;
}

bool COrvelViewerFrm::IsFullScreen() const
{
    const bool statusShown =
        statusBar_.Handle() && (::GetWindowLongW(statusBar_.Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
    const WINDOWINFO info = InfoOf(Handle());
    const bool topmost = (info.dwExStyle & WS_EX_TOPMOST) != 0 || topmostRefused_;
    return !statusShown && !HasMenuBar() && (info.dwStyle & WS_CAPTION) == 0 && topmost &&
           (info.dwStyle & WS_MAXIMIZE) != 0;
}

void COrvelViewerFrm::SetCaption(bool on)
{
    const LONG style = ::GetWindowLongW(Handle(), GWL_STYLE);
    const LONG wanted = on ? (style | WS_CAPTION) : (style & ~WS_CAPTION);
    if (wanted == style)
        return;
    ::SetWindowLongW(Handle(), GWL_STYLE, wanted);
    // The frame (caption and borders) is computed again for the new style.
    ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, kKeepPlace | SWP_FRAMECHANGED);
}

void COrvelViewerFrm::OnTitleBar()
{
    SetCaption(!HasTitleBar());
    // Setting the menu again makes the system lay the non-client area out
    // anew with the changed caption.
    ::SetMenu(Handle(), ::GetMenu(Handle()));
}

void COrvelViewerFrm::OnUpdateTitleBar(CCmdUI* ui)
{
    ui->SetCheck(HasTitleBar() ? 1 : 0);
}

void COrvelViewerFrm::OnMenuBar()
{
    ::SetMenu(Handle(), HasMenuBar() ? nullptr : menu_.Get());
}

void COrvelViewerFrm::OnUpdateMenuBar(CCmdUI* ui)
{
    ui->SetCheck(HasMenuBar() ? 1 : 0);
}

void COrvelViewerFrm::OnMaximized()
{
    ::ShowWindow(Handle(), IsWindowMaximized() ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED);
}

void COrvelViewerFrm::OnUpdateMaximized(CCmdUI* ui)
{
    ui->SetCheck(IsWindowMaximized() ? 1 : 0);
}

void COrvelViewerFrm::OnAlwaysOnTop()
{
    ::SetWindowPos(Handle(), IsTopmost() ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void COrvelViewerFrm::OnUpdateAlwaysOnTop(CCmdUI* ui)
{
    ui->SetCheck(IsTopmost() ? 1 : 0);
}

void COrvelViewerFrm::OnFullScreen()
{
    if (!IsFullScreen()) {
        ::ShowWindow(statusBar_.Handle(), SW_HIDE);
        ::SetMenu(Handle(), nullptr);
        ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Some systems keep a window with owned pop-ups (the bars' tooltips)
        // out of the topmost band; the full screen is then one without it,
        // and the next "Full screen" must still leave it.
        topmostRefused_ = !IsTopmost();
        // Maximised with a caption, then the caption removed: the window
        // then covers the whole screen.
        SetCaption(true);
        ::ShowWindow(Handle(), SW_SHOWMAXIMIZED);
        SetCaption(false);
        ::SetMenu(Handle(), nullptr);
    } else {
        topmostRefused_ = false;
        ::ShowWindow(statusBar_.Handle(), SW_SHOW);
        ::SetMenu(Handle(), menu_.Get());
        SetCaption(true);
        ::SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ::ShowWindow(Handle(), SW_SHOWNORMAL);
    }
    RecalcLayout();
}

void COrvelViewerFrm::OnUpdateFullScreen(CCmdUI* ui)
{
    ui->SetCheck(IsFullScreen() ? 1 : 0);
}

//---------------------------------------------------------------------------
// Bars

CControlBar* COrvelViewerFrm::BarOfCommand(UINT id)
{
    switch (id) {
    case ID_VIEW_TOOLBAR_CAMERA:
        return &cameraBar_;
    case ID_VIEW_TOOLBAR_IMAGE_MODES:
        return &imageModesBar_;
    case ID_VIEW_BAR_IMAGE_SETTINGS:
        return &imageSettingsBar_;
    case ID_VIEW_TOOLBAR_ASPECT:
        return &aspectBar_;
    case ID_VIEW_BAR_ADVANCED_SETTINGS:
        return &advancedSettingsBar_;
    default:
        return nullptr;
    }
}

void COrvelViewerFrm::ToggleBar(CControlBar& bar)
{
    ShowControlBar(&bar, !bar.IsVisible(), true);
}

void COrvelViewerFrm::OnBarToggle(UINT id)
{
    if (CControlBar* bar = BarOfCommand(id))
        ToggleBar(*bar);
}

void COrvelViewerFrm::OnUpdateBarToggle(CCmdUI* ui)
{
    CControlBar* bar = BarOfCommand(ui->Id());
    if (!bar) {
        ui->Enable(false);
        return;
    }
    // The camera bars only mean something with a camera under full control.
    const bool needsCamera = ui->Id() == ID_VIEW_TOOLBAR_CAMERA || ui->Id() == ID_VIEW_TOOLBAR_IMAGE_MODES ||
                             ui->Id() == ID_VIEW_BAR_IMAGE_SETTINGS;
    ui->Enable(!needsCamera || (view_ && view_->Camera().GetState() == DeviceState::Nomad));
    ui->SetCheck(bar->IsVisible() ? 1 : 0);
}

//---------------------------------------------------------------------------
// About box

void COrvelViewerFrm::OnAbout()
{
    // ZoomText may have been started or ended since the split screen last
    // looked: the box shows the version running now, and the split-screen
    // state keeps it. 0 (none found) leaves the box's "No info".
    DetectZoomText(&splitState.zoomText);
    CAboutDlg dialog(this, splitState.zoomText.version);
    dialog.DoModal();
}

//---------------------------------------------------------------------------
// Messages

void COrvelViewerFrm::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(Handle(), &paint);
    ::SendMessageW(Handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc, x, y, icon_);
    ::EndPaint(Handle(), &paint);
}

LRESULT COrvelViewerFrm::OnHookMessage(WPARAM command, LPARAM action)
{
    const UINT id = static_cast<UINT>(command);
    switch (action) {
    case 0:
        // As an accelerator would send it.
        ::PostMessageW(Handle(), WM_COMMAND, MAKEWPARAM(id, 1), 0);
        break;
    case 1:
        if (view_)
            view_->CameraControls().ZoomMotion(id, false);
        break;
    case 2:
        if (view_)
            view_->CameraControls().ZoomMotion(id, true);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT COrvelViewerFrm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == HookMessage() && message != 0)
        return OnHookMessage(wParam, lParam);
    if (LRESULT handled = 0; splitCommands_.HandleMessage(message, wParam, lParam, &handled))
        return handled;
    switch (message) {
    case WM_TIMER:
        if (wParam == kStartupTimerId) {
            OnStartupTimer();
            return 0;
        }
        if (wParam == DiagStatus::kTimerId) {
            diagStatus_.Refresh(*this);
            return 0;
        }
        break;
    case WM_PAINT:
        if (::IsIconic(Handle())) {
            OnPaint();
            return 0;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(icon_);
    case WM_HOTKEY:
        hotkeys_.OnHotkey(wParam);
        return 0;
    case WM_INITMENUPOPUP:
        // Each item shows its command's hotkey as it is now.
        hotkeys_.DecorateMenu(reinterpret_cast<HMENU>(wParam));
        break;
    case WM_DESTROY:
        // The menu object goes with the frame; the window must not destroy
        // it a second time.
        ::SetMenu(Handle(), nullptr);
        break;
    default:
        break;
    }
    return CFrameWnd::HandleMessage(message, wParam, lParam);
}
