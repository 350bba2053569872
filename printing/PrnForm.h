// The form printer: prints a whole form with its controls, scrolled-out parts included, scaled into a
// rectangle of a device context, band by band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/kernel/wintypes.h"
#include "printing/PrnTypes.h"
#include "printing/bands/PrnBands.h"

class TObject;
class TControl;
class TCustomForm;
class TAbortDialog;

// ---------------------------------------------------------------------------------------------
// Options, paint hooks and the job record of one print.

/// The caller's options. A nil pointer means all off.
struct TPrnFormOptions {
  std::int32_t Size;     // 16; not examined
  BOOL ShowAbortDialog;  // an own "Printing" dialog, with the form's window disabled meanwhile
  BOOL NoGdiFlush;       // no GdiFlush anywhere in the form printer
  BOOL FullColor;        // every band goes out at 24 bits, without counting colours
};
static_assert(sizeof(TPrnFormOptions) == 16);

/// Whole-form hook: called with the band's DC before the form's OnPaint handler would run. Non-zero
/// means it has painted the form's own surface. Assigned when Code is non-nil.
struct TPrnFormPaintFn {
  BOOL (*Code)(void* Data, HDC DC) = nullptr;
  void* Data = nullptr;
};

/// Per-control hook: called with the control and the band's DC (origin at the control's top-left,
/// clipped to it). Non-zero means it has painted the control. Assigned when Code is non-nil.
struct TPrnControlPaintFn {
  BOOL (*Code)(void* Data, TControl* Control, HDC DC) = nullptr;
  void* Data = nullptr;
};

/// The hooks that call a member function: MakePrnFormPaintFn<&TForm1::PaintHook>(this).
template <auto Method, typename C>
TPrnFormPaintFn MakePrnFormPaintFn(C* Object) {
  return TPrnFormPaintFn{[](void* data, HDC dc) -> BOOL { return (static_cast<C*>(data)->*Method)(dc); },
                         Object};
}
template <auto Method, typename C>
TPrnControlPaintFn MakePrnControlPaintFn(C* Object) {
  return TPrnControlPaintFn{[](void* data, TControl* control, HDC dc) -> BOOL {
                              return (static_cast<C*>(data)->*Method)(control, dc);
                            },
                            Object};
}

/// One call of PrnFormPrint, handed to the band callback as the walk's Job.
struct TPrnFormJob {
  HDC DC;
  TCustomForm* Form;
  TRect DestRect;   // logical units of DC
  TRect FormRect;   // (0, 0, full width, full height) of the form
  TRect PrintRect;  // DestRect within ClipRect: what the walk covers
  TRect ClipRect;
  TPoint ScrollPos;  // the form's scroll position when the print started
  std::int32_t DestWidth;
  std::int32_t DestHeight;
  std::int32_t FormWidth;
  std::int32_t FormHeight;
  std::int32_t PrintWidth;
  std::int32_t PrintHeight;
  std::int32_t ClipWidth;
  std::int32_t ClipHeight;
  double ScaleX;  // informative: sampling uses exact integers over the sizes above
  double ScaleY;
  double InvScaleX;  // form pixels per destination unit
  double InvScaleY;
  void* BandHeader;         // 1084-byte block for every band bitmap's header
  void* OutHeader;          // 1084-byte block for every output header and colour table (room for 257 entries)
  BOOL DdbActive;           // starts as UseDdb; set for the rest of the print when StretchDIBits is refused
  TPrnProgressFn Progress;  // PrnFormProgressFn
  void* ProgressData;       // the job itself
  TPrnFormPaintFn FormPaintFn;
  TPrnControlPaintFn ControlPaintFn;
  TPrnFormOptions Options;  // the job's copy, Size 16
  TAbortDialog* OwnDialog;
  TPrnProgressFn Callback;
  void* UserData;
  prn_bands::BandScratch* Scratch;  // what the job's bands reuse; nil: each band makes its own
};

/// Size of each of the job's two header blocks: a 40-byte header and 261 colour entries.
constexpr std::size_t PRN_FORM_HEADER_BLOCK_SIZE = 1084;

// ---------------------------------------------------------------------------------------------
// Settings. They change only through the setters and are read afresh by every band.

struct TPrnFormSettings : TPrnBandSettings {
  BOOL Sharp;  // lay the form out at the destination's scale for each print, then back
};

/// The current settings, read-only. Boolean settings hold 1 or 0.
extern const TPrnFormSettings& PrnFormSettings;

