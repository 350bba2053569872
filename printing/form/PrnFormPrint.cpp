// The form printer's entry: checks the geometry, builds the job, picks the band size, shows its own
// abort dialog if asked, walks the bands; and the job's progress function.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "platform/kernel/global_block.h"
#include "platform/user/winuser.h"
#include "platform/vcl/forms.h"
#include "printing/PrnForm.h"
#include "printing/PrnUtils.h"
#include "printing/bands/PrnBands.h"
#include "printing/form/PrnFormSharp.h"

namespace {

/// The own abort dialog with the form's window disabled and the dialog as the message owner; undone in
/// reverse on every path: owner back, dialog freed, the window's earlier enabled state back.
class OwnDialog {
 public:
  OwnDialog(TPrnFormJob& job, TCustomForm* form) : m_job(job), m_window(form->Handle()) {
    job.OwnDialog = PrnCreateAbortDialog(Application->Handle(), form);
    if (job.OwnDialog != nullptr) PrnSetAbortDialogText(job.OwnDialog, u"Printing - 0%");
    m_was_enabled = IsWindowEnabled(m_window) != 0;
    EnableWindow(m_window, FALSE);
    if (job.OwnDialog != nullptr) {
      m_previous_owner = PrnFormSetMessageOwner(job.OwnDialog->Handle());
      m_swapped = true;
    }
  }
  ~OwnDialog() {
    if (m_swapped) PrnFormSetMessageOwner(m_previous_owner);
    PrnFreeAbortDialog(m_job.OwnDialog);
    m_job.OwnDialog = nullptr;
    EnableWindow(m_window, m_was_enabled ? TRUE : FALSE);
  }
  OwnDialog(const OwnDialog&) = delete;
  OwnDialog& operator=(const OwnDialog&) = delete;

 private:
  TPrnFormJob& m_job;
  HWND m_window;
  bool m_was_enabled = true;
  bool m_swapped = false;
  HWND m_previous_owner = nullptr;
};

std::int32_t width_of(const TRect& r) { return r.Right - r.Left; }
std::int32_t height_of(const TRect& r) { return r.Bottom - r.Top; }

BOOL print(TCustomForm* form, HDC dc, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
           const TRect& clip, TPrnProgressFn callback, void* user_data, TPrnFormPaintFn form_paint,
           TPrnControlPaintFn control_paint, const TPrnFormOptions* options) {
  // The output block and the fallback's bitmap, made by the first band that needs them and reused by
  // the rest; released after the walk, on every path.
  prn_bands::BandScratch scratch;
  TPrnFormJob job{};
  job.Scratch = &scratch;
  job.Options.Size = sizeof(TPrnFormOptions);
  if (options != nullptr) {
    job.Options.ShowAbortDialog = options->ShowAbortDialog;
    job.Options.NoGdiFlush = options->NoGdiFlush;
    job.Options.FullColor = options->FullColor;
  }

  job.ClipRect = clip;
  // The destination's far edges in 64 bits: one beyond the 32-bit range cannot be drawn to.
  const std::int64_t right = std::int64_t{x} + width;
  const std::int64_t bottom = std::int64_t{y} + height;
  if (width <= 0 || height <= 0) return -1;
  if (right > std::numeric_limits<std::int32_t>::max() || bottom > std::numeric_limits<std::int32_t>::max()) {
    return 0;
  }
  job.DestRect = TRect(x, y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom));
  RECT dest = job.DestRect;
  RECT clip_rect = clip;
  RECT print_rect{};
  if (IntersectRect(&print_rect, &dest, &clip_rect) == 0) return -1;
  job.PrintRect = print_rect;

  TSize full{};
  PrnFormGetFullSize(form, full);
  // Sharp: the form laid out at the destination's scale until the print ends, measured again.
  std::optional<prn_form::SharpLayout> sharp;
  int numerator = 0;
  int denominator = 0;
  if (PrnFormSettings.Sharp != 0 &&
      prn_form::SharpScale(full.cx, full.cy, width, height, numerator, denominator)) {
    sharp.emplace(form, numerator, denominator);
    PrnFormGetFullSize(form, full);
  }
  job.FormRect = TRect(0, 0, full.cx, full.cy);
  if (job.FormRect.IsEmpty()) return -1;
  PrnFormGetScrollPos(form, job.ScrollPos);

