// prnprint end to end: runs the program and checks its pages, exit codes, messages and files.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include "platform/vcl/form_reader.h"
#include "platform/vcl/forms.h"
#include "tests/platform/print/print_test_util.h"
#include "tests/support/cups_server.h"
#include "tools/mkbmp/bmp_writer.h"
#include "tools/prnprint/placement.h"

namespace fs = std::filesystem;
using print::Raster;
using print::test::TempDir;

namespace {

// Both streams are kept apart because the tests check which of the two a message went to.
struct RunResult {
  int status = -1;  // exit code, or 128 + signal
  std::string out;
  std::string err;
};

/// Runs prnprint in `dir` with the arguments. With `pause_at`, the program is told to pause at that
/// phase; once it says it has, `signal` is sent.
RunResult run_prnprint(const fs::path& dir, const std::vector<std::string>& args,
                       const char* pause_at = nullptr, int signal = 0) {
  // The names must not clash with anything a test creates, and both files are removed before
  // returning, because many tests compare the folder's complete listing afterwards.
  const fs::path out = dir / ".stdout", err = dir / ".stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The program runs inside the folder so that relative names and the default output land there.
    // 127 is the shell's code for a command that could not be run, and differs from the codes the
    // tests expect.
    if (::chdir(dir.c_str()) != 0) _exit(127);
    std::freopen(out.c_str(), "w", stdout);
    std::freopen(err.c_str(), "w", stderr);
    // Set in the child after the fork, so the pause request does not reach the test process or
    // later runs.
    if (pause_at != nullptr) ::setenv("PRNPRINT_TEST_PAUSE_AT", pause_at, 1);
    // execv wants a null-terminated array of char* and does not change the strings, which is why
    // the casts are acceptable. The pointers refer to `args`, which stays alive until the exec.
    std::vector<char*> argv{const_cast<char*>(PRNPRINT_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(PRNPRINT_PATH, argv.data());
    // Reached only if the exec failed. _exit leaves without running the test program's exit
    // handlers or flushing its copied buffers a second time.
    _exit(127);
  }
  int st = 0;
  if (pause_at != nullptr) {
    // The program says when it has reached the phase; it stays there until the signal comes.
    bool exited = false;
    // Polls stderr every 10 ms for the program's own announcement. A fixed delay would send the
    // signal too early on a slow machine. The WNOHANG check ends the loop if the program finishes
    // without pausing, which would otherwise make the test hang.
    while (print::test::read_file(err.string()).find("paused at") == std::string::npos) {
      if (::waitpid(pid, &st, WNOHANG) == pid) {
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(exited) << "ended before pausing at " << pause_at << ": "
                         << print::test::read_file(err.string());
    // Once waitpid has collected the child, its pid may belong to another process, so neither the
    // signal nor a second wait may follow.
    if (!exited) ::kill(pid, signal);
    if (!exited) ::waitpid(pid, &st, 0);
  } else {
    ::waitpid(pid, &st, 0);
  }
  RunResult r;
  // The way a shell reports it: a program ended by SIGINT, signal 2, gives 130.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = print::test::read_file(out.string());
  r.err = print::test::read_file(err.string());
  fs::remove(out);
  fs::remove(err);
  return r;
}

/// Sets an environment variable for a scope; prnprint inherits it.
class ScopedEnv {
 public:
  // The old value is copied into m_old before setenv, because the pointer from getenv may not
  // survive a change of the environment.
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was not set before is removed again and not left empty, since programs can
  // treat the two differently. The optional keeps that distinction.
  ~ScopedEnv() {
    if (m_old) {
      ::setenv(m_name, m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }
  // A copy would restore the variable a second time, possibly in the middle of another scope.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Just the pointer is kept and it is used again in the destructor, so the name has to outlive
  // the object; a string literal does.
  const char* m_name;
  std::optional<std::string> m_old;
};

void write_bmp(const fs::path& path, const bmpgen::Image& img,
               bmpgen::Format format = bmpgen::Format::Rgb24) {
  bmpgen::Options o;
  o.format = format;
  // A failed ASSERT leaves this helper only. The calling test goes on and then fails at its own
  // checks.
  ASSERT_TRUE(bmpgen::write_file(path.string(), bmpgen::encode_bmp(img, o)));
}

/// Pages side by side, `across` to a row.
Raster join(const std::vector<Raster>& pages, int across) {
  const int down = static_cast<int>(pages.size()) / across;
  Raster r;
  r.width = pages[0].width * across;
  r.height = pages[0].height * down;
  // Rows are packed at three bytes a pixel without padding, so offsets are simply (y x width + x)
  // x 3. The cast makes the product 64 bits wide on a 64-bit platform.
  r.bgr.resize(static_cast<std::size_t>(r.width) * r.height * 3);
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    // Page 3 with two to a row goes to column 3 % 2 = 1 and row 3 / 2 = 1, the bottom right.
    const int ox = (i % across) * pages[0].width, oy = (i / across) * pages[0].height;
    for (int y = 0; y < pages[0].height; ++y) {
      std::copy_n(&pages[i].bgr[static_cast<std::size_t>(y) * pages[0].width * 3], pages[0].width * 3,
                  &r.bgr[(static_cast<std::size_t>(oy + y) * r.width + ox) * 3]);
    }
  }
  return r;
}

}  // namespace

// The destination 61 x 43 equals the image size, so nothing is scaled and each source pixel must
// come out once, unchanged, with white around it.
TEST(Prnprint, OneToOneOnAnAdHocPngPageIsPixelExact) {
  TempDir dir;
  const auto img = bmpgen::make_pattern("coords", 61, 43);
  write_bmp(dir.path() / "in.bmp", img);
  const RunResult r = run_prnprint(dir.path(), {"image", "in.bmp", "--printer=PNG", "--page", "80x50@96",
                                                "--dest", "7,3,61,43", "-o", "page.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  // PNG output is one file per page: the page number goes in before the extension, even when there
  // is just one page.
  EXPECT_NE(r.out.find("page-1.png"), std::string::npos) << r.out;
  const auto page = print::test::read_png(dir.file("page-1.png"));
  ASSERT_TRUE(page);
  ASSERT_EQ(page->width, 80);
  ASSERT_EQ(page->height, 50);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      // Right and bottom edges are exclusive: 7 + 61 = 68 and 3 + 43 = 46.
      const bool inside = x >= 7 && x < 68 && y >= 3 && y < 46;
      const std::uint32_t want = inside ? img.at(x - 7, y - 3) : 0xFFFFFF;
      const COLORREF got = page->pixel(x, y);
      // The generator stores a pixel as 0xRRGGBB, whereas RGB() puts red in the lowest byte, so
      // the channels are taken apart and reassembled: 0x3366CC becomes RGB(0x33, 0x66, 0xCC).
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
    // Compares every pixel of the assembled grid, so a seam that is off by one pixel or a band
    // drawn twice shows up; the helper's empty string means no difference.
    EXPECT_EQ(print::test::first_difference(join(pages, 2), *one), "") << "reduction " << reduce;
  }
}

// The rows show how the exit codes are divided: 1 for an input that cannot be read, 2 for a
// request that is wrong in itself, 3 for printing that failed. A --src of 41 pixels on a 40-pixel
// image is correct grammar and is found out only when the image's size is known, yet it still
// counts as 2.
TEST(Prnprint, FailuresExitWithTheirCodeAndLeaveNoFile) {
  TempDir dir;
  // No CUPS server, whatever the machine runs: a printer that is not one of ours is then one that
  // cannot be reached.
  const ScopedEnv no_cups("CUPS_SERVER", dir.file("no-cups.sock"));
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 40, 30));
  print::test::write_file(dir.file("junk.bmp"), "this is not a bitmap at all, not even close");
  // Most rows aim at this existing file, so a program that opened its output early would be caught
  // by the changed contents.
  print::test::write_file(dir.file("keep.pdf"), "previous contents");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"image", "missing.bmp", "-o", "keep.pdf"}, 1, "no such file"},
      {{"image", "junk.bmp", "-o", "keep.pdf"}, 1, "not a BMP file"},
      {{"image", "in.bmp", "--pages", "two", "-o", "keep.pdf"}, 2, "--pages expects AxD"},
      {{"image", "in.bmp", "--printer", "Nope", "-o", "keep.pdf"}, 3, "no printer 'Nope' among our own"},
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
    // The whole listing is compared, so a temporary file left beside the output fails the test as
    // well as an unwanted result.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.bmp", "junk.bmp", "keep.pdf"})) << r.err;
  }
}

