// The open menu: drop-down windows, the active menu bar, and the keyboard and mouse that steer them.
// While a menu is open it takes every key and mouse message of the application (as the platform's
// menu loop does), so a click elsewhere closes it instead of reaching the window under the mouse.
#include "platform/vcl/menu_tracking.h"

#include <algorithm>
#include <memory>

#include "platform/user/text_control_messages.h"
#include "platform/user/winuser.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menu_view.h"

namespace {

using vcl::menu_view::DropLayout;
using vcl::menu_view::Placed;

/// One open drop-down: a top-level popup window beside or below what opened it, showing the nested
/// items of one item. It never takes the focus; the tracker steers it.
class TMenuWindow : public TWinControl {
 public:
  TMenuWindow(const TMenuItem* Parent, const TImageList* Images, HWND Owner)
      : TWinControl(nullptr),
        m_parent(Parent),
        m_images(Images),
        m_owner(Owner),
        m_layout(vcl::menu_view::drop_layout(Parent)) {}

  const TMenuItem* parent_item() const { return m_parent; }
  const DropLayout& layout() const { return m_layout; }
  int selected() const { return m_selected; }
  const TMenuItem* selected_item() const {
    return m_selected >= 0 ? m_layout.items[static_cast<std::size_t>(m_selected)].item : nullptr;
  }
  void select(int Index) {
    if (Index == m_selected) return;
    m_selected = Index;
    Invalidate();
  }
  /// The index of the item at a screen point, -1 for none (or a separator).
  int item_at(POINT screen) const {
    const TPoint p = ScreenToClient(TPoint(screen));
    for (std::size_t i = 0; i < m_layout.items.size(); ++i) {
      const RECT& r = m_layout.items[i].rect;
      if (p.X >= r.left && p.X < r.right && p.Y >= r.top && p.Y < r.bottom)
        return vcl::menu_view::selectable(m_layout.items[i].item) ? static_cast<int>(i) : -1;
    }
    return -1;
  }
  bool contains(POINT screen) const {
    return screen.x >= Left() && screen.x < Left() + Width() && screen.y >= Top() &&
           screen.y < Top() + Height();
  }
  /// The screen rectangle of item Index.
  RECT item_rect(int Index) const {
    RECT r = m_layout.items[static_cast<std::size_t>(Index)].rect;
    OffsetRect(&r, Left(), Top());
    return r;
  }
  /// Moves the selection by Step among the selectable items, wrapping around; false when none is.
  bool step(int Step) {
    const int n = static_cast<int>(m_layout.items.size());
    int at = m_selected;
    for (int tries = 0; tries < n; ++tries) {
      at = at < 0 ? (Step > 0 ? 0 : n - 1) : (at + Step + n) % n;
      if (vcl::menu_view::selectable(m_layout.items[static_cast<std::size_t>(at)].item)) {
        select(at);
        return true;
      }
    }
    return false;
  }
  /// The next selectable item (after the selected one, wrapping) whose accelerator is Key; -1 for none.
  int find_accelerator(char16_t Key) const {
    const int n = static_cast<int>(m_layout.items.size());
    for (int k = 1; k <= n; ++k) {
      const int at = (std::max(m_selected, -1) + k + n) % n;
      const TMenuItem* item = m_layout.items[static_cast<std::size_t>(at)].item;
      if (vcl::menu_view::selectable(item) && GetHotkey(item->Caption()) == Key) return at;
    }
    return -1;
  }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_VISIBLE;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WndParent = m_owner;
    Params.WinClassName = u"#32768";  // the platform's class of menu windows
  }
  void PaintWindow(HDC DC) override { vcl::menu_view::paint_drop(DC, m_layout, m_selected, m_images); }

 private:
  const TMenuItem* m_parent;
  const TImageList* m_images;
  HWND m_owner;
  DropLayout m_layout;
  int m_selected = -1;
};

