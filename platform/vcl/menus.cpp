// TMenuItem, TMenu, TMainMenu and TPopupMenu, and the names of shortcuts.
#include "platform/vcl/menus.h"

#include <algorithm>
#include <array>

#include "platform/vcl/forms.h"
#include "platform/vcl/image_list.h"
#include "platform/vcl/menu_tracking.h"

namespace {

// Keeps the item trees behind the menus, reports changes in them, and turns shortcuts into text
// and back. A setter that alters an item's look calls changed(), which climbs to the root item and
// tells the menu found there; a main menu then has its bar redrawn. A shortcut goes the other way:
// IsShortCut searches down from the root and clicks the item it finds. Parent and child point at
// each other with bare pointers, so Insert and Delete change both sides before they report.
// Destructors first tell the open-menu tracking and only then take the tree apart.
const TPropInfo kMenuItemProps[] = {
    StrProp<&TMenuItem::Caption, &TMenuItem::SetCaption>("Caption"),
    BoolProp<&TMenuItem::Checked, &TMenuItem::SetChecked>("Checked"),
    BoolProp<&TMenuItem::Enabled, &TMenuItem::SetEnabled>("Enabled"),
    BoolProp<&TMenuItem::Visible, &TMenuItem::SetVisible>("Visible"),
    BoolProp<&TMenuItem::Default, &TMenuItem::SetDefault>("Default"),
    BoolProp<&TMenuItem::RadioItem, &TMenuItem::SetRadioItem>("RadioItem"),
    BoolProp<&TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck>("AutoCheck"),
    IntProp<&TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex>("GroupIndex"),
    StrProp<&TMenuItem::Hint, &TMenuItem::SetHint>("Hint"),
    IntProp<&TMenuItem::ImageIndex, &TMenuItem::SetImageIndex>("ImageIndex"),
    IntProp<&TMenuItem::ShortCut, &TMenuItem::SetShortCut>("ShortCut"),
    MethodProp<&TMenuItem::OnClick, &TMenuItem::SetOnClick>("OnClick"),
};

const TPropInfo kMenuProps[] = {
    ComponentProp<&TMenu::Images, &TMenu::SetImages>("Images"),
};

// The names stand in the order of TPopupAlignment's values, with paRight before paCenter.
constexpr std::string_view kAlignmentNames[] = {"paLeft", "paRight", "paCenter"};

const TPropInfo kPopupMenuProps[] = {
    BoolProp<&TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup>("AutoPopup"),
    EnumProp<&TPopupMenu::Alignment, &TPopupMenu::SetAlignment>("Alignment", kAlignmentNames),
    MethodProp<&TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup>("OnPopup"),
};

/// The short names menus give keys; any other key takes the name the platform gives its scan code.
struct KeyName {
  WORD key;
  const char16_t* name;
};
// key_name looks here first, so these keys keep their short names whatever the keyboard layout
// calls them.
constexpr std::array<KeyName, 15> kKeyNames = {{
    {0x08, u"BkSp"},
    {0x09, u"Tab"},
    {0x0D, u"Enter"},
    {0x1B, u"Esc"},
    {0x20, u"Space"},
    {0x21, u"PgUp"},
    {0x22, u"PgDn"},
    {0x23, u"End"},
    {0x24, u"Home"},
    {0x25, u"Left"},
    {0x26, u"Up"},
    {0x27, u"Right"},
    {0x28, u"Down"},
    {0x2D, u"Ins"},
    {0x2E, u"Del"},
}};

struct ModifierName {
  TShortCut bit;
  const char16_t* name;
};
// ShortCutToText writes the modifiers in this order; TextToShortCut accepts them in any order.
constexpr std::array<ModifierName, 3> kModifierNames = {{
    {scShift, u"Shift+"},
    {scCtrl, u"Ctrl+"},
    {scAlt, u"Alt+"},
}};

String system_key_name(WORD key) {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  if (scan == 0) return {};
  std::array<WCHAR, 65> buffer{};
  // GetKeyNameTextW expects the layout of a key message's lParam, with the scan code from bit 16
  // up: scan code 0x29 is passed as 0x00290000. A key without a scan code or a name gives an empty
  // string, which callers take as having no name.
  if (GetKeyNameTextW(static_cast<LONG>(scan << 16), buffer.data(), static_cast<int>(buffer.size())) <= 0)
    return {};
  return String(buffer.data());
}

String key_name(WORD key) {
  for (const KeyName& k : kKeyNames) {
    if (k.key == key) return k.name;
  }
  // The virtual-key codes of digits and letters equal their character codes, so the key is its own
  // name.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return String(1, static_cast<char16_t>(key));
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
    return String(1, static_cast<char16_t>(u'0' + key - VK_NUMPAD0));
  if (key >= VK_F1 && key <= VK_F1 + 23) {
    // Key 0x7B is VK_F1 + 11, so n is 12 and the digits 1 and 2 follow the F. Below 10 the tens
    // digit is left out, and the range ends at F24.
    const int n = key - VK_F1 + 1;
    String text = u"F";
    if (n >= 10) text += static_cast<char16_t>(u'0' + n / 10);
    text += static_cast<char16_t>(u'0' + n % 10);
    return text;
  }
  return system_key_name(key);
}

// Folds a to z and leaves other characters as they are, so names with other letters must match
// exactly.
char16_t fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool same_text(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

}  // namespace

VCL_DEFINE_CLASS(TMenuItem, TComponent, .Construct = &ConstructComponent<TMenuItem>,
                 VCL_TABLE(Props, kMenuItemProps))
VCL_DEFINE_CLASS(TMenu, TComponent, VCL_TABLE(Props, kMenuProps))
VCL_DEFINE_CLASS(TMainMenu, TMenu, .Construct = &ConstructComponent<TMainMenu>)
VCL_DEFINE_CLASS(TPopupMenu, TMenu, .Construct = &ConstructComponent<TPopupMenu>,
                 VCL_TABLE(Props, kPopupMenuProps))

TShortCut ShortCut(WORD Key, TShortCut Shift) {
  // The key must fit in the low byte, as ShortCutToText takes it back out with 0xFF; a larger code
  // would run into the modifier bits.
  if ((Key & 0xFF00) != 0) return 0;
  return static_cast<TShortCut>(Key | (Shift & (scShift | scCtrl | scAlt)));
}

String ShortCutToText(TShortCut ShortCut) {
  // The key's name is looked up first, so that a shortcut without a nameable key gives no text at
  // all instead of a bare "Ctrl+".
  const String name = key_name(static_cast<WORD>(ShortCut & 0xFF));
  if (name.empty()) return {};
  String text;
  for (const ModifierName& m : kModifierNames) {
    if ((ShortCut & m.bit) != 0) text += m.name;
  }
  return text + name;
}

TShortCut TextToShortCut(const String& Text) {
  std::u16string_view rest = Text;
  TShortCut shift = 0;
  // Passes repeat until one strips nothing, which allows any order. For "ctrl+shift+n" the first
  // pass takes "ctrl+", the second "shift+", and the third finds nothing and leaves "n".
  for (bool found = true; found;) {
    found = false;
    for (const ModifierName& m : kModifierNames) {
      const std::u16string_view name = m.name;
      // Something must follow the modifier for it to be stripped, so "Ctrl++" leaves "+" as the
      // key.
      if (rest.size() > name.size() && same_text(rest.substr(0, name.size()), name)) {
        shift |= m.bit;
        rest.remove_prefix(name.size());
        found = true;
      }
    }
  }
  if (rest.empty()) return 0;
  // The key whose name the rest is: every key a shortcut can have, as ShortCutToText names it.
  for (WORD key = 0x08; key <= 0xFF; ++key) {
    const String name = key_name(key);
    if (!name.empty() && same_text(name, rest)) return ShortCut(key, shift);
  }
  return 0;
}

// A doubled mark gives one '&', a single one is dropped and the character after it kept: "Save &&
// &Exit" becomes "Save & Exit". A lone '&' at the end disappears.
String StripHotkey(const String& Text) {
  String out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'&') {
      if (i + 1 < Text.size() && Text[i + 1] == u'&') out += u'&';
      ++i;
      if (i < Text.size() && Text[i] != u'&') out += Text[i];
      continue;
    }
    out += Text[i];
  }
  return out;
}