void PrnFormSetShowErrors(BOOL Value);
void PrnFormSetUseDdb(BOOL Value);
void PrnFormSetSleepAfterBlt(std::int32_t Milliseconds);
/// Returns the owner it replaces.
HWND PrnFormSetMessageOwner(HWND Owner);
/// Stored as given; the band callback uses a factor below 1 as 1.
void PrnFormSetReduction(std::int32_t ReductionX, std::int32_t ReductionY);
void PrnFormSetWinStretch(BOOL Value);
/// Sharp forms: before each print the form is laid out again at the destination's scale (positions,
/// sizes, fonts, as ScaleBy does), printed at about 1:1 so that text and lines have printer resolution,
/// and given back exactly afterwards. Pictures are stretched as always. Off by default.
void PrnFormSetSharp(BOOL Value);

// ---------------------------------------------------------------------------------------------
// The entry.

/// Prints the form's whole client extent, scaled into (X, Y, X + Width, Y + Height) of DC, only where
/// that meets ClipRect. True (-1) when every band was printed or there was nothing to print; false
/// for a nil form, a destination beyond the 32-bit range, no memory, a failed band or a cancel.
/// Never throws; frees everything it allocated.
BOOL PrnFormPrint(TCustomForm* Form, HDC DC, std::int32_t X, std::int32_t Y, std::int32_t Width,
                  std::int32_t Height, const TRect& ClipRect, TPrnProgressFn Callback, void* UserData,
                  TPrnFormPaintFn FormPaintFn, TPrnControlPaintFn ControlPaintFn,
                  const TPrnFormOptions* Options);

/// The job's progress function (Job is the TPrnFormJob): updates the own dialog and asks the caller's
/// callback, whose answer wins. Exceptions of the callback are swallowed.
BOOL PrnFormProgressFn(std::int32_t TileNumber, std::int32_t TileCount, void* Job);

/// The band callback: renders the band's part of the form, reduces it and sends it to the job's DC.
BOOL PrnFormTileCallback(TPrnTileInfo* Info);

// ---------------------------------------------------------------------------------------------
// Band walker: the one both engines share, under the form printer's names.

inline constexpr auto& PrnFormCountTiles = prn_bands::count_tiles;
inline constexpr auto& PrnFormWalkTiles = prn_bands::walk_tiles;

// ---------------------------------------------------------------------------------------------
// Control painter and rendering.

/// True when Obj's class or one of its ancestors has exactly ClassName (case-sensitive, no unit
/// prefix). False for nil.
BOOL PrnFormInheritsFrom(const TObject* Obj, const std::u16string& ClassName);
BOOL PrnFormInheritsFrom(const TObject* Obj, const char* ClassName);

/// Makes one control draw itself into DC (window origin at its top-left, clip within its bounds), by
/// the strategy its class names. Some strategies leave the origin and clip in the control's interior;
/// the caller restores DC. Exceptions of the control's handlers pass through, with the painter's own
/// objects released.
void PrnFormPaintControl(TControl* Control, HDC DC);

/// The border a windowed control's styles ask for: EDGE_SUNKEN with BF_RECT | BF_ADJUST for a client
/// edge, BDR_OUTER with BF_RECT | BF_ADJUST | BF_MONO for WS_BORDER, else flags 0.
void PrnFormBorderEdge(TControl* Control, UINT& Edge, UINT& Flags);

/// Moves DC's origin to R's top-left and clips to R's size there.
void PrnFormEnterInterior(HDC DC, const TRect& R);

/// The hot-key control's text: "Ctrl + ", "Shift + ", "Alt + " as set, then the key's name; "None"
/// when that gives nothing.
std::u16string PrnFormHotKeyText(BYTE KeyCode, BYTE Modifiers);

/// The form's client extent including what is scrolled out of view.
void PrnFormGetFullSize(TControl* Control, TSize& Size);
/// The form's scroll position, 0 on an axis whose range fits the client area.
void PrnFormGetScrollPos(TControl* Control, TPoint& Pos);

/// Renders a control and its visible windowed descendants into DC with csPaintCopy set meanwhile.
/// X, Y place a windowed control; a non-windowed one is already at the origin. DC's state and the
/// control's csPaintCopy are back as before (cleared) also when an exception passes through.
void PrnFormRenderControl(TControl* Control, HDC DC, std::int32_t X, std::int32_t Y, const TPrnFormJob& Job);
/// A scroll box's second pass: only its non-client parts (border and scroll bars).
void PrnFormRenderScrollBox(TControl* Control, HDC DC, std::int32_t X, std::int32_t Y,
                            const TPrnFormJob& Job);
