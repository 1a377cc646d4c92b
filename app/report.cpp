/*
 * Turns a result into one line of text from the string table and shows it in a message box.
 */
#include "app/report.h"

#include <windows.h>

#include <dxerr9.h>

#include "framework/message_box.h"
#include "framework/resources.h"
#include "resources/resource.h"

std::wstring StatusName(uint32_t status)
{
    const WCHAR* name = ::DXGetErrorString9W(static_cast<HRESULT>(status));
    return name && *name ? std::wstring(name) : std::wstring(L"Unknown");
}

std::wstring ReportText(const OpResult& result)
{
    // A result without a system status gets an empty name, so DXGetErrorString9W is never asked
    // about kNoStatus.
    return FormatReportText(LoadResString(IDS_ERROR), LoadResString(result.MessageId()), result,
                            result.HasStatus() ? StatusName(result.Code()) : std::wstring());
}

void Report(const OpResult& result)
{
    AfxMessageBox(ReportText(result), MB_OK, 0);
}
