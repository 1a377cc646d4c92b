/*
 * Runs the two dialogs of the shortcut editor. The list dialog copies the frame's two hotkey
 * tables and shows a row for each listed command; a row carries its command's table position,
 * which leads from a selected row back to the entries. Opening a row runs the second dialog on
 * copies of that command's two entries, with the global hotkeys suspended meanwhile, and OK writes
 * the keys back into the list's copies. The rows are then rebuilt, since one change can alter the
 * clash marks of others. Restoring the defaults is different: it changes the frame's tables at
 * once.
 */
#include "hotkeys/shortcut_dialogs_win.h"

#include <commctrl.h>

#include <string>

#include "framework/resources.h"
#include "hotkeys/command_catalogue.h"
#include "hotkeys/key_names_win.h"
#include "resources/resource.h"

namespace hotkeys {

namespace {

// Control ids of the dialog that changes one command. The list dialog uses 1000 too, for its
// family box; an id counts only within its own dialog.
constexpr int kLocalField = 1028;
constexpr int kGlobalField = 1029;
constexpr int kGlobalCheck = 1000;

void SetColumnText(HWND list, int column, int row, const std::wstring& text)
{
    LVITEMW item{};
    item.iSubItem = column;
    // The structure serves reading and writing, so its text pointer is not const; this message
    // only reads the text.
    item.pszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Enter on a row opens it, as a double-click does, instead of closing the
// dialog.
LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    // With a null lParam the dialog manager asks what the control wants in general; otherwise
    // lParam is the message about to be handled. Claiming Enter lets the list view see it and send
    // NM_RETURN, which HandleMessage answers by opening the row.
    if (message == WM_GETDLGCODE && lParam) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            return DLGC_WANTMESSAGE;
    }
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(list, &ListProc, id);
    return ::DefSubclassProc(list, message, wParam, lParam);
}

int ColumnWidth(HWND list, int column)
{
    return static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
}

// The width a column needs for its header text.
int HeaderWidth(HWND list, int column)
{
    wchar_t text[128] = L"";
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = ARRAYSIZE(text);
    ::SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
    const int margin = 16;
    return static_cast<int>(::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text))) + margin;
}

// The hotkey columns as wide as their texts and headers; the description
// takes what is left of the list's width (long descriptions end in an
// ellipsis rather than push the hotkeys out of sight).
void AutoSizeColumns(HWND list)
{
    // LVSCW_AUTOSIZE measures the items and not the header, so the wider of the two is chosen
    // here: contents of 40 pixels under a header needing 90 give 90.
    int hotkeyColumns = 0;
    for (int column = 1; column < 3; ++column) {
        ::SendMessageW(list, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE);
        const int content = ColumnWidth(list, column);
        const int header = HeaderWidth(list, column);
        const int width = content > header ? content : header;
        ::SendMessageW(list, LVM_SETCOLUMNWIDTH, column, width);
        hotkeyColumns += width;
    }
    ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER);
    RECT client{};
    ::GetClientRect(list, &client);
    // Room is kept for a vertical scroll bar even when none shows. In a client width of 500 with
    // hotkey columns of 240 and a bar of 17, 243 remain: a description column of 300 shrinks to
    // 243, one of 200 stays. If only 50 remained, a wider column would get the minimum of 80.
    const int room = client.right - hotkeyColumns - ::GetSystemMetrics(SM_CXVSCROLL);
    const int minimum = 80;
    if (ColumnWidth(list, 0) > room)
        ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, room > minimum ? room : minimum);
}

}  // namespace

//---------------------------------------------------------------------------
// Changing one command's hotkeys

CDialogChangeShortcut::CDialogChangeShortcut(CWnd* parent) : CDialog(IDD_CHANGE_SHORTCUT, parent) {}

// The caller sets localKey and globalKey before DoModal, as the check box and both texts are
// filled from them here.
BOOL CDialogChangeShortcut::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both fields share one window procedure; the control id serves as the subclass id, which
    // tells EditProc which field a key belongs to.
    for (int field : {kLocalField, kGlobalField})
        if (HWND edit = GetDlgItem(field))
            ::SetWindowSubclass(edit, &CDialogChangeShortcut::EditProc, static_cast<UINT_PTR>(field),
                                reinterpret_cast<DWORD_PTR>(this));
    ::CheckDlgButton(Handle(), kGlobalCheck, globalKey.HasKey() ? BST_CHECKED : BST_UNCHECKED);
    UpdateTexts();
    ::SetFocus(GetDlgItem(kLocalField));
    // FALSE tells the dialog manager that the focus is already set; TRUE would make it move the
    // focus to its own choice.
    return FALSE;
}