/// How many lines of `text` start with `prefix`.
int lines_starting(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // Compares at a line's beginning only, so the same words quoted in the middle of another
    // message are not counted. A rest shorter than the prefix simply compares unequal.
    if (text.compare(at, prefix.size(), prefix) == 0) ++n;
    const std::size_t end = text.find('\n', at);
    // A last line without a newline has been counted by now; this ends the search. With a trailing
    // newline, the next start equals the text's size and the loop condition ends it.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return n;
}

// The engine's messages are shown once per job, with a count when they repeat; --no-errors hides
// them, though the failure still says what went wrong.
TEST(Prnprint, EngineMessagesShowOncePerJobWithACount) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 40, 30));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* line;  // the engine's line, shown once; empty: none shown
    const char* failure;
  } cases[] = {
      {{"--printer", "NoStretchDIB", "--pages", "2x2"},
       0,
       "prnprint: TVantorellImagePrinter: StretchDIBits failed! Trying BitBlt (4 times)\n",
       ""},
      {{"--printer", "NoDDB", "--ddb"},
       3,
       "prnprint: TVantorellImagePrinter: BitBlt failed\n",
       "the printer refused the image's bands, the engine said \"TVantorellImagePrinter: BitBlt failed\""},
      {{"--printer", "NoDDB", "--ddb", "--no-errors"},
       3,
       "",
       "the engine said \"TVantorellImagePrinter: BitBlt failed\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"image", "in.bmp", "-o", "x.pdf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = run_prnprint(dir.path(), args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Under --no-errors this must be 0 although the failure message quotes the same engine text,
    // which works because the quote does not stand at the beginning of a line.
    EXPECT_EQ(lines_starting(r.err, "prnprint: TVantorellImagePrinter"), *c.line != 0 ? 1 : 0) << r.err;
    // Searching for an empty string succeeds at once, so rows without an expected line or failure
    // pass here and rely on the count above and on the exit status.
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.failure), std::string::npos) << r.err;
    // The error's name must appear exactly in the failing rows: the comparison of two bools also
    // fails if a successful run mentions it.
    EXPECT_EQ(r.err.find("USER_ABORT_OR_OTHER_ERROR") != std::string::npos, c.status != 0) << r.err;
    fs::remove(dir.path() / "x.pdf");
  }
}

// The input lies in a subfolder to show that the default output takes only its base name:
// photos/x.bmp gives x.pdf, or x-1.png for the PNG printer, in the folder the program runs in and
// not next to the input.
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

// Without --printer the extension decides, in either case of letters, and a name with no extension
// means PDF. A named printer wins, at the price of a warning if the extension says otherwise;
// --strict turns that warning into a refusal.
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
      {{"-o", "f.pdf", "--printer", "Memory"}, 2, {}, "", "keeps its pages in memory and writes no file"},
      {{"--printer", "Memory"}, 0, {}, "", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"image", "in.bmp", "--page", "50x40"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = run_prnprint(dir.path(), args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
    if (*c.message == 0) {
      // An empty stderr also proves that no progress text is written when it is not a terminal.
      EXPECT_EQ(r.err, "") << c.args[1];
    } else {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[1] << ": " << r.err;
    }
    std::vector<std::string> want{"in.bmp", "keep.png"};
    want.insert(want.end(), c.files.begin(), c.files.end());
    // The wanted names are put together from two lists, so they are sorted to match the order of
    // the folder listing.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.names(), want) << c.args[1];
    for (const auto& f : c.files) {
      const std::string bytes = print::test::read_file(dir.file(f));
      // Both formats spell their name in bytes 1 to 3: a PDF starts with "%PDF-", a PNG with the
      // byte 0x89 followed by "PNG". One comparison thus serves both kinds.
      EXPECT_EQ(bytes.substr(1, 3), c.kind) << f;
      // Removed so that the next row's listing holds only what that row produced.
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
  // Joining the streams tests both for silence at once.
  EXPECT_EQ(quiet.out + quiet.err, "");
  EXPECT_TRUE(print::test::qpdf_accepts(dir.file("q.pdf")));

  const RunResult version = run_prnprint(dir.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with a position of 0 can match only at the very beginning, so this is a "starts with"
  // test.
  EXPECT_EQ(version.out.rfind("prnprint ", 0), 0u) << version.out;
  const RunResult help = run_prnprint(dir.path(), {"image", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--pages AxD"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("examples:"), std::string::npos) << help.out;

  // The listing: a header, then columns that start at the same place on every line.
  const RunResult table = run_prnprint(dir.path(), {"printers"});
  ASSERT_EQ(table.status, 0);
  std::vector<std::string> lines;
  // Cuts the table into lines without their newlines. It needs a newline after the last line too,
  // because the next round starts at next + 1.
  for (std::size_t at = 0, next; at < table.out.size(); at = next + 1) {
    next = table.out.find('\n', at);
    lines.push_back(table.out.substr(at, next - at));
  }
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("NAME ", 0), 0u) << lines[0];
  // The heading fixes the column. Each line, the heading included, must then have two blanks
  // before it and a character in it, which fails if a long printer name pushes its line to the
  // right.
  const std::size_t note_column = lines[0].find("NOTE");
  for (const auto& line : lines) {
    ASSERT_GT(line.size(), note_column) << line;
    EXPECT_EQ(line.substr(note_column - 2, 2), "  ") << line;
    EXPECT_NE(line[note_column], ' ') << line;
  }
  EXPECT_NE(lines[1].find("PDF"), std::string::npos);
  const RunResult json = run_prnprint(dir.path(), {"printers", "--json"});
  EXPECT_EQ(json.out.front(), '[');
  // 5100 x 6600 is a Letter sheet of 8.5 x 11 inches at 600 dpi.
  EXPECT_NE(json.out.find(R"({"name": "PDF", "kind": "PDF", "sheet_width": 5100, "sheet_height": 6600)"),
            std::string::npos)
      << json.out;
}

// Each stop signal at each phase of a job: the program ends by the signal, says so, and leaves the
// file that was at the output path as it was, with no temporary file beside it.
TEST(Prnprint, SignalsAtAnyPhaseStopTheJobAndLeaveNothing) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 64, 48));
  struct Case {
    const char* phase;
    int signal;
    const char* output;
  } cases[] = {
      {"reading", SIGINT, "keep.pdf"},  {"printing", SIGTERM, "keep.pdf"}, {"printing", SIGHUP, "keep.png"},
      {"encoding", SIGHUP, "keep.png"}, {"encoding", SIGINT, "keep.png"},  {"writing", SIGINT, "keep.pdf"},
      {"writing", SIGTERM, "keep.png"}, {"writing", SIGHUP, "keep.pdf"},
  };
  // Indexed by signal number, with blanks for the numbers not used here: SIGHUP is 1, SIGINT 2 and
  // SIGTERM 15 on Linux.
  const char* names[] = {"", "SIGHUP", "SIGINT", "", "", "", "", "", "", "", "", "", "", "", "", "SIGTERM"};
  print::test::write_file(dir.file("keep.pdf"), "previous");
  // "-o keep.png" writes keep-1.png, so this is the file that must survive in the PNG rows.
  print::test::write_file(dir.file("keep-1.png"), "previous");
  for (const auto& c : cases) {
    const RunResult r =
        run_prnprint(dir.path(), {"image", "in.bmp", "--page", "300x200", "-o", c.output}, c.phase, c.signal);
    EXPECT_EQ(r.status, 128 + c.signal) << c.phase << " " << c.output << ": " << r.err;
    EXPECT_NE(r.err.find(std::string("stopped by ") + names[c.signal] + "; nothing was written"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.bmp", "keep-1.png", "keep.pdf"})) << c.phase;
    EXPECT_EQ(print::test::read_file(dir.file("keep.pdf")), "previous");
    EXPECT_EQ(print::test::read_file(dir.file("keep-1.png")), "previous");
  }
}

namespace {

// The return type needs the word struct because the function stat hides the type of that name.
// Links are followed, so a link reports the file it points to. If the call fails, the test is
// marked as failed and a zeroed structure comes back.
struct stat stat_of(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

}  // namespace

// An output that is the input, by any name, is refused before anything is written: the input keeps
// its inode and its bytes.
TEST(Prnprint, AnOutputThatIsTheInputIsRefused) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 20, 10));
  // Only the second page of "page.png" would overwrite this file, so checking just the first
  // output name would miss the conflict.
  write_bmp(dir.path() / "page-2.png", bmpgen::make_pattern("sample", 20, 10));  // a BMP named as a page
  write_bmp(dir.path() / "x.pdf", bmpgen::make_pattern("sample", 20, 10));       // a BMP named as a PDF
  // A symbolic link, a hard link and a path through "sub/.." are three different names for one
  // file. The hard link cannot be recognised from its path at all, only from the identity of the
  // file.
  fs::create_symlink("in.bmp", dir.path() / "link.pdf");
  fs::create_hard_link(dir.path() / "in.bmp", dir.path() / "hard.pdf");
  struct Case {
    std::vector<std::string> args;
    const char* input;
  } cases[] = {
      {{"image", "in.bmp", "-o", "in.bmp"}, "in.bmp"},
      {{"image", "in.bmp", "-o", "./sub/../in.bmp"}, "in.bmp"},
      {{"image", "in.bmp", "-o", "link.pdf"}, "in.bmp"},
      {{"image", "in.bmp", "-o", "hard.pdf"}, "in.bmp"},
      {{"image", "link.pdf", "-o", "in.bmp", "--printer", "PDF"}, "in.bmp"},
      {{"image", "page-2.png", "-o", "page.png", "--pages", "2x1"}, "page-2.png"},
      {{"image", "x.pdf"}, "x.pdf"},  // the default output, ./x.pdf
  };
  // The folder has to exist, as the system resolves "./sub/../in.bmp" by going through it.
  fs::create_directory(dir.path() / "sub");
  for (const auto& c : cases) {
    const std::string before = print::test::read_file(dir.file(c.input));
    // Writing a temporary file and renaming it over the input would change the inode even if the
    // bytes happened to be equal, so both are compared.
    const ino_t inode = stat_of(dir.path() / c.input).st_ino;
    const RunResult r = run_prnprint(dir.path(), c.args);
    // The message shows the output name at index 3; the row with two arguments has none, and 3 % 2
    // = 1 picks its input name instead.
    EXPECT_EQ(r.status, 2) << c.args[3 % c.args.size()] << ": " << r.err;
    EXPECT_NE(r.err.find("is the input file"), std::string::npos) << r.err;
    EXPECT_EQ(stat_of(dir.path() / c.input).st_ino, inode);
    EXPECT_EQ(print::test::read_file(dir.file(c.input)), before);
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"hard.pdf", "in.bmp", "link.pdf", "page-2.png", "sub", "x.pdf"}));
  }
}

