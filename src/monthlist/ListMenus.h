#pragma once

class QMenuBar;
class QToolBar;

// The month list's window menus and tool bar. Items are found by their
// names: the menus MNU_F, MNU_E, MNU_V, MNU_H (QMenu), their items MNU_F_C,
// MNU_F_X, MNU_E_M, MNU_E_D, MNU_V_B, MNU_V_N, MNU_V_J, MNU_V_O, MNU_H_A and
// separators MNU_F_SP, MNU_E_SP, MNU_V_SP, MNU_V_SP2 (QAction); at the top
// of MNU_F the iCalendar items MNU_F_I and MNU_F_E, and MNU_F_SP2; the tool bar
// buttons by their keys "make", "delete", "back", "next", which each
// button's action also carries as its data.
namespace ListMenus {

void buildMenus(QMenuBar *bar);
void buildToolbar(QToolBar *bar);

} // namespace ListMenus
