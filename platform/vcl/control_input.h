// What the controls read from their input messages: mouse points, held keys, scroll requests, text to
// hand back, and the item a typed prefix names.
#pragma once

#include <algorithm>

#include "platform/user/winuser.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/string_list.h"
#include "platform/vcl/types.h"

namespace vcl {

/// The client point of a mouse message's LPARAM (signed: a captured mouse may be left of or above it).
inline TPoint point_of(LPARAM l) {
  return TPoint(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))));
}

/// Whether a key was down at the last keyboard message taken from the queue.
inline bool key_down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

inline bool contains(const TRect& r, const TPoint& p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

/// ASCII letters in upper case, as the list controls compare a typed letter.
inline char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

/// The first position a WM_VSCROLL request asks for, from the position, the page and the count of
/// lines or items (the caller clamps it); the position itself for a request it does not know.
int scroll_request(WPARAM Request, int Position, int Page, int Count);

/// Answers WM_GETTEXT with text: copies what fits the buffer (WParam characters with the zero).
void copy_window_text(TMessage& Message, const String& Text);

/// The first string after index After (-1: from the start), wrapping around, that begins with Prefix
/// (ASCII letters without case); -1 when none does.
int find_prefix(const TStrings& Strings, int After, const String& Prefix);

}  // namespace vcl