// What is at the output path decides how it is written: a link is followed and the file it names
// replaced; a FIFO, a device or "-" is written directly; a directory is refused.
TEST(Prnprint, OutputPathsOfEveryKindKeepTheirNature) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 20, 10));
  print::test::write_file(dir.file("real.pdf"), "previous");
  fs::create_symlink("real.pdf", dir.path() / "link.pdf");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  fs::create_directory(dir.path() / "folder");

  // The link stays a link; the file it names holds the new PDF.
  RunResult r = run_prnprint(dir.path(), {"image", "in.bmp", "-o", "link.pdf"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Renaming the finished file onto the link's own path would have replaced the link by a regular
  // file and left real.pdf with its old contents.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.pdf"));
  EXPECT_TRUE(print::test::qpdf_accepts(dir.file("real.pdf")));

  // A FIFO, read by a child process while the program writes it.
  const pid_t reader = ::fork();
  if (reader == 0) {
    // Reads until the program closes its end, then stores the bytes in a regular file, where the
    // parent can check them after the reader has ended.
    const std::string bytes = print::test::read_file(dir.file("fifo"));
    print::test::write_file(dir.file("received.pdf"), bytes);
    _exit(0);
  }
  r = run_prnprint(dir.path(), {"image", "in.bmp", "-o", "fifo"});
  int st = 0;
  ::waitpid(reader, &st, 0);
  EXPECT_EQ(r.status, 0) << r.err;
  // It must still be a FIFO: output by temporary file and rename would have put a regular file in
  // its place.
  EXPECT_TRUE(S_ISFIFO(stat_of(dir.path() / "fifo").st_mode));
  EXPECT_TRUE(print::test::qpdf_accepts(dir.file("received.pdf")));

  // "-": the document on stdout, the summary on stderr; one PNG page only.
  r = run_prnprint(dir.path(), {"image", "in.bmp", "-o", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The document starts at the first byte of stdout, so nothing may be printed there before it.
  EXPECT_EQ(r.out.rfind("%PDF-", 0), 0u);
  EXPECT_NE(r.err.find("printed 'in.bmp' to '-'"), std::string::npos) << r.err;
  // The same through /dev/stdout: the summary must not end up in the document.
  r = run_prnprint(dir.path(), {"image", "in.bmp", "-o", "/dev/stdout"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The last six bytes must be the PDF's own end mark. A summary line written to stdout after the
  // document would take their place.
  EXPECT_EQ(r.out.substr(r.out.size() - 6), "%%EOF\n");
  EXPECT_NE(r.err.find("printed 'in.bmp' to '/dev/stdout'"), std::string::npos) << r.err;
  r = run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "PNG", "--page", "50x40", "-o", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(1, 3), "PNG");
  r = run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "PNG", "--pages", "2x1", "-o", "-"});
  // Two pages in one stream would be two PNG files run together, so the job is refused as a wrong
  // request, and the empty stdout below shows that it was refused before the first page was
  // written.
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("takes one PNG page, but the job has 2 pages"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");

  // A character device stays a device; a directory is refused.
  r = run_prnprint(dir.path(), {"image", "in.bmp", "-o", "/dev/null"});
  EXPECT_EQ(r.status, 0) << r.err;
  // A rename over the path would have turned the device into a regular file for whoever had the
  // rights to do so.
  EXPECT_TRUE(S_ISCHR(stat_of("/dev/null").st_mode));
  r = run_prnprint(dir.path(), {"image", "in.bmp", "-o", "folder"});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("cannot write 'folder': Is a directory"), std::string::npos) << r.err;

  // One listing at the end covers all the runs above: no temporary file of any of them may remain.
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"fifo", "folder", "in.bmp", "link.pdf", "real.pdf", "received.pdf"}));
}

