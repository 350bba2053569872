// mkdb: builds an SQLite database file from an SQL script, at build time, for the sample data the
// programs and tests read.
//
//   mkdb SCRIPT.sql OUTPUT.db
//
// The database is written beside OUTPUT under a temporary name and renamed over it only when the whole
// script ran, so a failed build never leaves a half-filled database behind.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};

int fail(const std::string& what) {
  std::fprintf(stderr, "mkdb: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: mkdb SCRIPT.sql OUTPUT.db");
  const std::filesystem::path script_path = argv[1];
  const std::filesystem::path output = argv[2];
  std::ifstream in(script_path, std::ios::binary);
  if (!in) return fail("cannot read " + script_path.string());
  std::ostringstream text;
  text << in.rdbuf();

  std::filesystem::path temporary = output;
  temporary += ".tmp";
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  int ok = 0;
  {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(temporary.string().c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (rc != SQLITE_OK) return fail("cannot create " + temporary.string());
    char* error = nullptr;
    ok = sqlite3_exec(db.get(), text.str().c_str(), nullptr, nullptr, &error);
    if (ok != SQLITE_OK) {
      const std::string message = error != nullptr ? error : "unknown error";
      sqlite3_free(error);
      db.reset();
      std::filesystem::remove(temporary, ignored);
      return fail(script_path.string() + ": " + message);
    }
  }
  std::filesystem::rename(temporary, output, ignored);
  if (ignored) return fail("cannot write " + output.string() + ": " + ignored.message());
  return 0;
}
