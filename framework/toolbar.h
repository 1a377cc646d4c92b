// CToolBar: a bar with a row (or, docked at the left or right, a column) of
// image buttons, each showing one command.
//
// The buttons come from a toolbar resource: an ORVEL_TOOLBAR list of words
// {format 1, image width, image height, item count, command id per item
// (0 = separator)} and a BITMAP strip with the same id holding one image
// per button, side by side, with kToolbarTransparent as the transparent
// colour. Tooltips and the fly-by text come from the string table: the
// string of a command is "prompt\ntip" (or just one text for both).
//
// Button states follow the update handlers of their commands, run by the
// frame at idle time; a command nobody handles is greyed, as in menus.
//
// Pressing and releasing a button are reported separately
// (OnButtonPressed, OnButtonReleased) for buttons that act while held.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/command.h"
#include "framework/control_bar.h"
#include "framework/unique_handle.h"

// The resource type of toolbar button lists.
inline constexpr wchar_t kToolbarResourceType[] = L"ORVEL_TOOLBAR";
// The colour that is transparent in toolbar bitmaps.
inline constexpr COLORREF kToolbarTransparent = RGB(0x00, 0x80, 0x80);

struct ImageListTraits {
    using Handle = HIMAGELIST;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::ImageList_Destroy(h); }
};
using UniqueImageList = UniqueAny<ImageListTraits>;

// The button list of a toolbar resource; empty when there is none or it
// is malformed. `imageSize` receives the image size it names.
std::vector<UINT> LoadToolbarResource(UINT id, SIZE* imageSize);

// The update target of one toolbar button: enables and checks it, leaving
// its pressed state alone (a held button stays down).
class CToolCmdUI : public CCmdUI {
public:
    CToolCmdUI(HWND toolbar, UINT id) : CCmdUI(id), toolbar_(toolbar) {}
    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;

private:
    HWND toolbar_;
};

class CToolBar : public CControlBar {
public:
    CToolBar();
    ~CToolBar() override;

    // Creates the bar. `ctrlStyle` adds TBSTYLE_* bits to the toolbar
    // control; `style` holds WS_* and CBRS_* bits (CBRS_TOOLTIPS gives
    // tooltips, CBRS_FLYBY the prompt in the status bar while the pointer
    // is on a button); `borders` is extra room around the buttons.
    bool CreateEx(CFrameWnd* frame, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, const RECT& borders = RECT{},
                  UINT id = AFX_IDW_TOOLBAR);
    bool Create(CFrameWnd* frame, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR);

    // Buttons and images from toolbar resource `id`.
    bool LoadToolBar(UINT id);
    // The buttons, by command id (0 = separator); images are taken in
    // order by the buttons that are not separators.
    bool SetButtons(const UINT* ids, int count);
    // The image strip: bitmap resource `id`, images of `imageSize`.
    // The images are drawn for 96 dpi; at another resolution (the screen's
    // unless `dpi` is given) they are scaled to it, pixel for pixel, so
    // their edges and transparency stay sharp.
    bool LoadBitmap(UINT id, SIZE imageSize, COLORREF transparent = kToolbarTransparent, int dpi = 0);

    // The toolbar control inside the bar.
    HWND ToolBarHandle() const { return toolbar_; }
    HIMAGELIST ImageList() const { return images_.Get(); }
    // The pale grey images of disabled buttons.
    HIMAGELIST DisabledImageList() const { return disabledImages_.Get(); }

    int GetButtonCount() const;
    // The command id of a button, 0 for a separator.
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    bool GetButton(int index, TBBUTTON* button) const;
    // A button's rectangle in the toolbar control's client coordinates.
    RECT GetItemRect(int index) const;
    bool IsButtonPressed(UINT id) const;
    bool IsButtonEnabled(UINT id) const;
    bool IsButtonChecked(UINT id) const;

    // The button being held down, 0 when none.
    UINT HeldCommand() const { return held_; }

    void OnUpdateCmdUI(CFrameWnd* target) override;

protected:
    // A button went down (the user pressed it with the mouse).
    virtual void OnButtonPressed(UINT /*id*/) {}
    // The button that went down was let go (or the toolbar lost the mouse).
    virtual void OnButtonReleased(UINT /*id*/) {}

    bool OnChildNotify(NMHDR* header, LRESULT* result) override;
    // Draws the mark of a checked button over the control's own drawing.
    LRESULT OnCustomDraw(NMTBCUSTOMDRAW* draw);
    SIZE CalcContentSize(bool horizontal) override;
    void LayoutContent(const RECT& content) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ReleaseHeld();
    void InvalidateSizes();
    // Lays the buttons out as one row or one column.
    void Arrange(bool horizontal);
    SIZE ButtonsExtent() const;

    HWND toolbar_ = nullptr;
    RECT borders_{};
    UniqueImageList images_;
    UniqueImageList disabledImages_;
    // The resolution the images were scaled to.
    int dpi_ = 96;
    // What LoadBitmap was last asked for, to load the images again under a
    // new colour scheme; id 0 before the first load.
    struct LoadedBitmap {
        UINT id = 0;
        SIZE imageSize{};
        COLORREF transparent = 0;
        int dpi = 0;
    };
    LoadedBitmap loadedBitmap_;
    UINT held_ = 0;
    bool sizeValid_[2] = {false, false};
    SIZE size_[2]{};
    int arranged_ = -1;  // 1 horizontal, 0 vertical, -1 not yet
    int arrangedWidth_ = 0;
    std::wstring tipBuffer_;
};
