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
  // The bitmap is never selected while its pixels are set, as the platform requires of SetDIBits.
  m_selected.restore();
  const bool reuse = m_ddb && m_ddb_dc.dc() != nullptr && m_ddb_reference == dc && m_ddb_width == width &&
                     m_ddb_height == height;
  if (reuse) {
    if (SetDIBits(dc, m_ddb.get(), 0, static_cast<UINT>(height), bits, header, DIB_RGB_COLORS) != height) {
      return nullptr;
    }
  } else {
    m_ddb_dc.reset();
    m_ddb.reset(CreateDIBitmap(dc, &header->bmiHeader, CBM_INIT, bits, header, DIB_RGB_COLORS));
    m_ddb_width = 0;
    m_ddb_height = 0;
    if (!m_ddb) return nullptr;
    m_ddb_dc = gdi::MemoryDC(dc);
    if (!m_ddb_dc.ok()) return nullptr;
    m_ddb_reference = dc;
    m_ddb_width = width;
    m_ddb_height = height;
  }
  m_selected = gdi::SelectedObject(m_ddb_dc.dc(), m_ddb.get());
  return m_selected.ok() ? m_ddb_dc.dc() : nullptr;
}

}  // namespace prn_bands
