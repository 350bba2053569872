// TCustomHotKey and THotKey, and the names of keys they show.
#include "platform/vcl/hot_key.h"

#include <array>

#include "platform/user/text_control_messages.h"
#include "platform/user/winuser.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/text_metrics.h"

// Turns key presses into a key code and a modifier set and shows the pair as text. All state is
// m_key and m_modifiers, reached through three encodings: the TShortCut word, the HKM_ message
// word and the keyboard. hotkey_flags translates the set both for the HKM_GETHOTKEY reply and for
// DisplayText, which passes through HotKeyText to key_name. Changes only store and invalidate;
// PaintWindow builds the text afresh. The derived struct re-exports the protected handlers for the
// message table.
struct HotKeyAccess : TCustomHotKey {
  using TCustomHotKey::HKMessage;
  using TCustomHotKey::WMKeyDown;
};

namespace {

using vcl::contains;
using vcl::key_down;
using vcl::point_of;
using vcl::upper;

constexpr std::string_view kModifierNames[] = {"hkShift", "hkCtrl", "hkAlt", "hkExt"};

const TPropInfo kHotKeyProps[] = {
    IntProp<&TCustomHotKey::HotKey, &TCustomHotKey::SetHotKey>("HotKey"),
    SetProp<&TCustomHotKey::Modifiers, &TCustomHotKey::SetModifiers>("Modifiers", kModifierNames),
};

// Windows sends a key pressed with Alt held as WM_SYSKEYDOWN, so without the second entry Alt
// combinations would not reach the handler.
const TMessageEntry kHotKeyMessages[] = {
    MessageHandler<&HotKeyAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&HotKeyAccess::WMKeyDown>(WM_SYSKEYDOWN),
    MessageHandler<&HotKeyAccess::HKMessage>(HKM_GETHOTKEY),
    MessageHandler<&HotKeyAccess::HKMessage>(HKM_SETHOTKEY),
};

String system_key_name(BYTE code) {
  const UINT scan = MapVirtualKeyW(code, MAPVK_VK_TO_VSC);
  if (scan == 0) return {};
  std::array<WCHAR, 65> buffer{};
  // GetKeyNameTextW expects the scan code where a key message's LParam has it, from bit 16 up:
  // 0x1E is passed as 0x1E0000. The buffer size includes the terminating null.
  if (GetKeyNameTextW(static_cast<LONG>(scan << 16), buffer.data(), static_cast<int>(buffer.size())) <= 0)
    return {};
  return String(buffer.data());
}

// The names the field shows; keys without an entry here take the system's name of their scan code.
String key_name(BYTE code) {
  switch (code) {
    case 0x09:
      return u"Tab";
    case 0x0D:
      return u"Enter";
    case 0x1B:
      return u"Esc";
    case 0x20:
      return u"Space";
    case 0x21:
      return u"Page Up";
    case 0x22:
      return u"Page Down";
    case 0x23:
      return u"End";
    case 0x24:
      return u"Home";
    case 0x25:
      return u"Left";
    case 0x26:
      return u"Up";
    case 0x27:
      return u"Right";
    case 0x28:
      return u"Down";
    case 0x2D:
      return u"Ins";
    case 0x2E:
      return u"Del";
    case 0x6A:
      return u"Num *";
    case 0x90:
      return u"Num Lock";
    case 0x91:
      return u"Scroll Lock";
    // These codes return an empty name here and so never reach the system's name below. Alone such
    // a key shows "None"; with Ctrl it shows "Ctrl + ".
    case 0x08:
    case 0x6B:
    case 0x6C:
    case 0x6D:
    case 0x6E:
    case 0x6F:
      return {};
    default:
      break;
  }
  // Virtual-key codes of digits and letters equal their ASCII capitals, so the code is the
  // character itself.
  if ((code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x5A)) return String(1, char16_t{code});
  // Number pad digits map onto the plain ones: 0x65 - 0x30 is 0x35, the character 5.
  if (code >= 0x60 && code <= 0x69) return String(1, static_cast<char16_t>(code - 0x30));
  if (code >= 0x70 && code <= 0x87) {
    // 0x7B gives n = 12, written as the digits 1 and 2 to make "F12"; below 10 the tens digit is
    // left out.
    const int n = code - 0x70 + 1;
    String text = u"F";
    if (n >= 10) text += static_cast<char16_t>(u'0' + n / 10);
    text += static_cast<char16_t>(u'0' + n % 10);
    return text;
  }
  return system_key_name(code);
}

bool is_modifier_key(WPARAM key) {
  // The range covers the separate left and right codes of Shift, Ctrl and Alt, which are
  // consecutive.
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || (key >= VK_LSHIFT && key <= VK_RMENU);
}

}  // namespace

VCL_DEFINE_CLASS(TCustomHotKey, TWinControl, VCL_TABLE(Props, kHotKeyProps),
                 VCL_TABLE(Messages, kHotKeyMessages))
VCL_DEFINE_CLASS(THotKey, TCustomHotKey, .Construct = &ConstructComponent<THotKey>)

String HotKeyText(BYTE KeyCode, BYTE Modifiers) {
  String text;
  if ((Modifiers & HOTKEYF_CONTROL) != 0) text += u"Ctrl + ";
  if ((Modifiers & HOTKEYF_SHIFT) != 0) text += u"Shift + ";
  if ((Modifiers & HOTKEYF_ALT) != 0) text += u"Alt + ";
  text += key_name(KeyCode);
  // Only an empty text becomes "None"; modifiers without a key keep their trailing plus sign.
  // HOTKEYF_EXT adds nothing to the text.
  return text.empty() ? u"None" : text;
}

