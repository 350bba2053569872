// The form printer's measuring of a form and rendering of a control tree into a band's DC.
#include "platform/gdi/gdi_guards.h"
#include "platform/user/winuser.h"
#include "platform/vcl/forms.h"
#include "printing/PrnForm.h"

namespace {

TScrollingWinControl* scrolling(TControl* control) {
  if (PrnFormInheritsFrom(control, "TScrollingWinControl") == 0) return nullptr;
  return dynamic_cast<TScrollingWinControl*>(control);
}

TWinControl* windowed(TControl* control) {
  if (PrnFormInheritsFrom(control, "TWinControl") == 0) return nullptr;
  return dynamic_cast<TWinControl*>(control);
}

void flush(const TPrnFormJob& job) {
  if (job.Options.NoGdiFlush == 0) GdiFlush();
}

/// The caller's hook, if any; true when it has painted the control.
bool hook_painted(TControl* control, HDC dc, const TPrnFormJob& job) {
  if (job.ControlPaintFn.Code == nullptr) return false;
  return job.ControlPaintFn.Code(job.ControlPaintFn.Data, control, dc) != 0;
}

/// csPaintCopy for the time a windowed control and its descendants are rendered; cleared afterwards
/// whatever it was before, also when an exception passes.
class PaintCopy {
 public:
  explicit PaintCopy(TControl* control) : m_control(control) {
    m_control->SetControlState(m_control->ControlState() << csPaintCopy);
  }
  ~PaintCopy() { m_control->SetControlState(m_control->ControlState() >> csPaintCopy); }
  PaintCopy(const PaintCopy&) = delete;
  PaintCopy& operator=(const PaintCopy&) = delete;

 private:
  TControl* m_control;
};

/// Moves the origin to a windowed control placed at (x, y) and clips to its bounds.
void enter_windowed(TControl* control, HDC dc, std::int32_t x, std::int32_t y) {
  MoveWindowOrg(dc, x, y);
  IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
}

}  // namespace

void PrnFormGetFullSize(TControl* Control, TSize& Size) {
  Size = TSize{Control->ClientWidth(), Control->ClientHeight()};
  TScrollingWinControl* s = scrolling(Control);
  if (s == nullptr) return;
  const int horz = s->HorzScrollBar()->Range();
  const int vert = s->VertScrollBar()->Range();
  // The 2 goes with a positive range of the other bar, whether or not that bar is shown.
  if (Size.cx < horz) Size.cx = horz + (vert > 0 ? 2 : 0);
  if (Size.cy < vert) Size.cy = vert + (horz > 0 ? 2 : 0);
}

void PrnFormGetScrollPos(TControl* Control, TPoint& Pos) {
  Pos = TPoint(0, 0);
  TScrollingWinControl* s = scrolling(Control);
  if (s == nullptr) return;
  if (Control->ClientWidth() < s->HorzScrollBar()->Range()) Pos.X = s->HorzScrollBar()->Position();
  if (Control->ClientHeight() < s->VertScrollBar()->Range()) Pos.Y = s->VertScrollBar()->Position();
}

void PrnFormRenderControl(TControl* Control, HDC DC, std::int32_t X, std::int32_t Y, const TPrnFormJob& Job) {
  TWinControl* w = windowed(Control);
  if (w == nullptr) {
    {
      gdi::SavedDC saved(DC);
      IntersectClipRect(DC, 0, 0, Control->Width(), Control->Height());
      if (!hook_painted(Control, DC, Job)) PrnFormPaintControl(Control, DC);
    }
    flush(Job);
    return;
  }
  {
    gdi::SavedDC saved(DC);
    PaintCopy marked(Control);
    enter_windowed(Control, DC, X, Y);
    if (!hook_painted(Control, DC, Job)) PrnFormPaintControl(Control, DC);
    flush(Job);
    // The children count from wherever the painter or the hook left the origin: a bordered control's
    // interior.
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* child = w->Controls(i);
      if (child == nullptr || windowed(child) == nullptr || !child->Visible()) continue;
      PrnFormRenderControl(child, DC, child->Left(), child->Top(), Job);
    }
  }
  flush(Job);
}

void PrnFormRenderScrollBox(TControl* Control, HDC DC, std::int32_t X, std::int32_t Y,
                            const TPrnFormJob& Job) {
  TWinControl* w = windowed(Control);
  if (w == nullptr) {
    PrnFormRenderControl(Control, DC, X, Y, Job);
    return;
  }
  {
    gdi::SavedDC saved(DC);
    PaintCopy marked(Control);
    enter_windowed(Control, DC, X, Y);
    if (!hook_painted(Control, DC, Job)) {
      TMessage message{WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT, 0};
      Control->Dispatch(message);
    }
    flush(Job);
  }
  flush(Job);
}
