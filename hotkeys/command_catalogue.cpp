/*
 * Holds the fixed catalogue of commands that can carry hotkeys and builds their default hotkeys
 * while compiling. Two arrays run in parallel: one gives each command's id, stored name and flags,
 * the other its default keys, and a row belongs to a command by its position alone. MakeDefaults
 * joins them into full entries that carry the command id, which the rest of the program receives
 * as a read-only span. Lookups go the other way, from an id to its catalogue record, and nothing
 * here changes at run time.
 */
#include "hotkeys/command_catalogue.h"

#include <array>

#include "resources/resource.h"

namespace hotkeys {

namespace {

// The status bar's show/hide command (the framework's id).
constexpr uint32_t kStatusBarCommand = 59393;

// The order is part of the data: a row added, moved or removed here needs the same change at the
// same position in kDefaultKeys. The name is the registry key under which a user's hotkeys are
// stored, so renaming one makes hotkeys stored earlier unreachable. It need not match the id's own
// spelling: ID_AUTOFOCUS is stored as ID_AF.
constexpr std::array<CommandInfo, kCommandCount> kCommands = {{
    {ID_AUTOFOCUS, L"ID_AF", kCommandNomad},
    {ID_LESS_BACKGROUND, L"ID_BACKGROUND_DOWN", kCommandNomad},
    {ID_MORE_BACKGROUND, L"ID_BACKGROUND_UP", kCommandNomad},
    {ID_LESS_BRIGHTNESS, L"ID_BRIGHTNESS_DOWN", kCommandNomad},
    {ID_MORE_BRIGHTNESS, L"ID_BRIGHTNESS_UP", kCommandNomad},
    {ID_ZOOM_IN_FAR, L"ID_CAMERA_FAR_TELE", kCommandNomad},
    {ID_ZOOM_OUT_FAR, L"ID_CAMERA_FAR_WIDE", kCommandNomad},
    {ID_ZOOM_IN_NEAR, L"ID_CAMERA_NEAR_TELE", kCommandNomad},
    {ID_ZOOM_OUT_NEAR, L"ID_CAMERA_NEAR_WIDE", kCommandNomad},
    {ID_LESS_CONTRAST, L"ID_CONTRAST_DOWN", kCommandNomad},
    {ID_MORE_CONTRAST, L"ID_CONTRAST_UP", kCommandNomad},
    {ID_VIDEO_ACCELERATION, L"ID_DDRENDERING", 0},
    {ID_LIGHTS, L"ID_LEDLIGHT", kCommandNomad},
    {ID_ROTATE, L"ID_ROTATE", kCommandNomad},
    {ID_LESS_SATURATION, L"ID_SATURATION_DOWN", kCommandNomad},
    {ID_MORE_SATURATION, L"ID_SATURATION_UP", kCommandNomad},
    {ID_LESS_SHARPNESS, L"ID_SHARPNESS_DOWN", kCommandNomad},
    {ID_MORE_SHARPNESS, L"ID_SHARPNESS_UP", kCommandNomad},
    {ID_SNAPSHOT_FILE, L"ID_SNAPSHOT", 0},
    {ID_SNAPSHOT_CLIPBOARD, L"ID_SNAPSHOT_CLIPBOARD", 0},
    {ID_LESS_TINT, L"ID_TINT_DOWN", kCommandNomad},
    {ID_MORE_TINT, L"ID_TINT_UP", kCommandNomad},
    {ID_ASPECT_TOGGLE, L"ID_TOGGLEASPECTMODE", 0},
    {ID_TOGGLE_COLORS, L"ID_TOGGLEBACKGROUND", kCommandNomad},
    {ID_TOGGLEMAGNIFICATIONMODE, L"ID_TOGGLEMAGNIFICATIONMODE", 0},
    {ID_TOGGLE_MODE, L"ID_TOGGLEMODE", kCommandNomad},
    {ID_VIEW_BAR_ADVANCED_SETTINGS, L"ID_TOOLBAR_ADVANCED_SLIDERS", kCommandHidden | kCommandNomad},
    {ID_VIEW_TOOLBAR_ASPECT, L"ID_TOOLBAR_ASPECTMODES", 0},
    {ID_VIEW_TOOLBAR_CAMERA, L"ID_TOOLBAR_CAMERA", kCommandNomad},
    {ID_VIEW_TOOLBAR_IMAGE_MODES, L"ID_TOOLBAR_IMAGEMODES", kCommandNomad},
    {ID_VIEW_BAR_IMAGE_SETTINGS, L"ID_TOOLBAR_IMAGESETTINGS", kCommandNomad},
    {ID_VIEW_ALWAYS_ON_TOP, L"ID_VENSTER_ALTIJDOPVOORGROND", 0},
    {ID_VIEW_MAXIMIZED, L"ID_VENSTER_GEMAXIMALISEERD", 0},
    {ID_VIEW_MENUBAR, L"ID_VENSTER_MENUBALK", 0},
    {ID_VIEW_TITLEBAR, L"ID_VENSTER_TITELBALK", 0},
    {ID_VIEW_FULLSCREEN, L"ID_VENSTER_VOLLEDIGSCHERM", 0},
    {ID_VIDEOSETTINGS_LOAD_1, L"ID_VIDEOSETTINGS_LOAD_1", kCommandNomad},
    {ID_VIDEOSETTINGS_LOAD_2, L"ID_VIDEOSETTINGS_LOAD_2", kCommandNomad},
    {ID_VIDEOSETTINGS_LOAD_3, L"ID_VIDEOSETTINGS_LOAD_3", kCommandNomad},
    {ID_VIDEOSETTINGS_LOAD_4, L"ID_VIDEOSETTINGS_LOAD_4", kCommandNomad},
    {ID_VIDEOSETTINGS_LOAD_5, L"ID_VIDEOSETTINGS_LOAD_5", kCommandNomad},
    {ID_VIDEOSETTINGS_LOAD_6, L"ID_VIDEOSETTINGS_LOAD_6", kCommandNomad},
    {ID_VIDEOSETTINGS_SAVE_1, L"ID_VIDEOSETTINGS_SAVE_1", kCommandNomad},
    {ID_VIDEOSETTINGS_SAVE_2, L"ID_VIDEOSETTINGS_SAVE_2", kCommandNomad},
    {ID_VIDEOSETTINGS_SAVE_3, L"ID_VIDEOSETTINGS_SAVE_3", kCommandNomad},
    {ID_VIDEOSETTINGS_SAVE_4, L"ID_VIDEOSETTINGS_SAVE_4", kCommandNomad},
    {ID_VIDEOSETTINGS_SAVE_5, L"ID_VIDEOSETTINGS_SAVE_5", kCommandNomad},
    {ID_VIDEOSETTINGS_SAVE_6, L"ID_VIDEOSETTINGS_SAVE_6", kCommandNomad},
    {kStatusBarCommand, L"ID_VIEW_STATUS_BAR", 0},
    {ID_WINDOWPOSITION_LOAD_1, L"ID_WINDOWPOSITION_LOAD_1", 0},
    {ID_WINDOWPOSITION_LOAD_2, L"ID_WINDOWPOSITION_LOAD_2", 0},
    {ID_WINDOWPOSITION_LOAD_3, L"ID_WINDOWPOSITION_LOAD_3", 0},
    {ID_WINDOWPOSITION_LOAD_4, L"ID_WINDOWPOSITION_LOAD_4", 0},
    {ID_WINDOWPOSITION_LOAD_5, L"ID_WINDOWPOSITION_LOAD_5", 0},
    {ID_WINDOWPOSITION_LOAD_6, L"ID_WINDOWPOSITION_LOAD_6", 0},
    {ID_WINDOWPOSITION_SAVE_1, L"ID_WINDOWPOSITION_SAVE_1", 0},
    {ID_WINDOWPOSITION_SAVE_2, L"ID_WINDOWPOSITION_SAVE_2", 0},
    {ID_WINDOWPOSITION_SAVE_3, L"ID_WINDOWPOSITION_SAVE_3", 0},
    {ID_WINDOWPOSITION_SAVE_4, L"ID_WINDOWPOSITION_SAVE_4", 0},
    {ID_WINDOWPOSITION_SAVE_5, L"ID_WINDOWPOSITION_SAVE_5", 0},
    {ID_WINDOWPOSITION_SAVE_6, L"ID_WINDOWPOSITION_SAVE_6", 0},
    {ID_ACTIVATE_APPLICATION, L"ID_ACTIVATE_APPLICATION", 0},
    {ID_ACTIVATEANDSHOW_APPLICATION, L"ID_ACTIVATEANDSHOW_APPLICATION", 0},
    {ID_ACTIVATEANDMINIMIZE_APPLICATION, L"ID_ACTIVATEANDMINIMIZE_APPLICATION", 0},
}};

// Virtual-key codes of the defaults.
enum : uint16_t {
    // Letters and digits need no constant, since their virtual-key codes equal their upper-case
    // character codes: 'A' is 0x41 and '3' is 0x33. A lower-case letter in the table would name a
    // different key.
    kSpace = 0x20,
    kPageUp = 0x21,
    kPageDown = 0x22,
    kInsert = 0x2D,
    kDelete = 0x2E,
    kF1 = 0x70,
    kOemMinus = 0xBD,
    // The OEM codes name a key position whose character depends on the keyboard layout; on a US
    // layout this one is the [ key.
    kOem4 = 0xDB,
};
// Each combination includes kPlainKey, as every entry must carry those two bits to match a
// keystroke: kCtrlShift is 0x03 | 0x08 | 0x04 = 0x0F.
constexpr uint8_t kCtrlShift = kPlainKey | kControl | kShift;
constexpr uint8_t kCtrl = kPlainKey | kControl;
constexpr uint8_t kAltShift = kPlainKey | kAlt | kShift;

constexpr uint16_t F(int n)
{
    // Function keys have consecutive codes starting at F1, so n counts from 1: F(12) is 0x70 + 12
    // - 1 = 0x7B.
    return static_cast<uint16_t>(kF1 + n - 1);
}

// In-program and global defaults, by catalogue position. A key of 0 is no
// hotkey.
struct Keys {
    uint8_t localFlags;
    uint16_t localKey;
    uint8_t globalFlags;
    uint16_t globalKey;
};
// In-program key only. The global half keeps key 0, so the command still has an entry in the
// global table to which a key can be given later.
constexpr Keys L(uint16_t key, uint8_t flags = kPlainKey)
{
    return {flags, key, kPlainKey, 0};
}
// The same key in both tables with different modifiers. The global flags come first: LG(kPageUp,
// kCtrlShift) means PageUp alone inside the program and Ctrl+Shift+PageUp everywhere else.
constexpr Keys LG(uint16_t key, uint8_t globalFlags, uint8_t flags = kPlainKey)
{
    return {flags, key, globalFlags, key};
}
// Global key only, for commands whose in-program entry starts without a key.
constexpr Keys G(uint16_t key, uint8_t globalFlags)
{
    return {kPlainKey, 0, globalFlags, key};
}

// Rows pair with kCommands by position, counted from 0: row 24, LG(kSpace, kCtrl), belongs to
// ID_TOGGLEMAGNIFICATIONMODE. One row too many does not compile, but one too few does: the later
// rows move up a command and the last command gets all zeros.
constexpr std::array<Keys, kCommandCount> kDefaultKeys = {{
    L('A'),
    L(kOem4),
    L(kOemMinus),
    L('3'),
    L('4'),
    LG(kPageUp, kCtrlShift),
    LG(kPageDown, kCtrlShift),
    LG(kInsert, kCtrlShift),
    LG(kDelete, kCtrlShift),
    L('1'),
    L('2'),
    L('D'),
    L('L'),
    L('R'),
    L('7'),
    L('8'),
    L('9'),
    L('0'),
    L('S'),
    L('C', kCtrl),
    L('5'),
    L('6'),
    L('Q'),
    L('B'),
    LG(kSpace, kCtrl),
    L('M'),
    L('S', kPlainKey | kControl | kAlt | kShift),
    L('W'),
    L('X'),
    L('C'),
    L('V'),
    L('T'),
    L('Y'),
    L('U'),
    L('I'),
    L('O'),
    L(F(12)),
    L(F(11)),
    L(F(10)),
    L(F(9)),
    L(F(8)),
    L(F(7)),
    L(F(12), kCtrlShift),
    L(F(11), kCtrlShift),
    L(F(10), kCtrlShift),
    L(F(9), kCtrlShift),
    L(F(8), kCtrlShift),
    L(F(7), kCtrlShift),
    L('P'),
    L(F(1)),
    L(F(2)),
    L(F(3)),
    L(F(4)),
    L(F(5)),
    L(F(6)),
    L(F(1), kCtrlShift),
    L(F(2), kCtrlShift),
    L(F(3), kCtrlShift),
    L(F(4), kCtrlShift),
    L(F(5), kCtrlShift),
    L(F(6), kCtrlShift),
    G('X', kCtrlShift),
    G('Y', kAltShift),
    G('U', kAltShift),
}};

constexpr std::array<DefaultHotkeys, kCommandCount> MakeDefaults()
{
    std::array<DefaultHotkeys, kCommandCount> table{};
    for (size_t i = 0; i < kCommandCount; ++i) {
        // Accelerator records hold a 16-bit command, so catalogue ids must stay at or below 65535;
        // the status bar's 59393 fits.
        const auto cmd = static_cast<uint16_t>(kCommands[i].id);
        table[i].inProgram = HotkeyEntry{kDefaultKeys[i].localFlags, kDefaultKeys[i].localKey, cmd};
        table[i].global = HotkeyEntry{kDefaultKeys[i].globalFlags, kDefaultKeys[i].globalKey, cmd};
    }
    return table;
}

constexpr std::array<DefaultHotkeys, kCommandCount> kDefaults = MakeDefaults();

}  // namespace

std::span<const CommandInfo> CommandTable()
{
    return kCommands;
}

// Compares the full 32-bit id and scans from the front, so the first row would win if an id
// occurred twice. The pointer leads into the constant table and stays valid for the whole run.
const CommandInfo* FindCommand(uint32_t id)
{
    for (const CommandInfo& info : kCommands)
        if (info.id == id)
            return &info;
    return nullptr;
}

bool IsStoredCommand(uint32_t id)
{
    const CommandInfo* info = FindCommand(id);
    // An id outside the catalogue counts as not stored, just like a hidden command.
    return info && !(info->flags & kCommandHidden);
}

std::span<const DefaultHotkeys> DefaultHotkeyTable()
{
    return kDefaults;
}

}  // namespace hotkeys
