// Tests of the font engine on a system where fontconfig finds no fonts: resolve() still answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/font/font_engine.h"

namespace gdi::font {
namespace {

// The configuration is set before anything in this program loads fontconfig.
class NoFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(setenv("FONTCONFIG_FILE", PRN_SOURCE_DIR "/tests/platform/gdi/font/no_fonts.conf", 1), 0);
  }
};

TEST_F(NoFonts, ResolveGivesAGlyphlessFontWithSoundMeasures) {
  auto font = resolve({.face = u"Arial", .height = -16, .underline = true});
  ASSERT_NE(font, nullptr);
  const Metrics& m = font->metrics();
  EXPECT_TRUE(m.family.empty());
  EXPECT_EQ(m.height, m.ascent + m.descent);
  EXPECT_EQ(m.height - m.internal_leading, 16);
  EXPECT_GT(m.ave_char_width, 0);

  EXPECT_EQ(font->advance(u"abc"), 3 * m.ave_char_width);
  const GlyphRunMask mask = font->render(u"abc");
  EXPECT_EQ(mask.width, 3 * m.ave_char_width);
  ASSERT_EQ(mask.coverage.size(), std::size_t(mask.width) * mask.height);
  // Only the underline is drawn.
  const auto ink = std::count(mask.coverage.begin(), mask.coverage.end(), 255);
  EXPECT_GT(ink, 0);
  EXPECT_EQ(ink % mask.width, 0);
}

}  // namespace
}  // namespace gdi::font
