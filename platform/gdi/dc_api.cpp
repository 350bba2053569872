// The boundary for DCs and objects: creation, state stack, selection, deletion and queries.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/call_trace.h"
#include "platform/gdi/display_dc.h"

using namespace gdi;

namespace gdi {

// Implements the handle-based GDI calls for device contexts and drawing objects by looking a
// handle up and reading or changing the object behind it. Calls that act on a DC's state give
// traced a body and a failure value, and that body works on dc.state, the block that SelectObject
// and the attribute setters change and that SaveDC and RestoreDC copy and bring back as a whole.
// New DCs get their handle from register_dc, and deletion goes through handles().remove. A display
// DC also carries its window and can be given back through release_display_dc, which refuses the
// other kinds.
HDC create_display_dc(HWND window) {
  auto dc = std::make_shared<Dc>(DcKind::Display, current_screen(), nullptr);
  dc->window = window;
  return register_dc(std::move(dc));
}

// The kind check keeps a memory or printer DC from being removed by this path; for those, as for
// an unknown handle, the answer is false and the handle stays registered.
bool release_display_dc(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc || dc->kind() != DcKind::Display) return false;
  return handles().remove(hdc);
}

// A null answer is ambiguous: the handle may be unknown, or the DC may simply have no window.
HWND display_dc_window(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->window : nullptr;
}

}  // namespace gdi

HDC CreateCompatibleDC(HDC hdc) {
  return guarded(HDC{nullptr}, [&]() -> HDC {
    // With no base DC there is nothing to check for an injected failure or to record against, so
    // this path does neither and takes the current screen with no driver.
    if (!hdc) return register_dc(std::make_shared<Dc>(DcKind::Memory, current_screen(), nullptr));
    auto base = find_dc(hdc);
    if (!base) return nullptr;
    HDC result = nullptr;
    // Tested before anything is registered, so a simulated failure leaves no new handle behind,
    // yet the call still shows in the record with result 0.
    if (injected_failure(*base, "CreateCompatibleDC")) {
      record_call(*base, "CreateCompatibleDC", {arg(hdc)}, 0);
      return nullptr;
    }
    // The new DC is a memory DC whatever the base is, but it shares the base's screen and driver,
    // so one made from a printer DC keeps that printer's driver.
    result = register_dc(std::make_shared<Dc>(DcKind::Memory, base->screen_ptr(), base->driver_ptr()));
    record_call(*base, "CreateCompatibleDC", {arg(hdc)}, arg(result));
    return result;
  });
}

BOOL DeleteDC(HDC hdc) {
  return guarded(BOOL{FALSE}, [&]() -> BOOL {
    // This shared pointer keeps the Dc alive until the body ends, even after its handle has been
    // removed below.
    auto dc = find_dc(hdc);
    if (!dc) return FALSE;
    if (injected_failure(*dc, "DeleteDC")) {
      record_call(*dc, "DeleteDC", {arg(hdc)}, FALSE);
      return FALSE;
    }
    return handles().remove(hdc) ? TRUE : FALSE;
  });
}

int SaveDC(HDC hdc) {
  return traced(hdc, "SaveDC", {arg(hdc)}, 0, [](Dc& dc) {
    dc.saved.push_back(dc.state);
    // The depth after the push is the level of the state just saved: the first save answers 1,
    // which leaves 0 free to mean failure.
    return static_cast<int>(dc.saved.size());
  });
}

BOOL RestoreDC(HDC hdc, int level) {
  return traced(hdc, "RestoreDC", {arg(hdc), level}, FALSE, [&](Dc& dc) -> BOOL {
    const int depth = static_cast<int>(dc.saved.size());
    // A negative level counts back from the newest save. With three saved states, -1 gives 3 + -1
    // + 1 = 3, the newest, and -3 gives 1, the oldest, while -4 gives 0 and is refused below with
    // the DC unchanged.
    const int target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth) return FALSE;
    // Levels start at 1 and the vector at 0, hence the subtraction. The state must be moved out
    // before the resize, which destroys this entry and every later one: restoring level 1 of 3
    // empties the stack, so levels 2 and 3 can't be restored afterwards.
    dc.state = std::move(dc.saved[static_cast<std::size_t>(target - 1)]);
    dc.saved.resize(static_cast<std::size_t>(target - 1));
    return TRUE;
  });
}

int GetDeviceCaps(HDC hdc, int index) {
  return traced(hdc, "GetDeviceCaps", {arg(hdc), index}, 0, [&](Dc& dc) { return dc.device_caps(index); });
}

