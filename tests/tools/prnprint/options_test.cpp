// prnprint's command-line grammar and its exact-integer fit.
#include <gtest/gtest.h>

#include "tools/prnprint/layout.h"
#include "tools/prnprint/options.h"

using namespace prnprint;

namespace {

std::optional<Options> parse(std::vector<std::string> args, std::string* err = nullptr) {
  std::string e;
  auto o = parse_command_line(args, e);
  if (err) *err = e;
  return o;
}

}  // namespace

TEST(PrnprintOptions, OptionsBeforeOrAfterFileInBothSpellings) {
  auto a = parse({"image", "--printer", "PNG", "x.bmp", "--pages=2X3", "-o", "out/p.png", "--reduce", "3,4"});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->command, Command::Image);
  EXPECT_EQ(a->input, "x.bmp");
  EXPECT_EQ(a->printer, "PNG");
  EXPECT_EQ(a->output, "out/p.png");
  EXPECT_EQ(a->pages_across, 2);
  EXPECT_EQ(a->pages_down, 3);
  EXPECT_EQ(effective_reduction(*a), std::make_pair(3, 4));

  auto b = parse({"image", "--page=800x600@96", "--dest=-10,5,100,50", "--src", "1,2,3,4", "x.bmp", "-q"});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->page->w, 800);
  EXPECT_EQ(b->page->h, 600);
  EXPECT_EQ(b->page->x, 96);
  EXPECT_EQ(b->dest->x, -10);
  EXPECT_EQ(b->src->h, 4);
  EXPECT_TRUE(b->quiet);
  EXPECT_EQ(parse({"image", "x.bmp", "--page", "10x20"})->page->x, 600);
}

TEST(PrnprintOptions, ReductionFollowsTheDemoRules) {
  struct Case {
    std::vector<std::string> args;
    std::pair<int, int> want;
  } cases[] = {
      {{"image", "x.bmp"}, {1, 1}},
      {{"image", "x.bmp", "--compress"}, {2, 2}},
      {{"image", "x.bmp", "--compress", "--winstretch"}, {1, 1}},
      {{"image", "x.bmp", "--compress", "--winstretch", "--reduce", "3,3"}, {3, 3}},
  };
  for (const auto& c : cases) {
    auto o = parse(c.args);
    ASSERT_TRUE(o);
    EXPECT_EQ(effective_reduction(*o), c.want) << c.args.size();
  }
}

TEST(PrnprintOptions, BadValuesNameTheOptionAndWhatItExpects) {
  struct Case {
    std::vector<std::string> args;
    const char* needle;
  } cases[] = {
      {{}, "missing command"},
      {{"print"}, "unknown command"},
      {{"image"}, "expects a FILE"},
      {{"image", "x.bmp", "--pages", "0x2"}, "--pages expects AxD"},
      {{"image", "x.bmp", "--pages"}, "--pages expects"},
      {{"image", "x.bmp", "--page", "10x"}, "--page expects WxH"},
      {{"image", "x.bmp", "--src", "-1,0,5,5"}, "--src expects X,Y,W,H"},
      {{"image", "x.bmp", "--dest", "0,0,0,5"}, "--dest expects X,Y,W,H"},
      {{"image", "x.bmp", "--reduce", "0,1"}, "--reduce expects RX,RY"},
      {{"image", "x.bmp", "--sleep-blt", "soon"}, "--sleep-blt expects milliseconds"},
      {{"image", "x.bmp", "--fit", "all"}, "--fit expects"},
      {{"image", "x.bmp", "--ddb=yes"}, "--ddb takes no value"},
      {{"image", "x.bmp", "--colour"}, "unknown option '--colour'"},
      {{"image", "x.bmp", "y.bmp"}, "only one FILE"},
      {{"image", "x.bmp", "--dest", "0,0,5,5", "--fit", "page"}, "exclude each other"},
      {{"printers", "extra"}, "takes no arguments"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(parse(c.args, &err));
    EXPECT_NE(err.find(c.needle), std::string::npos) << "got: " << err;
  }
}

TEST(PrnprintLayout, FitsHalfTheUsableAreaCentredInExactIntegers) {
  struct Case {
    std::int64_t w, h;
    Placement want;
  } cases[] = {
      {640, 480, {1185, 2232, 2370, 1777}},
      {401, 1000, {1745, 1560, 1251, 3120}},
      {1000, 1000, {1185, 1935, 2370, 2370}},
      {11, 143, {2250, 1560, 240, 3120}},  // extended precision also gives 240; double gives 239
      {5000, 1, {1185, 3120, 2370, 1}},    // never below one pixel
  };
  for (const auto& c : cases) {
    const Placement p = fit_image(c.w, c.h, 4740, 6240, 1, 1, false);
    EXPECT_EQ(p.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(p.h, c.want.h) << c.w << "x" << c.h;
    EXPECT_EQ(p.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.want.y) << c.w << "x" << c.h;
  }
  const Placement poster = fit_image(640, 480, 4740, 6240, 2, 2, true);
  EXPECT_EQ(poster.w, 9480);
  EXPECT_EQ(poster.h, 7110);
  EXPECT_EQ(poster.x, 0);
  EXPECT_EQ(poster.y, 6240 - 3555);
}
