// CMyView: the child window of the frame that shows the camera picture.
#pragma once

#include <windows.h>

#include "framework/frame_wnd.h"
#include "framework/unique_handle.h"

class COrvelViewerFrm;

class CMyView : public CView {
public:
    static const CRuntimeClass classCMyView;

    CMyView();
    ~CMyView() override;

    COrvelViewerFrm* Frame() const { return frame_; }
    void SetFrame(COrvelViewerFrm* frame) { frame_ = frame; }

    // True while a renderer paints the view's area itself, so the view must
    // not erase it.
    bool VideoPaintsItself() const;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool OnEraseBackground(HDC dc);

    COrvelViewerFrm* frame_ = nullptr;
    // The context menu (first sub-menu of menu 153).
    UniqueMenu popupMenu_;
};
