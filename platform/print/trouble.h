// The misprints of troublesome drivers: the byte size that triggers them and the garbled bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/printer_dc.h"

namespace print {

/// The size of a bitmap as a driver receives it: DIB stride x height.
std::size_t bitmap_bytes(const gdi::DibView& view);

/// A copy of a bitmap garbled the way a driver with a buffer of `limit` bytes garbles it: only the
/// rows that fit the buffer arrive, and they repeat down the bitmap, each repetition shifted right by
/// four more bytes (wrapping round within the row).
class GarbledBitmap {
 public:
  GarbledBitmap(const gdi::DibView& source, std::size_t limit);
  const gdi::DibView& view() const { return m_view; }

 private:
  std::vector<std::uint8_t> m_bits;
  gdi::DibView m_view;
};

}  // namespace print
