// keyhook_test_peer <export> [arguments]: a second process that maps the
// hook library and calls one export; its exit code is kPeerExitBase plus
// the export's answer.
//   init <window> <message>   fnInitGlobalHook
//   uninit                    fnUnInitGlobalHook
//   tables                    fnSetAccelerator with PeerCommandKeys() and PeerHoldKeys()
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "keyhook/globalkeyhook.h"
#include "tests/keyhook/keyhook_test_peer_tables.h"
#include "tests/keyhook/keyhook_test_messages.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    int answer = 0;
    if (std::strcmp(argv[1], "init") == 0 && argc == 4) {
        const auto window = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoll(argv[2], nullptr, 0)));
        answer = fnInitGlobalHook(window, static_cast<UINT>(std::strtoul(argv[3], nullptr, 0)));
    } else if (std::strcmp(argv[1], "uninit") == 0) {
        answer = fnUnInitGlobalHook();
    } else if (std::strcmp(argv[1], "tables") == 0) {
        const auto commands = keyhook_test::PeerCommandKeys();
        const auto holds = keyhook_test::PeerHoldKeys();
        answer = fnSetAccelerator(commands.data(), static_cast<int>(commands.size()), holds.data(),
                                  static_cast<int>(holds.size()));
    } else {
        return 2;
    }
    return keyhook_test::kPeerExitBase + answer;
}
