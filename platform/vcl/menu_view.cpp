// The classic look of menu bars and drop-downs: layout and painting through the DC handed in.
#include "platform/vcl/menu_view.h"

#include <algorithm>

#include "platform/user/winuser.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/image_list.h"

namespace vcl::menu_view {

namespace {

// Room around a bar item's caption, and the parts of a drop-down item: the column of the check mark,
// the gap before a shortcut, the column of the submenu arrow, the frame.
constexpr int kBarPadding = 6;
constexpr int kItemHeight = 17;
constexpr int kSeparatorHeight = 9;
constexpr int kFrame = 3;
constexpr int kCheckColumn = 18;
constexpr int kShortcutGap = 16;
constexpr int kArrowColumn = 16;

// DT_VCENTER works only together with DT_SINGLELINE, so the two are kept as one constant for the
// bar and the drop-downs.
constexpr UINT kLine = DT_SINGLELINE | DT_VCENTER;

// A default item is written in bold.
void item_font(TFont& font, const TMenuItem* item) {
  // drop_layout measures with this font and paint_item draws with it. Both must take the same one,
  // or a bold default item would be wider than the column made for it.
  menu_font(font);
  if (item->Default()) font.SetStyle(TFontStyles{fsBold});
}

// A check mark 7 pixels wide and 7 high (3 pixels thick), centred in r, as the platform's menus draw it.
void check_mark(HDC dc, const RECT& r, TColor color) {
  const int x = (r.left + r.right) / 2 - 3;
  const int y = (r.top + r.bottom) / 2 - 3;
  // The top row of the stroke in each column. It falls to 4 in the third column and climbs to 0 in
  // the last, and with 3 pixels of thickness the mark covers rows 0 to 6.
  static constexpr int kTops[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i) vcl::fill(dc, RECT{x + i, y + kTops[i], x + i + 1, y + kTops[i] + 3}, color);
}

// A round dot 6 pixels across, centred in r: the mark of a checked radio item.
void radio_dot(HDC dc, const RECT& r, TColor color) {
  const int x = (r.left + r.right) / 2 - 3;
  const int y = (r.top + r.bottom) / 2 - 3;
  // Pixels left out at both ends of a row, which gives rows 2, 4, 6, 6, 4 and 2 pixels wide.
  static constexpr int kInsets[6] = {2, 1, 0, 0, 1, 2};
  for (int i = 0; i < 6; ++i)
    vcl::fill(dc, RECT{x + kInsets[i], y + i, x + 6 - kInsets[i], y + i + 1}, color);
}

// The arrow of a submenu: a triangle 4 pixels wide pointing right, centred in r.
void submenu_arrow(HDC dc, const RECT& r, TColor color) {
  const int x = (r.left + r.right) / 2 - 2;
  const int cy = (r.top + r.bottom) / 2;
  // The columns are 7, 5, 3 and 1 pixels high, all centred on cy, so the point is on the right.
  for (int i = 0; i < 4; ++i) vcl::fill(dc, RECT{x + i, cy - 3 + i, x + i + 1, cy + 4 - i}, color);
}

// Text in the menu's way: '&' marks the accelerator; a disabled item is embossed unless highlighted,
// where it is only grey.
void menu_text(HDC dc, TFont& font, const String& text, RECT r, UINT format, TColor color, bool enabled,
               bool highlighted) {
  font.SetColor(enabled ? color : clGrayText);
  vcl::draw_text(dc, font, text, r, format, enabled || highlighted);
}

// The background goes down first and the mark, caption, shortcut and arrow are drawn over it. The
// offsets in layout count from the item's own left edge: with the item at x 3 and text_left 18,
// the caption starts at x 21.
void paint_item(HDC dc, const DropLayout& layout, const Placed& p, bool highlighted,
                const TImageList* images) {
  const TMenuItem* item = p.item;
  // A separator returns before the highlight colours are chosen, so it looks the same even at the
  // selected index. Its dark row lies directly above its light one, which reads as a groove.
  if (item->IsLine()) {
    const int y = (p.rect.top + p.rect.bottom) / 2 - 1;
    vcl::fill(dc, RECT{p.rect.left + 1, y, p.rect.right - 1, y + 1}, clBtnShadow);
    vcl::fill(dc, RECT{p.rect.left + 1, y + 1, p.rect.right - 1, y + 2}, clBtnHighlight);
    return;
  }
  const bool enabled = item->Enabled();
  const TColor back = highlighted ? clHighlight : clMenu;
  const TColor fore = highlighted ? clHighlightText : clMenuText;
  vcl::fill(dc, p.rect, back);
  const RECT check{p.rect.left, p.rect.top, p.rect.left + kCheckColumn, p.rect.bottom};
  const int image = item->ImageIndex();
  // An image takes the place of the check mark, so a checked item with a valid image shows the
  // image alone. An index outside the list falls through to the mark.
  if (images != nullptr && image >= 0 && image < images->Count()) {
    images->Draw(dc, check.left + 1, (check.top + check.bottom - images->Height()) / 2, image, enabled);
  } else if (item->Checked()) {
    const TColor mark = enabled ? fore : clGrayText;
    if (item->RadioItem()) {
      radio_dot(dc, check, mark);
    } else {
      check_mark(dc, check, mark);
    }
  }
  TFont font;
  item_font(font, item);
  RECT text{p.rect.left + layout.text_left, p.rect.top, p.rect.right - kArrowColumn, p.rect.bottom};
  menu_text(dc, font, item->Caption(), text, DT_LEFT | kLine, fore, enabled, highlighted);
  // An item with nested items shows its arrow and no shortcut; drop_layout uses the same condition
  // when it reserves the width. DT_NOPREFIX keeps an '&' in a key's name from being taken as an
  // accelerator mark.
  if (item->ShortCut() != 0 && item->Count() == 0) {
    RECT shortcut{text.left, p.rect.top, p.rect.left + layout.shortcut_right, p.rect.bottom};
    menu_text(dc, font, ShortCutToText(item->ShortCut()), shortcut, DT_RIGHT | DT_NOPREFIX | kLine, fore,
              enabled, highlighted);
  }
  if (item->Count() > 0) {
    submenu_arrow(dc, RECT{p.rect.right - kArrowColumn, p.rect.top, p.rect.right, p.rect.bottom},
                  enabled ? fore : clGrayText);
  }
}

}  // namespace

void menu_font(TFont& font) {
  font.SetName(u"MS Sans Serif");
  // A negative height asks for the character height without the internal leading: 8 points at 96
  // dots per inch are 8 * 96 / 72, rounded to 11 pixels.
  font.SetHeight(-11);
  font.SetColor(clMenuText);
}

bool selectable(const TMenuItem* item) { return item->Visible() && !item->IsLine(); }

// Hidden items are skipped, so an index into the result is not the item's index under root. With
// captions 24 pixels wide each item takes 24 + 2 * 6 = 36, and a bar 100 wide holds two, as the
// third would end at 108.
std::vector<Placed> bar_layout(const TMenuItem* root, int width) {
  std::vector<Placed> out;
  TFont font;
  menu_font(font);
  const int height = GetSystemMetrics(SM_CYMENU);
  int x = 0;
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    if (!item->Visible()) continue;
    const SIZE text = vcl::measure_text(font, item->Caption(), DT_SINGLELINE, 0);
    const int w = text.cx + 2 * kBarPadding;
    // The first item that does not fit ends the bar, even if a later one is narrow enough, so the
    // order has no gaps. The very first item is placed even when it is too wide.
    if (x + w > width && !out.empty()) break;
    out.push_back(Placed{item, RECT{x, 0, x + w, height - 1}});
    x += w;
  }
  return out;
}

