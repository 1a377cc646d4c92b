// The framework's bars in a frame of their own, to look at: the program's
// aspect and camera toolbars in one row at the top, the image-modes toolbar
// docked at the left, a slider bar floating, the status bar.
// With a file name as argument the file is created once the frame is laid
// out and idle.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "framework/app_base.h"
#include "framework/dialog_bar.h"
#include "framework/frame_wnd.h"
#include "framework/status_bar.h"
#include "framework/toolbar.h"
#include "framework/unique_handle.h"
#include "tests/framework/test_ids.h"

namespace {

class DemoView : public CView {
public:
    static const CRuntimeClass classDemoView;

protected:
    void OnDraw(HDC dc) override
    {
        RECT r{};
        ::GetClientRect(Handle(), &r);
        if (const UniqueBrush brush(::CreateSolidBrush(RGB(0x20, 0x28, 0x40))); brush)
            ::FillRect(dc, &r, brush.Get());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0xFF, 0xE0, 0x00));
        ::DrawTextW(dc, L"View", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
};

CView* CreateDemoView()
{
    return new DemoView;
}
const CRuntimeClass DemoView::classDemoView = {L"DemoView", &CreateDemoView};

class DemoFrame : public CFrameWnd {
public:
    CToolBar aspect, camera, modes;
    CDialogBar sliders;
    CStatusBar status;

protected:
    int OnCreate(CREATESTRUCTW* /*cs*/) override
    {
        const DWORD toolbarStyle = 0x40402834 | WS_VISIBLE;
        const struct {
            CToolBar* bar;
            UINT id;
            UINT resource;
            const wchar_t* caption;
        } toolbars[] = {
            {&camera, ID_TEST_TOOLBAR_A, 230, L"Camera"},
            {&modes, ID_TEST_TOOLBAR_B, 231, L"Image modes"},
            {&aspect, ID_TEST_TOOLBAR_C, 232, L"Aspect & splitscreen"},
        };
        for (const auto& t : toolbars) {
            if (!t.bar->CreateEx(this, TBSTYLE_FLAT, toolbarStyle, RECT{}, t.id) || !t.bar->LoadToolBar(t.resource))
                return -1;
            t.bar->SetCaption(t.caption);
            t.bar->EnableDocking(CBRS_ALIGN_ANY);
        }
        if (!status.Create(this))
            return -1;
        const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        status.SetIndicators(indicators, 4);
        if (!sliders.Create(this, IDD_TEST_BAR, 0x00401430 | WS_VISIBLE, ID_TEST_DIALOGBAR))
            return -1;
        sliders.SetCaption(L"Image settings");
        sliders.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        return 0;
    }

    bool HandleOwnCommand(UINT id, CCmdUI* ui) override
    {
        if (!ui)
            return true;
        // A few states to show: far zoom greyed, some modes checked.
        ui->Enable(id != 32909 && id != 32910 && id != 32830);
        ui->SetCheck(id == 32785 || id == 40236 || id == 32812 || id == 32826 || id == 32803 ? 1 : 0);
        return true;
    }
};

class DemoApp : public CWinApp {
public:
    DemoApp() : CWinApp(L"Framework bars demo") {}

    BOOL InitInstance() override
    {
        int argc = 0;
        wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
        if (argv && argc > 1)
            readyFile_ = argv[1];
        ::LocalFree(argv);

        auto* frame = new DemoFrame;
        if (!frame->Create(nullptr, L"Orvel framework bars", WS_OVERLAPPEDWINDOW, RECT{20, 20, 920, 660})) {
            delete frame;
            return FALSE;
        }
        SetMainWindow(frame);
        CCreateContext context;
        context.newViewClass = &DemoView::classDemoView;
        CView* view = frame->CreateView(&context);
        ::ShowWindow(view->Handle(), SW_SHOW);
        frame->SetActiveView(view);

        // The default window layout: each toolbar one pixel to the right
        // of the one before, in the first row at the top.
        const RECT empty{0, 0, 0, 0};
        frame->DockControlBar(&frame->aspect, AFX_IDW_DOCKBAR_TOP, &empty);
        frame->RecalcLayout();
        RECT r{};
        ::GetWindowRect(frame->aspect.Handle(), &r);
        ::OffsetRect(&r, 1, 0);
        frame->DockControlBar(&frame->camera, AFX_IDW_DOCKBAR_TOP, &r);
        frame->DockControlBar(&frame->modes, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
        frame->SetMessageText(L"Ready");
        ::ShowWindow(frame->Handle(), SW_SHOW);
        frame->FloatControlBar(&frame->sliders, POINT{560, 260});
        frame->RecalcLayout();
        return TRUE;
    }

    bool OnIdle(LONG count) override
    {
        const bool more = CWinApp::OnIdle(count);
        if (!readyFile_.empty()) {
            // An empty file says the demo is up; it is closed at once.
            const UniqueFile file(
                ::CreateFileW(readyFile_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            readyFile_.clear();
        }
        return more;
    }

private:
    std::wstring readyFile_;
};

DemoApp theApp;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return AfxWinMain();
}
