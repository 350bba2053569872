// Key codes and key names of the US keyboard layout: MapVirtualKeyW and GetKeyNameTextW.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/user/window_api.h"

namespace {

// Translates between virtual keys, scan codes, characters and key names by searching small
// constant tables. Function keys with consecutive codes are handled by arithmetic, and the rest
// come from rows of this type. Several virtual keys share a scan code, so the order of the rows
// decides the answer when searching by scan code: a new row for a shared code must come after the
// one that should win. Names are looked up by scan code plus the extended bit, with the key table
// as a fallback.
struct KeyEntry {
  UINT vk;
  UINT scan;
  char16_t ch;  // the character the key types unshifted, 0 for none
};

// Virtual-key code to scan code (set 1) for the keys of a US keyboard. Navigation keys share their scan
// codes with the keypad; the extended-key bit tells them apart.
constexpr KeyEntry kKeys[] = {
    {VK_ESCAPE, 0x01, 0},
    {'1', 0x02, u'1'},
    {'2', 0x03, u'2'},
    {'3', 0x04, u'3'},
    {'4', 0x05, u'4'},
    {'5', 0x06, u'5'},
    {'6', 0x07, u'6'},
    {'7', 0x08, u'7'},
    {'8', 0x09, u'8'},
    {'9', 0x0A, u'9'},
    {'0', 0x0B, u'0'},
    {VK_OEM_MINUS, 0x0C, u'-'},
    {VK_OEM_PLUS, 0x0D, u'='},
    {VK_BACK, 0x0E, 8},
    {VK_TAB, 0x0F, 9},
    {'Q', 0x10, u'Q'},
    {'W', 0x11, u'W'},
    {'E', 0x12, u'E'},
    {'R', 0x13, u'R'},
    {'T', 0x14, u'T'},
    {'Y', 0x15, u'Y'},
    {'U', 0x16, u'U'},
    {'I', 0x17, u'I'},
    {'O', 0x18, u'O'},
    {'P', 0x19, u'P'},
    {VK_OEM_4, 0x1A, u'['},
    {VK_OEM_6, 0x1B, u']'},
    {VK_RETURN, 0x1C, 13},
    {VK_CONTROL, 0x1D, 0},
    {'A', 0x1E, u'A'},
    {'S', 0x1F, u'S'},
    {'D', 0x20, u'D'},
    {'F', 0x21, u'F'},
    {'G', 0x22, u'G'},
    {'H', 0x23, u'H'},
    {'J', 0x24, u'J'},
    {'K', 0x25, u'K'},
    {'L', 0x26, u'L'},
    {VK_OEM_1, 0x27, u';'},
    {VK_OEM_7, 0x28, u'\''},
    {VK_OEM_3, 0x29, u'`'},
    {VK_SHIFT, 0x2A, 0},
    {VK_OEM_5, 0x2B, u'\\'},
    {'Z', 0x2C, u'Z'},
    {'X', 0x2D, u'X'},
    {'C', 0x2E, u'C'},
    {'V', 0x2F, u'V'},
    {'B', 0x30, u'B'},
    {'N', 0x31, u'N'},
    {'M', 0x32, u'M'},
    {VK_OEM_COMMA, 0x33, u','},
    {VK_OEM_PERIOD, 0x34, u'.'},
    {VK_OEM_2, 0x35, u'/'},
    {VK_RSHIFT, 0x36, 0},
    {VK_MULTIPLY, 0x37, u'*'},
    {VK_MENU, 0x38, 0},
    {VK_SPACE, 0x39, u' '},
    {VK_CAPITAL, 0x3A, 0},
    {VK_NUMLOCK, 0x45, 0},
    {VK_SCROLL, 0x46, 0},
    {VK_NUMPAD0 + 7, 0x47, u'7'},
    {VK_NUMPAD0 + 8, 0x48, u'8'},
    {VK_NUMPAD0 + 9, 0x49, u'9'},
    {VK_SUBTRACT, 0x4A, u'-'},
    {VK_NUMPAD0 + 4, 0x4B, u'4'},
    {VK_NUMPAD0 + 5, 0x4C, u'5'},
    {VK_NUMPAD0 + 6, 0x4D, u'6'},
    {VK_ADD, 0x4E, u'+'},
    {VK_NUMPAD0 + 1, 0x4F, u'1'},
    {VK_NUMPAD0 + 2, 0x50, u'2'},
    {VK_NUMPAD0 + 3, 0x51, u'3'},
    {VK_NUMPAD0, 0x52, u'0'},
    {VK_DECIMAL, 0x53, u'.'},
    {VK_SNAPSHOT, 0x54, 0},
    {VK_F1 + 10, 0x57, 0},
    {VK_F1 + 11, 0x58, 0},
    {VK_HOME, 0x47, 0},
    {VK_UP, 0x48, 0},
    {VK_PRIOR, 0x49, 0},
    {VK_LEFT, 0x4B, 0},
    {VK_CLEAR, 0x4C, 0},
    {VK_RIGHT, 0x4D, 0},
    {VK_END, 0x4F, 0},
    {VK_DOWN, 0x50, 0},
    {VK_NEXT, 0x51, 0},
    {VK_INSERT, 0x52, 0},
    {VK_DELETE, 0x53, 0},
    {VK_DIVIDE, 0x35, u'/'},
    {VK_LWIN, 0x5B, 0},
    {VK_RWIN, 0x5C, 0},
    {VK_APPS, 0x5D, 0},
    {VK_LSHIFT, 0x2A, 0},
    {VK_LCONTROL, 0x1D, 0},
    {VK_RCONTROL, 0x1D, 0},
    {VK_LMENU, 0x38, 0},
    {VK_RMENU, 0x38, 0},
    {VK_F24, 0x76, 0},
};

// Each virtual key has at most one row, so row order does not matter in this direction. The
// extended bit is lost: VK_HOME and VK_NUMPAD0 + 7 both give 0x47.
UINT scan_of(UINT vk) {
  // F1 to F10 are consecutive, so F3 gives 0x3B + 2 = 0x3D. F11 and F12 do not continue the run
  // and have table rows.
  if (vk >= VK_F1 && vk <= VK_F1 + 9) return 0x3B + (vk - VK_F1);
  // Covers F13 to F23, with F15 giving 0x66; F24 breaks the run and is in the table.
  if (vk >= VK_F13 && vk <= VK_F13 + 10) return 0x64 + (vk - VK_F13);
  for (const KeyEntry& k : kKeys) {
    if (k.vk == vk) return k.scan;
  }
  return 0;
}

// Not a full inverse of scan_of: VK_HOME goes to 0x47 and comes back as VK_NUMPAD0 + 7, and
// VK_LSHIFT comes back as VK_SHIFT.
UINT vk_of(UINT scan) {
  if (scan >= 0x3B && scan <= 0x44) return VK_F1 + (scan - 0x3B);
  if (scan >= 0x64 && scan <= 0x6E) return VK_F13 + (scan - 0x64);
  // The first entry of a scan code is the keypad or main-block key, as the platform answers.
  for (const KeyEntry& k : kKeys) {
    if (k.scan == scan) return k.vk;
  }
  return 0;
}

// Writes at most two digits, which suffices for 1 to 24: 7 gives "F7" and 24 gives "F24".
std::u16string function_key_name(UINT n) {
  std::u16string s = u"F";
  if (n >= 10) s += static_cast<char16_t>(u'0' + n / 10);
  s += static_cast<char16_t>(u'0' + n % 10);
  return s;
}

// Tries the fixed names first, then function keys, then the character the key types; an empty
// string means the key has no name.
std::u16string key_name(UINT scan, bool extended) {
  struct Named {
    UINT scan;
    bool extended;
    std::u16string_view name;
  };
  static constexpr Named kNames[] = {
      {0x01, false, u"Esc"},         {0x0E, false, u"Backspace"},   {0x0F, false, u"Tab"},
      {0x1C, false, u"Enter"},       {0x1C, true, u"Num Enter"},    {0x1D, false, u"Ctrl"},
      {0x1D, true, u"Right Ctrl"},   {0x2A, false, u"Shift"},       {0x35, true, u"Num /"},
      {0x36, false, u"Right Shift"}, {0x37, false, u"Num *"},       {0x37, true, u"Prnt Scrn"},
      {0x38, false, u"Alt"},         {0x38, true, u"Right Alt"},    {0x39, false, u"Space"},
      {0x3A, false, u"Caps Lock"},   {0x45, false, u"Pause"},       {0x45, true, u"Num Lock"},
      {0x46, false, u"Scroll Lock"}, {0x47, false, u"Num 7"},       {0x47, true, u"Home"},
      {0x48, false, u"Num 8"},       {0x48, true, u"Up"},           {0x49, false, u"Num 9"},
      {0x49, true, u"Page Up"},      {0x4A, false, u"Num -"},       {0x4B, false, u"Num 4"},
      {0x4B, true, u"Left"},         {0x4C, false, u"Num 5"},       {0x4D, false, u"Num 6"},
      {0x4D, true, u"Right"},        {0x4E, false, u"Num +"},       {0x4F, false, u"Num 1"},
      {0x4F, true, u"End"},          {0x50, false, u"Num 2"},       {0x50, true, u"Down"},
      {0x51, false, u"Num 3"},       {0x51, true, u"Page Down"},    {0x52, false, u"Num 0"},
      {0x52, true, u"Insert"},       {0x53, false, u"Num Del"},     {0x53, true, u"Delete"},
      {0x54, false, u"Sys Req"},     {0x5B, true, u"Left Windows"}, {0x5C, true, u"Right Windows"},
      {0x5D, true, u"Application"},
  };
  for (const Named& n : kNames) {
    // Both parts must match: 0x47 is "Num 7" without the extended bit and "Home" with it.
    if (n.scan == scan && n.extended == extended) return std::u16string(n.name);
  }
  // The fallbacks below ignore the extended bit, so without this return an extended 0x1E would be
  // named "A".
  if (extended) return {};
  const UINT vk = vk_of(scan);
  // Works because the codes from VK_F1 to VK_F24 are contiguous: scan code 0x57 maps to 0x7A, and
  // 0x7A - 0x70 + 1 gives "F11".
  if (vk >= VK_F1 && vk <= VK_F24) return function_key_name(vk - VK_F1 + 1);
  for (const KeyEntry& k : kKeys) {
    // The comparison skips rows with no character (0) as well as control characters such as 8, 9
    // and 13, which would make unreadable names.
    if (k.scan == scan && k.ch > u' ') return std::u16string(1, k.ch);
  }
  return {};
}

}  // namespace

