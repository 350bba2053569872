// Menus: TMenuItem with its nested items, the form's TMainMenu and the controls' TPopupMenu, and the
// shortcuts their items answer to.
#pragma once

#include <vector>

#include "platform/user/menu_api.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/hot_key.h"
#include "platform/vcl/sysutils.h"

class TImageList;

class EMenuError : public Exception {
  using Exception::Exception;
};
class TMenu;
class TControl;

/// The shortcut of a key with modifiers (ssShift, ssCtrl, ssAlt as scShift, scCtrl, scAlt).
TShortCut ShortCut(WORD Key, TShortCut Shift);
/// "Ctrl+S", "Shift+Del", "Alt+F4", "F10": the modifiers in the order Shift, Ctrl, Alt, then the key's
/// name (the platform's name of its scan code for keys without a short name); empty for 0 or a key
/// without a name.
String ShortCutToText(TShortCut ShortCut);
/// The shortcut a text names ("Ctrl+Shift+N", "ctrl+s", "F5", "Del"), 0 when it names none.
TShortCut TextToShortCut(const String& Text);
/// The caption without its '&' accelerator marks ("&&" stays as one '&').
String StripHotkey(const String& Text);
/// The accelerator character of a caption (the character after a single '&'), upper case; 0 for none.
char16_t GetHotkey(const String& Text);

/// One item of a menu: a command, a separator (Caption "-"), or a submenu when it has items of its own.
/// Items belong to their form as components do; an item also holds its nested items and frees them
/// with itself.
class TMenuItem : public TComponent {
  VCL_DECLARE_CLASS(TMenuItem)
 public:
  explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
  ~TMenuItem() override;

  const String& Caption() const { return m_caption; }
  void SetCaption(const String& Value);
  bool Checked() const { return m_checked; }
  /// Checking a radio item clears the other radio items of its group under the same parent.
  void SetChecked(bool Value);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return m_visible; }
  void SetVisible(bool Value);
  /// Shown in bold, as the item a menu offers first.
  bool Default() const { return m_default; }
  void SetDefault(bool Value);
  bool RadioItem() const { return m_radio_item; }
  void SetRadioItem(bool Value);
  int GroupIndex() const { return m_group_index; }
  void SetGroupIndex(int Value);
  /// Checked toggles on each click before OnClick runs.
  bool AutoCheck() const { return m_auto_check; }
  void SetAutoCheck(bool Value) { m_auto_check = Value; }
  const String& Hint() const { return m_hint; }
  void SetHint(const String& Value) { m_hint = Value; }
  int ImageIndex() const { return m_image_index; }
  void SetImageIndex(int Value);
  TShortCut ShortCut() const { return m_shortcut; }
  void SetShortCut(TShortCut Value);
  const TNotifyEvent& OnClick() const { return m_on_click; }
  void SetOnClick(const TNotifyEvent& Value) { m_on_click = Value; }

  int Count() const { return static_cast<int>(m_items.size()); }
  /// The nested item at Index; raises EListError out of range.
  TMenuItem* Items(int Index) const;
  /// The item this one is nested in, nil for a menu's root item or an item not yet added.
  TMenuItem* Parent() const { return m_parent; }
  /// The index among the parent's items, -1 without a parent.
  int MenuIndex() const;
  int IndexOf(const TMenuItem* Item) const;
  /// Adds Item at the end (taking it out of the item it was in); raises EMenuError for an item that
  /// already lies in this one's chain of parents or for nil.
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  /// Takes Item out, without freeing it.
  void Remove(TMenuItem* Item);
  /// Takes the item at Index out, without freeing it.
  void Delete(int Index);
  /// Frees every nested item.
  void Clear();
  /// A separator: its caption is "-".
  bool IsLine() const { return m_caption == u"-"; }
  /// The menu whose item tree holds this item, or nil.
  TMenu* GetParentMenu() const;
  /// A description nests an item in its menu, or in the item whose submenu it makes.
  void SetParentComponent(TComponent* Value) override;

  /// Chooses the item: toggles Checked when AutoCheck, then runs OnClick. Nothing for a disabled item.
  virtual void Click();

 private:
  friend class TMenu;
  void changed();
  String m_caption;
  String m_hint;
  bool m_checked = false;
  bool m_enabled = true;
  bool m_visible = true;
  bool m_default = false;
  bool m_radio_item = false;
  bool m_auto_check = false;
  int m_group_index = 0;
  int m_image_index = -1;
  TShortCut m_shortcut = 0;
  TNotifyEvent m_on_click;
  TMenuItem* m_parent = nullptr;
  TMenu* m_menu = nullptr;  // set on a menu's root item only
  std::vector<TMenuItem*> m_items;
};

