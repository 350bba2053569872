// prnprint's command-line grammar.
#include "tools/prnprint/options.h"

#include <gtest/gtest.h>

using namespace prnprint;

namespace {

// Folds the parser's three-way answer into an optional: options come back for a Run outcome alone,
// so a rejected line and a request for help both give nullopt. A test that must tell those two
// apart calls parse_command_line itself, as the help and version test does.
std::optional<Options> parse(std::vector<std::string> args, std::string* err = nullptr) {
  const ParsedCommandLine p = parse_command_line(args);
  // Copied before the outcome is looked at, since the text matters most when the parse fails and
  // no options are returned.
  if (err) *err = p.text;
  if (p.outcome != ParsedCommandLine::Outcome::Run) return std::nullopt;
  return p.options;
}

}  // namespace

// Mixes the two spellings, "--name value" and "--name=value", and puts options on both sides of
// the FILE, so a parser that stops at the first plain word would fail here. The upper-case X in
// 2X3 must separate numbers just as x does.
TEST(PrnprintOptions, OptionsBeforeOrAfterFileInBothSpellings) {
  auto a = parse({"image", "--printer", "PNG", "x.bmp", "--pages=2X3", "-o", "out/p.png", "--reduce", "3,4"});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->command, Command::Image);
  EXPECT_EQ(a->image.input, "x.bmp");
  EXPECT_EQ(a->job.printer, "PNG");
  EXPECT_EQ(a->job.output, "out/p.png");
  EXPECT_EQ(a->image.pages_across, 2);
  EXPECT_EQ(a->image.pages_down, 3);
  // effective_reduction is asked rather than a field, because the factors can come from --reduce
  // or from --compress and the function settles which one counts.
  EXPECT_EQ(effective_reduction(a->image), std::make_pair(3, 4));

  auto b = parse({"image", "--page=800x600@96", "--dest=-10,5,100,50", "--src", "1,2,3,4", "x.bmp", "-q"});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->job.page->w, 800);
  EXPECT_EQ(b->job.page->h, 600);
  // The page's x holds the resolution here, not a position: "@96" ends up in it. When the size is
  // given without "@", as in 10x20 further down, the same field is expected to be 600.
  EXPECT_EQ(b->job.page->x, 96);
  EXPECT_EQ(b->image.dest->x, -10);
  EXPECT_EQ(b->image.src->h, 4);
  EXPECT_TRUE(b->job.quiet);
  EXPECT_EQ(parse({"image", "x.bmp", "--page", "10x20"})->job.page->x, 600);

  // A negative origin is a value, not an option; after "--" a name that starts with '-' is the FILE.
  EXPECT_EQ(parse({"image", "x.bmp", "--dest", "-10,-5,100,50"})->image.dest->y, -5);
  // "-" as the output is a plain value although it starts with a dash, and "--" ends the options
  // so that "-x.bmp" is taken as the FILE.
  auto c = parse({"image", "-o", "-", "--", "-x.bmp"});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->image.input, "-x.bmp");
  EXPECT_EQ(c->job.output, "-");
  EXPECT_TRUE(parse({"printers", "--json"})->printers.json);
}

// The rows build on one another: --compress alone means 2 by 2, --winstretch cancels it back to 1
// by 1, and an explicit --reduce beats both.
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
    // The argument count is enough to identify a failing row, because the four rows have 2, 3, 4
    // and 6 arguments. A new row of the same length would blur that.
    EXPECT_EQ(effective_reduction(o->image), c.want) << c.args.size();
  }
}

