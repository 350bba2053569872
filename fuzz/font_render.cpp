// Fuzz target: font requests and text from raw bytes; checks that masks always match advances.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/font/font_engine.h"

namespace {

// Copies the value in the machine's own byte order and moves both references past it. When fewer
// bytes are left than T needs, the missing ones stay zero, so short inputs still run.
template <class T>
T take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  const std::size_t n = size < sizeof(T) ? size : sizeof(T);
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char16_t* const kFaces[] = {
      u"Arial", u"Times New Roman", u"Courier New",         u"MS Sans Serif",
      u"",      u"No Such Face",    u"DejaVu Math TeX Gyre"};
  const auto face = take<std::uint8_t>(data, size);
  const auto flags = take<std::uint8_t>(data, size);
  // Signed, and the remainder taken below keeps the sign: -450 becomes -50, so negative heights
  // reach the engine too.
  const auto height = take<std::int16_t>(data, size);
  const auto width = take<std::int8_t>(data, size);
  const auto weight = take<std::uint16_t>(data, size);
  // Sizes stay small so that each run is quick; the clamping of huge sizes has its own tests.
  gdi::font::FontSpec spec{.face = kFaces[face % std::size(kFaces)],
                           .height = height % 200,
                           .width = width % 64,
                           .weight = weight % 1001,
                           .italic = (flags & 1) != 0,
                           .underline = (flags & 2) != 0,
                           .strikeout = (flags & 4) != 0,
                           .antialias = (flags & 8) != 0};
  // The text is whatever follows the seven parameter bytes. Nine bytes give four units and the odd
  // last byte is dropped; units are not validated, so unpaired surrogates get through.
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);

  auto font = gdi::font::resolve(spec);
  const gdi::font::Metrics& m = font->metrics();
  if (m.height != m.ascent + m.descent || m.height <= 0) std::abort();
  const int advance = font->advance(text);
  const gdi::font::GlyphRunMask mask = font->render(text);
  // An advance of zero or less leaves the mask's dimensions open; the next check still ties the
  // coverage size to them, one element per pixel without row padding.
  if (advance > 0 && (mask.width != advance || mask.height != m.height)) std::abort();
  if (mask.coverage.size() != std::size_t(mask.width) * std::size_t(mask.height)) std::abort();
  return 0;
}