LRESULT CALLBACK CDialogChangeShortcut::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                                 DWORD_PTR self)
{
    auto* dialog = reinterpret_cast<CDialogChangeShortcut*>(self);
    switch (message) {
    case WM_GETDLGCODE:
        // Every key, Tab, Enter and Esc included, comes to the field.
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        dialog->OnFieldKey(static_cast<int>(id), static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_CONTEXTMENU:
        // The field shows a hotkey; nothing is typed or pasted into it.
        return 0;
    // The last message a window gets, so the subclass has to go now. The break still passes the
    // message on to the procedures below.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(edit, &CDialogChangeShortcut::EditProc, id);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

// Each key going down replaces the field's whole hotkey, so holding Ctrl and pressing F5 first
// records Ctrl alone and then Ctrl with F5. Key releases are swallowed in EditProc, so the last
// key pressed stays.
void CDialogChangeShortcut::OnFieldKey(int field, UINT virtualKey, LPARAM lParam)
{
    // GetKeyState is negative while a key is down, as of the message being handled.
    const uint8_t flags =
        KeystrokeFlags(static_cast<uint16_t>(virtualKey), ::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_CONTROL) < 0,
                       ::GetKeyState(VK_MENU) < 0, (lParam & (1 << 29)) != 0);
    if (field == kLocalField) {
        localKey.key = static_cast<uint16_t>(virtualKey);
        // Keys pressed in the global field count only while its box is ticked.
        localKey.fVirt = flags;
    } else if (field == kGlobalField && ::IsDlgButtonChecked(Handle(), kGlobalCheck) == BST_CHECKED) {
        globalKey.key = static_cast<uint16_t>(virtualKey);
        globalKey.fVirt = flags;
    }
    UpdateTexts();
}

bool CDialogChangeShortcut::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == kGlobalCheck && code == BN_CLICKED) {
        // Unticking discards the global key, so ticking again starts with an empty field and not
        // with the former key.
        if (::IsDlgButtonChecked(Handle(), kGlobalCheck) != BST_CHECKED)
            globalKey.key = 0;
        UpdateTexts();
        return true;
    }
    return CDialog::OnCommand(id, code, control);
}

void CDialogChangeShortcut::UpdateTexts()
{
    SetItemText(kLocalField, HotkeyText(localKey));
    SetItemText(kGlobalField, HotkeyText(globalKey));
}

//---------------------------------------------------------------------------
// The list

CDialogShortcuts::CDialogShortcuts(FrameHotkeys& frameHotkeys, CWnd* parent)
    : CDialog(IDD_SHORTCUTS, parent), frameHotkeys_(frameHotkeys)
{}

BOOL CDialogShortcuts::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND list = List();
    ::SetWindowSubclass(list, &ListProc, 1, 0);
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // The order fixes the column numbers: ShowRow writes the hotkeys to columns 1 and 2, and
    // AutoSizeColumns gives column 0 what is left.
    const UINT headers[] = {IDS_COLUMN_DESCRIPTION, IDS_COLUMN_HOTKEY, IDS_COLUMN_GLOBAL_HOTKEY};
    for (int column = 0; column < 3; ++column) {
        const std::wstring text = LoadResString(headers[column]);
        LVCOLUMNW lvColumn{};
        lvColumn.mask = LVCF_TEXT | LVCF_SUBITEM;
        lvColumn.pszText = const_cast<wchar_t*>(text.c_str());
        lvColumn.iSubItem = column;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&lvColumn));
    }
    AutoSizeColumns(list);

    // Edits go into these copies, and FillList reads them, so they must be taken before the first
    // fill.
    localCopy = frameHotkeys_.InProgramTable();
    globalCopy = frameHotkeys_.GlobalTable();

    HWND family = GetDlgItem(kFamily);
    // FillList reads selection 1 as the Garnet choice, so the order of these two matters.
    for (UINT text : {IDS_FAMILY_NOMAD, IDS_FAMILY_GARNET})
        ::SendMessageW(family, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadResString(text).c_str()));
    ::SendMessageW(family, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the first fill has to be asked for.
    FillList();
    return TRUE;
}

void CDialogShortcuts::FillList()
{
    HWND list = List();
    ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const bool garnetOnly = ::SendMessageW(GetDlgItem(kFamily), CB_GETCURSEL, 0, 0) == 1;
    int row = 0;
    for (size_t position : ListedPositions(localCopy, garnetOnly)) {
        const std::wstring description = CommandDescription(LoadResString(localCopy[position].cmd));
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(description.c_str());
        // Unlisted entries make rows and table positions differ: with positions 0, 2 and 5 listed,
        // row 1 carries 2. EditSelected reads this value back.
        item.lParam = static_cast<LPARAM>(position);
        const int inserted =
            static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        // A failed insertion does not advance the row number, so the next command takes this row.
        if (inserted < 0)
            continue;
        ShowRow(inserted, position);
        ++row;
    }
    // The first row gets the focus but no selection, so the arrow keys start there while
    // EditSelected finds nothing to open until a row is selected.
    if (row > 0) {
        LVITEMW select{};
        select.stateMask = LVIS_FOCUSED;
        select.state = LVIS_FOCUSED;
        ::SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    }
    AutoSizeColumns(list);
}

namespace {

// Works out the clashes anew on each call, so the answer follows the table as it is now and
// nothing has to be kept up to date after an edit.
bool SharesKeys(const std::vector<HotkeyEntry>& table, uint16_t cmd)
{
    for (uint16_t shared : CommandsSharingKeys(table))
        if (shared == cmd)
            return true;
    return false;
}

}  // namespace