DWORD GetObjectType(HGDIOBJ h) {
  // There is no DC to trace against, so this is a plain table lookup, and 0 stands for an unknown
  // handle.
  auto object = handles().find(h);
  return object ? object->type() : 0;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  return traced(hdc, "GetCurrentObject", {arg(hdc), type}, HGDIOBJ{nullptr}, [&](Dc& dc) -> HGDIOBJ {
    switch (type) {
      case OBJ_BITMAP:
        return dc.state.bitmap.handle();
      case OBJ_BRUSH:
        return dc.state.brush.handle();
      case OBJ_PEN:
        return dc.state.pen.handle();
      case OBJ_FONT:
        return dc.state.font.handle();
      case OBJ_PAL:
        return dc.state.palette.handle();
      default:
        // A type outside the five above gives null, the same answer as a failed call.
        return nullptr;
    }
  });
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  return traced(hdc, "SelectObject", {arg(hdc), arg(h)}, HGDIOBJ{nullptr}, [&](Dc& dc) -> HGDIOBJ {
    auto object = handles().find(h);
    if (!object) return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->type()) {
      case OBJ_BITMAP: {
        // Only a memory DC can have its bitmap replaced; on a display or printer DC the call fails
        // and changes nothing.
        if (dc.kind() != DcKind::Memory) return nullptr;
        auto bmp = std::static_pointer_cast<Bitmap>(object);
        // A bitmap lives in one memory DC at a time; the stock bitmap is shared by all of them.
        if (!bmp->is_stock() && bmp->selections() > 0 && bmp->owner_dc != &dc) return nullptr;
        // The old handle has to be read before the assignment below replaces the selection,
        // because callers use it to put the earlier object back. The other cases follow the same
        // order.
        previous = dc.state.bitmap.handle();
        // Recorded together with the selection, since the check above compares it on the next
        // attempt. Selecting the same bitmap again into this DC passes that check.
        bmp->owner_dc = &dc;
        dc.state.bitmap = Selected<Bitmap>(bmp);
        return previous;
      }
      // Brushes, pens and fonts have no owner check, so one of them may be selected into several
      // DCs at once.
      case OBJ_BRUSH:
        previous = dc.state.brush.handle();
        dc.state.brush = Selected<Brush>(std::static_pointer_cast<Brush>(object));
        return previous;
      case OBJ_PEN:
        previous = dc.state.pen.handle();
        dc.state.pen = Selected<Pen>(std::static_pointer_cast<Pen>(object));
        return previous;
      case OBJ_FONT:
        previous = dc.state.font.handle();
        dc.state.font = Selected<Font>(std::static_pointer_cast<Font>(object));
        return previous;
      case OBJ_REGION: {
        // Selecting a region sets a copy of it as the clip and answers the clip's type.
        const int kind = SelectClipRgn(hdc, static_cast<HRGN>(h));
        // The result is a small number dressed as a handle, for instance 2 for SIMPLEREGION, so it
        // must not be selected back or deleted as an object would be.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
      }
      default:
        // Palettes end up here too, as do DC handles: they are not selected through this call.
        return nullptr;
    }
  });
}

BOOL DeleteObject(HGDIOBJ h) {
  return guarded(BOOL{FALSE}, [&]() -> BOOL {
    auto object = handles().find(h);
    if (!object) return FALSE;
    // DCs are deleted with DeleteDC only.
    if (object->type() == OBJ_DC || object->type() == OBJ_MEMDC) return FALSE;
    return handles().remove(h) ? TRUE : FALSE;
  });
}

HGDIOBJ GetStockObject(int i) {
  return guarded(HGDIOBJ{nullptr}, [&]() -> HGDIOBJ {
    // The helpers are tried in turn and an index that one doesn't know falls through to the next.
    // DEFAULT_PALETTE is 15, inside the span of the stock font numbers, so it is reached only
    // because stock_font gives null for it.
    if (auto b = stock_brush(i)) return b->handle();
    if (auto p = stock_pen(i)) return p->handle();
    if (auto f = stock_font(i)) return f->handle();
    if (i == DEFAULT_PALETTE) return default_palette()->handle();
    return nullptr;
  });
}

