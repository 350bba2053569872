// The input helpers of the controls.
#include "platform/vcl/control_input.h"

#include "platform/user/text_control_messages.h"

namespace vcl {

// Turns scroll requests into positions, hands window text back through a message, and searches a
// list by typed prefix. The functions share no state. Scroll results may lie outside the range,
// such as -1 for a line up from 0, so the caller clamps them.
int scroll_request(WPARAM Request, int Position, int Page, int Count) {
  switch (LOWORD(static_cast<DWORD_PTR>(Request))) {
    case SB_LINEUP:
      return Position - 1;
    case SB_LINEDOWN:
      return Position + 1;
    case SB_PAGEUP:
      return Position - Page;
    case SB_PAGEDOWN:
      return Position + Page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return HIWORD(static_cast<DWORD_PTR>(Request));
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return Count;
    default:
      return Position;
  }
}

void copy_window_text(TMessage& Message, const String& Text) {
  auto* buffer = reinterpret_cast<LPWSTR>(Message.LParam);
  const auto capacity = static_cast<std::size_t>(Message.WParam);
  if (buffer == nullptr || capacity == 0) return;
  // One place is kept for the zero: a capacity of 4 takes "Hello" as "Hel" and answers 3.
  const std::size_t n = std::min(Text.size(), capacity - 1);
  std::copy_n(Text.begin(), n, buffer);
  buffer[n] = 0;
  Message.Result = static_cast<LRESULT>(n);
}

int find_prefix(const TStrings& Strings, int After, const String& Prefix) {
  const int count = Strings.Count();
  for (int n = 1; n <= count; ++n) {
    // With 5 items and After 3 the order is 4, 0, 1, 2, 3, so the starting item is tried last. An
    // empty list skips the loop and the division by zero.
    const int i = (std::max(After, -1) + n) % count;
    const String item = Strings.Strings(i);
    if (item.size() >= Prefix.size() && CompareText(item.substr(0, Prefix.size()), Prefix) == 0) return i;
  }
  return -1;
}

}  // namespace vcl
