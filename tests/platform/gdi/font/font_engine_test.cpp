// Tests of the font engine: face resolution, metrics, advances and rendered masks.
#include "platform/gdi/font/font_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <thread>
#include <vector>

namespace gdi::font {
namespace {

// Cuts each UTF-16 unit down to one char, which is lossless only for ASCII such as the face names
// used here; it makes failure messages readable.
std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

const std::u16string kSample = u"The quick brown fox jumps over the lazy dog 0123456789";

// Coverage is stored row by row, one byte per pixel, so row r starts at r * width. In a mask of
// width 0 every row counts as full, so pass only masks of non-empty text.
bool row_is_full(const GlyphRunMask& mask, int row) {
  const auto begin = mask.coverage.begin() + std::ptrdiff_t(row) * mask.width;
  return std::all_of(begin, begin + mask.width, [](std::uint8_t v) { return v == 255; });
}

std::vector<int> full_rows(const GlyphRunMask& mask) {
  std::vector<int> rows;
  for (int r = 0; r < mask.height; ++r) {
    if (row_is_full(mask, r)) rows.push_back(r);
  }
  return rows;
}

TEST(FontResolve, PlatformFacesMapToTheirFreeEquivalents) {
  // An empty face name yields the engine's default family, whatever the system provides; the
  // unknown face in the table must land on the same one.
  const std::u16string default_family = resolve({.face = u""})->metrics().family;
  EXPECT_FALSE(default_family.empty());
  struct Case {
    std::u16string face, family;
  } cases[] = {
      {u"Arial", u"Liberation Sans"},
      {u"arial", u"Liberation Sans"},
      {u"Times New Roman", u"Liberation Serif"},
      {u"Courier New", u"Liberation Mono"},
      {u"MS Sans Serif", u"Liberation Sans"},
      {u"MS Shell Dlg", u"Liberation Sans"},
      {u"DejaVu Sans", u"DejaVu Sans"},
      {u"No Such Face At All", default_family},
  };
  for (const Case& c : cases) {
    for (int weight : {400, 700}) {
      for (bool italic : {false, true}) {
        auto font = resolve({.face = c.face, .height = -13, .weight = weight, .italic = italic});
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(narrow(font->metrics().family), narrow(c.family)) << narrow(c.face) << " " << weight;
        EXPECT_EQ(font->metrics().weight, weight);
        EXPECT_EQ(font->metrics().italic, italic);
      }
    }
  }
}

TEST(FontResolve, EqualSpecsShareOneFont) {
  const FontSpec spec{.face = u"Arial", .height = -17, .underline = true};
  // This compares the returned pointers, so it demands the same font object and not merely equal
  // measures.
  EXPECT_EQ(resolve(spec), resolve(spec));
  FontSpec other = spec;
  other.underline = false;
  EXPECT_NE(resolve(spec), resolve(other));
}

// The stand-in for the platform's dialog font keeps its 6 px average letter width at 8 pt (11 px),
// so that captions fit controls laid out for the original.
TEST(FontResolve, MsSansSerifKeepsTheDialogLetterWidth) {
  std::u16string letters;
  for (char16_t c = u'A'; c <= u'Z'; ++c) letters += c;
  for (char16_t c = u'a'; c <= u'z'; ++c) letters += c;
  for (int height : {-10, -11}) {
    const int width = resolve({.face = u"MS Sans Serif", .height = height})->advance(letters);
    // There are 52 letters, and adding half of that rounds the average to the nearest pixel: total
    // widths from 286 to 337 pass, while 338 would give 7.
    EXPECT_EQ((width + 26) / 52, 6) << height << ": " << width;
  }
}

TEST(FontMetrics, HeightFollowsTheSignConvention) {
  for (const char16_t* face :
       {u"Arial", u"Times New Roman", u"Courier New", u"MS Sans Serif", u"DejaVu Sans"}) {
    for (int size : {1, 5, 8, 11, 13, 16, 24, 37, 100}) {
      SCOPED_TRACE(narrow(face) + " " + std::to_string(size));
      // A positive height asks for the whole cell, ascent plus descent, so 16 gives a cell of
      // exactly 16 rows.
      const Metrics cell = resolve({.face = face, .height = size})->metrics();
      EXPECT_EQ(cell.height, size);
      EXPECT_EQ(cell.height, cell.ascent + cell.descent);
      EXPECT_GT(cell.ascent, 0);

      // A negative height asks for the em size, which is the cell without its internal leading:
      // -16 gives a cell of 16 rows plus that leading.
      const Metrics em = resolve({.face = face, .height = -size})->metrics();
      EXPECT_EQ(em.height, em.ascent + em.descent);
      EXPECT_EQ(em.height - em.internal_leading, size);
      EXPECT_GE(em.internal_leading, 0);
      EXPECT_GE(em.external_leading, 0);
      EXPECT_GE(em.max_char_width, em.ave_char_width);
      EXPECT_GT(em.ave_char_width, 0);
    }
  }
  // With the height left out, the font measures the same as one asked for at -12.
  const Metrics by_default = resolve({.face = u"Arial"})->metrics();
  const Metrics twelve = resolve({.face = u"Arial", .height = -12})->metrics();
  EXPECT_EQ(by_default.height, twelve.height);
  EXPECT_EQ(by_default.ascent, twelve.ascent);
}

TEST(FontMetrics, OutOfRangeSizesAreClampedNotOverflowed) {
  // Negating INT_MIN overflows an int, so a size has to be limited before its sign is dropped.
  // Each extreme goes in as width too, and the cell must still come out between 1 and 8192 rows.
  for (int height : {INT_MIN, INT_MAX, -1000000}) {
    const Metrics m = resolve({.face = u"Arial", .height = height, .width = height})->metrics();
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GT(m.height, 0);
    EXPECT_LE(m.height, 2 * 4096);
  }
}

TEST(FontMetrics, WidthSetsTheAverageCharacterWidth) {
  auto natural = resolve({.face = u"Arial", .height = -16});
  auto wide = resolve({.face = u"Arial", .height = -16, .width = 14});
  EXPECT_EQ(wide->metrics().ave_char_width, 14);
  EXPECT_EQ(wide->metrics().height, natural->metrics().height);
  // The stretch has to reach the glyph advances and not just the reported average: a run of 400
  // pixels at natural width must grow past 600.
  EXPECT_GT(wide->advance(kSample), natural->advance(kSample) * 3 / 2);
}

TEST(FontRender, MaskMatchesAdvanceAndCell) {
  for (const char16_t* face : {u"Arial", u"Times New Roman", u"Courier New", u"MS Sans Serif"}) {
    for (int height : {-8, -11, -16, 20, -40}) {
      for (bool antialias : {false, true}) {
        SCOPED_TRACE(narrow(face) + " " + std::to_string(height) + (antialias ? " aa" : " mono"));
        auto font = resolve({.face = face, .height = height, .antialias = antialias});
        const GlyphRunMask mask = font->render(kSample);
        // The mask is exactly as wide as the measured advance and as tall as the cell, so
        // measuring a text tells the size of its rendering beforehand.
        EXPECT_EQ(mask.width, font->advance(kSample));
        EXPECT_EQ(mask.height, font->metrics().height);
        ASSERT_EQ(mask.coverage.size(), std::size_t(mask.width) * mask.height);
        const auto ink = std::count_if(mask.coverage.begin(), mask.coverage.end(), [](auto v) { return v; });
        EXPECT_GT(ink, 0);
        const bool binary = std::all_of(mask.coverage.begin(), mask.coverage.end(),
                                        [](auto v) { return v == 0 || v == 255; });
        // Without antialiasing only 0 and 255 may occur; with it, at least one value in between
        // must, or smoothing was not applied.
        EXPECT_EQ(binary, !antialias);
      }
    }
  }
}

TEST(FontRender, AdvancesAddUpWithoutKerning) {
  // The breaks fall inside pairs that kerning would tighten, such as V before A. With kerning, the
  // whole string would come out narrower than the sum of its pieces.
  auto font = resolve({.face = u"Arial", .height = -13});
  EXPECT_EQ(font->advance(u"AVATAR To"),
            font->advance(u"AV") + font->advance(u"ATA") + font->advance(u"R") + font->advance(u" To"));
  EXPECT_EQ(font->advance(u""), 0);
  const GlyphRunMask empty = font->render(u"");
  EXPECT_EQ(empty.width, 0);
  EXPECT_TRUE(empty.coverage.empty());
}

TEST(FontRender, ControlAndMissingCharacters) {
  auto font = resolve({.face = u"Arial", .height = -16});
  // A tab is as wide as one space; it is not expanded to a tab stop.
  EXPECT_EQ(font->advance(u"\t"), font->advance(u" "));
  // Carriage return, line feed and other control characters take no width at all.
  EXPECT_EQ(font->advance(u"a\r\nb\x01"), font->advance(u"ab"));
  // A surrogate without its partner is not valid UTF-16 and is measured as the replacement
  // character U+FFFD.
  const std::u16string unpaired(1, char16_t(0xD800));
  EXPECT_EQ(font->advance(unpaired), font->advance(u"\xFFFD"));

  // A character the face lacks draws the face's notdef box rather than nothing.
  const GlyphRunMask missing = font->render(u"\u4E00");
  EXPECT_GT(missing.width, 0);
  EXPECT_TRUE(std::any_of(missing.coverage.begin(), missing.coverage.end(), [](auto v) { return v; }));
  const GlyphRunMask blank = font->render(u"\t\r\n");
  EXPECT_TRUE(std::none_of(blank.coverage.begin(), blank.coverage.end(), [](auto v) { return v; }));
}

TEST(FontRender, BoldIsWiderAndSynthesisedWhereTheFamilyHasNone) {
  // The TeX Gyre math face comes without bold and italic members.
  for (const char16_t* face : {u"Arial", u"DejaVu Math TeX Gyre"}) {
    SCOPED_TRACE(narrow(face));
    auto regular = resolve({.face = face, .height = -16});
    auto bold = resolve({.face = face, .height = -16, .weight = 700});
    EXPECT_GT(bold->advance(kSample), regular->advance(kSample));
    EXPECT_EQ(bold->metrics().weight, 700);
    const GlyphRunMask mask = bold->render(kSample);
    EXPECT_EQ(mask.width, bold->advance(kSample));
    EXPECT_TRUE(
        std::all_of(mask.coverage.begin(), mask.coverage.end(), [](auto v) { return v == 0 || v == 255; }));
    // Counting only 255 misses no ink in the bold mask, which was just checked to hold nothing
    // between 0 and 255.
    auto ink = [](const GlyphRunMask& m) { return std::count(m.coverage.begin(), m.coverage.end(), 255); };
    EXPECT_GT(ink(mask), ink(regular->render(kSample)));

    auto italic = resolve({.face = face, .height = -16, .italic = true});
    EXPECT_TRUE(italic->metrics().italic);
    // An upright stroke shows the slant plainly, so equal coverage would mean that the italic flag
    // had no effect on the drawing.
    EXPECT_NE(italic->render(u"l").coverage, regular->render(u"l").coverage);
  }
}

TEST(FontRender, UnderlineAndStrikeoutAreFullRows) {
  for (int height : {-8, -13, -30}) {
    SCOPED_TRACE(height);
    const FontSpec plain{.face = u"Arial", .height = height};
    FontSpec underline = plain, strikeout = plain;
    underline.underline = true;
    strikeout.strikeout = true;
    const int ascent = resolve(plain)->metrics().ascent;

    // The letters alone fill no row from edge to edge, so any full row found below must come from
    // the underline or the strikeout.
    EXPECT_TRUE(full_rows(resolve(plain)->render(u"Hxy")).empty());
    const std::vector<int> under = full_rows(resolve(underline)->render(u"Hxy"));
    ASSERT_FALSE(under.empty());
    EXPECT_GE(under.front(), ascent);  // on or below the baseline row
    const std::vector<int> struck = full_rows(resolve(strikeout)->render(u"Hxy"));
    ASSERT_FALSE(struck.empty());
    EXPECT_LT(struck.back(), ascent);
    // The strikeout must also stay clear of the top quarter of the ascent: with an ascent of 12,
    // its rows have to lie within 4 to 11.
    EXPECT_GT(struck.front(), ascent / 4);
  }
}

TEST(FontRender, InkSitsOnTheBaseline) {
  // Rows 0..ascent-1 lie above the baseline and rows ascent..height-1 below it, so a flat-bottomed
  // capital's last row is ascent - 1.
  auto font = resolve({.face = u"Arial", .height = -20});
  const GlyphRunMask mask = font->render(u"H");
  // Rows are scanned downwards, so the last assignment leaves the lowest inked row. If nothing is
  // drawn, -1 remains and the comparison fails, because the ascent is positive.
  int last_ink_row = -1;
  for (int r = 0; r < mask.height; ++r) {
    for (int x = 0; x < mask.width; ++x) {
      if (mask.coverage[std::size_t(r) * mask.width + x]) last_ink_row = r;
    }
  }
  EXPECT_EQ(last_ink_row, font->metrics().ascent - 1);
}

TEST(FontRender, DeterministicAcrossInstancesAndThreads) {
  // Different spellings of a face are different cache entries, hence separately built fonts.
  auto a = resolve({.face = u"Times New Roman", .height = -15});
  auto b = resolve({.face = u"TIMES NEW ROMAN", .height = -15});
  // If both names gave the same object, comparing their masks would prove nothing about separately
  // built fonts.
  ASSERT_NE(a, b);
  const GlyphRunMask expected = a->render(kSample);
  EXPECT_EQ(b->render(kSample).coverage, expected.coverage);

  std::vector<std::thread> threads;
  // Each thread writes only its own element. These are ints because the elements of a vector<bool>
  // share bytes, and writing neighbours from several threads would be a data race.
  std::vector<int> same(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value since the loop goes on changing t. The references stay valid
    // because all threads are joined before the locals go away.
    threads.emplace_back([&, t] {
      auto font = resolve({.face = u"Times New Roman", .height = -15});
      same[t] = font->render(kSample).coverage == expected.coverage;
    });
  }
  // The results may be read only after every thread has been joined.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(same, std::vector<int>(4, 1));
}

TEST(FontRender, OversizedRunGivesAnEmptyMask) {
  auto font = resolve({.face = u"Arial", .height = -4096});
  // A W is nearly as wide as the em, so this run measures close to 80 million pixels across and
  // over 4096 rows high: a mask of some 300 billion bytes. render() has to answer with an empty
  // mask instead of trying to allocate it.
  const std::u16string text(20000, u'W');
  const GlyphRunMask mask = font->render(text);
  EXPECT_EQ(mask.width, 0);
  EXPECT_TRUE(mask.coverage.empty());
  // Measuring needs no mask, so the advance is still reported for a run too large to render.
  EXPECT_GT(font->advance(text), 0);
}

}  // namespace
}  // namespace gdi::font
