// What one job's bands reuse: the band block and the fallback's device-dependent bitmap.
#include <utility>

#include "printing/bands/PrnBands.h"

namespace prn_bands {

void* BandScratch::band_block(std::int64_t bytes) {
  if (bytes < 0) return nullptr;
  if (m_block.ok() && static_cast<std::int64_t>(m_block.size()) >= bytes) return m_block.get();
  // One band resident at a time: the smaller block goes before the larger one is made.
  m_block.reset();
  // Not zero-filled: the builders write every byte of a band, row padding included.
  m_block = kernel::GlobalBlock(GMEM_FIXED, static_cast<SIZE_T>(bytes));
  return m_block.get();
}

HDC BandScratch::ddb_for(HDC dc, const BITMAPINFO* header, const void* bits, std::int32_t width,
                         std::int32_t height) {
  // A bitmap is never selected while its pixels are set, as the platform requires of SetDIBits.
  m_selected.restore();
  if (m_ddb_reference != dc) {
    m_ddb_dc.reset();
    for (Ddb& d : m_ddbs) d = Ddb{};
    m_ddb_reference = nullptr;
  }
  if (!m_ddb_dc.ok()) {
    m_ddb_dc = gdi::MemoryDC(dc);
    if (!m_ddb_dc.ok()) return nullptr;
    m_ddb_reference = dc;
  }
  std::size_t slot = m_ddbs.size();
  for (std::size_t i = 0; i < m_ddbs.size(); ++i) {
    if (m_ddbs[i].bitmap && m_ddbs[i].width == width && m_ddbs[i].height == height) slot = i;
  }
  if (slot < m_ddbs.size()) {
    if (SetDIBits(dc, m_ddbs[slot].bitmap.get(), 0, static_cast<UINT>(height), bits, header,
                  DIB_RGB_COLORS) != height) {
      return nullptr;
    }
  } else {
    // The size not used last makes room.
    slot = 1 - m_latest;
    Ddb& d = m_ddbs[slot];
    d = Ddb{};
    d.bitmap.reset(CreateDIBitmap(dc, &header->bmiHeader, CBM_INIT, bits, header, DIB_RGB_COLORS));
    if (!d.bitmap) return nullptr;
    d.width = width;
    d.height = height;
  }
  m_latest = slot;
  m_selected = gdi::SelectedObject(m_ddb_dc.dc(), m_ddbs[slot].bitmap.get());
  return m_selected.ok() ? m_ddb_dc.dc() : nullptr;
}

}  // namespace prn_bands
