// The open menu: the menu bar a form shows in its frame, the drop-downs open below it or from a popup
// menu, and the state that steers them by keyboard and mouse while they are open.
#pragma once

#include <vector>

#include "platform/vcl/menus.h"

class TCustomForm;

namespace vcl {

/// The form's menu bar in the form's window coordinates (the window's top-left corner at (0, 0)): the
/// SM_CYMENU rows just above the client area, between the frame's sides. Empty without a menu.
RECT menu_bar_rect(const TCustomForm* Form);
/// The screen rectangle of the form's bar item Index (among the bar's visible items); empty for none.
RECT menu_bar_item_rect(const TCustomForm* Form, int Index);
/// Paints the form's menu bar into DC, whose origin is the window's top-left corner, showing the bar
/// item that is selected while the bar is active.
void paint_menu_bar(const TCustomForm* Form, HDC DC);

/// Opens a popup menu's items as a drop-down at the screen point.
void track_popup_menu(TPopupMenu* Menu, POINT Screen);
/// Opens the drop-down of a form's bar item (its index among the bar's visible items), as a click on
/// it does; false when the form has no such item.
bool open_menu_bar_item(TCustomForm* Form, int Index);
/// Closes every open menu without choosing anything.
void close_menus();

/// What is open, for tests and for painting: the items of each open drop-down, outermost first, and the
/// selected item of each (nil for none).
struct OpenMenus {
  const TCustomForm* bar_form = nullptr;  // the form whose bar is active, nil for none
  int bar_selected = -1;                  // index among the bar's visible items
  std::vector<const TMenuItem*> drop_downs;
  std::vector<const TMenuItem*> selected;
  std::vector<HWND> windows;
};
OpenMenus open_menus();

// Told by the menus as their parts go, so that an open menu never shows a freed item.
void menu_item_destroyed(const TMenuItem* Item);
void menu_destroyed(const TMenu* Menu);
void popup_menu_destroyed(TPopupMenu* Menu);

}  // namespace vcl
