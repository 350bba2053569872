// mkbmp: writes a BMP test image of our own making in any format the image printer reads.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/mkbmp/bmp_writer.h"

// Checks the arguments in order, draws the pattern, encodes it and writes the file, stopping at
// the first problem. Exit status 2 means a bad command line, 1 a file that could not be written
// and 0 success.
static int usage() {
  std::fprintf(stderr,
               "usage: mkbmp PATTERN WxH FORMAT OUT.bmp [--top-down] [--core]\n"
               "  PATTERN  sample | gradient | checker | coords\n"
               "  FORMAT   rgb24 | rgb32 | bf16 | bf32 | pal8 | pal4 | pal1 | rle8 | rle4\n"
               "example: mkbmp sample 640x480 rgb24 test.bmp\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 5) return usage();
  int w = 0, h = 0;
  char sep = 0;
  // The separator is read as a character and tested afterwards, so 640x480 and 640X480 pass while
  // 640*480 is refused. The upper limit is the largest side the 12-byte header can store.
  if (std::sscanf(argv[2], "%d%c%d", &w, &sep, &h) != 3 || (sep != 'x' && sep != 'X') || w < 1 || h < 1 ||
      w > 65535 || h > 65535) {
    std::fprintf(stderr, "mkbmp: size must be WxH with each side 1 to 65535, not '%s'\n", argv[2]);
    return 2;
  }
  bmpgen::Options opt;
  if (!bmpgen::parse_format(argv[3], opt.format)) {
    std::fprintf(stderr, "mkbmp: unknown format '%s'\n", argv[3]);
    return usage();
  }
  // Options are accepted only after the four fixed arguments.
  for (int i = 5; i < argc; ++i) {
    if (std::strcmp(argv[i], "--top-down") == 0) {
      opt.top_down = true;
    } else if (std::strcmp(argv[i], "--core") == 0) {
      opt.core_header = true;
    } else {
      std::fprintf(stderr, "mkbmp: unknown option '%s'\n", argv[i]);
      return usage();
    }
  }
  const auto img = bmpgen::make_pattern(argv[1], w, h);
  if (!bmpgen::write_file(argv[4], bmpgen::encode_bmp(img, opt))) {
    std::fprintf(stderr, "mkbmp: cannot write '%s'\n", argv[4]);
    return 1;
  }
  return 0;
}
