// System colours with the classic Windows defaults, and their stock brushes.
#include "platform/user/sys_color.h"

#include <array>
#include <memory>

#include "platform/gdi/call_trace.h"
#include "platform/gdi/drawing_objects.h"

namespace {

constexpr int kColorCount = COLOR_GRADIENTINACTIVECAPTION + 1;

// The classic ("Windows Standard") scheme, indexed by COLOR_*.
constexpr std::array<COLORREF, kColorCount> kClassic = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT: the face colour in the classic scheme
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25: the alternate button face
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
};

}  // namespace

DWORD GetSysColor(int nIndex) {
  if (nIndex < 0 || nIndex >= kColorCount) return 0;
  return kClassic[static_cast<std::size_t>(nIndex)];
}

HBRUSH GetSysColorBrush(int nIndex) {
  if (nIndex < 0 || nIndex >= kColorCount) return nullptr;
  static std::array<std::shared_ptr<gdi::Brush>, kColorCount> brushes;
  auto& brush = brushes[static_cast<std::size_t>(nIndex)];
  return gdi::guarded(HBRUSH{nullptr}, [&] {
    if (!brush) {
      // Kept only once registered, so a failed registration leaves nothing half made.
      auto made = std::make_shared<gdi::Brush>(LOGBRUSH{BS_SOLID, GetSysColor(nIndex), 0});
      gdi::handles().add(made, true);
      brush = std::move(made);
    }
    return static_cast<HBRUSH>(brush->handle());
  });
}
