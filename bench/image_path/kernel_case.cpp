// The band sampling kernel alone: the software GDI's nearest stretch of each band of the image into a
// band-sized DIB section through StretchDIBits, without the rest of a print.
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "bench/image_path/bmp_file.h"
#include "bench/image_path/print_case.h"
#include "platform/gdi/wingdi.h"

namespace imgbench {

namespace {

class KernelRunner : public Runner {
 public:
  KernelRunner(BmpFile file, const DestSize& size) : m_file(std::move(file)), m_size(size) {
    m_tiles = band_tiles(size);
    BITMAPINFO band{};
    band.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    band.bmiHeader.biWidth = kBandWidth;
    band.bmiHeader.biHeight = -kBandHeight;  // top-down, as a printer's page
    band.bmiHeader.biPlanes = 1;
    band.bmiHeader.biBitCount = static_cast<WORD>(m_file.bits_per_pixel);
    m_dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &band, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_dc == nullptr || m_bitmap == nullptr) throw std::runtime_error("no band DIB section");
    m_old = SelectObject(m_dc, m_bitmap);
    // Nearest neighbour: one source pixel per destination pixel, also when shrinking.
    SetStretchBltMode(m_dc, COLORONCOLOR);
  }
  ~KernelRunner() override {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  KernelRunner(const KernelRunner&) = delete;
  KernelRunner& operator=(const KernelRunner&) = delete;

  double run_once() override {
    const auto* header = reinterpret_cast<const BITMAPINFO*>(m_file.header());
    const int source_height = std::abs(m_file.height);
    const auto start = std::chrono::steady_clock::now();
    // The whole destination placed so that the band's pixels are the tile's: the DIB section clips the
    // rest, and the stretch maps only the columns and rows it can show.
    for (const BandTile& t : m_tiles) {
      const int lines = StretchDIBits(m_dc, -t.x, -t.y, m_size.width, m_size.height, 0, 0, m_file.width,
                                      source_height, m_file.bits(), header, DIB_RGB_COLORS, SRCCOPY);
      if (lines != source_height) throw std::runtime_error("StretchDIBits refused the band");
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  BmpFile m_file;
  DestSize m_size;
  std::vector<BandTile> m_tiles;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
};

}  // namespace

std::unique_ptr<Runner> make_kernel_runner(const Case& c, const std::string& data_dir, std::string& error) {
  BmpFile file;
  if (!read_bmp_file(source_path(data_dir, c.format->name), file, error)) return nullptr;
  if (file.bits_per_pixel != 24 && file.bits_per_pixel != 32) {
    error = "the kernel is measured at 24 and 32 bits";
    return nullptr;
  }
  return std::make_unique<KernelRunner>(std::move(file), *c.size);
}

}  // namespace imgbench
