// Hot-key controls: TCustomHotKey and THotKey, a field that shows the key combination typed into it.
#pragma once

#include "platform/vcl/forms.h"

/// A key with modifiers, as menus and hot keys keep it: the virtual-key code in the low byte.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

enum THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
using THKModifiers = TSet<THKModifier>;

/// The text a hot-key field shows for a key and its HOTKEYF_ modifiers: "Ctrl + ", "Shift + ", "Alt + " in
/// that order, then the key's name; "None" for nothing at all.
String HotKeyText(BYTE KeyCode, BYTE Modifiers);

/// A sunken field showing a key combination ("Ctrl + Shift + A"). A key pressed while it has the focus
/// becomes its hot key with the modifiers held; Backspace or Delete without modifiers clears it. Answers
/// HKM_GETHOTKEY (the key in the low byte, HOTKEYF_ modifiers in the next) and HKM_SETHOTKEY.
class TCustomHotKey : public TWinControl {
  VCL_DECLARE_CLASS(TCustomHotKey)
 public:
  explicit TCustomHotKey(TComponent* AOwner);

  /// The key and modifiers as a shortcut (scShift, scCtrl, scAlt added to the key code).
  TShortCut HotKey() const;
  void SetHotKey(TShortCut Value);
  THKModifiers Modifiers() const { return m_modifiers; }
  void SetModifiers(THKModifiers Value);
  BYTE KeyCode() const { return m_key; }
  /// The text shown.
  String DisplayText() const;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void WMKeyDown(TMessage& Message);
  void HKMessage(TMessage& Message);
  friend struct HotKeyAccess;

 private:
  BYTE hotkey_flags() const;
  BYTE m_key = 0;
  THKModifiers m_modifiers;
};

class THotKey : public TCustomHotKey {
  VCL_DECLARE_CLASS(THotKey)
 public:
  using TCustomHotKey::TCustomHotKey;
};
