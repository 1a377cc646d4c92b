// A small frame of the tests' own, with a view, a command table whose
// update states the test sets, and records of what reaches frame and view.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/app_base.h"
#include "framework/control_bar.h"
#include "framework/dialog_bar.h"
#include "framework/dock.h"
#include "framework/frame_wnd.h"
#include "framework/status_bar.h"
#include "framework/toolbar.h"

namespace bars_test {

struct NotifyRecord {
    UINT id;
    UINT code;
    HWND from;
};

class TestView : public CView {
public:
    static const CRuntimeClass classTestView;
    std::vector<NotifyRecord> notifications;

    bool OnNotifyMsg(UINT id, NMHDR* header, LRESULT* result) override
    {
        notifications.push_back({id, header->code, header->hwndFrom});
        *result = 0;
        return true;
    }
};

// What the frame's update handler says about a command.
struct CommandState {
    bool enabled = true;
    int checked = 0;
};

class TestFrame : public CFrameWnd {
public:
    // Commands the frame handles, with their update states.
    std::map<UINT, CommandState> commands;
    std::vector<UINT> executed;
    struct Scroll {
        UINT message;
        UINT code;
        UINT controlId;
    };
    std::vector<Scroll> scrolls;

protected:
    bool HandleOwnCommand(UINT id, CCmdUI* ui) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The test owns the object.
    void PostNcDestroy() override {}
};

class BarsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The frame's client rectangle, and the view's rectangle in client
    // coordinates of the frame.
    RECT Client() const;
    RECT ViewRect() const;
    // A window's rectangle in client coordinates of the frame.
    RECT InFrame(HWND window) const;
    // Every message waiting now is handled; nothing waits for more.
    static void Pump();
    // One idle step of the application, as between two messages.
    void Idle() { app.OnIdle(0); }

    // Toolbar with the program's toolbar resource `id` (shown, docked
    // nowhere yet, docking allowed everywhere).
    void MakeProgramToolBar(CToolBar& bar, UINT resourceId, UINT barId, bool visible = true);

    CWinApp app{L"Bars"};
    TestFrame frame;
    TestView* view = nullptr;
};

std::string Describe(const RECT& r);

}  // namespace bars_test
