// Streams and file helpers: exact reads, positions, share modes, errors.
#include "platform/vcl/streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/kernel/unicode.h"

namespace fs = std::filesystem;

namespace {

// These tests write to memory and file streams, read back and compare, and provoke the errors for
// short reads, bad seeks and files that can't be opened. The file tests work in a TempDir, which
// creates its folder when constructed and deletes it with its contents when destroyed. Declare it
// before any stream on its files, so that the streams close first.
struct TempDir {
  // The process id keeps test programs running at the same time apart; tests within one process
  // reuse the same folder in turn.
  fs::path path = fs::temp_directory_path() / ("prn-streams-" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
  // An empty leaf yields the folder itself, which the tests use as a name that exists but is no
  // file.
  String name(const char* leaf) const { return kernel::to_utf16((path / leaf).string()); }
};

}  // namespace

TEST(MemoryStream, ReadBufferNeedsEveryByte) {
  TMemoryStream s;
  const char data[] = "0123456789";
  s.WriteBuffer(data, 10);
  EXPECT_EQ(s.Position(), 10);
  EXPECT_EQ(s.Size(), 10);
  s.SetPosition(4);
  char buf[8] = {};
  // Six bytes from position 4 end exactly at the size of 10, the longest read that succeeds here.
  s.ReadBuffer(buf, 6);
  EXPECT_EQ(std::string(buf, 6), "456789");
  s.SetPosition(8);
  // Only two bytes are left at 8, so asking for three fails.
  EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
  s.SetPosition(20);  // past the end is allowed, reads give nothing
  EXPECT_EQ(s.Read(buf, 1), 0);
  EXPECT_THROW(s.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
  // Counted from the end: 10 - 3 = 7.
  EXPECT_EQ(s.Seek(-3, TSeekOrigin::soEnd), 7);
}

TEST(FileStream, RoundTripAndErrors) {
  TempDir dir;
  {
    // The inner block closes the writer before the file is opened for reading.
    TFileStream out(dir.name("a.bin"), fmCreate);
    out.WriteBuffer("hello", 5);
  }
  TFileStream in(dir.name("a.bin"), fmOpenRead | fmShareDenyWrite);
  EXPECT_EQ(in.Size(), 5);
  char buf[5];
  in.ReadBuffer(buf, 5);
  EXPECT_EQ(std::string(buf, 5), "hello");
  // The position is already at the end, so even one byte is too many.
  EXPECT_THROW(in.ReadBuffer(buf, 1), EReadError);
  // While a reader denies writers, a writer cannot open the file.
  EXPECT_THROW(TFileStream(dir.name("a.bin"), fmOpenWrite), EFOpenError);
  EXPECT_THROW(TFileStream(dir.name("missing.bin"), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.name(""), fmOpenRead), EFOpenError);  // a directory is no file
  // Creating a file doesn't create the folders that lead to it.
  EXPECT_THROW(TFileStream(dir.name("no/such/dir/x"), fmCreate), EFCreateError);
}

TEST(FileExists, FilesLinksAndDirectories) {
  TempDir dir;
  std::ofstream(dir.path / "f.bmp") << "x";
  fs::create_symlink(dir.path / "f.bmp", dir.path / "link.bmp");
  // The target never exists; a link counts as a file only if what it points to does.
  fs::create_symlink(dir.path / "gone.bmp", dir.path / "dangling.bmp");
  EXPECT_TRUE(FileExists(dir.name("f.bmp")));
  EXPECT_TRUE(FileExists(dir.name("link.bmp")));
  EXPECT_FALSE(FileExists(dir.name("dangling.bmp")));
  EXPECT_FALSE(FileExists(dir.name("")));
  EXPECT_FALSE(FileExists(u""));
}

TEST(MemoryStream, LoadAndSaveFiles) {
  TempDir dir;
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  s.SaveToFile(dir.name("m.bin"));
  TMemoryStream t;
  t.LoadFromFile(dir.name("m.bin"));
  // Stops the test before three bytes are read from a block that might be shorter.
  ASSERT_EQ(t.Size(), 3);
  EXPECT_EQ(std::string(static_cast<char*>(t.Memory()), 3), "abc");
  // After loading, reading can start at once, without a call to SetPosition.
  EXPECT_EQ(t.Position(), 0);
}