// The first single mark decides. A doubled one is stepped over as a pair, so "R&&D &x" gives X,
// and a mark at the very end gives 0.
char16_t GetHotkey(const String& Text) {
  for (std::size_t i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != u'&') continue;
    if (Text[i + 1] != u'&') return fold(Text[i + 1]);
    ++i;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------

TMenuItem::~TMenuItem() {
  // The tracking hears of it while the item is still whole. The nested items go next, as their
  // destructors call back into this item's list, and last the item leaves its own parent.
  vcl::menu_item_destroyed(this);
  Clear();
  if (m_parent != nullptr) m_parent->Remove(this);
}

void TMenuItem::changed() {
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

void TMenuItem::SetCaption(const String& Value) {
  if (Value == m_caption) return;
  m_caption = Value;
  changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (Value == m_checked) return;
  m_checked = Value;
  if (Value && m_radio_item && m_parent != nullptr) {
    // The others are cleared directly, not through SetChecked, so the menu is told once for the
    // whole group.
    for (TMenuItem* other : m_parent->m_items) {
      if (other != this && other->m_radio_item && other->m_group_index == m_group_index)
        other->m_checked = false;
    }
  }
  changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (Value == m_enabled) return;
  m_enabled = Value;
  changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (Value == m_visible) return;
  m_visible = Value;
  changed();
}

void TMenuItem::SetDefault(bool Value) {
  if (Value == m_default) return;
  m_default = Value;
  changed();
}

void TMenuItem::SetRadioItem(bool Value) {
  if (Value == m_radio_item) return;
  m_radio_item = Value;
  changed();
}

void TMenuItem::SetGroupIndex(int Value) {
  // Values outside a byte's range are pulled to its ends: -1 becomes 0 and 300 becomes 255.
  m_group_index = std::clamp(Value, 0, 255);
  changed();
}

void TMenuItem::SetImageIndex(int Value) {
  if (Value == m_image_index) return;
  m_image_index = Value;
  changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (Value == m_shortcut) return;
  m_shortcut = Value;
  changed();
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"Menu index out of range");
  return m_items[static_cast<std::size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  const auto it = std::find(m_items.begin(), m_items.end(), Item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int TMenuItem::MenuIndex() const { return m_parent != nullptr ? m_parent->IndexOf(this) : -1; }

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (Item == nullptr) throw EMenuError(u"Menu item is nil");
  // The walk starts at this item, so it refuses the item itself as well as its parents. A ring in
  // the tree would make GetParentMenu climb forever.
  for (const TMenuItem* p = this; p != nullptr; p = p->m_parent) {
    if (p == Item) throw EMenuError(u"Menu inserted twice");
  }
  if (Item->m_parent != nullptr) Item->m_parent->Remove(Item);
  if (Index < 0 || Index > Count()) throw EListError(u"Menu index out of range");
  m_items.insert(m_items.begin() + Index, Item);
  Item->m_parent = this;
  changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
  const int index = IndexOf(Item);
  // An item that is not nested here is ignored, while Delete raises for a bad index.
  if (index < 0) return;
  Delete(index);
}

void TMenuItem::Delete(int Index) {
  TMenuItem* item = Items(Index);
  m_items.erase(m_items.begin() + Index);
  // The link is cut before the report, and changed() climbs from the former parent, which still
  // knows its menu.
  item->m_parent = nullptr;
  changed();
}

// Freeing an item runs its destructor, which removes it from this list, and that is what ends the
// loop. Going from the back means no later entries have to move.
void TMenuItem::Clear() {
  while (!m_items.empty()) m_items.back()->Free();
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->m_parent != nullptr) root = root->m_parent;
  // For a tree not yet added to a menu this is nil, and changed() then tells nobody.
  return root->m_menu;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  // Items named under a menu go to its root item. A parent that is neither a menu nor an item, or
  // nil, changes nothing.
  if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->Items()->Add(this);
  if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
}

void TMenuItem::Click() {
  if (!m_enabled) return;
  if (m_auto_check) SetChecked(!m_checked);
  if (m_on_click) m_on_click(this);
}

// ---------------------------------------------------------------------------------------------

// The root item is the menu's own, not the form's: it has no name and is freed with the menu.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), m_items(New<TMenuItem>(nullptr)) {
  // This link makes the item a root; without it GetParentMenu would find no menu for anything
  // below.
  m_items->m_menu = this;
}

TMenu::~TMenu() {
  // The tracking must let go before the items are freed. Freeing them still calls MenuChanged on
  // this menu, but inside this destructor that is TMenu's empty version, so no form is touched.
  vcl::menu_destroyed(this);
  m_items->Free();
}

void TMenu::SetImages(TImageList* Value) {
  if (Value == m_images) return;
  m_images = Value;
  MenuChanged();
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == m_images) m_images = nullptr;
}

