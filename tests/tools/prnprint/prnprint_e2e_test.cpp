// prnprint end to end: runs the program and checks its pages, exit codes, messages and files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/platform/print/print_test_util.h"
#include "tools/mkbmp/bmp_writer.h"

namespace fs = std::filesystem;
using print::Raster;
using print::test::TempDir;

namespace {

struct RunResult {
  int status = -1;  // exit code, or 128 + signal
  std::string out;
  std::string err;
};

/// Runs prnprint in `dir` with the arguments; optionally sends SIGINT after `interrupt_after`.
RunResult run_prnprint(const fs::path& dir, const std::vector<std::string>& args,
                       std::chrono::milliseconds interrupt_after = std::chrono::milliseconds(0)) {
  const fs::path out = dir / ".stdout", err = dir / ".stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(127);
    std::freopen(out.c_str(), "w", stdout);
    std::freopen(err.c_str(), "w", stderr);
    std::vector<char*> argv{const_cast<char*>(PRNPRINT_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(PRNPRINT_PATH, argv.data());
    _exit(127);
  }
  if (interrupt_after.count() > 0) {
    std::this_thread::sleep_for(interrupt_after);
    ::kill(pid, SIGINT);
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  RunResult r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = print::test::read_file(out.string());
  r.err = print::test::read_file(err.string());
  fs::remove(out);
  fs::remove(err);
  return r;
}

void write_bmp(const fs::path& path, const bmpgen::Image& img,
               bmpgen::Format format = bmpgen::Format::Rgb24) {
  bmpgen::Options o;
  o.format = format;
  ASSERT_TRUE(bmpgen::write_file(path.string(), bmpgen::encode_bmp(img, o)));
}

/// Pages side by side, `across` to a row.
Raster join(const std::vector<Raster>& pages, int across) {
  const int down = static_cast<int>(pages.size()) / across;
  Raster r;
  r.width = pages[0].width * across;
  r.height = pages[0].height * down;
  r.bgr.resize(static_cast<std::size_t>(r.width) * r.height * 3);
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const int ox = (i % across) * pages[0].width, oy = (i / across) * pages[0].height;
    for (int y = 0; y < pages[0].height; ++y) {
      std::copy_n(&pages[i].bgr[static_cast<std::size_t>(y) * pages[0].width * 3], pages[0].width * 3,
                  &r.bgr[(static_cast<std::size_t>(oy + y) * r.width + ox) * 3]);
    }
  }
  return r;
}

}  // namespace

TEST(Prnprint, OneToOneOnAnAdHocPngPageIsPixelExact) {
  TempDir dir;
  const auto img = bmpgen::make_pattern("coords", 61, 43);
  write_bmp(dir.path() / "in.bmp", img);
  const RunResult r = run_prnprint(dir.path(), {"image", "in.bmp", "--printer=PNG", "--page", "80x50@96",
                                                "--dest", "7,3,61,43", "-o", "page.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("page-1.png"), std::string::npos) << r.out;
  const auto page = print::test::read_png(dir.file("page-1.png"));
  ASSERT_TRUE(page);
  ASSERT_EQ(page->width, 80);
  ASSERT_EQ(page->height, 50);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool inside = x >= 7 && x < 68 && y >= 3 && y < 46;
      const std::uint32_t want = inside ? img.at(x - 7, y - 3) : 0xFFFFFF;
      const COLORREF got = page->pixel(x, y);
      ASSERT_EQ(got, RGB(want >> 16, (want >> 8) & 0xFF, want & 0xFF)) << "at " << x << "," << y;
    }
  }
}

TEST(Prnprint, PosterPagesSideBySideEqualTheSinglePage) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 53, 37), bmpgen::Format::Pal8);
  // The poster's grid of four 90 x 70 pages is exactly the single 180 x 140 page.
  for (const char* reduce : {"1,1", "2,3"}) {
    const RunResult single =
        run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "PNG", "--page", "180x140", "--dest",
                                  "11,5,157,129", "--reduce", reduce, "-o", "one.png"});
    ASSERT_EQ(single.status, 0) << single.err;
    const RunResult poster =
        run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "PNG", "--page", "90x70", "--pages", "2x2",
                                  "--dest", "11,5,157,129", "--reduce", reduce, "-o", "four.png"});
    ASSERT_EQ(poster.status, 0) << poster.err;
    std::vector<Raster> pages;
    for (int i = 1; i <= 4; ++i) {
      auto p = print::test::read_png(dir.file("four-" + std::to_string(i) + ".png"));
      ASSERT_TRUE(p) << i;
      pages.push_back(*p);
    }
    const auto one = print::test::read_png(dir.file("one-1.png"));
    ASSERT_TRUE(one);
    EXPECT_EQ(print::test::first_difference(join(pages, 2), *one), "") << "reduction " << reduce;
  }
}

