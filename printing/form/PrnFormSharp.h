// Sharp forms: the form laid out again at the destination's scale for the time of one print, so that
// text and lines come out at printer resolution instead of as enlarged screen pixels.
#pragma once

#include <vector>

#include "platform/vcl/forms.h"

namespace prn_form {

/// While it lives, the form is scaled by Numerator / Denominator as the library scales forms (ScaleBy:
/// positions, sizes, fonts, scroll ranges); when it goes, every control's bounds, font height and
/// ParentFont flag and every scroll range and position are given back exactly as they were.
class SharpLayout {
 public:
  SharpLayout(TCustomForm* form, int numerator, int denominator);
  ~SharpLayout();
  SharpLayout(const SharpLayout&) = delete;
  SharpLayout& operator=(const SharpLayout&) = delete;

 private:
  struct SavedControl {
    TControl* control;
    TRect bounds;
    int font_height;
    bool parent_font;
  };
  struct SavedBars {
    TScrollingWinControl* control;
    int horz_range, horz_position, vert_range, vert_position;
    bool auto_scroll;
  };
  void save(TControl* control);
  void restore();

  TCustomForm* m_form;
  std::vector<SavedControl> m_controls;  // the form first, then its descendants parents before children
  std::vector<SavedBars> m_bars;
};

/// The ratio Numerator / Denominator that lays a form of FormWidth x FormHeight out at the scale of a
/// Width x Height destination (the smaller of the two axes' scales, so the form still fits); false when
/// that would not enlarge it, or would make it larger than the platform's coordinates allow.
bool SharpScale(std::int32_t FormWidth, std::int32_t FormHeight, std::int32_t Width, std::int32_t Height,
                int& Numerator, int& Denominator);

}  // namespace prn_form