/// What is open. The bar is active when `form` is set; `windows` are the open drop-downs, outermost
/// first. A drop-down handles no input of its own (the tracker takes it before the window would), so
/// one can be destroyed as soon as it closes.
struct Tracker {
  TCustomForm* form = nullptr;
  TMenu* menu = nullptr;
  int bar_selected = -1;
  std::vector<std::unique_ptr<TMenuWindow>> windows;
  bool alt_pending = false;  // Alt went down with no other key since

  bool active() const { return form != nullptr || !windows.empty(); }
};

Tracker& tracker() {
  static Tracker t;
  return t;
}

bool has_bar(const TCustomForm* form) {
  return form != nullptr && form->Menu() != nullptr && form->HasMenuBar();
}

HWND root_window(HWND h) {
  while (h != nullptr && (static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & WS_CHILD) != 0) h = GetParent(h);
  return h;
}

TCustomForm* form_of(HWND h) { return dynamic_cast<TCustomForm*>(FindControl(root_window(h))); }

POINT window_origin(const TCustomForm* form) {
  if (form->HandleAllocated()) {
    RECT r{};
    GetWindowRect(const_cast<TCustomForm*>(form)->Handle(), &r);
    return POINT{r.left, r.top};
  }
  return POINT{form->Left(), form->Top()};
}

std::vector<Placed> bar_items(const TCustomForm* form) {
  const RECT bar = vcl::menu_bar_rect(form);
  return vcl::menu_view::bar_layout(form->Menu()->Items(), bar.right - bar.left);
}

// The screen rectangle of a bar item.
RECT bar_item_screen(const TCustomForm* form, int index) {
  const RECT bar = vcl::menu_bar_rect(form);
  const POINT origin = window_origin(form);
  RECT r = bar_items(form)[static_cast<std::size_t>(index)].rect;
  OffsetRect(&r, origin.x + bar.left, origin.y + bar.top);
  return r;
}

int bar_item_at(const TCustomForm* form, POINT screen) {
  if (!has_bar(form)) return -1;
  const std::vector<Placed> items = bar_items(form);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const RECT r = bar_item_screen(form, static_cast<int>(i));
    if (PtInRect(&r, screen) != FALSE) return static_cast<int>(i);
  }
  return -1;
}

void redraw_bar() {
  Tracker& t = tracker();
  if (t.form != nullptr && t.form->HandleAllocated()) DrawMenuBar(t.form->Handle());
}

// Closes the drop-downs deeper than `keep` of them.
void close_from(std::size_t keep) {
  Tracker& t = tracker();
  while (t.windows.size() > keep) t.windows.pop_back();
}

void end_tracking() {
  Tracker& t = tracker();
  close_from(0);
  TCustomForm* form = t.form;
  t.form = nullptr;
  t.menu = nullptr;
  t.bar_selected = -1;
  // The bar paints itself without a selection now that it is no longer active.
  if (form != nullptr && form->HandleAllocated()) DrawMenuBar(form->Handle());
}

// Keeps a window of size `size` whose preferred corner is `at` on the screen; `flip_x` is where it
// goes instead when it would pass the right edge.
POINT keep_on_screen(POINT at, SIZE size, int flip_x) {
  const int screen_w = GetSystemMetrics(SM_CXSCREEN);
  const int screen_h = GetSystemMetrics(SM_CYSCREEN);
  if (screen_w > 0 && at.x + size.cx > screen_w) at.x = flip_x;
  if (screen_h > 0 && at.y + size.cy > screen_h) at.y = screen_h - size.cy;
  return POINT{std::max<LONG>(at.x, 0), std::max<LONG>(at.y, 0)};
}

HWND owner_window() {
  Tracker& t = tracker();
  if (t.form != nullptr && t.form->HandleAllocated()) return t.form->Handle();
  if (auto* popup = dynamic_cast<TPopupMenu*>(t.menu)) {
    if (auto* control = dynamic_cast<TWinControl*>(popup->PopupComponent());
        control != nullptr && control->HandleAllocated())
      return root_window(control->Handle());
    if (auto* control = dynamic_cast<TControl*>(popup->PopupComponent())) {
      if (TCustomForm* form = control->GetParentForm(); form != nullptr && form->HandleAllocated())
        return form->Handle();
    }
  }
  return nullptr;
}