void CDialogShortcuts::ShowRow(int row, size_t position)
{
    HWND list = List();
    const HotkeyEntry& local = localCopy[position];
    // Two commands on one key: only the first in the table's order gets it,
    // so the list says which rows clash.
    std::wstring inProgram = HotkeyText(local);
    if (local.HasKey() && SharesKeys(localCopy, local.cmd))
        inProgram += L" " + LoadResString(IDS_HOTKEY_SHARED);
    SetColumnText(list, 1, row, inProgram);
    std::wstring global;
    // The position is only the preferred place to look, as the entry is matched by command.
    // Without a global entry the column stays empty.
    if (const HotkeyEntry* entry = EntryForCommand(globalCopy, position, local.cmd)) {
        global = HotkeyText(*entry);
        // A hotkey another program holds does nothing; the list says so
        // while it is the one the frame asked the system for.
        const HotkeyEntry* current = EntryForCommand(frameHotkeys_.GlobalTable(), position, local.cmd);
        // At most one mark is added, and a refusal comes before a clash. If the frame was refused
        // Ctrl+F5 and the copy now says Ctrl+F6, the keys differ and the refusal is not shown.
        if (entry->HasKey() && current && current->SameKeys(*entry) && frameHotkeys_.IsRefused(local.cmd))
            global += L" " + LoadResString(IDS_HOTKEY_IN_USE);
        else if (entry->HasKey() && SharesKeys(globalCopy, local.cmd))
            global += L" " + LoadResString(IDS_HOTKEY_SHARED);
    }
    SetColumnText(list, 2, row, global);
}

void CDialogShortcuts::EditSelected()
{
    HWND list = List();
    const int row = static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row < 0)
        return;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return;
    const auto position = static_cast<size_t>(item.lParam);
    if (position >= localCopy.size())
        return;
    // The cast is allowed because globalCopy itself is not const. The pointer holds until the keys
    // are written back below, since nothing resizes or replaces the vector before then.
    HotkeyEntry* global = const_cast<HotkeyEntry*>(EntryForCommand(globalCopy, position, localCopy[position].cmd));

    CDialogChangeShortcut change;
    change.localKey = localCopy[position];
    // A command without a global entry is shown with no global key, and nothing is written back
    // for it.
    change.globalKey = global ? *global : HotkeyEntry{kPlainKey, 0, localCopy[position].cmd};
    // The global keys must reach the dialog while it runs.
    frameHotkeys_.SuspendGlobal();
    if (change.DoModal() == IDOK) {
        // Only the flags and the key are taken over; the command stays, as it ties the entry to
        // its row.
        localCopy[position].fVirt = change.localKey.fVirt;
        localCopy[position].key = change.localKey.key;
        if (global) {
            global->fVirt = change.globalKey.fVirt;
            global->key = change.globalKey.key;
        }
    }
    // Needed after Cancel as well as OK, since the hotkeys were suspended before the dialog ran.
    frameHotkeys_.ResumeGlobal();
    // Other rows may clash with the new keys, or stop clashing; the
    // refusals are those of the registration just made.
    FillList();
    // Refilling dropped the selection. The row number still means the same command, because an
    // edit changes neither the commands in the table nor the family shown.
    LVITEMW select{};
    select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    select.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&select));
    ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void CDialogShortcuts::OnDefaults()
{
    const std::wstring question = LoadResString(IDS_CONFIRM_DEFAULT_HOTKEYS);
    const std::wstring title = LoadResString(IDS_APP_TITLE);
    if (::MessageBoxW(Handle(), question.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The frame's tables are the defaults from now on; there is nothing left
    // for Cancel to keep.
    ::EnableWindow(GetDlgItem(IDCANCEL), FALSE);
    // The tables change between suspending and resuming, so that the registration made on resuming
    // is for the default keys.
    frameHotkeys_.SuspendGlobal();
    frameHotkeys_.LoadDefaults();
    frameHotkeys_.ResumeGlobal();
    // Fresh copies replace the old ones, so edits made in the list before this are gone too.
    localCopy = frameHotkeys_.InProgramTable();
    globalCopy = frameHotkeys_.GlobalTable();
    FillList();
}

bool CDialogShortcuts::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == kDefaults && code == BN_CLICKED) {
        OnDefaults();
        return true;
    }
    // A different family changes which commands have rows, but leaves the copies and the edits in
    // them alone.
    if (id == kFamily && code == CBN_SELCHANGE) {
        FillList();
        return true;
    }
    return CDialog::OnCommand(id, code, control);
}

bool CDialogShortcuts::HandleMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam, INT_PTR* result)
{
    if (message != WM_NOTIFY)
        return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->idFrom != kList)
        return false;
    // A double-click, or Enter for those who use the keyboard.
    if (header->code == NM_DBLCLK || header->code == NM_RETURN) {
        EditSelected();
        *result = TRUE;
        return true;
    }
    return false;
}

}  // namespace hotkeys