  job.DC = dc;
  job.Form = form;
  job.DestWidth = width_of(job.DestRect);
  job.DestHeight = height_of(job.DestRect);
  job.FormWidth = width_of(job.FormRect);
  job.FormHeight = height_of(job.FormRect);
  job.PrintWidth = width_of(job.PrintRect);
  job.PrintHeight = height_of(job.PrintRect);
  // The clip's size as a 32-bit difference would wrap for a clip spanning the whole range.
  job.ClipWidth = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{clip.Right} - clip.Left, std::numeric_limits<std::int32_t>::max()));
  job.ClipHeight = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{clip.Bottom} - clip.Top, std::numeric_limits<std::int32_t>::max()));
  job.ScaleX = static_cast<double>(job.DestWidth) / job.FormWidth;
  job.ScaleY = static_cast<double>(job.DestHeight) / job.FormHeight;
  job.InvScaleX = static_cast<double>(job.FormWidth) / job.DestWidth;
  job.InvScaleY = static_cast<double>(job.FormHeight) / job.DestHeight;
  job.Callback = callback;
  job.UserData = user_data;
  job.FormPaintFn = form_paint;
  job.ControlPaintFn = control_paint;
  job.Progress = PrnFormProgressFn;
  job.ProgressData = &job;

  // The two header blocks, reused by every band and released on every path.
  const kernel::GlobalBlock band_header =
      kernel::GlobalBlock::adopt(PrnGlobalAlloc(PRN_FORM_HEADER_BLOCK_SIZE));
  if (!band_header.ok()) return 0;
  const kernel::GlobalBlock out_header =
      kernel::GlobalBlock::adopt(PrnGlobalAlloc(PRN_FORM_HEADER_BLOCK_SIZE));
  if (!out_header.ok()) return 0;
  job.BandHeader = band_header.get();
  job.OutHeader = out_header.get();
  std::int32_t tile_width = 0;
  std::int32_t tile_height = 0;
  if (!prn_bands::band_size(dc, 24, tile_width, tile_height)) return 0;

  BOOL walked = 0;
  {
    std::optional<OwnDialog> own;
    if (job.Options.ShowAbortDialog != 0) own.emplace(job, form);
    job.DdbActive = PrnFormSettings.UseDdb == 1 ? -1 : 0;
    walked = PrnFormWalkTiles(job.PrintRect, tile_width, tile_height, PrnFormTileCallback, &job, 0);
  }
  return walked != 0 ? -1 : 0;
}

}  // namespace

BOOL PrnFormPrint(TCustomForm* Form, HDC DC, std::int32_t X, std::int32_t Y, std::int32_t Width,
                  std::int32_t Height, const TRect& ClipRect, TPrnProgressFn Callback, void* UserData,
                  TPrnFormPaintFn FormPaintFn, TPrnControlPaintFn ControlPaintFn,
                  const TPrnFormOptions* Options) {
  if (Form == nullptr) return 0;
  // Faults inside a band are the band callback's; one anywhere else (measuring the form, the dialog)
  // fails the print with everything released.
  try {
    return print(Form, DC, X, Y, Width, Height, ClipRect, Callback, UserData, FormPaintFn, ControlPaintFn,
                 Options);
  } catch (...) {
    return 0;
  }
}

BOOL PrnFormProgressFn(std::int32_t TileNumber, std::int32_t TileCount, void* Job) {
  auto* job = static_cast<TPrnFormJob*>(Job);
  if (job == nullptr) return -1;
  bool go_on = true;
  if (job->Options.ShowAbortDialog != 0 && job->OwnDialog != nullptr) {
    // Exact integer per cent of the unsigned counts: a double quotient times 100 can fall just short of
    // a whole number and truncate one below it.
    const auto number = static_cast<std::uint32_t>(TileNumber);
    const auto count = static_cast<std::uint32_t>(TileCount);
    const std::uint64_t percent = count == 0 ? 0 : std::uint64_t{number} * 100 / count;
    const std::string digits = std::to_string(percent);
    PrnSetAbortDialogText(job->OwnDialog,
                          u"Printing - " + std::u16string(digits.begin(), digits.end()) + u"%");
    go_on = PrnAbortDialogAborted(job->OwnDialog) == 0;
  }
  if (job->Callback != nullptr) {
    try {
      go_on = job->Callback(TileNumber, TileCount, job->UserData) != 0;
    } catch (...) {
      // The caller's fault counts as no answer: the dialog's, or go on.
    }
  }
  return go_on ? -1 : 0;
}
