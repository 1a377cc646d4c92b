// CStatusBar: the bar along the frame's bottom edge with a message pane and
// the keyboard indicators. Its control id is AFX_IDW_STATUS_BAR, which is
// also the command that shows and hides it (handled by the frame).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/control_bar.h"

// Indicator ids: ID_SEPARATOR is the message pane, which takes the room the
// others leave; the key indicators show their text while the key's toggle
// is on.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;

class CStatusBar : public CControlBar {
public:
    CStatusBar();
    ~CStatusBar() override;

    // Creates the bar (style WS_* and CBRS_* bits; CBRS_BOTTOM puts it along
    // the bottom edge).
    bool Create(CFrameWnd* frame, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);

    // One pane per id, in order.
    bool SetIndicators(const UINT* ids, int count);
    int PaneCount() const { return static_cast<int>(panes_.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;

    void SetPaneText(int index, const std::wstring& text);
    std::wstring GetPaneText(int index) const;

    // The string ids of the panes' names, in pane order, for a screen
    // reader; each is loaded when asked for, in the language of that time.
    void SetPaneNames(const UINT* nameIds, int count);
    // The name of pane `index`, empty without one.
    std::wstring PaneName(int index) const;

    // The status-bar control inside the bar.
    HWND StatusHandle() const { return status_; }

    // Idle update: the key indicators follow the keyboard's toggle states.
    void OnUpdateCmdUI(CFrameWnd* target) override;

    // The text an indicator shows while on: the string of its id, else
    // "CAP", "NUM" or "SCRL".
    static std::wstring IndicatorText(UINT id);

protected:
    SIZE CalcContentSize(bool horizontal) override;
    void LayoutContent(const RECT& content) override;

private:
    struct Pane {
        UINT id;
        int width;  // 0 for the stretching message pane
        std::wstring text;
    };
    void ApplyParts(int totalWidth);
    int TextWidth(const std::wstring& text) const;

    HWND status_ = nullptr;
    std::vector<Pane> panes_;
    std::vector<UINT> paneNameIds_;
};