HMENU TMenu::Handle() {
  if (!m_handle) m_handle.reset(CreateMenu());
  return m_handle.get();
}

namespace {

// Searches depth first in menu order and returns the first match. A disabled or hidden item is
// skipped with everything below it, and an item with nested items does not answer itself.
TMenuItem* find_shortcut(const TMenuItem* parent, TShortCut shortcut) {
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Enabled() || !item->Visible()) continue;
    if (item->ShortCut() == shortcut && item->Count() == 0) return item;
    if (TMenuItem* nested = find_shortcut(item, shortcut)) return nested;
  }
  return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindShortCut(TShortCut ShortCut) const {
  // Items without a shortcut hold 0, so a search for 0 would match the first of them.
  if (ShortCut == 0) return nullptr;
  return find_shortcut(m_items, ShortCut);
}

bool TMenu::IsShortCut(TShortCut ShortCut) {
  TMenuItem* item = FindShortCut(ShortCut);
  if (item == nullptr) return false;
  item->Click();
  return true;
}

void TMainMenu::MenuChanged() {
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  // A menu that is not the form's current one has no bar to redraw. HandleAllocated is asked
  // before Handle, so that changing an item does not need the window to exist.
  if (form != nullptr && form->Menu() == this && form->HandleAllocated()) DrawMenuBar(form->Handle());
}

// Runs before TMenu's destructor, while this is still a whole popup menu.
TPopupMenu::~TPopupMenu() { vcl::popup_menu_destroyed(this); }

void TPopupMenu::Popup(int X, int Y) {
  // The handler runs before the menu opens, so items it adds, hides or disables are already right
  // when it is shown.
  if (m_on_popup) m_on_popup(this);
  vcl::track_popup_menu(this, POINT{X, Y});
}
