/*
 * Shows message boxes owned by the main window and passes failed results to the application
 * object. The text overload does the work; the string-id overload loads its text and calls it.
 */
#include "framework/message_box.h"

#include "framework/app_base.h"
#include "framework/modal_loop.h"
#include "framework/resources.h"

int AfxMessageBox(const std::wstring& text, UINT type, UINT /*helpContext*/)
{
    if ((type & MB_ICONMASK) == 0 && (type & MB_TYPEMASK) == MB_OK)
        type |= MB_ICONEXCLAMATION;

    CWinApp* app = AfxGetApp();
    HWND owner = nullptr;
    if (app && app->MainWindow() && ::IsWindow(app->MainWindow()->Handle()))
        owner = app->MainWindow()->Handle();
    // A box without a visible owner must still come up in front.
    if (!owner || !::IsWindowVisible(owner))
        type |= MB_SETFOREGROUND;
    const wchar_t* caption = app ? app->AppName() : L"";
    // Lives until MessageBoxW has returned, so a close held while the box is up is posted only
    // after the outermost loop ends.
    ModalLoopScope modal;
    return ::MessageBoxW(owner, text.c_str(), caption, type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpContext)
{
    return AfxMessageBox(LoadResString(stringId), type, helpContext);
}

void AfxReportFailure(const OpResult& result)
{
    if (CWinApp* app = AfxGetApp())
        app->ReportFailure(result);
}
