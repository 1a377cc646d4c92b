// The registry value through which a magnifier finds the program's window
// and the message to notify it with: where it lives, its name and its
// bytes.
#pragma once

#include <array>
#include <cstdint>

namespace bridge {

// Below the root that NotifyRootFor chooses; created volatile, so that a
// value left by a program that ended without closing the bridge is gone
// with the next log-on.
constexpr char kNotifyKeyPath[] = "SOFTWARE\\Heron\\Kestrel\\zuru_notify";

enum class NotifyRoot { CurrentUser, LocalMachine };

// The platform id of the Windows NT family, as GetVersionEx reports it.
constexpr uint32_t kPlatformWin32Nt = 2;

// The current user's tree from Windows Vista (NT 6) on, where a standard
// user may not write below the local machine's tree; that includes the
// later versions (10 for Windows 10 and 11) a program with a manifest for
// them is told. The local machine's tree on earlier systems.
NotifyRoot NotifyRootFor(uint32_t platformId, uint32_t majorVersion);

// The window handle as eight lower-case hexadecimal digits, zero-terminated
// ("%08x").
using NotifyValueName = std::array<char, 9>;
NotifyValueName FormatNotifyValueName(uint32_t window);

// The value's 8 bytes: the window handle, then the message id, each
// 32 bits little-endian.
using NotifyValueData = std::array<uint8_t, 8>;
NotifyValueData MakeNotifyValueData(uint32_t window, uint32_t message);

}  // namespace bridge
