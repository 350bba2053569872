// What one job's bands reuse: the band block.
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

}  // namespace prn_bands
