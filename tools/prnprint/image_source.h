// The image prnprint prints: a BMP the image printer's own reader takes, as stored, or any image file
// decoded into a packed DIB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/imageio/image_decode.h"
#include "tools/prnprint/placement.h"

namespace prnprint {

class ImageSource {
 public:
  ImageSource() = default;
  ~ImageSource();
  ImageSource(const ImageSource&) = delete;
  ImageSource& operator=(const ImageSource&) = delete;

  /// Reads `path`. A BMP file the engines' reader takes and the engine prints keeps its own blocks, as
  /// stored; every other image goes through the decoders. False with the reason
  /// ("PNG: the file ends early") when neither can read it.
  bool load(const std::string& path, std::string& error);

  /// Turns the image a quarter anticlockwise, decoding a stored BMP first. False with a reason when
  /// that fails.
  bool turn(std::string& error);

  const void* header() const { return m_stored ? m_header : static_cast<const void*>(m_dib.header.data()); }
  const void* bits() const { return m_stored ? m_bits : static_cast<const void*>(m_dib.bits.data()); }
  std::int32_t width() const { return m_stored ? m_width : m_dib.width; }
  std::int32_t height() const { return m_stored ? m_height : m_dib.height; }
  /// Whether the blocks are the engines' reader's, as stored in the file.
  bool stored() const { return m_stored; }
  /// The image's size and resolution for the placement.
  ImageShape shape() const;
  /// What the decoder left out on purpose, to tell the user.
  const std::vector<std::string>& notes() const { return m_dib.notes; }

 private:
  void release();

  std::string m_path;
  bool m_stored = false;  // the engines' reader's blocks, from PrnGlobalAlloc
  void* m_header = nullptr;
  void* m_bits = nullptr;
  std::int32_t m_width = 0, m_height = 0;
  imageio::PackedDib m_dib;
};

}  // namespace prnprint
