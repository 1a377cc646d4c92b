// The records of the Vantor magnifier stand-in (sim/vantor_stand_in_win.h)
// in the registry: one key per stand-in name below
// HKEY_CURRENT_USER\Software\Orvel\Magnifier Stand-in\Records, away from
// the device stand-ins' records, with one line per value in the format of
// sim/vantor_stand_in_records.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sim/vantor_stand_in_records.h"

namespace orvel::sim {

HRESULT AppendVantorStandInRecord(const std::wstring& name, const std::string& line);
VantorStandInRecords ReadVantorStandInRecords(const std::wstring& name);
// Forgets the records of one stand-in; an empty name forgets those of all.
HRESULT ResetVantorStandInRecords(const std::wstring& name = {});

}  // namespace orvel::sim