// Opens the drop-down of `parent` with its top-left corner at `at` (or, past the screen's right edge,
// its right edge at `flip_x`).
TMenuWindow* open_drop(const TMenuItem* parent, POINT at, int flip_x) {
  Tracker& t = tracker();
  const TImageList* images = t.menu != nullptr ? t.menu->Images() : nullptr;
  auto window = std::make_unique<TMenuWindow>(parent, images, owner_window());
  const SIZE size = window->layout().size;
  const POINT place = keep_on_screen(at, size, flip_x - size.cx);
  window->SetBounds(place.x, place.y, size.cx, size.cy);
  window->HandleNeeded();
  t.windows.push_back(std::move(window));
  return t.windows.back().get();
}

// Opens the submenu of the selected item of drop-down `level`, closing deeper ones first.
void open_submenu(std::size_t level, bool select_first) {
  Tracker& t = tracker();
  close_from(level + 1);
  TMenuWindow* w = t.windows[level].get();
  const TMenuItem* item = w->selected_item();
  if (item == nullptr || item->Count() == 0 || !item->Enabled()) return;
  const RECT r = w->item_rect(w->selected());
  TMenuWindow* sub = open_drop(item, POINT{w->Left() + w->Width() - 3, r.top - 3}, w->Left() + 3);
  if (select_first) sub->step(1);
}

// Opens the drop-down of bar item `index` (closing any other); the bar stays active.
void open_bar_item(int index, bool select_first) {
  Tracker& t = tracker();
  close_from(0);
  t.bar_selected = index;
  redraw_bar();
  const std::vector<Placed> items = bar_items(t.form);
  const TMenuItem* item = items[static_cast<std::size_t>(index)].item;
  if (item->Count() == 0 || !item->Enabled()) return;
  const RECT r = bar_item_screen(t.form, index);
  TMenuWindow* w = open_drop(item, POINT{r.left, r.bottom}, r.right);
  if (select_first) w->step(1);
}

void start_bar(TCustomForm* form) {
  Tracker& t = tracker();
  close_from(0);
  t.form = form;
  t.menu = form->Menu();
  t.bar_selected = -1;
}

// Chooses an item: every menu closes first, then the item runs (its handler may open another menu).
void choose(const TMenuItem* item) {
  auto* chosen = const_cast<TMenuItem*>(item);
  end_tracking();
  chosen->Click();
}

// Acts on the selected item of the deepest drop-down: opens its submenu or chooses it.
void activate_selected(bool select_first) {
  Tracker& t = tracker();
  const std::size_t level = t.windows.size() - 1;
  const TMenuItem* item = t.windows[level]->selected_item();
  if (item == nullptr) return;
  if (item->Count() > 0) return open_submenu(level, select_first);
  if (item->Enabled()) choose(item);
}

void move_bar(int step) {
  Tracker& t = tracker();
  const int n = static_cast<int>(bar_items(t.form).size());
  if (n == 0) return;
  const bool was_open = !t.windows.empty();
  const int at = (std::max(t.bar_selected, 0) + step + n) % n;
  if (was_open) return open_bar_item(at, true);
  t.bar_selected = at;
  redraw_bar();
}

// ---------------------------------------------------------------------------------------------
// Keys

