#include "mainwindow/view.h"

#include "framework/resources.h"
#include "resources/resource.h"

namespace {
CView* CreateMyView() { return new CMyView; }
}  // namespace

const CRuntimeClass CMyView::classCMyView = {L"CMyView", &CreateMyView};

CMyView::CMyView() : popupMenu_(LoadResMenu(IDR_VIEW_POPUP)) {}

CMyView::~CMyView() = default;

bool CMyView::VideoPaintsItself() const
{
    return false;
}

bool CMyView::OnEraseBackground(HDC dc)
{
    if (!VideoPaintsItself()) {
        RECT client;
        ::GetClientRect(Handle(), &client);
        UniqueGdiObj grey(::CreateSolidBrush(RGB(127, 127, 127)));
        ::FillRect(dc, &client, static_cast<HBRUSH>(grey.Get()));
    }
    // Reported as not erased in both cases.
    return false;
}

LRESULT CMyView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return OnEraseBackground(reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_SIZE:
    case WM_SIZING: {
        const LRESULT result = CView::HandleMessage(message, wParam, lParam);
        // The video window follows the view (once there is video).
        return message == WM_SIZING ? TRUE : result;
    }
    default:
        break;
    }
    return CView::HandleMessage(message, wParam, lParam);
}
