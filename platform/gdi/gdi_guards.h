// Scope guards over the GDI's public calls: a saved DC level, a selected object or palette, an owned
// object and a memory DC with its bitmap. They undo exactly what they did, also when a handler raises.
#pragma once

#include <cassert>
#include <utility>

#include "platform/gdi/wingdi.h"
#include "platform/kernel/unique_handle.h"

namespace gdi {

/// A saved DC level, restored when the guard ends (RestoreDC to that exact level, so levels saved
/// later and never restored go with it). A failed SaveDC (level 0) restores nothing.
class SavedDC {
 public:
  SavedDC() = default;
  explicit SavedDC(HDC dc) noexcept : m_dc(dc), m_level(dc != nullptr ? SaveDC(dc) : 0) {}
  SavedDC(SavedDC&& other) noexcept
      : m_dc(std::exchange(other.m_dc, nullptr)), m_level(std::exchange(other.m_level, 0)) {}
  SavedDC& operator=(SavedDC&& other) noexcept {
    if (this != &other) {
      restore();
      m_dc = std::exchange(other.m_dc, nullptr);
      m_level = std::exchange(other.m_level, 0);
    }
    return *this;
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;
  ~SavedDC() { restore(); }

  /// Whether a level was saved and is still to be restored.
  bool ok() const noexcept { return m_level != 0; }
  int level() const noexcept { return m_level; }

  /// Restores now; afterwards the guard holds nothing. Returns false when there was nothing to restore
  /// or RestoreDC failed.
  bool restore() noexcept {
    if (m_level == 0) return false;
    const BOOL restored = RestoreDC(m_dc, m_level);
    m_dc = nullptr;
    m_level = 0;
    return restored != FALSE;
  }

 private:
  HDC m_dc = nullptr;
  int m_level = 0;
};

/// An object selected into a DC for one scope; the object it replaced goes back when the guard ends.
/// A null object or a failed SelectObject selects nothing and puts nothing back. Not for regions:
/// selecting a region sets the clip and returns a region type, not an object (use SelectClipRgn).
class SelectedObject {
 public:
  SelectedObject() = default;
  SelectedObject(HDC dc, HGDIOBJ object) noexcept : m_dc(dc) {
    assert(object == nullptr || GetObjectType(object) != OBJ_REGION);
    if (dc != nullptr && object != nullptr) m_previous = SelectObject(dc, object);
    if (m_previous == nullptr) m_dc = nullptr;
  }
  SelectedObject(SelectedObject&& other) noexcept
      : m_dc(std::exchange(other.m_dc, nullptr)), m_previous(std::exchange(other.m_previous, nullptr)) {}
  SelectedObject& operator=(SelectedObject&& other) noexcept {
    if (this != &other) {
      restore();
      m_dc = std::exchange(other.m_dc, nullptr);
      m_previous = std::exchange(other.m_previous, nullptr);
    }
    return *this;
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() { restore(); }

  /// Whether the object was selected and the previous one is still to go back.
  bool ok() const noexcept { return m_previous != nullptr; }
  /// The object that was selected before, nullptr when nothing was selected.
  HGDIOBJ previous() const noexcept { return m_previous; }

  /// Selects the previous object again now; afterwards the guard holds nothing.
  void restore() noexcept {
    if (m_previous != nullptr) SelectObject(m_dc, m_previous);
    m_dc = nullptr;
    m_previous = nullptr;
  }

 private:
  HDC m_dc = nullptr;
  HGDIOBJ m_previous = nullptr;
};

/// A palette selected into a DC for one scope (SelectPalette); the previous palette goes back, in the
/// background, when the guard ends.
class SelectedPalette {
 public:
  SelectedPalette() = default;
  SelectedPalette(HDC dc, HPALETTE palette, BOOL force_background) noexcept : m_dc(dc) {
    if (dc != nullptr && palette != nullptr) m_previous = SelectPalette(dc, palette, force_background);
    if (m_previous == nullptr) m_dc = nullptr;
  }
  SelectedPalette(SelectedPalette&& other) noexcept
      : m_dc(std::exchange(other.m_dc, nullptr)), m_previous(std::exchange(other.m_previous, nullptr)) {}
  SelectedPalette& operator=(SelectedPalette&& other) noexcept {
    if (this != &other) {
      restore();
      m_dc = std::exchange(other.m_dc, nullptr);
      m_previous = std::exchange(other.m_previous, nullptr);
    }
    return *this;
  }
  SelectedPalette(const SelectedPalette&) = delete;
  SelectedPalette& operator=(const SelectedPalette&) = delete;
  ~SelectedPalette() { restore(); }

