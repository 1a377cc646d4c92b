/*
 * Records the state an update handler sets and shows it on a menu item found by position.
 */
#include "framework/command.h"

void CMenuCmdUI::Enable(bool on)
{
    CCmdUI::Enable(on);
    ::EnableMenuItem(menu_, position_, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void CMenuCmdUI::SetCheck(int check)
{
    CCmdUI::SetCheck(check);
    ::CheckMenuItem(menu_, position_, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}
