// The text a hot-key control shows: modifier prefixes and the key's name.
#include <array>

#include "platform/user/window_api.h"
#include "printing/PrnForm.h"
#include "printing/form/PrnFormMessages.h"

namespace {

using prn_form::HOTKEYF_ALT;
using prn_form::HOTKEYF_CONTROL;
using prn_form::HOTKEYF_SHIFT;

std::u16string system_key_name(BYTE code) {
  const UINT scan = MapVirtualKeyW(code, MAPVK_VK_TO_VSC);
  if (scan == 0) return {};
  std::array<WCHAR, 65> buffer{};
  const int length =
      GetKeyNameTextW(static_cast<LONG>(scan << 16), buffer.data(), static_cast<int>(buffer.size()));
  if (length <= 0) return {};
  return std::u16string(buffer.data());  // up to its terminating zero
}

std::u16string key_name(BYTE code) {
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
    // Backspace and the keypad's add, separator, subtract, decimal and divide have entries that
    // name nothing: such a key shows only its modifiers.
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
  if ((code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x5A))
    return std::u16string(1, char16_t{code});
  if (code >= 0x60 && code <= 0x69) return std::u16string(1, static_cast<char16_t>(code - 0x30));
  if (code >= 0x70 && code <= 0x87) {
    const int n = code - 0x70 + 1;
    std::u16string text = u"F";
    if (n >= 10) text += static_cast<char16_t>(u'0' + n / 10);
    text += static_cast<char16_t>(u'0' + n % 10);
    return text;
  }
  return system_key_name(code);
}

}  // namespace

std::u16string PrnFormHotKeyText(BYTE KeyCode, BYTE Modifiers) {
  std::u16string text;
  if ((Modifiers & HOTKEYF_CONTROL) != 0) text += u"Ctrl + ";
  if ((Modifiers & HOTKEYF_SHIFT) != 0) text += u"Shift + ";
  if ((Modifiers & HOTKEYF_ALT) != 0) text += u"Alt + ";
  text += key_name(KeyCode);
  return text.empty() ? u"None" : text;
}