void tracking_key(UINT vk) {
  Tracker& t = tracker();
  const bool bar = t.form != nullptr;
  if (t.windows.empty()) {  // the bar alone is active
    const int n = static_cast<int>(bar_items(t.form).size());
    if (vk == VK_ESCAPE || vk == VK_MENU || vk == VK_F10) return end_tracking();
    if (vk == VK_LEFT) return move_bar(-1);
    if (vk == VK_RIGHT) return move_bar(1);
    if ((vk == VK_DOWN || vk == VK_UP || vk == VK_RETURN) && t.bar_selected >= 0)
      return open_bar_item(t.bar_selected, true);
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
      const std::vector<Placed> items = bar_items(t.form);
      for (int i = 0; i < n; ++i) {
        if (GetHotkey(items[static_cast<std::size_t>(i)].item->Caption()) == static_cast<char16_t>(vk))
          return open_bar_item(i, true);
      }
    }
    return;
  }
  TMenuWindow* deepest = t.windows.back().get();
  switch (vk) {
    case VK_ESCAPE:
      if (t.windows.size() > 1) return close_from(t.windows.size() - 1);
      if (!bar) return end_tracking();
      close_from(0);  // back to the bar, its item still selected
      return redraw_bar();
    case VK_MENU:
    case VK_F10:
      return end_tracking();
    case VK_UP:
      deepest->step(-1);
      return;
    case VK_DOWN:
      deepest->step(1);
      return;
    case VK_LEFT:
      if (t.windows.size() > 1) return close_from(t.windows.size() - 1);
      if (bar) move_bar(-1);
      return;
    case VK_RIGHT: {
      const TMenuItem* item = deepest->selected_item();
      if (item != nullptr && item->Count() > 0 && item->Enabled())
        return open_submenu(t.windows.size() - 1, true);
      if (bar) move_bar(1);
      return;
    }
    case VK_RETURN:
    case VK_SPACE:
      return activate_selected(true);
    default:
      break;
  }
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
    const int at = deepest->find_accelerator(static_cast<char16_t>(vk));
    if (at < 0) return;
    deepest->select(at);
    activate_selected(true);
  }
}

TShortCut shortcut_of(UINT vk) {
  TShortCut shift = 0;
  if (vcl::key_down(VK_SHIFT)) shift |= scShift;
  if (vcl::key_down(VK_CONTROL)) shift |= scCtrl;
  if (vcl::key_down(VK_MENU)) shift |= scAlt;
  return ShortCut(static_cast<WORD>(vk), shift);
}

bool is_modifier(UINT vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

// A shortcut of the form's main menu or of a popup menu of the control with the focus or of its parents.
bool run_shortcut(TCustomForm* form, HWND target, UINT vk) {
  const TShortCut shortcut = shortcut_of(vk);
  if (form->Menu() != nullptr && form->Menu()->IsShortCut(shortcut)) return true;
  for (TControl* c = FindControl(target); c != nullptr; c = c->Parent()) {
    if (c->PopupMenu() != nullptr && c->PopupMenu()->IsShortCut(shortcut)) return true;
  }
  return false;
}

bool idle_key(const MSG& msg) {
  Tracker& t = tracker();
  const UINT vk = static_cast<UINT>(msg.wParam);
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (!down) {
    const bool alt_tap = vk == VK_MENU && t.alt_pending;
    t.alt_pending = false;
    TCustomForm* form = form_of(msg.hwnd);
    if (!alt_tap || !has_bar(form)) return false;
    start_bar(form);
    t.bar_selected = 0;
    redraw_bar();
    return true;
  }
  t.alt_pending = vk == VK_MENU && (msg.lParam & 0x40000000) == 0;
  if (is_modifier(vk)) return false;
  const bool shift = vcl::key_down(VK_SHIFT);
  const bool ctrl = vcl::key_down(VK_CONTROL);
  const bool alt = vcl::key_down(VK_MENU) || msg.message == WM_SYSKEYDOWN;
  if (vk == VK_APPS || (vk == VK_F10 && shift && !ctrl && !alt)) {
    // The keyboard's context menu: at the point (-1, -1), which puts it by the control.
    SendMessageW(msg.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(msg.hwnd), static_cast<LPARAM>(-1));
    return true;
  }
  TCustomForm* form = form_of(msg.hwnd);
  if (form == nullptr) return false;
  if (run_shortcut(form, msg.hwnd, vk)) return true;
  if (!has_bar(form)) return false;
  if (vk == VK_F10 && !shift && !ctrl && !alt) {
    start_bar(form);
    t.bar_selected = 0;
    redraw_bar();
    return true;
  }
  if (alt && !ctrl && ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))) {
    const std::vector<Placed> items = bar_items(form);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (GetHotkey(items[i].item->Caption()) != static_cast<char16_t>(vk)) continue;
      start_bar(form);
      open_bar_item(static_cast<int>(i), true);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Mouse

POINT screen_point(const MSG& msg) {
  POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(msg.lParam))),
          static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(msg.lParam)))};
  const bool nonclient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCLBUTTONUP;
  if (!nonclient) ClientToScreen(msg.hwnd, &p);
  return p;
}

