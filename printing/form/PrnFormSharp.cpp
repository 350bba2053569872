// Sharp forms: scaling a form to the destination for one print and giving every value back.
#include "printing/form/PrnFormSharp.h"

#include <cstdint>

namespace prn_form {

namespace {
// The largest laid-out form side: the GDI's 16-bit-era coordinate limit, twice over for posters.
constexpr std::int64_t kMaxSharpSide = 65535;
}  // namespace

bool SharpScale(std::int32_t FormWidth, std::int32_t FormHeight, std::int32_t Width, std::int32_t Height,
                int& Numerator, int& Denominator) {
  if (FormWidth <= 0 || FormHeight <= 0 || Width <= 0 || Height <= 0) return false;
  // Width / FormWidth <= Height / FormHeight without division.
  if (std::int64_t{Width} * FormHeight <= std::int64_t{Height} * FormWidth) {
    Numerator = Width;
    Denominator = FormWidth;
  } else {
    Numerator = Height;
    Denominator = FormHeight;
  }
  if (Numerator <= Denominator) return false;
  return std::int64_t{FormWidth} * Numerator / Denominator <= kMaxSharpSide &&
         std::int64_t{FormHeight} * Numerator / Denominator <= kMaxSharpSide;
}

SharpLayout::SharpLayout(TCustomForm* form, int numerator, int denominator) : m_form(form) {
  save(form);
  try {
    form->ScaleBy(numerator, denominator);
  } catch (...) {
    restore();
    throw;
  }
}

SharpLayout::~SharpLayout() {
  try {
    restore();
  } catch (...) {
    // A setter that fails while giving a value back leaves the rest as restored as it can be.
  }
}

void SharpLayout::save(TControl* control) {
  m_controls.push_back(
      SavedControl{control, control->BoundsRect(), control->Font()->Height(), control->ParentFont()});
  if (auto* scrolling = dynamic_cast<TScrollingWinControl*>(control)) {
    m_bars.push_back(SavedBars{scrolling, scrolling->HorzScrollBar()->Range(),
                               scrolling->HorzScrollBar()->Position(), scrolling->VertScrollBar()->Range(),
                               scrolling->VertScrollBar()->Position(), scrolling->AutoScroll()});
  }
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (windowed == nullptr) return;
  for (int i = 0; i < windowed->ControlCount(); ++i) save(windowed->Controls(i));
}

void SharpLayout::restore() {
  // Fonts parents first (a child that follows its parent takes the parent's restored font), then the
  // bounds, so that the client areas have their sizes back before the scroll ranges and positions are
  // clamped to them; a position moves the children, so their bounds are put back once more.
  for (const SavedControl& c : m_controls) {
    c.control->Font()->SetHeight(c.font_height);
    if (c.parent_font) c.control->SetParentFont(true);
  }
  for (const SavedControl& c : m_controls) c.control->SetBoundsRect(c.bounds);
  for (const SavedBars& b : m_bars) {
    b.control->HorzScrollBar()->SetRange(b.horz_range);
    b.control->VertScrollBar()->SetRange(b.vert_range);
    // Setting a range turns AutoScroll off; a control whose ranges follow its children gets that back.
    b.control->SetAutoScroll(b.auto_scroll);
    b.control->HorzScrollBar()->SetPosition(b.horz_position);
    b.control->VertScrollBar()->SetPosition(b.vert_position);
  }
  for (const SavedControl& c : m_controls) c.control->SetBoundsRect(c.bounds);
}

}  // namespace prn_form
