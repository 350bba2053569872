// Common-control and rich-edit messages that the form printer sends, with the records they carry.
#pragma once

#include "platform/kernel/wintypes.h"

namespace prn_form {

// Edit and rich-edit messages.
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_FORMATRANGE = 0x0400 + 57;

// Hot-key control.
constexpr UINT HKM_GETHOTKEY = 0x0400 + 2;
constexpr BYTE HOTKEYF_SHIFT = 0x01;
constexpr BYTE HOTKEYF_CONTROL = 0x02;
constexpr BYTE HOTKEYF_ALT = 0x04;
constexpr BYTE HOTKEYF_EXT = 0x08;

/// A range of characters; cpMax -1 means to the end of the text.
struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;
};

/// EM_FORMATRANGE's record: the DCs to render into and measure for, the area to render in twips, and
/// the characters.
struct FORMATRANGE {
  HDC hdc;
  HDC hdcTarget;
  RECT rc;
  RECT rcPage;
  CHARRANGE chrg;
};

}  // namespace prn_form