// The deepest open drop-down under a screen point, or -1.
int window_at(POINT p) {
  Tracker& t = tracker();
  for (int i = static_cast<int>(t.windows.size()) - 1; i >= 0; --i) {
    if (t.windows[static_cast<std::size_t>(i)]->contains(p)) return i;
  }
  return -1;
}

void track_move(POINT p) {
  Tracker& t = tracker();
  const int level = window_at(p);
  if (level >= 0) {
    TMenuWindow* w = t.windows[static_cast<std::size_t>(level)].get();
    const int at = w->item_at(p);
    if (at < 0) return;
    const bool changed = at != w->selected() || t.windows.size() > static_cast<std::size_t>(level) + 1;
    w->select(at);
    if (changed) {
      close_from(static_cast<std::size_t>(level) + 1);
      open_submenu(static_cast<std::size_t>(level), false);
    }
    return;
  }
  // Sliding along the bar with a drop-down open opens the item under the mouse.
  const int bar = bar_item_at(t.form, p);
  if (bar >= 0 && bar != t.bar_selected && !t.windows.empty()) open_bar_item(bar, false);
}

void track_button(const MSG& msg, POINT p) {
  Tracker& t = tracker();
  const bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                    msg.message == WM_NCLBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK;
  const int level = window_at(p);
  if (level >= 0) {
    TMenuWindow* w = t.windows[static_cast<std::size_t>(level)].get();
    const int at = w->item_at(p);
    if (at < 0) return;
    w->select(at);
    close_from(static_cast<std::size_t>(level) + 1);
    const TMenuItem* item = w->selected_item();
    if (item->Count() > 0) return open_submenu(static_cast<std::size_t>(level), false);
    if (!down && item->Enabled()) choose(item);
    return;
  }
  const int bar = bar_item_at(t.form, p);
  if (bar >= 0) {
    if (!down) return;
    // A second click on the open item closes its drop-down and leaves the bar.
    if (bar == t.bar_selected && !t.windows.empty()) return end_tracking();
    return open_bar_item(bar, false);
  }
  if (down) end_tracking();
}

bool idle_mouse(const MSG& msg) {
  if (msg.message != WM_NCLBUTTONDOWN || msg.wParam != static_cast<WPARAM>(HTMENU)) return false;
  TCustomForm* form = form_of(msg.hwnd);
  const POINT p = screen_point(msg);
  const int bar = bar_item_at(form, p);
  if (bar < 0) return false;
  start_bar(form);
  open_bar_item(bar, false);
  return true;
}

bool is_mouse(UINT m) {
  return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONUP) || (m >= WM_NCMOUSEMOVE && m <= WM_NCLBUTTONUP);
}

bool is_key(UINT m) { return m >= WM_KEYDOWN && m <= WM_SYSKEYUP; }

}  // namespace

