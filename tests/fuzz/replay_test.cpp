// Replays a fuzz harness over its committed inputs (the seeds in fuzz/corpus and the inputs the fuzzers
// once broke on, in malformed/ beside this test) in the sanitizer build, so every `make test` re-checks them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputs_of(const std::string& target) {
  std::vector<std::filesystem::path> files;
  const auto root = std::filesystem::path(PRN_SOURCE_DIR);
  for (const auto& dir :
       {root / "fuzz" / "corpus" / target, root / "tests" / "fuzz" / "malformed" / target}) {
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  return files;
}

TEST(FuzzReplay, EveryCommittedInputPasses) {
  const auto files = inputs_of(FUZZ_TARGET);
  ASSERT_FALSE(files.empty()) << "no inputs under fuzz/corpus/" << FUZZ_TARGET;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // A failed invariant aborts inside the harness, which fails this test with the file in the log.
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
  }
  // An empty input is the other end of every harness.
  EXPECT_EQ(LLVMFuzzerTestOneInput(nullptr, 0), 0);
}

}  // namespace
