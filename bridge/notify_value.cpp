/*
 * Works out the root, name and bytes of the registry value from plain integers, without calling
 * Windows.
 */
#include "bridge/notify_value.h"

namespace bridge {

namespace {

constexpr uint32_t kFirstVersionWithUserTree = 6;

void PutLittleEndian(uint32_t value, uint8_t* to)
{
    // Shifting gives the same byte order on any machine: 0x0401 is stored as 01 04 00 00.
    for (int i = 0; i < 4; ++i)
        to[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

NotifyRoot NotifyRootFor(uint32_t platformId, uint32_t majorVersion)
{
    if (platformId == kPlatformWin32Nt && majorVersion >= kFirstVersionWithUserTree)
        return NotifyRoot::CurrentUser;
    return NotifyRoot::LocalMachine;
}

NotifyValueName FormatNotifyValueName(uint32_t window)
{
    constexpr char kDigits[] = "0123456789abcdef";
    NotifyValueName name{};
    // Highest digit first: i = 0 shifts by 28 bits, i = 7 by none, so 0x1A2B becomes "00001a2b".
    for (int i = 0; i < 8; ++i)
        name[i] = kDigits[(window >> (4 * (7 - i))) & 0xFu];
    name[8] = '\0';
    return name;
}

NotifyValueData MakeNotifyValueData(uint32_t window, uint32_t message)
{
    NotifyValueData data{};
    PutLittleEndian(window, data.data());
    PutLittleEndian(message, data.data() + 4);
    return data;
}

}  // namespace bridge