/// A menu: a tree of items under a root item that has no caption.
class TMenu : public TComponent {
  VCL_DECLARE_CLASS(TMenu)
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  /// The root item; its nested items are the menu's.
  TMenuItem* Items() const { return m_items; }
  TImageList* Images() const { return m_images; }
  void SetImages(TImageList* Value);
  /// The menu's handle for the window manager, made on first use.
  HMENU Handle();

  /// The enabled, visible item whose shortcut is ShortCut, searched in nested items too (below enabled,
  /// visible parents only); nil for none.
  TMenuItem* FindShortCut(TShortCut ShortCut) const;
  /// Chooses the item of a shortcut; false when no item answers to it.
  bool IsShortCut(TShortCut ShortCut);

  /// Told when an item of the menu changed how it looks.
  virtual void MenuChanged() {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* m_items = nullptr;
  TImageList* m_images = nullptr;
  user::UniqueMenu m_handle;
};

/// The menu bar of a form (the form's Menu).
class TMainMenu : public TMenu {
  VCL_DECLARE_CLASS(TMainMenu)
 public:
  using TMenu::TMenu;
  void MenuChanged() override;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

/// A menu a control shows at the mouse on a right click, on Shift+F10 or on the context-menu key (the
/// control's PopupMenu).
class TPopupMenu : public TMenu {
  VCL_DECLARE_CLASS(TPopupMenu)
 public:
  using TMenu::TMenu;
  ~TPopupMenu() override;

  /// Shown by the control on its own (right click, Shift+F10, context-menu key); on by default.
  bool AutoPopup() const { return m_auto_popup; }
  void SetAutoPopup(bool Value) { m_auto_popup = Value; }
  TPopupAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TPopupAlignment Value) { m_alignment = Value; }
  /// The control the menu was last shown for, nil when shown from code.
  TComponent* PopupComponent() const { return m_popup_component; }
  void SetPopupComponent(TComponent* Value) { m_popup_component = Value; }
  const TNotifyEvent& OnPopup() const { return m_on_popup; }
  void SetOnPopup(const TNotifyEvent& Value) { m_on_popup = Value; }

  /// Runs OnPopup and shows the menu with its corner at the screen point (X, Y) (the left, right or
  /// middle of its top edge as Alignment says), kept on the screen. The menu stays open, taking the
  /// keyboard and the mouse, until an item is chosen or it is dismissed.
  virtual void Popup(int X, int Y);

 private:
  bool m_auto_popup = true;
  TPopupAlignment m_alignment = paLeft;
  TComponent* m_popup_component = nullptr;
  TNotifyEvent m_on_popup;
};

namespace vcl {

/// The key message a form's menus answer before the control with the focus hears it: a shortcut of
/// an item (the form's main menu, then the popup menus of the focused control and its parents), Alt or
/// F10 to the menu bar, Alt with a bar item's accelerator, Shift+F10 and the context-menu key, and every
/// key while a menu is open. True when the message was used up. The application's message loop asks it
/// for every key message.
bool menu_key_message(const MSG& Msg);

/// The menu a right click or the context-menu key on a control shows: its own PopupMenu or the nearest
/// parent's (when AutoPopup is on); shown at the screen point, or under the control's top-left corner
/// for the point (-1, -1) that the keyboard gives. True when a menu was shown.
bool show_context_menu(TControl* Control, POINT Screen);

}  // namespace vcl