namespace {

/// Copies an object's description out: its size when no buffer is given, 0 when the buffer is smaller
/// than the description, as on the platform.
template <class T>
int copy_out(const T& value, int c, LPVOID pv) {
  if (!pv) return static_cast<int>(sizeof(T));
  if (c < static_cast<int>(sizeof(T))) return 0;
  // Copies exactly the size of the description, even when the caller's buffer is larger, and the
  // return value tells how many bytes were filled.
  std::memcpy(pv, &value, sizeof(T));
  return static_cast<int>(sizeof(T));
}

int bitmap_object(const Bitmap& bmp, int c, LPVOID pv) {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = bmp.width();
  bm.bmHeight = bmp.height();
  // The kind decides the row size below. A row of 3 pixels at 24 bits is 72 bits: as a device
  // bitmap it gives (72 + 15) / 16 = 5 words, 10 bytes, while the DWORD-aligned rows of a DIB
  // section take 12.
  const bool dib = bmp.kind() == BitmapKind::DibSection;
  // A DIB section's rows are DWORD-aligned; a device bitmap reports the WORD-aligned rows its bits
  // come in (GetBitmapBits).
  bm.bmWidthBytes =
      dib ? static_cast<LONG>(bmp.stride())
          : static_cast<LONG>(((std::int64_t{bmp.width()} * bmp.bits_per_pixel() + 15) / 16) * 2);
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(bmp.bits_per_pixel());
  // Only a DIB section exposes its pixels to the caller; a device bitmap reports null here.
  bm.bmBits = dib ? const_cast<Bitmap&>(bmp).bits() : nullptr;
  // The longer DIBSECTION is given only to a caller whose buffer can hold it. A size query without
  // a buffer therefore answers sizeof(BITMAP) even for a DIB section, and a buffer between the two
  // sizes gets the BITMAP part.
  if (!dib || !pv || c < static_cast<int>(sizeof(DIBSECTION))) return copy_out(bm, c, pv);
  DIBSECTION ds{};
  ds.dsBm = bm;
  ds.dsBmih = bmp.info_header();
  // As on the platform, the section's header reports a positive height.
  ds.dsBmih.biHeight = bmp.height();
  for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = bmp.format().masks()[static_cast<std::size_t>(i)];
  return copy_out(ds, c, pv);
}

}  // namespace

int GetObjectW(HANDLE h, int c, LPVOID pv) {
  return guarded(0, [&]() -> int {
    auto object = handles().find(h);
    if (!object) return 0;
    switch (object->type()) {
      case OBJ_BITMAP:
        return bitmap_object(static_cast<Bitmap&>(*object), c, pv);
      case OBJ_BRUSH:
        return copy_out(static_cast<Brush&>(*object).logbrush, c, pv);
      case OBJ_PEN:
        return copy_out(static_cast<Pen&>(*object).logpen, c, pv);
      case OBJ_FONT:
        return copy_out(static_cast<Font&>(*object).logfont, c, pv);
      case OBJ_PAL: {
        // For a palette the description is just its number of entries, as a WORD; the entries
        // themselves are not copied.
        const WORD n = static_cast<WORD>(static_cast<Palette&>(*object).entries.size());
        return copy_out(n, c, pv);
      }
      default:
        return 0;
    }
  });
}

BOOL GdiFlush() {
  // Nothing is drawn or waited for here: the call is counted and reports success.
  count_flush();
  return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  // The exchange stores the new colour and returns the old one in one step. Failure is CLR_INVALID
  // rather than 0, because 0 is black and a valid previous colour.
  return traced(hdc, "SetTextColor", {arg(hdc), color}, CLR_INVALID,
                [&](Dc& dc) { return std::exchange(dc.state.text_color, color); });
}

COLORREF GetTextColor(HDC hdc) {
  return traced(hdc, "GetTextColor", {arg(hdc)}, CLR_INVALID, [](Dc& dc) { return dc.state.text_color; });
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return traced(hdc, "SetBkColor", {arg(hdc), color}, CLR_INVALID,
                [&](Dc& dc) { return std::exchange(dc.state.bk_color, color); });
}

COLORREF GetBkColor(HDC hdc) {
  return traced(hdc, "GetBkColor", {arg(hdc)}, CLR_INVALID, [](Dc& dc) { return dc.state.bk_color; });
}

int SetBkMode(HDC hdc, int mode) {
  return traced(hdc, "SetBkMode", {arg(hdc), mode}, 0, [&](Dc& dc) {
    // An unknown mode leaves the current one in place. 0 is neither TRANSPARENT nor OPAQUE, so it
    // can't be mistaken for a previous mode.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(dc.state.bk_mode, mode);
  });
}

int GetBkMode(HDC hdc) {
  return traced(hdc, "GetBkMode", {arg(hdc)}, 0, [](Dc& dc) { return dc.state.bk_mode; });
}

UINT SetTextAlign(HDC hdc, UINT align) {
  // Failure is GDI_ERROR because 0 is a real alignment, TA_LEFT with TA_TOP. The flags are stored
  // as given, without a check.
  return traced(hdc, "SetTextAlign", {arg(hdc), align}, GDI_ERROR,
                [&](Dc& dc) { return std::exchange(dc.state.text_align, align); });
}

UINT GetTextAlign(HDC hdc) {
  return traced(hdc, "GetTextAlign", {arg(hdc)}, GDI_ERROR, [](Dc& dc) { return dc.state.text_align; });
}

int SetStretchBltMode(HDC hdc, int mode) {
  return traced(hdc, "SetStretchBltMode", {arg(hdc), mode}, 0, [&](Dc& dc) {
    // The modes are the consecutive numbers 1 (BLACKONWHITE) to 4 (HALFTONE), so a range test
    // covers them; anything else keeps the current mode and answers 0.
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(dc.state.stretch_mode, mode);
  });
}

int GetStretchBltMode(HDC hdc) {
  return traced(hdc, "GetStretchBltMode", {arg(hdc)}, 0, [](Dc& dc) { return dc.state.stretch_mode; });
}
