// Scope guards for the GDI state the form printer borrows: saved DC levels and selected objects.
#pragma once

#include "platform/gdi/wingdi.h"

namespace prn_form {

/// Restores the DC to the level saved, also when a control's handler raises.
class SavedDC {
 public:
  explicit SavedDC(HDC dc) : m_dc(dc), m_level(SaveDC(dc)) {}
  ~SavedDC() {
    if (m_level != 0) RestoreDC(m_dc, m_level);
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC m_dc;
  int m_level;
};

/// Selects an object for one scope and puts the previous one back.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object)
      : m_dc(dc), m_old(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~Selected() {
    if (m_old != nullptr) SelectObject(m_dc, m_old);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

/// A GDI object deleted at the end of its scope (after whatever selected it has put it back).
template <typename Handle>
class Owned {
 public:
  explicit Owned(Handle h) : m_handle(h) {}
  ~Owned() {
    if (m_handle != nullptr) DeleteObject(m_handle);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Handle get() const { return m_handle; }

 private:
  Handle m_handle;
};

}  // namespace prn_form
