// How menus look: the layout and painting of a menu bar and of a drop-down's items in the classic
// look (menu colours, the dialog font, underlined accelerators).
#pragma once

#include <vector>

#include "platform/vcl/menus.h"

class TFont;

namespace vcl::menu_view {

/// Sets the font menus are written in: 8 pt MS Sans Serif, as the platform's dialogs.
void menu_font(TFont& font);

/// A visible item of a bar or a drop-down and where it lies.
struct Placed {
  TMenuItem* item;
  RECT rect;
};

enum class BarState { Normal, Hot, Open };

/// The visible items of a menu bar of that width, left to right, in the bar's coordinates (the bar's
/// top-left corner at (0, 0), its height SM_CYMENU); items that do not fit wrap to no second row and
/// are left out.
std::vector<Placed> bar_layout(const TMenuItem* root, int width);
/// Paints a menu bar into `bar`: the menu colour, each item's caption with its accelerator underlined;
/// the item at `selected` (an index into the layout, -1 for none) raised when hot, sunken when open.
void paint_bar(HDC dc, const TMenuItem* root, RECT bar, int selected, BarState state);

/// A drop-down of an item's nested items: its outer size and the visible items in its coordinates.
struct DropLayout {
  SIZE size{};
  std::vector<Placed> items;
  int text_left = 0;
  int shortcut_right = 0;
};
DropLayout drop_layout(const TMenuItem* parent);
/// Paints a drop-down: the raised frame, separators, check marks and radio dots (or the item's image
/// from `images`), captions with underlined accelerators (bold for the default item, grey and embossed
/// for disabled ones), shortcut texts right-aligned and the arrows of submenus; the item at `selected`
/// (an index into the layout, -1 for none) in the highlight colours.
void paint_drop(HDC dc, const DropLayout& layout, int selected, const TImageList* images);

/// Whether an item can be selected by mouse or keyboard: visible and no separator (disabled items are
/// selectable but do nothing).
bool selectable(const TMenuItem* item);

}  // namespace vcl::menu_view