namespace vcl {

RECT menu_bar_rect(const TCustomForm* Form) {
  if (!has_bar(Form)) return RECT{0, 0, 0, 0};
  const RECT in = Form->NonClientInsets();
  const int height = GetSystemMetrics(SM_CYMENU);
  return RECT{in.left, in.top - height, std::max<int>(Form->Width() - in.left, in.left), in.top};
}

RECT menu_bar_item_rect(const TCustomForm* Form, int Index) {
  if (!has_bar(Form) || Index < 0 || Index >= static_cast<int>(bar_items(Form).size()))
    return RECT{0, 0, 0, 0};
  return bar_item_screen(Form, Index);
}

void paint_menu_bar(const TCustomForm* Form, HDC DC) {
  if (!has_bar(Form)) return;
  const Tracker& t = tracker();
  const bool active = t.form == Form;
  const menu_view::BarState state = !active             ? menu_view::BarState::Normal
                                    : t.windows.empty() ? menu_view::BarState::Hot
                                                        : menu_view::BarState::Open;
  menu_view::paint_bar(DC, Form->Menu()->Items(), menu_bar_rect(Form), active ? t.bar_selected : -1, state);
}

void track_popup_menu(TPopupMenu* Menu, POINT Screen) {
  close_menus();
  Tracker& t = tracker();
  t.menu = Menu;
  const SIZE size = menu_view::drop_layout(Menu->Items()).size;
  POINT at = Screen;
  if (Menu->Alignment() == paRight) at.x -= size.cx;
  if (Menu->Alignment() == paCenter) at.x -= size.cx / 2;
  if (Menu->Items()->Count() == 0) return;
  open_drop(Menu->Items(), at, at.x);
}

bool open_menu_bar_item(TCustomForm* Form, int Index) {
  if (!has_bar(Form) || Index < 0 || Index >= static_cast<int>(bar_items(Form).size())) return false;
  start_bar(Form);
  open_bar_item(Index, false);
  return true;
}

void close_menus() {
  if (tracker().active()) end_tracking();
  tracker().menu = nullptr;
}

OpenMenus open_menus() {
  const Tracker& t = tracker();
  OpenMenus out;
  out.bar_form = t.form;
  out.bar_selected = t.form != nullptr ? t.bar_selected : -1;
  for (const auto& w : t.windows) {
    out.drop_downs.push_back(w->parent_item());
    out.selected.push_back(w->selected_item());
    out.windows.push_back(w->HandleAllocated() ? w->Handle() : nullptr);
  }
  return out;
}

bool menu_key_message(const MSG& Msg) {
  Tracker& t = tracker();
  if (is_key(Msg.message)) {
    if (!t.active()) return idle_key(Msg);
    if (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN)
      tracking_key(static_cast<UINT>(Msg.wParam));
    return true;
  }
  if (Msg.message == WM_CHAR || Msg.message == WM_SYSCHAR) return t.active();
  if (!is_mouse(Msg.message)) return false;
  if (!t.active()) return idle_mouse(Msg);
  const POINT p = screen_point(Msg);
  if (Msg.message == WM_MOUSEMOVE || Msg.message == WM_NCMOUSEMOVE) {
    track_move(p);
  } else {
    track_button(Msg, p);
  }
  return true;
}

bool show_context_menu(TControl* Control, POINT Screen) {
  for (TControl* c = Control; c != nullptr; c = c->Parent()) {
    TPopupMenu* menu = c->PopupMenu();
    if (menu == nullptr || !menu->AutoPopup()) continue;
    POINT at = Screen;
    if (at.x == -1 && at.y == -1) {
      const TPoint corner = Control->ClientToScreen(TPoint(0, 0));
      at = POINT{corner.X, corner.Y};
    }
    menu->SetPopupComponent(Control);
    menu->Popup(at.x, at.y);
    return true;
  }
  return false;
}

void menu_item_destroyed(const TMenuItem* Item) {
  Tracker& t = tracker();
  for (const auto& w : t.windows) {
    for (const Placed& p : w->layout().items) {
      if (p.item == Item || w->parent_item() == Item) return close_menus();
    }
  }
}

void menu_destroyed(const TMenu* Menu) {
  if (tracker().menu == Menu) close_menus();
}

void popup_menu_destroyed(TPopupMenu* Menu) {
  // Controls of the menu's form that show it forget it.
  TComponent* owner = Menu->Owner();
  if (owner == nullptr) return;
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(owner->Components(i));
    if (control != nullptr && control->PopupMenu() == Menu) control->SetPopupMenu(nullptr);
  }
  if (auto* form = dynamic_cast<TControl*>(owner); form != nullptr && form->PopupMenu() == Menu)
    form->SetPopupMenu(nullptr);
}

}  // namespace vcl