TEST(PrnprintOptions, BadValuesNameTheOptionAndWhatItExpects) {
  struct Case {
    std::vector<std::string> args;
    // A fragment that must occur somewhere in the message, so wording around it may change, while
    // the option's name and what it expects may not.
    const char* needle;
  } cases[] = {
      {{}, "missing command"},
      {{"print"}, "unknown command"},
      {{"image"}, "expects a FILE"},
      {{"image", "x.bmp", "--pages", "0x2"}, "--pages expects AxD"},
      {{"image", "x.bmp", "--pages"}, "--pages expects AxD"},
      {{"image", "x.bmp", "-o", ""}, "--output expects an output path"},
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
      {{"image", "x.bmp", "--fill", "--scale", "50"}, "options --fill and --scale exclude each other"},
      {{"image", "x.bmp", "--scale", "0"}, "--scale expects a percentage"},
      {{"image", "x.bmp", "--align", "middle"}, "--align expects centre, top-left"},
      {{"image", "x.bmp", "--rotate", "180"}, "--rotate expects 'auto', '0' or '90'"},
      {{"image", "x.bmp", "--overlap", "1.2345"}, "--overlap expects millimetres"},
      {{"image", "x.bmp", "--marks"}, "--marks needs --overlap"},
      {{"image", "x.bmp", "--poster-size", "420x594"}, "--poster-size expects WxH with a unit"},
      {{"image", "x.bmp", "--poster-size", "42x59cm", "--pages", "2x2"}, "--poster-size and --pages exclude"},
      {{"image", "x.bmp", "--preview", "s.png", "-o", "x.pdf"}, "--preview and --output exclude"},
      {{"image", "x.bmp", "--preview-dpi", "601"}, "--preview-dpi expects a resolution"},
      {{"printers", "extra"}, "takes no arguments"},
      {{"printers", "--json=no"}, "--json takes no value"},
      {{"form"}, "'form' expects a FILE"},
      {{"form", "a.form", "--size", "0x10"}, "--size expects WxH"},
      {{"form", "a.form", "--scroll", "-1,0"}, "--scroll expects X,Y"},
      {{"form", "a.form", "--sharp=1"}, "--sharp takes no value"},
      {{"form", "a.form", "--src", "0,0,1,1"}, "unknown option '--src'"},
      {{"form", "a.form", "b.form"}, "only one FILE"},
      {{"form", "a.form", "--dest", "0,0,5,5", "--fit", "half"}, "exclude each other"},
      {{"form", "a.form", "--fill", "--actual-size"}, "options --fill and --actual-size exclude each other"},
      {{"form", "a.form", "--fit", "third"}, "--fit expects 'page', 'half' or 'two-thirds'"},
      {{"form", "a.form", "--overlap", "5"}, "unknown option '--overlap'"},
  };
  for (const auto& c : cases) {
    std::string err;
    // The result is empty for help requests too, so the check of the text below is what shows that
    // the line was refused for the stated reason. The failure message prints err and not an
    // argument, as the first row has no arguments to print.
    EXPECT_FALSE(parse(c.args, &err));
    EXPECT_NE(err.find(c.needle), std::string::npos) << "got: " << err;
  }
}

// Help wins over errors on the same line: the row with --bogus still has to show the image
// command's help and not complain about the unknown option.
TEST(PrnprintOptions, HelpAndVersionAreShownNotRun) {
  struct Case {
    std::vector<std::string> args;
    const char* needle;
  } cases[] = {
      {{"--help"}, "prnprint COMMAND --help"},
      {{"help"}, "prnprint COMMAND --help"},
      {{"image", "--help"}, "--pages AxD"},
      {{"help", "image"}, "examples:"},
      {{"image", "x.bmp", "--bogus", "--help"}, "--sleep-blt MS"},
      {{"printers", "-h"}, "--json"},
      {{"form", "--help"}, "--scroll X,Y"},
      {{"help", "form"}, "prnprint form demo/forms/main.form"},
      {{"--version"}, "prnprint "},
  };
  for (const auto& c : cases) {
    // Called directly because parse() would turn Show into the same nullopt as an error.
    const ParsedCommandLine p = parse_command_line(c.args);
    EXPECT_EQ(p.outcome, ParsedCommandLine::Outcome::Show) << c.args[0];
    EXPECT_NE(p.text.find(c.needle), std::string::npos) << p.text;
  }
}