  bool ok() const noexcept { return m_previous != nullptr; }
  HPALETTE previous() const noexcept { return m_previous; }

  void restore() noexcept {
    if (m_previous != nullptr) SelectPalette(m_dc, m_previous, TRUE);
    m_dc = nullptr;
    m_previous = nullptr;
  }

 private:
  HDC m_dc = nullptr;
  HPALETTE m_previous = nullptr;
};

/// A GDI object (pen, brush, font, bitmap, palette, region) deleted with DeleteObject when the guard
/// ends. Declare it before any SelectedObject that selects it, so the selection is undone first.
template <typename Handle>
using OwnedObject = kernel::UniqueHandle<Handle, DeleteObject>;

/// A memory DC compatible with a reference DC (nullptr: the screen) with a bitmap selected into it.
/// When the guard ends the DC's first bitmap goes back, the DC is deleted, and then the bitmap if the
/// guard owns it. ok() is false when the DC could not be made or the bitmap not selected; an owned
/// bitmap is deleted all the same.
class MemoryDC {
 public:
  MemoryDC() = default;
  /// A memory DC alone, with the one-pixel monochrome bitmap CreateCompatibleDC gives it.
  explicit MemoryDC(HDC reference) noexcept : m_dc(CreateCompatibleDC(reference)), m_ok(m_dc != nullptr) {}
  /// Takes the bitmap over: it is deleted after the DC.
  MemoryDC(HDC reference, OwnedObject<HBITMAP> bitmap) noexcept
      : m_owned(std::move(bitmap)), m_dc(CreateCompatibleDC(reference)) {
    select(m_owned.get());
  }
  /// Borrows the bitmap: it is deselected, not deleted.
  MemoryDC(HDC reference, HBITMAP borrowed) noexcept : m_dc(CreateCompatibleDC(reference)) {
    select(borrowed);
  }

  /// A memory DC holding a new bitmap made by CreateCompatibleBitmap on `reference`, which must be a
  /// real DC (a bitmap compatible with a fresh memory DC would be monochrome).
  static MemoryDC compatible(HDC reference, int width, int height) noexcept {
    return MemoryDC(reference, OwnedObject<HBITMAP>(CreateCompatibleBitmap(reference, width, height)));
  }

  /// A memory DC holding a new DIB section; `bits` receives its pixels (nullptr on failure).
  static MemoryDC dib_section(HDC reference, const BITMAPINFO* info, UINT usage, void** bits) noexcept {
    void* pixels = nullptr;
    OwnedObject<HBITMAP> bitmap(CreateDIBSection(reference, info, usage, &pixels, nullptr, 0));
    if (bits != nullptr) *bits = pixels;
    return MemoryDC(reference, std::move(bitmap));
  }

  MemoryDC(MemoryDC&& other) noexcept
      : m_owned(std::move(other.m_owned)),
        m_dc(std::exchange(other.m_dc, nullptr)),
        m_bitmap(std::exchange(other.m_bitmap, nullptr)),
        m_previous(std::exchange(other.m_previous, nullptr)),
        m_ok(std::exchange(other.m_ok, false)) {}
  MemoryDC& operator=(MemoryDC&& other) noexcept {
    if (this != &other) {
      reset();
      m_owned = std::move(other.m_owned);
      m_dc = std::exchange(other.m_dc, nullptr);
      m_bitmap = std::exchange(other.m_bitmap, nullptr);
      m_previous = std::exchange(other.m_previous, nullptr);
      m_ok = std::exchange(other.m_ok, false);
    }
    return *this;
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC() { reset(); }

  /// Whether the DC exists and holds the bitmap it was given.
  bool ok() const noexcept { return m_ok; }
  HDC dc() const noexcept { return m_dc; }
  /// The bitmap the guard selected, nullptr for none.
  HBITMAP bitmap() const noexcept { return m_bitmap; }

  /// Releases now, in the guard's order; afterwards the guard holds nothing.
  void reset() noexcept {
    if (m_previous != nullptr) SelectObject(m_dc, m_previous);
    if (m_dc != nullptr) DeleteDC(m_dc);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_previous = nullptr;
    m_ok = false;
    m_owned.reset();
  }

 private:
  void select(HBITMAP bitmap) noexcept {
    if (m_dc != nullptr && bitmap != nullptr) m_previous = SelectObject(m_dc, bitmap);
    if (m_previous != nullptr) m_bitmap = bitmap;
    m_ok = m_bitmap != nullptr;
  }

  OwnedObject<HBITMAP> m_owned;  // declared first, so a moved-in bitmap outlives the DC
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
  bool m_ok = false;
};

}  // namespace gdi