void paint_bar(HDC dc, const TMenuItem* root, RECT bar, int selected, BarState state) {
  vcl::fill(dc, bar, clMenu);
  const std::vector<Placed> items = bar_layout(root, bar.right - bar.left);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    RECT r = items[static_cast<std::size_t>(i)].rect;
    // The layout counts from the bar's own corner, so it is moved to where the bar lies in the DC.
    OffsetRect(&r, bar.left, bar.top);
    const TMenuItem* item = items[static_cast<std::size_t>(i)].item;
    RECT text = r;
    if (i == selected && state != BarState::Normal) {
      RECT edge = r;
      DrawEdge(dc, &edge, state == BarState::Open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      // The caption moves one pixel right and down with the sunken edge, so the item looks pressed
      // in.
      if (state == BarState::Open) OffsetRect(&text, 1, 1);
    }
    TFont font;
    menu_font(font);
    menu_text(dc, font, item->Caption(), text, DT_CENTER | kLine, clMenuText, item->Enabled(), false);
  }
}

// The first pass finds the widest caption and shortcut, because all rows share one width; the
// second stacks the rows. Hidden items count in neither, and separators add height but no width.
DropLayout drop_layout(const TMenuItem* parent) {
  DropLayout layout;
  int text_width = 0;
  int shortcut_width = 0;
  for (int i = 0; i < parent->Count(); ++i) {
    const TMenuItem* item = parent->Items(i);
    if (!item->Visible() || item->IsLine()) continue;
    TFont font;
    item_font(font, item);
    text_width = std::max<int>(text_width, vcl::measure_text(font, item->Caption(), DT_SINGLELINE, 0).cx);
    if (item->ShortCut() != 0 && item->Count() == 0) {
      const String shortcut = ShortCutToText(item->ShortCut());
      shortcut_width =
          std::max<int>(shortcut_width, vcl::measure_text(font, shortcut, DT_SINGLELINE | DT_NOPREFIX, 0).cx);
    }
  }
  // With a widest caption of 60 and a widest shortcut of 40 the inner width is 18 + 60 + 16 + 40 +
  // 16 = 150, and shortcuts end at 134. Without shortcuts the gap goes too, leaving 94.
  const int inner =
      kCheckColumn + text_width + (shortcut_width > 0 ? kShortcutGap + shortcut_width : 0) + kArrowColumn;
  layout.text_left = kCheckColumn;
  layout.shortcut_right = inner - kArrowColumn;
  int y = kFrame;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible()) continue;
    const int h = item->IsLine() ? kSeparatorHeight : kItemHeight;
    // The item is held by bare pointer, so a layout must not be used after one of its items is
    // freed. An item, a separator and another item lie at y 3, 20 and 29, and the drop-down is 46
    // + 3 = 49 high.
    layout.items.push_back(Placed{item, RECT{kFrame, y, kFrame + inner, y + h}});
    y += h;
  }
  layout.size = SIZE{inner + 2 * kFrame, y + kFrame};
  return layout;
}

void paint_drop(HDC dc, const DropLayout& layout, int selected, const TImageList* images) {
  RECT frame{0, 0, layout.size.cx, layout.size.cy};
  vcl::fill(dc, frame, clMenu);
  // The raised edge is 2 pixels thick and kFrame is 3, so one row of menu colour stays between the
  // edge and a highlighted item.
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
  for (int i = 0; i < static_cast<int>(layout.items.size()); ++i)
    paint_item(dc, layout, layout.items[static_cast<std::size_t>(i)], i == selected, images);
}

}  // namespace vcl::menu_view