TEST(Prnprint, FailuresExitWithTheirCodeAndLeaveNoFile) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 40, 30));
  print::test::write_file(dir.file("junk.bmp"), "this is not a bitmap at all, not even close");
  print::test::write_file(dir.file("keep.pdf"), "previous contents");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"image", "missing.bmp", "-o", "keep.pdf"}, 1, "no such file"},
      {{"image", "junk.bmp", "-o", "keep.pdf"}, 1, "not a BMP file"},
      {{"image", "in.bmp", "--pages", "two", "-o", "keep.pdf"}, 2, "--pages expects AxD"},
      {{"image", "in.bmp", "--printer", "Nope", "-o", "keep.pdf"}, 2, "--printer expects one of PDF"},
      {{"image", "in.bmp", "--src", "0,0,41,30", "-o", "keep.pdf"}, 2, "inside the image (40x30)"},
      {{"image", "in.bmp", "--dest", "-5000,0,100,100", "-o", "keep.pdf"}, 3, "misses every page"},
      {{"image", "in.bmp", "--printer", "NoDDB", "--ddb", "-o", "keep.pdf"}, 3, "USER_ABORT_OR_OTHER_ERROR"},
      {{"image", "in.bmp", "-o", "no/such/dir/out.pdf"}, 3, "could not start the job"},
  };
  for (const auto& c : cases) {
    const RunResult r = run_prnprint(dir.path(), c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
    EXPECT_EQ(print::test::read_file(dir.file("keep.pdf")), "previous contents");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.bmp", "junk.bmp", "keep.pdf"})) << r.err;
  }
  const RunResult ddb =
      run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "NoDDB", "--ddb", "-o", "x.pdf"});
  EXPECT_NE(ddb.err.find("TVantorellImagePrinter: BitBlt failed"), std::string::npos) << ddb.err;
  const RunResult quiet =
      run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "NoDDB", "--ddb", "--no-errors"});
  EXPECT_EQ(quiet.err.find("BitBlt failed"), std::string::npos) << quiet.err;
}

TEST(Prnprint, DefaultOutputIsTheInputsNameInTheCurrentDirectory) {
  TempDir dir;
  fs::create_directories(dir.path() / "photos");
  write_bmp(dir.path() / "photos" / "x.bmp", bmpgen::make_pattern("sample", 20, 10));
  const RunResult pdf = run_prnprint(dir.path(), {"image", "photos/x.bmp"});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_TRUE(print::test::qpdf_accepts(dir.file("x.pdf")));
  const RunResult png =
      run_prnprint(dir.path(), {"image", "photos/x.bmp", "--printer", "PNG", "--page", "100x100"});
  ASSERT_EQ(png.status, 0) << png.err;
  EXPECT_TRUE(fs::exists(dir.path() / "x-1.png"));
}