namespace {

/// A BMP file from its parts: a 40-byte (or `header_size`) header, the colour table and the data.
std::string bmp_file(std::uint32_t header_size, std::int32_t width, std::int32_t height, std::uint16_t bpp,
                     std::uint32_t compression, std::uint32_t colors, const std::string& data) {
  std::string header(header_size, '\0');
  // Copies the value's bytes as they lie in memory, so the number of bytes written follows from
  // the argument's type. BMP fields are little-endian, which matches memory on a little-endian
  // machine.
  const auto put = [&](std::size_t at, auto value) { std::memcpy(header.data() + at, &value, sizeof value); };
  put(0, header_size);
  put(4, width);
  put(8, height);
  put(12, std::uint16_t{1});
  put(14, bpp);
  put(16, compression);
  put(20, static_cast<std::uint32_t>(data.size()));
  put(32, colors);
  // Four bytes per entry: a grey ramp with entry i at level i in the first three, and the fourth
  // left at zero.
  std::string table(4 * colors, '\0');
  for (std::uint32_t i = 0; i < colors; ++i)
    table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<char>(i);
  std::string file(14, '\0');
  // Pixel data follows the 14-byte file header, the information header and the table. For the RLE
  // case that is 14 + 40 + 4 x 256 = 1078, so byte 24 of the stream is byte 1102 of the file, as
  // the expected message says.
  const std::uint32_t offset = 14 + header_size + 4 * colors;
  const std::uint32_t size = offset + static_cast<std::uint32_t>(data.size());
  file[0] = 'B';
  file[1] = 'M';
  std::memcpy(file.data() + 2, &size, 4);
  std::memcpy(file.data() + 10, &offset, 4);
  return file + header + table + data;
}

// Returns the file as a string so that tests can cut it short or overwrite single fields.
std::string bmp_bytes(const bmpgen::Image& img) {
  const auto bytes = bmpgen::encode_bmp(img, bmpgen::Options{});
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Each kind of unusable input has its own words, and every one is an input fault: exit 1, no file.
TEST(Prnprint, EachKindOfBadInputIsNamed) {
  TempDir dir;
  // A row of 40 pixels takes 120 bytes and needs no padding, so 30 rows are 3600 bytes and the
  // file has 3654, the number the truncation message must name.
  const std::string good = bmp_bytes(bmpgen::make_pattern("sample", 40, 30));  // 54 + 3600 bytes
  std::string zero_width = good;
  const std::int32_t zero = 0;
  // The width lies at offset 18: the file header's 14 bytes and then the 4 bytes of the header
  // size.
  std::memcpy(zero_width.data() + 18, &zero, 4);
  // Six rows of 16 pixels, then a run of 32 pixels at byte 24 of the stream, past the row's end.
  std::string rle;
  // Each row is a run of 16 pixels of colour 1 followed by the end-of-line code 00 00, four bytes
  // in all, so six rows take 24 bytes. The length is passed explicitly because a string would
  // otherwise end at the first zero byte.
  for (int row = 0; row < 6; ++row) rle += std::string("\x10\x01\x00\x00", 4);
  rle += std::string("\x20\x05\x00\x01\x00\x00\x00\x00", 8);
  struct Case {
    const char* name;
    std::string bytes;  // written unless the name is to stay missing
    const char* message;
  } cases[] = {
      {"missing.bmp", "", "cannot read 'missing.bmp': no such file"},
      {"empty.bmp", "", "'empty.bmp' is empty"},
      {"cut.bmp", good.substr(0, 1000), "'cut.bmp' is truncated: 3654 bytes expected, 1000 present"},
      {"tiny.bmp", "BM\x10", "'tiny.bmp' is truncated: 18 bytes expected, 3 present"},
      // Other formats are read whatever their name says; a damaged one gets its decoder's reason.
      {"photo.bmp", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "cannot read 'photo.bmp': PNG: the file ends early"},
      {"jpeg.bmp", "\xFF\xD8\xFF\xE0 JFIF", "cannot read 'jpeg.bmp': JPEG: "},
      {"doc.bmp", "%PDF-1.4\n%...", "'doc.bmp' is not a BMP file: it looks like a PDF document"},
      {"notes.bmp", "just some words\n", "'notes.bmp' is not a BMP file: it looks like text"},
      // A v5 header and a 1x1 image, which the engines' reader refuses, print through the decoders.
      {"flat.bmp", zero_width, "'flat.bmp' has absurd dimensions: 0x30 pixels at 24 bits"},
      {"rle.bmp", bmp_file(40, 16, 8, 8, 1 /* BI_RLE8 */, 256, rle),
       "'rle.bmp' has a corrupt RLE stream at byte 24 of its image data (byte 1102 of the file): a run of 32 "
       "pixels runs past the edge of the image"},
      {"jpeg-inside.bmp", bmp_file(40, 40, 30, 0, 4 /* BI_JPEG */, 0, std::string(64, 'j')),
       "'jpeg-inside.bmp' holds a JPEG image inside the BMP"},
      {"bad\xff\xfename.bmp", "", "cannot read 'bad\\xff\\xfename.bmp': no such file"},
  };
  for (const auto& c : cases) {
    // Empty bytes normally mean that the file is not created. The one row that really needs a file
    // of zero length is recognised by its name.
    if (!c.bytes.empty() || std::string(c.name) == "empty.bmp")
      print::test::write_file(dir.file(c.name), c.bytes);
    const RunResult r = run_prnprint(dir.path(), {"image", c.name, "-o", "out.pdf"});
    EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(std::string("prnprint: ") + c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out.pdf")) << c.name;
  }
  // A folder, and (unless the tests run as root, who reads everything) a file nobody may read.
  fs::create_directory(dir.path() / "folder");
  RunResult r = run_prnprint(dir.path(), {"image", "folder"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read 'folder': it is a directory"), std::string::npos) << r.err;
  // Permissions do not stop root from reading, so under root the run would succeed and the check
  // would fail for no good reason.
  if (::geteuid() != 0) {
    print::test::write_file(dir.file("secret.bmp"), good);
    ::chmod(dir.file("secret.bmp").c_str(), 0);
    r = run_prnprint(dir.path(), {"image", "secret.bmp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read 'secret.bmp': permission denied"), std::string::npos) << r.err;
  }
  // A name that is not UTF-8 prints like any other and is shown escaped.
  print::test::write_file(dir.file("ok\xff.bmp"), good);
  r = run_prnprint(dir.path(), {"image", "ok\xff.bmp", "-o", "ok.pdf"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The name is passed on byte for byte, but shown with the invalid byte as \xff, so the output
  // stays readable text.
  EXPECT_NE(r.out.find("printed 'ok\\xff.bmp' to 'ok.pdf'"), std::string::npos) << r.out;
  EXPECT_TRUE(print::test::qpdf_accepts(dir.file("ok.pdf")));
}

// On a terminal the status line names each phase and, once a phase has run a while, its rate; the
// line is erased before the summary. Without a terminal nothing of it appears (see the quiet runs
// above, whose stderr stays empty).
TEST(Prnprint, ProgressShowsThePhasesOnATerminal) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 64, 48));
  int terminal = -1;
  // forkpty gives the child a pseudo-terminal as stdin, stdout and stderr, so the program sees a
  // real terminal and shows its progress; redirected files, as in run_prnprint, would suppress it.
  // The parent reads both streams, mixed, from the one descriptor.
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) _exit(127);
    // A pause after the band keeps the printing phase long enough for its rate to show.
    ::execl(PRNPRINT_PATH, PRNPRINT_PATH, "image", "in.bmp", "--printer", "PNG", "--page", "300x200",
            "--sleep-blt", "200", "-o", "p.png", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string text;
  char buffer[4096];
  // Reading has to come before waiting: the terminal's buffer is limited, and a program that
  // filled it with nobody reading would never end.
  for (;;) {
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has ended
    text.append(buffer, static_cast<std::size_t>(n));
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  ::close(terminal);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << text;
  // The last fragment ties two things together: a carriage return and the erase-to-end-of-line
  // sequence directly before the summary, so no remainder of the status line stays visible.
  for (const char* part : {"reading 'in.bmp' (", "printing page 1/1", "Mpx/s", "encoding page 1/1",
                           "writing page 1/1", "\r\033[Kprnprint: printed 'in.bmp' to 'p-1.png' (1 page)"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
  }
}

// The man page is made from the help text: every command's options are in it.
TEST(Prnprint, TheManPageCarriesEveryCommandsHelp) {
#ifndef PRNPRINT_MAN
  GTEST_SKIP() << "built without help2man";
#else
  const std::string page = print::test::read_file(PRNPRINT_MAN);
  // Man page source writes a hyphen as "\-", so the options have to be looked for in that form.
  for (const char* part : {".TH PRNPRINT \"1\"", ".SH COMMANDS", "prnprint image", "prnprint printers",
                           "\\-\\-pages", "\\-\\-json", "exit status"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
#endif
}

// Bash completion asks the program for its commands, options and printers.
TEST(Prnprint, BashCompletionOffersCommandsOptionsAndPrinters) {
  const char* bash_completion = "/usr/share/bash-completion/bash_completion";
  if (!fs::exists(bash_completion)) GTEST_SKIP() << "bash-completion is not installed";
  TempDir dir;
  struct Case {
    const char* line;  // completed at its end
    std::vector<std::string> want;
  } cases[] = {
      {"prnprint pr", {"printers"}},
      {"prnprint image --pri", {"--printer"}},
      {"prnprint image x.bmp --printer No", {"NoBanding", "NoDDB", "NoStretchDIB"}},
      {"prnprint image --fit p", {"page"}},
      {"prnprint printers --j", {"--json"}},
  };
  for (const auto& c : cases) {
    // COMP_POINT is the line's length, so completion happens at its end, and COMP_CWORD is the
    // index of the last word. Splitting drops a trailing blank, so an empty word is added for a
    // line that ends in one. The reply is sorted because its order is not part of the test.
    const std::string script =
        std::string("source ") + bash_completion +
        "; source " PRNPRINT_COMPLETION "; PATH=" + fs::path(PRNPRINT_PATH).parent_path().string() +
        ":$PATH; COMP_LINE='" + c.line +
        "'; COMP_POINT=${#COMP_LINE}; read -ra COMP_WORDS <<< \"$COMP_LINE\"; "
        "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
        "_prnprint; printf '%s\\n' \"${COMPREPLY[@]}\" | sort > " +
        dir.file("reply");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    // One word per line, as printf writes them; the words in the table have to be listed in sorted
    // order already.
    std::string want;
    for (const auto& w : c.want) want += w + "\n";
    EXPECT_EQ(print::test::read_file(dir.file("reply")), want) << c.line;
  }
}

namespace {

const fs::path kSampleForms = fs::path(PRN_SOURCE_DIR) / "demo" / "forms";

/// The client area of a form described in `file`, painted headless as on screen (WM_PRINT), in the
/// shape of a page. A form that reaches beyond its window is shown whole, on a window made as large as
/// the form (`size`, when given, receives the --size that lays it out so).
Raster on_screen(const fs::path& file, std::string* size = nullptr) {
  TForm* form = New<TForm>(nullptr);
  TFormReadContext context;
  // The reader gets the text only, so the file's folder has to be handed over separately.
  context.BaseDir = file.parent_path();
  ReadFormDescription(form, print::test::read_file(file.string()), context);
  // A scroll range larger than the client area means that the form continues beyond its window;
  // the larger of the two shows all of it. A client area larger than the range is kept as it is.
  const int width = std::max(form->ClientWidth(), form->HorzScrollBar()->Range());
  const int height = std::max(form->ClientHeight(), form->VertScrollBar()->Range());
  // Must hold the size that was asked for, as the caller passes it to the program and expects the
  // same layout from it.
  if (size != nullptr) *size = std::to_string(width) + "x" + std::to_string(height);
  form->SetClientWidth(width);
  form->SetClientHeight(height);
  RECT window{};
  GetWindowRect(form->Handle(), &window);
  const TPoint client = form->ClientToScreen(TPoint(0, 0));
  // Distance from the window's corner to its client area. The bitmap covers the whole window,
  // border and title included, so this offset finds the client part in it.
  const int inset_x = client.X - window.left;
  const int inset_y = client.Y - window.top;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = window.right - window.left;
  // A negative height makes the bitmap top-down, so row 0 in memory is the top row and no flipping
  // is needed when copying.
  bmi.bmiHeader.biHeight = -(window.bottom - window.top);
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  TMessage print{WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN, 0};
  form->Dispatch(print);
  // GDI may hold drawing calls back in a batch; they have to be finished before the bitmap's
  // memory is read directly.
  GdiFlush();
  Raster r;
  r.width = form->ClientWidth();
  r.height = form->ClientHeight();
  r.bgr.resize(static_cast<std::size_t>(r.width) * r.height * 3);
  // Bitmap rows are padded to a multiple of four bytes: 61 pixels take 183 bytes and occupy 184.
  // The Raster has no padding, hence the copy row by row.
  const int stride = ((bmi.bmiHeader.biWidth * 24 + 31) / 32) * 4;
  for (int y = 0; y < r.height; ++y) {
    std::copy_n(static_cast<const BYTE*>(bits) + (y + inset_y) * stride + inset_x * 3, r.width * 3,
                &r.bgr[static_cast<std::size_t>(y) * r.width * 3]);
  }
  // The bitmap has to be taken out of the device context first, because GDI does not delete an
  // object that is still selected.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  form->Free();
  return r;
}

std::string size_of(const Raster& r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

// A form wider and taller than its client area, with scroll ranges, so that --scroll has something to move.
constexpr const char* kScrolledForm = R"(object Wide: TWideForm
  BorderStyle = bsNone
  ClientWidth = 120
  ClientHeight = 80
  Color = clWhite
  HorzScrollBar.Range = 300
  VertScrollBar.Range = 200
  object Far: TPanel
    Left = 200
    Top = 120
    Width = 90
    Height = 70
    Color = clRed
    Caption = 'far'
  end
  object Near: TButton
    Left = 4
    Top = 4
    Width = 60
    Height = 24
    Caption = 'near'
  end
end
)";

}  // namespace

TEST(PrnprintForm, EachSampleFormAtOneToOneIsTheFormAsOnScreen) {
  TempDir dir;
  for (const auto& entry : fs::directory_iterator(kSampleForms)) {
    if (entry.path().extension() != ".form") continue;
    SCOPED_TRACE(entry.path().string());
    std::string size;
    const Raster screen = on_screen(entry.path(), &size);
    // The page and the destination both have the form's size at 96 dpi, so one form pixel is one
    // page pixel and any difference lies in the painting and not in scaling.
    const RunResult r =
        run_prnprint(dir.path(), {"form", entry.path().string(), "--size", size, "--printer", "PNG", "--page",
                                  size_of(screen) + "@96", "--dest",
                                  "0,0," + std::to_string(screen.width) + "," + std::to_string(screen.height),
                                  "-o", "one.png", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto page = print::test::read_png(dir.file("one-1.png"));
    ASSERT_TRUE(page);
    EXPECT_EQ(print::test::first_difference(*page, screen), "");
  }
}

TEST(PrnprintForm, PosterAndScrollPositionDoNotChangeThePage) {
  TempDir dir;
  print::test::write_file(dir.file("wide.form"), kScrolledForm);
  // The destination of 600 x 400 is twice the form's scroll range of 300 x 200, which keeps the
  // factor whole and makes positions easy to compute.
  const std::vector<std::string> common = {"form", "wide.form", "--printer", "PNG", "--dest", "9,7,600,400"};
  // Each call starts from a fresh copy of the common arguments, so the options of one run do not
  // leak into the next.
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = common;
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = run_prnprint(dir.path(), args);
    EXPECT_EQ(r.status, 0) << r.err;
  };
  run({"--page", "620x420", "-o", "one.png"});
  run({"--page", "620x420", "--scroll", "150,90", "-o", "scrolled.png"});
  run({"--page", "310x210", "--pages", "2x2", "-o", "four.png"});
  const auto one = print::test::read_png(dir.file("one-1.png"));
  const auto scrolled = print::test::read_png(dir.file("scrolled-1.png"));
  ASSERT_TRUE(one && scrolled);
  // Point (250, 150) of the form lies inside the red panel, which covers 200 to 290 across and 120
  // to 190 down and is wholly outside the 120 x 80 window. Red on the page therefore proves that
  // the hidden part was printed.
  EXPECT_EQ(one->pixel(9 + 2 * 250, 7 + 2 * 150), RGB(255, 0, 0)) << "the far panel is printed";
  // Scrolling moves what the window shows, but the whole form is printed, so both pages must agree
  // in every pixel.
  EXPECT_EQ(print::test::first_difference(*scrolled, *one), "");
  std::vector<Raster> pages;
  for (int i = 1; i <= 4; ++i) {
    auto p = print::test::read_png(dir.file("four-" + std::to_string(i) + ".png"));
    ASSERT_TRUE(p) << i;
    pages.push_back(*p);
  }
  EXPECT_EQ(print::test::first_difference(join(pages, 2), *one), "");
}

// A navy form with a red square in its top-left corner, so that a turned print shows where it went.
constexpr const char* kCornerForm = R"(object Corner: TCornerForm
  BorderStyle = bsNone
  ClientWidth = 60
  ClientHeight = 40
  Color = clNavy
  object Mark: TPanel
    Left = 0
    Top = 0
    Width = 12
    Height = 12
    BevelOuter = bvNone
    Color = clRed
  end
end
)";

TEST(PrnprintForm, PlacementModesPutTheFormWhereThePlacementSays) {
  TempDir dir;
  print::test::write_file(dir.file("corner.form"), kCornerForm);
  const Raster screen = on_screen(dir.file("corner.form"));
  // The shape passed to place_image below is written out as 60 x 40, so the form must really have
  // that size or the expected rectangles would be wrong.
  ASSERT_EQ(size_of(screen), "60x40");
  // A 300 x 180 sheet at 96 dpi, the form's own resolution, without unprintable border.
  const prnprint::AreaShape area{300, 180, 96, 96};
  const prnprint::ImageShape shape{60, 40, 96, 1, 96, 1};
  using prnprint::Align;
  using prnprint::FitMode;
  using prnprint::Rotate;
  const struct {
    std::vector<std::string> options;
    prnprint::PlacementOptions placement;
  } cases[] = {
      {{}, {FitMode::Page, 100, Align::Centre, Rotate::None}},
      {{"--fit", "two-thirds"}, {FitMode::TwoThirds, 100, Align::Centre, Rotate::None}},
      {{"--actual-size", "--align", "bottom-right"},
       {FitMode::ActualSize, 100, Align::BottomRight, Rotate::None}},
      {{"--scale", "250", "--align", "top-left"}, {FitMode::Scale, 250, Align::TopLeft, Rotate::None}},
      {{"--fill", "--align", "top-left"}, {FitMode::Fill, 100, Align::TopLeft, Rotate::None}},
      {{"--fit", "half", "--rotate", "90"}, {FitMode::Half, 100, Align::Centre, Rotate::Quarter}},
      {{"--shrink-only", "--rotate", "auto", "--align", "top-right"},
       {FitMode::ShrinkOnly, 100, Align::TopRight, Rotate::Auto}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"form", "corner.form", "--page", "300x180@96", "-o", "p.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(c.options.empty() ? std::string("default") : c.options[0]);
    const RunResult r = run_prnprint(dir.path(), args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto page = print::test::read_png(dir.file("p-1.png"));
    ASSERT_TRUE(page);
    // The expected rectangle comes from the placement function itself, whose numbers have their
    // own tests. What is tested here is that the options reach it and that the page follows its
    // answer.
    const prnprint::Placed want = prnprint::place_image(shape, area, c.placement);
    const RECT got = print::test::ink_bounds(*page);
    // Fill reaches past the sheet and ink can only be found on it, so the rectangle is clipped
    // first. The form is enlarged five times to 300 x 200 and keeps its top, which clips the
    // bottom from 200 to 180.
    EXPECT_EQ(got.left, std::max<std::int64_t>(want.x, 0));
    EXPECT_EQ(got.top, std::max<std::int64_t>(want.y, 0));
    EXPECT_EQ(got.right, std::min<std::int64_t>(want.x + want.w, 300));
    EXPECT_EQ(got.bottom, std::min<std::int64_t>(want.y + want.h, 180));
    // The red corner: top left upright, bottom left when turned a quarter anticlockwise; the opposite
    // corner of what is on the page is navy.
    const int x = static_cast<int>(want.x), y = static_cast<int>(want.y);
    // Looks one pixel inside the printed area, to stay clear of the edge itself.
    EXPECT_EQ(page->pixel(got.left + 1, want.turned ? got.bottom - 2 : got.top + 1), RGB(255, 0, 0));
    EXPECT_EQ(page->pixel(got.right - 2, want.turned ? got.top + 1 : got.bottom - 2), RGB(0, 0, 128));
    // At 96 dpi on a 96 dpi sheet the size stays 60 x 40, so the page can be compared with the
    // screen pixel by pixel. The other modes scale or turn the form, and only their outline and
    // two corners are checked.
    if (c.placement.mode == FitMode::ActualSize) {
      // At its own resolution the form prints pixel for pixel as it shows on screen.
      for (int py = 0; py < 40; ++py)
        for (int px = 0; px < 60; ++px)
          ASSERT_EQ(page->pixel(x + px, y + py), screen.pixel(px, py)) << px << "," << py;
    }
  }
}

TEST(PrnprintForm, MalformedDescriptionsExitOneNamingTheLineAndLeaveNoFile) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::string head = "object F: TMainForm\n  ClientWidth = 100\n";  // lines 1 and 2
  const Case cases[] = {
      {"unknown class", head + "  object G: TChart\n  end\nend\n", "line 3: unknown class TChart"},
      {"bad property value", head + "  BorderStyle = bsWobbly\nend\n",
       "line 3: invalid value for property BorderStyle"},
      {"unbalanced object and end", head + "  object P: TPanel\n  end\n", "line 5: 'end' expected"},
      {"absurd size", head + "  ClientHeight = 900000\nend\n",
       "line 3: ClientHeight = 900000 is out of range"},
      {"missing picture", head + "  object I: TImage\n    Picture = 'gone.bmp'\n  end\nend\n",
       "line 4: picture 'gone.bmp' cannot be read"},
      {"inherited without its ancestor", "inherited F: TMainForm\nend\n", "line 1: 'inherited F: TMainForm'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the listing at the end can be just the description file.
    TempDir dir;
    print::test::write_file(dir.file("bad.form"), c.text);
    const RunResult r = run_prnprint(dir.path(), {"form", "bad.form", "-o", "bad.pdf"});
    EXPECT_EQ(r.status, 1) << r.err;
    // The file's name and the line number belong to the expected text, as they are what leads the
    // user to the mistake.
    EXPECT_NE(r.err.find("prnprint: 'bad.form': " + c.message), std::string::npos) << r.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad.form"}));
  }
}

TEST(PrnprintForm, UnknownPropertiesAreWarningsAndCtrlCLeavesNothing) {
  TempDir dir;
  print::test::write_file(
      dir.file("w.form"),
      std::string(kScrolledForm)
          .replace(std::string(kScrolledForm).find("  Color = clWhite"), 0, "  PixelsPerInch = 96\n"));
  const RunResult warned = run_prnprint(dir.path(), {"form", "w.form", "-o", "w.pdf"});
  EXPECT_EQ(warned.status, 0) << warned.err;
  EXPECT_NE(warned.err.find("warning: 'w.form': line 5: property PixelsPerInch of TForm skipped"),
            std::string::npos)
      << warned.err;
  // The loop below expects only the description in the folder, so the successful run's output has
  // to go first.
  fs::remove(dir.path() / "w.pdf");

  for (const char* phase : {"reading", "printing"}) {
    const RunResult r = run_prnprint(dir.path(), {"form", "w.form", "-o", "c.pdf"}, phase, SIGINT);
    EXPECT_EQ(r.status, 128 + SIGINT) << phase << ": " << r.err;
    EXPECT_NE(r.err.find("stopped by SIGINT; nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"w.form"})) << phase;
  }
}

namespace {

fs::path image_fixture(const std::string& name) {
  return fs::path(PRN_SOURCE_DIR) / "tests/tools/imageio/fixtures" / name;
}

/// A column (or row) of a cut mark: black and white only, and black for at least a quarter of it.
bool mark_line(const Raster& page, int at, bool column) {
  const int length = column ? page.height : page.width;
  int black = 0;
  for (int i = 0; i < length; ++i) {
    const COLORREF c = column ? page.pixel(at, i) : page.pixel(i, at);
    // A single pixel of another colour rules the line out, which keeps columns of the printed
    // picture from being taken for a mark.
    if (c != RGB(0, 0, 0) && c != RGB(255, 255, 255)) return false;
    black += c == RGB(0, 0, 0);
  }
  // Multiplied instead of divided, so nothing is lost to rounding: a row of 200 pixels needs at
  // least 50 black ones.
  return black * 4 >= length;
}

/// The part of `page` between its cut marks: a page cuts along the mark nearest each of its edges
/// where it has one, and keeps everything up to the mark.
Raster cut_at_marks(const Raster& page) {
  // These starting values apply to a side on which no mark is found, as at the outer edges of the
  // poster: the page is kept up to its edge there.
  int left = 0, right = page.width, top = 0, bottom = page.height;
  // Searches from the middle outwards and stops at the first mark, once for each of the four
  // sides.
  for (int x = page.width / 2; x >= 0; --x) {
    if (mark_line(page, x, true)) {
      // Left and top start one past the mark, right and bottom stop at it as exclusive ends, so
      // the mark itself belongs to no piece.
      left = x + 1;
      break;
    }
  }
  for (int x = page.width / 2; x < page.width; ++x) {
    if (mark_line(page, x, true)) {
      right = x;
      break;
    }
  }
  for (int y = page.height / 2; y >= 0; --y) {
    if (mark_line(page, y, false)) {
      top = y + 1;
      break;
    }
  }
  for (int y = page.height / 2; y < page.height; ++y) {
    if (mark_line(page, y, false)) {
      bottom = y;
      break;
    }
  }
  Raster piece;
  piece.width = right - left;
  piece.height = bottom - top;
  for (int y = top; y < bottom; ++y) {
    const auto* row = &page.bgr[(static_cast<std::size_t>(y) * page.width + left) * 3];
    piece.bgr.insert(piece.bgr.end(), row, row + static_cast<std::size_t>(piece.width) * 3);
  }
  return piece;
}

/// Pieces of differing sizes laid side by side, `across` to a row.
Raster lay_side_by_side(const std::vector<Raster>& pieces, int across) {
  Raster r;
  const int down = static_cast<int>(pieces.size()) / across;
  for (int c = 0; c < across; ++c) r.width += pieces[c].width;
  for (int d = 0; d < down; ++d) r.height += pieces[d * across].height;
  r.bgr.assign(static_cast<std::size_t>(r.width) * r.height * 3, 0);
  int oy = 0;
  for (int d = 0; d < down; ++d) {
    int ox = 0;
    for (int c = 0; c < across; ++c) {
      const Raster& p = pieces[d * across + c];
      // Bounds the copy to the sheet, so a piece that is taller or wider than its neighbours is
      // cut off instead of writing past the buffer, and the comparison afterwards reports it.
      for (int y = 0; y < p.height && oy + y < r.height; ++y) {
        std::copy_n(&p.bgr[static_cast<std::size_t>(y) * p.width * 3], std::min(p.width, r.width - ox) * 3,
                    &r.bgr[(static_cast<std::size_t>(oy + y) * r.width + ox) * 3]);
      }
      ox += p.width;
    }
    oy += pieces[d * across].height;
  }
  return r;
}

}  // namespace

TEST(PrnprintImages, EveryFormatPrintsOneToOneOnThePngPrinter) {
  TempDir dir;
  for (const char* name : {"png-rgba16.png", "jpeg-orient6.jpg", "tiff-orient5.tif", "webp-alpha.webp",
                           "gif-transparent.gif", "bmp-v5-32-alpha.bmp", "bmp-4x2-24.bmp"}) {
    SCOPED_TRACE(name);
    // The fixture beside each image holds the expected pixels as bare RGB bytes without a header,
    // so the size has to come from elsewhere.
    const std::string want = print::test::read_file(image_fixture(std::string(name) + ".rgb").string());
    fs::copy_file(image_fixture(name), dir.path() / name);
    // The sizes after orientation: the turned fixtures are 5 x 7 and 10 x 14.
    const std::string n = name;
    // Only the width needs to be known; the height follows from the data: 5 x 7 pixels are 105
    // bytes, and 105 / 3 / 5 = 7. An image added to the list with a width other than 7 needs an
    // entry here.
    const int w = n == "bmp-4x2-24.bmp" ? 4 : n == "jpeg-orient6.jpg" ? 10 : n == "tiff-orient5.tif" ? 5 : 7;
    const int h = static_cast<int>(want.size()) / 3 / w;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const RunResult r =
        run_prnprint(dir.path(), {"image", name, "--page", size + "@96", "--dest",
                                  "0,0," + std::to_string(w) + "," + std::to_string(h), "-o", "p.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto page = print::test::read_png(dir.file("p-1.png"));
    ASSERT_TRUE(page);
    // Has to hold before the loop, which uses the same indexes for the page and for the expected
    // bytes.
    ASSERT_EQ(page->width * page->height * 3, static_cast<int>(want.size()));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // char may be signed, so the bytes are read as unsigned; a level of 200 would otherwise
        // arrive as a negative number.
        const auto* e =
            reinterpret_cast<const std::uint8_t*>(&want[(static_cast<std::size_t>(y) * w + x) * 3]);
        ASSERT_EQ(page->pixel(x, y), RGB(e[0], e[1], e[2])) << x << "," << y;
      }
    }
    fs::remove(dir.path() / name);
    fs::remove(dir.path() / "p-1.png");
  }
}

TEST(PrnprintImages, BadFilesOfEveryFormatExitOneWithTheDecodersReason) {
  TempDir dir;
  for (const char* name : {"png-rgb8.png", "jpeg-rgb.jpg", "tiff-rgb8.tif", "webp-lossy.webp",
                           "gif-palette.gif", "bmp-v5-24.bmp"}) {
    SCOPED_TRACE(name);
    const std::string whole = print::test::read_file(image_fixture(name).string());
    // Half the file keeps the signature, so the format is still recognised and the failure arises
    // in its decoder.
    print::test::write_file(dir.file(name), whole.substr(0, whole.size() / 2));
    const RunResult r = run_prnprint(dir.path(), {"image", name, "-o", "out.pdf"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("prnprint: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'" + std::string(name) + "'"), std::string::npos) << r.err;
    // The damaged input must be the only file left, which also rules out a partly written out.pdf.
    // It is removed afterwards, as all formats share the folder.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{name}));
    fs::remove(dir.path() / name);
  }
}

TEST(PrnprintImages, PlacementModesPutTheImageWhereThePlacementSays) {
  TempDir dir;
  bmpgen::Image img;
  img.width = 40;
  img.height = 30;
  // One solid colour other than white, so the bounds of the ink on the page are exactly the bounds
  // of the placed picture.
  img.pixels.assign(40 * 30, 0x3366CC);
  write_bmp(dir.path() / "in.bmp", img);
  // A 300 x 200 sheet at 100 dpi without unprintable border.
  const prnprint::AreaShape area{300, 200, 100, 100};
  const struct {
    std::vector<std::string> options;
    prnprint::PlacementOptions placement;
  } cases[] = {
      {{}, {prnprint::FitMode::Page, 100, prnprint::Align::Centre, prnprint::Rotate::Auto}},
      {{"--fit", "half"}, {prnprint::FitMode::Half, 100, prnprint::Align::Centre, prnprint::Rotate::Auto}},
      {{"--fill"}, {prnprint::FitMode::Fill, 100, prnprint::Align::Centre, prnprint::Rotate::Auto}},
      {{"--actual-size", "--align", "bottom-right"},
       {prnprint::FitMode::ActualSize, 100, prnprint::Align::BottomRight, prnprint::Rotate::Auto}},
      {{"--scale", "900", "--align", "top-left"},
       {prnprint::FitMode::Scale, 900, prnprint::Align::TopLeft, prnprint::Rotate::Auto}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"image", "in.bmp", "--page", "300x200@100", "-o", "p.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(args.back());
    const RunResult r = run_prnprint(dir.path(), args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto page = print::test::read_png(dir.file("p-1.png"));
    ASSERT_TRUE(page);
    // The writer states 23622 pixels per metre, 600 dpi less a hair.
    const prnprint::ImageShape shape{40, 30, 23622 * 254, 10000, 23622 * 254, 10000};
    const prnprint::Placed want = prnprint::place_image(shape, area, c.placement);
    const RECT got = print::test::ink_bounds(*page);
    EXPECT_EQ(got.left, std::max<std::int64_t>(want.x, 0));
    // In the fill row the picture is 300 x 225 on a sheet 200 high and centred, so it starts at
    // -12 and is clipped to 0, and its bottom at 213 is clipped to 200.
    EXPECT_EQ(got.top, std::max<std::int64_t>(want.y, 0));
    EXPECT_EQ(got.right, std::min<std::int64_t>(want.x + want.w, 300));
    EXPECT_EQ(got.bottom, std::min<std::int64_t>(want.y + want.h, 200));
  }
}

// Overlapping strips are printed on both neighbouring pages, so the grid is smaller than the pages
// put together: 3 x 200 - 2 x 39 = 522 and 2 x 150 - 39 = 261. Both runs use --rotate 0, so the
// automatic turning cannot choose differently for the two layouts.
TEST(PrnprintImages, PosterPagesCutAtTheirMarksAndLaidSideBySideAreTheSinglePage) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("coords", 61, 43));
  // 3 x 2 pages of 200 x 150 at 100 dpi overlapping by 10 mm (39 pixels): a grid of 522 x 261.
  const RunResult poster =
      run_prnprint(dir.path(), {"image", "in.bmp", "--page", "200x150@100", "--pages", "3x2", "--overlap",
                                "10", "--marks", "--rotate", "0", "-o", "p.png"});
  ASSERT_EQ(poster.status, 0) << poster.err;
  const RunResult single = run_prnprint(
      dir.path(), {"image", "in.bmp", "--page", "522x261@100", "--rotate", "0", "-o", "one.png"});
  ASSERT_EQ(single.status, 0) << single.err;
  std::vector<Raster> pieces;
  for (int i = 1; i <= 6; ++i) {
    const auto page = print::test::read_png(dir.file("p-" + std::to_string(i) + ".png"));
    ASSERT_TRUE(page) << i;
    pieces.push_back(cut_at_marks(*page));
  }
  const auto one = print::test::read_png(dir.file("one-1.png"));
  ASSERT_TRUE(one);
  const Raster laid = lay_side_by_side(pieces, 3);
  // Checks the sum of the cut widths first: a mark found one column off would show here as a wrong
  // size, before the pixels are compared.
  ASSERT_EQ(laid.width, 522);
  ASSERT_EQ(laid.height, 261);
  EXPECT_EQ(print::test::first_difference(laid, *one), "");
}

TEST(PrnprintImages, PreviewWritesAContactSheetAndPrintsNothing) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("coords", 61, 43));
  const RunResult r =
      run_prnprint(dir.path(), {"image", "in.bmp", "--pages", "2x1", "--preview", "sheet.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("nothing printed"), std::string::npos) << r.out;
  // The listing shows that the contact sheet is the only new file: the default in.pdf must not
  // appear.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.bmp", "sheet.png"}));
  const auto sheet = print::test::read_png(dir.file("sheet.png"));
  ASSERT_TRUE(sheet);
  // Two Letter pages at 40 dpi (340 x 440), framed, side by side with gaps of 12.
  EXPECT_EQ(sheet->width, 12 + 2 * (340 + 2 + 12));
  EXPECT_EQ(sheet->height, 12 + 440 + 2 + 12);
  const RunResult both = run_prnprint(dir.path(), {"image", "in.bmp", "--preview", "s.png", "-o", "x.pdf"});
  EXPECT_EQ(both.status, 2) << both.err;
}

// prnprint on the queues of a private CUPS server.
class PrnprintCups : public prn::testing::PrivateCupsTest {};

// Prints the same job on a queue and to a file and compares the bytes. This holds only as long as
// the PDF contains nothing that differs between runs or depends on where it goes.
TEST_F(PrnprintCups, PrintsAnImageAndAFormOnAQueueAsThePdfPrinterWritesThem) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("coords", 61, 43));
  const RunResult listing = run_prnprint(dir.path(), {"printers"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(listing.err, "");
  // Each queue with its own media: A6 named only, at the 600 dpi of a queue that states none; A5 at
  // 300 dpi.
  EXPECT_TRUE(std::regex_search(listing.out, std::regex("\nRaw +cups +2480x3496 +600 +CUPS destination")))
      << listing.out;
  // The newline at the front ties the name to the beginning of a line, and " +" leaves the column
  // widths free.
  EXPECT_TRUE(std::regex_search(listing.out, std::regex("\nPass +cups +1750x2479 +300 "))) << listing.out;

  const std::vector<std::string> job{"image", "in.bmp", "--page", "200x150@600", "--dest", "7,3,61,43"};
  std::vector<std::string> on_queue = job;
  on_queue.insert(on_queue.end(), {"--printer", "Raw"});
  const RunResult r = run_prnprint(dir.path(), on_queue);
  ASSERT_EQ(r.status, 0) << r.err;
  // The server works on a job after the program has ended, so its state and its output may be read
  // only once it is idle.
  ASSERT_TRUE(cups().wait_idle());
  const auto jobs = cups().jobs("Raw");
  ASSERT_FALSE(jobs.empty());
  EXPECT_TRUE(jobs.back().completed);
  EXPECT_EQ(jobs.back().title, "in.bmp");
  EXPECT_NE(r.out.find("to the Raw printer (1 page, job " + std::to_string(jobs.back().id) + ")"),
            std::string::npos)
      << r.out;

  std::vector<std::string> on_file = job;
  on_file.insert(on_file.end(), {"--printer", "PDF", "-o", "same.pdf"});
  ASSERT_EQ(run_prnprint(dir.path(), on_file).status, 0);
  // Byte for byte, which is stricter than two documents that look alike: fonts, compression and
  // object order must agree as well.
  EXPECT_EQ(print::test::read_file(cups().output("Raw")), print::test::read_file(dir.file("same.pdf")));
  EXPECT_TRUE(print::test::qpdf_accepts(cups().output("Raw")));

  // A form goes the same way.
  const std::string form = (fs::path(PRN_SOURCE_DIR) / "demo" / "forms" / "main.form").string();
  const std::vector<std::string> form_job{"form", form, "--page", "900x700@300"};
  std::vector<std::string> form_on_queue = form_job;
  form_on_queue.insert(form_on_queue.end(), {"--printer", "Pass"});
  const RunResult printed_form = run_prnprint(dir.path(), form_on_queue);
  ASSERT_EQ(printed_form.status, 0) << printed_form.err;
  ASSERT_TRUE(cups().wait_idle());
  EXPECT_TRUE(cups().jobs("Pass").back().completed);
  std::vector<std::string> form_on_file = form_job;
  form_on_file.insert(form_on_file.end(), {"--printer", "PDF", "-o", "form.pdf"});
  ASSERT_EQ(run_prnprint(dir.path(), form_on_file).status, 0);
  EXPECT_EQ(print::test::read_file(cups().output("Pass")), print::test::read_file(dir.file("form.pdf")));
  EXPECT_EQ(print::test::pdf_page_count(cups().output("Pass")), 1);

  // A queue's jobs go to the server, so an output path makes no sense with it and the request is
  // refused with 2.
  const RunResult to_file = run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "Raw", "-o", "x.pdf"});
  EXPECT_EQ(to_file.status, 2);
  EXPECT_NE(to_file.err.find("sends its jobs to the CUPS server"), std::string::npos) << to_file.err;
  const RunResult typo = run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "Rwa"});
  // With the server answering, an unknown name is known to be a typing mistake and gives 2.
  // Without a server the program cannot tell, and the same mistake gives 3, as the test with the
  // unreachable socket expects.
  EXPECT_EQ(typo.status, 2);
  EXPECT_NE(typo.err.find("--printer expects one of PDF, "), std::string::npos) << typo.err;
  EXPECT_NE(typo.err.find("NoDDB, Closed, Pass, Raw; 'Rwa' is unknown"), std::string::npos) << typo.err;
  const RunResult refused = run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "Closed"});
  // The Closed queue exists, so the command line is right and the refusal counts as failed
  // printing, 3 and not 2.
  EXPECT_EQ(refused.status, 3);
  EXPECT_NE(refused.err.find("not accepting jobs"), std::string::npos) << refused.err;
}

TEST_F(PrnprintCups, CtrlCWithdrawsTheJobFromTheServer) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 64, 48));
  // The program pauses on its first page, when the server has the job, and is interrupted there.
  const RunResult r = run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "Raw"}, "printing", SIGINT);
  // 128 + 2 for SIGINT.
  EXPECT_EQ(r.status, 130) << r.err;
  // The cancellation also has to be settled on the server before the job's state is read.
  ASSERT_TRUE(cups().wait_idle());
  const auto jobs = cups().jobs("Raw");
  ASSERT_FALSE(jobs.empty());
  // Ending the program is not enough: the job must be marked as cancelled at the server, and no
  // output of it may exist.
  EXPECT_TRUE(jobs.back().canceled);
  EXPECT_FALSE(fs::exists(cups().output("Raw")));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.bmp"}));
}

TEST_F(PrnprintCups, AStoppedServerIsAClearFailure) {
  TempDir dir;
  write_bmp(dir.path() / "in.bmp", bmpgen::make_pattern("sample", 64, 48));
  cups().stop();
  // Used for both commands below, which must give the same reason but treat it differently:
  // printing fails with 3, while the listing still succeeds with the program's own printers.
  const std::string why = "cannot reach the CUPS server at " + cups().server() + ": Connection refused";
  const RunResult r = run_prnprint(dir.path(), {"image", "in.bmp", "--printer", "Raw"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.bmp"}));

  const RunResult listing = run_prnprint(dir.path(), {"printers"});
  EXPECT_EQ(listing.status, 0);
  // Compared as a whole, so a second warning or any other line on stderr fails the test.
  EXPECT_EQ(listing.err, "prnprint: warning: no CUPS destinations listed: " + why + "\n");
  EXPECT_NE(listing.out.find("PDF"), std::string::npos);
  // The kind column reads "cups" for a queue, so its absence shows that no queue was listed from
  // an earlier answer.
  EXPECT_EQ(listing.out.find("cups"), std::string::npos) << listing.out;
}