UINT MapVirtualKeyW(UINT uCode, UINT uMapType) {
  switch (uMapType) {
    case MAPVK_VK_TO_VSC:
      return scan_of(uCode);
    case MAPVK_VSC_TO_VK:
      return vk_of(uCode);
    case MAPVK_VK_TO_CHAR:
      for (const KeyEntry& k : kKeys) {
        // Control characters are returned too, so VK_BACK gives 8. Keys without a row, such as F1,
        // give 0 just like rows without a character.
        if (k.vk == uCode) return k.ch;
      }
      return 0;
    default:
      return 0;
  }
}

int GetKeyNameTextW(LONG lParam, LPWSTR lpString, int cchSize) {
  // Nothing is written in this case, not even a terminator.
  if (lpString == nullptr || cchSize <= 0) return 0;
  // The cast to unsigned keeps the sign bit out of the shift. For 0x01470000 the scan code is 0x47
  // and bit 24 is set, which yields "Home".
  const UINT scan = (static_cast<DWORD>(lParam) >> 16) & 0xFF;
  const bool extended = (static_cast<DWORD>(lParam) & (1u << 24)) != 0;
  const std::u16string name = key_name(scan, extended);
  // One place is kept for the terminator: "Home" with cchSize 4 is cut to "Hom" and 3 is returned.
  // With cchSize 1 only the terminator fits and the result is 0, as for an unknown key.
  const int n = std::min(static_cast<int>(name.size()), cchSize - 1);
  std::copy_n(name.begin(), n, lpString);
  // Written for an unknown key as well, so the caller then finds an empty string in the buffer.
  lpString[n] = 0;
  return n;
}
