/*
 * Joins caller-supplied texts; the result only decides whether the status name appears.
 */
#include "common/op_result.h"

std::wstring FormatReportText(std::wstring_view errorWord, std::wstring_view message, const OpResult& result,
                              std::wstring_view statusName)
{
    std::wstring text;
    // The 5 covers ": " (two) and " (" with ")" (three).
    text.reserve(errorWord.size() + message.size() + statusName.size() + 5);
    text.append(errorWord).append(L": ").append(message);
    if (result.HasStatus())
        text.append(L" (").append(statusName).append(L")");
    return text;
}