TEST(Prnprint, OutputKindFollowsTheExtensionUnlessThePrinterIsNamed) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 20, 10));
  print::test::write_file(dir.file("keep.png"), "previous contents");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> files;  // besides in.bmp and keep.png
    const char* kind;                // what the files hold
    const char* message;             // on stderr; empty: stderr stays empty
  } cases[] = {
      {{"-o", "a.png"}, 0, {"a-1.png"}, "PNG", ""},
      {{"-o", "b.PDF"}, 0, {"b.PDF"}, "PDF", ""},
      {{"-o", "c"}, 0, {"c"}, "PDF", ""},
      {{"-o", "d.png", "--printer", "PDF"},
       0,
       {"d.png"},
       "PDF",
       "warning: the PDF printer writes a PDF document"},
      {{"-o", "e.pdf", "--printer", "png"},
       0,
       {"e-1.png"},
       "PNG",
       "warning: the PNG printer writes PNG pages"},
      {{"-o", "keep.png", "--printer", "PDF", "--strict"}, 2, {}, "", "(--strict)"},
      {{"-o", "f.pdf", "--printer", "Memory"}, 2, {}, "", "writes nothing"},
      {{"--printer", "Memory"}, 0, {}, "", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"image", "in.bmp", "--page", "50x40"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = run_prnprint(dir.path(), args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
    if (*c.message == 0) {
      EXPECT_EQ(r.err, "") << c.args[1];
    } else {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[1] << ": " << r.err;
    }
    std::vector<std::string> want{"in.bmp", "keep.png"};
    want.insert(want.end(), c.files.begin(), c.files.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.names(), want) << c.args[1];
    for (const auto& f : c.files) {
      const std::string bytes = print::test::read_file(dir.file(f));
      EXPECT_EQ(bytes.substr(1, 3), c.kind) << f;
      fs::remove(dir.path() / f);
    }
    EXPECT_EQ(print::test::read_file(dir.file("keep.png")), "previous contents");
  }
}

TEST(Prnprint, ConventionsOfAUnixTool) {
  TempDir dir;
  write_bmp(dir.path() / "-in.bmp", bmpgen::make_pattern("sample", 20, 10));
  // -q prints nothing at all on success; "--" ends the options.
  const RunResult quiet = run_prnprint(dir.path(), {"image", "-q", "-o", "q.pdf", "--", "-in.bmp"});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out + quiet.err, "");
  EXPECT_TRUE(print::test::qpdf_accepts(dir.file("q.pdf")));

  const RunResult version = run_prnprint(dir.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("prnprint ", 0), 0u) << version.out;
  const RunResult help = run_prnprint(dir.path(), {"image", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--pages AxD"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("examples:"), std::string::npos) << help.out;

  // The listing: a header, then columns that start at the same place on every line.
  const RunResult table = run_prnprint(dir.path(), {"printers"});
  ASSERT_EQ(table.status, 0);
  std::vector<std::string> lines;
  for (std::size_t at = 0, next; at < table.out.size(); at = next + 1) {
    next = table.out.find('\n', at);
    lines.push_back(table.out.substr(at, next - at));
  }
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("NAME ", 0), 0u) << lines[0];
  const std::size_t note_column = lines[0].find("NOTE");
  for (const auto& line : lines) {
    ASSERT_GT(line.size(), note_column) << line;
    EXPECT_EQ(line.substr(note_column - 2, 2), "  ") << line;
    EXPECT_NE(line[note_column], ' ') << line;
  }
  EXPECT_NE(lines[1].find("PDF"), std::string::npos);
  const RunResult json = run_prnprint(dir.path(), {"printers", "--json"});
  EXPECT_EQ(json.out.front(), '[');
  EXPECT_NE(json.out.find(R"({"name": "PDF", "kind": "PDF", "sheet_width": 5100, "sheet_height": 6600)"),
            std::string::npos)
      << json.out;
}

TEST(Prnprint, CtrlCCancelsTheJobAndLeavesNothing) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 64, 48));
  // A second per band keeps the job running long enough to be interrupted in the middle.
  const RunResult r =
      run_prnprint(dir.path(), {"image", "in.bmp", "--sleep-blt", "1000", "--fit", "page", "-o", "c.pdf"},
                   std::chrono::milliseconds(1500));
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_NE(r.err.find("cancelled"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() / "c.pdf"));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.bmp"}));
}
