#include "sim/vantor_stand_in_registry_win.h"

#include "sim/stand_in_registry_win.h"

namespace orvel::sim {

namespace {

constexpr wchar_t kVantorRecordsKey[] = L"Software\\Orvel\\Magnifier Stand-in\\Records";

std::wstring RecordsKey(const std::wstring& name)
{
    return name.empty() ? std::wstring(kVantorRecordsKey) : std::wstring(kVantorRecordsKey) + L"\\" + name;
}

}  // namespace

HRESULT AppendVantorStandInRecord(const std::wstring& name, const std::string& line)
{
    if (name.empty())
        return E_INVALIDARG;
    return AppendRecordLine(RecordsKey(name), line);
}

VantorStandInRecords ReadVantorStandInRecords(const std::wstring& name)
{
    VantorStandInRecords records;
    if (name.empty())
        return records;
    for (const std::string& line : ReadRecordLines(RecordsKey(name)))
        ParseVantorRecordLine(line, records);
    return records;
}

HRESULT ResetVantorStandInRecords(const std::wstring& name)
{
    return DeleteRecordLines(RecordsKey(name));
}

}  // namespace orvel::sim