TEST(PrnprintOptions, FormTakesTheImagesPlacementAndItsOwnLayout) {
  auto o = parse({"form", "m.form", "--pages", "2x2", "--fit", "page", "--compress", "--sharp",
                  "--full-color", "--size", "640X480", "--scroll", "10,20", "--ancestor", "base.form",
                  "--ancestor", "frame.form"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->command, Command::Form);
  const FormOptions& f = o->form;
  EXPECT_EQ(f.input, "m.form");
  EXPECT_EQ(f.pages_across, 2);
  EXPECT_EQ(f.placement.mode, FitMode::Page);
  // --compress was given without --reduce or --winstretch, so the form gets 2 by 2 by the same
  // rule as an image.
  EXPECT_EQ(effective_reduction(f), std::make_pair(2, 2));
  EXPECT_TRUE(f.sharp && f.full_color);
  EXPECT_EQ(f.size, std::make_pair(640, 480));
  EXPECT_EQ(f.scroll, std::make_pair(10, 20));
  // --ancestor may be repeated, and the names must stay in the order given. Comparing whole
  // vectors catches a lost, doubled or swapped entry.
  EXPECT_EQ(f.ancestors, (std::vector<std::string>{"base.form", "frame.form"}));
  // The image's placement modes, except that a form stays upright unless asked.
  const auto d = parse({"form", "m.form"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d->form.placement.mode, FitMode::Page);
  // This default is where the two commands differ: an image without --rotate gets Rotate::Auto, a
  // form gets Rotate::None.
  EXPECT_EQ(d->form.placement.rotate, Rotate::None);
  const auto m = parse({"form", "m.form", "--scale", "250", "--align", "top-right", "--rotate", "auto"});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->form.placement.mode, FitMode::Scale);
  EXPECT_EQ(m->form.placement.scale_percent, 250);
  EXPECT_EQ(m->form.placement.align, Align::TopRight);
  EXPECT_EQ(m->form.placement.rotate, Rotate::Auto);
  EXPECT_EQ(parse({"form", "m.form", "--fit", "two-thirds"})->form.placement.mode, FitMode::TwoThirds);
  EXPECT_EQ(parse({"image", "x.bmp", "--fit", "half"})->image.placement.mode, FitMode::Half);
}

TEST(PrnprintOptions, PlacementPosterAndPreviewValuesAreRead) {
  const auto o =
      parse({"image", "x.bmp", "--poster-size", "16.5x23.4in", "--overlap", "7.5", "--marks", "--fill",
             "--align", "bottom-left", "--rotate", "90", "--preview", "s.png", "--preview-dpi", "30"});
  ASSERT_TRUE(o);
  // Poster sizes are kept in whole micrometres whatever unit was typed: 16.5 in x 25400 = 419100
  // and 23.4 in x 25400 = 594360. Integers allow an exact comparison here.
  EXPECT_EQ(o->image.poster_um, std::make_pair(std::int64_t{419100}, std::int64_t{594360}));
  // 7.5 mm is 7500 micrometres. The refused value 1.2345 in the table of bad values would be
  // 1234.5, which is no whole number of them.
  EXPECT_EQ(o->image.overlap_um, 7500);
  EXPECT_TRUE(o->image.marks);
  EXPECT_EQ(o->image.placement.mode, prnprint::FitMode::Fill);
  EXPECT_EQ(o->image.placement.align, prnprint::Align::BottomLeft);
  EXPECT_EQ(o->image.placement.rotate, prnprint::Rotate::Quarter);
  EXPECT_EQ(o->image.preview, "s.png");
  EXPECT_EQ(o->image.preview_dpi, 30);
  // Without any: the whole page, centred, turned to suit.
  const auto d = parse({"image", "x.bmp"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d->image.placement.mode, prnprint::FitMode::Page);
  EXPECT_EQ(d->image.placement.rotate, prnprint::Rotate::Auto);
  const auto m = parse({"image", "x.bmp", "--poster-size", "42x59.4cm"});
  ASSERT_TRUE(m);
  // The unit written once at the end applies to both numbers: 42 cm is 420000 and 59.4 cm is
  // 594000 micrometres.
  EXPECT_EQ(m->image.poster_um, std::make_pair(std::int64_t{420000}, std::int64_t{594000}));
}