TCustomHotKey::TCustomHotKey(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 19);
  SetTabStop(true);
  SetColor(clWindow);
  // A new control starts out showing "Alt + A".
  m_modifiers = THKModifiers{hkAlt};
  m_key = 'A';
}

TShortCut TCustomHotKey::HotKey() const {
  // hkExt has no bit in a shortcut and is left out. A with Alt gives 0x8041.
  TShortCut s = m_key;
  if (m_modifiers.Contains(hkShift)) s |= scShift;
  if (m_modifiers.Contains(hkCtrl)) s |= scCtrl;
  if (m_modifiers.Contains(hkAlt)) s |= scAlt;
  return s;
}

void TCustomHotKey::SetHotKey(TShortCut Value) {
  m_key = static_cast<BYTE>(Value & 0xFF);
  THKModifiers m;
  if ((Value & scShift) != 0) m.Include(hkShift);
  if ((Value & scCtrl) != 0) m.Include(hkCtrl);
  if ((Value & scAlt) != 0) m.Include(hkAlt);
  // The shortcut word cannot express hkExt, so the flag is carried over from the old set instead
  // of being lost.
  if (m_modifiers.Contains(hkExt)) m.Include(hkExt);
  m_modifiers = m;
  Invalidate();
}

void TCustomHotKey::SetModifiers(THKModifiers Value) {
  m_modifiers = Value;
  Invalidate();
}

BYTE TCustomHotKey::hotkey_flags() const {
  BYTE f = 0;
  if (m_modifiers.Contains(hkShift)) f |= HOTKEYF_SHIFT;
  if (m_modifiers.Contains(hkCtrl)) f |= HOTKEYF_CONTROL;
  if (m_modifiers.Contains(hkAlt)) f |= HOTKEYF_ALT;
  if (m_modifiers.Contains(hkExt)) f |= HOTKEYF_EXT;
  return f;
}

String TCustomHotKey::DisplayText() const { return HotKeyText(m_key, hotkey_flags()); }

void TCustomHotKey::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The text starts one pixel inside the client area, where the form printer draws it again.
void TCustomHotKey::PaintWindow(HDC DC) {
  const TRect client = ClientRect();
  vcl::fill(DC, client, Color());
  const String text = DisplayText();
  const vcl::FontSelection font(DC, Font()->Handle());
  const int old_mode = SetBkMode(DC, TRANSPARENT);
  const COLORREF old_color = SetTextColor(DC, ColorToRGB(Enabled() ? clWindowText : clGrayText));
  TextOutW(DC, 1, 1, text.c_str(), static_cast<int>(text.size()));
  // The caret is painted as a one-pixel bar right after the text. It is measured while the
  // control's font is still selected, so that it fits the text just drawn.
  if (Focused()) {
    TEXTMETRICW tm{};
    GetTextMetricsW(DC, &tm);
    const int x = 1 + vcl::text_width(DC, text);
    vcl::fill(DC, RECT{x, 1, x + 1, 1 + tm.tmHeight}, clWindowText);
  }
  // The DC belongs to the caller, so its text colour and background mode are put back.
  SetTextColor(DC, old_color);
  SetBkMode(DC, old_mode);
}

void TCustomHotKey::WMKeyDown(TMessage& Message) {
  const WPARAM key = Message.WParam;
  // Tab is left to the base class and is never recorded as a hot key.
  if (key == VK_TAB) return TWinControl::WMKeyDown(Message);
  THKModifiers held;
  if (key_down(VK_SHIFT)) held.Include(hkShift);
  if (key_down(VK_CONTROL)) held.Include(hkCtrl);
  if (key_down(VK_MENU) || Message.Msg == WM_SYSKEYDOWN) held.Include(hkAlt);
  if (is_modifier_key(key)) {
    // A modifier on its own drops the old key, so the field builds up as it is typed: "Ctrl + ",
    // "Ctrl + Shift + ", "Ctrl + Shift + A".
    m_key = 0;
    m_modifiers = held;
  } else if ((key == VK_BACK || key == VK_DELETE) && held.Empty()) {
    // Reached only with no modifier held; Ctrl with Delete falls to the last branch and is
    // recorded like other keys.
    m_key = 0;
    m_modifiers = THKModifiers{};
  } else {
    m_key = static_cast<BYTE>(key);
    m_modifiers = held;
  }
  Invalidate();
}

void TCustomHotKey::HKMessage(TMessage& Message) {
  if (Message.Msg == HKM_GETHOTKEY) {
    // Ctrl with A gives 0x0241: the key 0x41 below, HOTKEYF_CONTROL (0x02) above.
    Message.Result = static_cast<LRESULT>(m_key | (hotkey_flags() << 8));
    return;
  }
  m_key = static_cast<BYTE>(Message.WParam & 0xFF);
  // The shift binds tighter than the mask, so this is the second byte: 0x0241 gives 0x02.
  const auto flags = static_cast<BYTE>(Message.WParam >> 8 & 0xFF);
  // Built from an empty set, so hkExt too follows the message, unlike in SetHotKey.
  THKModifiers m;
  if ((flags & HOTKEYF_SHIFT) != 0) m.Include(hkShift);
  if ((flags & HOTKEYF_CONTROL) != 0) m.Include(hkCtrl);
  if ((flags & HOTKEYF_ALT) != 0) m.Include(hkAlt);
  if ((flags & HOTKEYF_EXT) != 0) m.Include(hkExt);
  m_modifiers = m;
  Invalidate();
}
