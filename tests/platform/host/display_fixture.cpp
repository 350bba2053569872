// The private X server of the display tests, programs run against it, and xwd screenshots.
#include "tests/platform/host/display_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// Runs the outside programs the display tests need and reads back what they produce. The XServer
// object starts Xvfb, learns its display number through a pipe and stops it when destroyed. run()
// collects a program's output and waits for its end, while start() and finish() split that in two
// for programs that work alongside the test. Children get the environment as it is at the call, so
// DISPLAY must be set before a tool that talks to the server is run; screenshot() relies on this
// too.
extern char** environ;

namespace host_test {

namespace {

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged.
// The null at the end is what tells the spawned program's argument list where to stop.
std::vector<char*> argv_of(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Each byte goes through unsigned char first; a signed 0xFF would widen to 0xFFFFFFFF and swamp
// the other bytes. The bytes 00 00 01 02 give 258. The caller makes sure that four bytes are
// there.
std::uint32_t big_endian(const std::string& data, std::size_t at) {
  const auto b = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i]));
  };
  return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

}  // namespace

XServer::XServer() {
  // Both ends close on exec; the child gets the write end as descriptor 3 from a copy numbered above 3,
  // so the dup2 never meets either end.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    m_why_not = "no pipe";
    return;
  }
  const int writer = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
  close(fds[1]);
  fds[1] = writer;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -displayfd: the server takes a free display number and writes it to descriptor 3.
  const std::vector<std::string> args = {"Xvfb", "-displayfd",   "3",         "-screen",
                                         "0",    "1280x1024x24", "-nolisten", "tcp"};
  auto argv = argv_of(args);
  const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy closed, the read below meets end of file if the server exits without
  // writing a number; otherwise it would wait for ever.
  close(fds[1]);
  if (spawned != 0) {
    // Zero tells the destructor that there is no process to stop.
    m_pid = 0;
    close(fds[0]);
    m_why_not = "Xvfb is not installed (scripts/install-deps installs it)";
    return;
  }
  // The number arrives as text ending in a newline, so "99" and a newline become the display
  // ":99".
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(fds[0]);
  if (number.empty()) {
    m_why_not = "Xvfb did not start";
    return;
  }
  m_display = ":" + number;
  if (run({"sh", "-c", "command -v xdotool && command -v xwd"}) != 0) {
    m_why_not = "xdotool or xwd is not installed (scripts/install-deps installs them)";
    // An empty display makes running() false, but m_pid stays set, so the destructor still stops
    // the server.
    m_display.clear();
  }
}

XServer::~XServer() {
  if (m_pid == 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  // Collects the ended process, which would otherwise remain as a zombie.
  waitpid(m_pid, &status, 0);
}

pid_t start(const std::vector<std::string>& args) {
  auto argv = argv_of(args);
  pid_t pid = 0;
  // No child has pid 0, so it can stand for failure; finish() turns it into -1.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

int finish(pid_t pid) {
  int status = 0;
  if (pid == 0 || waitpid(pid, &status, 0) != pid) return -1;
  // A program ended by a signal has no exit status and counts as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const std::vector<std::string>& args, std::string* out) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  auto argv = argv_of(args);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or the loop would never see end of file.
  close(fds[1]);
  std::string text;
  char buffer[4096];
  // The output is read to its end before finish() waits. A child writing more than the pipe holds
  // would otherwise block while the parent waits for it to exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  if (spawned != 0) return -1;
  if (out != nullptr) *out = std::move(text);
  return finish(pid);
}

// The XWD format: a header of big-endian 32-bit fields, the window name, a colour map of 12-byte
// entries, then the rows.
std::vector<std::uint32_t> screenshot(unsigned long window, int& width, int& height) {
  width = height = 0;
  std::string data;
  // The 100 bytes cover 25 header fields, and the last one read here, field 19, ends at byte 80.
  if (run({"xwd", "-silent", "-id", std::to_string(window)}, &data) != 0 || data.size() < 100) return {};
  const auto field = [&](int i) { return big_endian(data, static_cast<std::size_t>(i) * 4); };
  const std::uint32_t header_size = field(0);
  const std::uint32_t byte_order = field(7);
  const std::uint32_t bits_per_pixel = field(11);
  const std::uint32_t bytes_per_line = field(12);
  const std::uint32_t colours = field(19);
  if (bits_per_pixel != 32) return {};
  const int w = static_cast<int>(field(4));
  const int h = static_cast<int>(field(5));
  // The header size already includes the window name. A header of 104 bytes with 256 colours puts
  // the first row at 104 + 256 * 12 = 3176.
  const std::size_t start = header_size + static_cast<std::size_t>(colours) * 12;
  // Checked before any pixel is read, so a dump cut short gives an empty result. Rows are stepped
  // by bytes_per_line, which may be more than w * 4.
  if (data.size() < start + static_cast<std::size_t>(bytes_per_line) * h) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t at =
          start + static_cast<std::size_t>(y) * bytes_per_line + static_cast<std::size_t>(x) * 4;
      std::uint32_t v = big_endian(data, at);
      // Zero means the least significant byte comes first, so the value read as big-endian is
      // turned round. The mask below drops the byte that holds no colour.
      if (byte_order == 0) v = __builtin_bswap32(v);
      pixels[static_cast<std::size_t>(y) * w + x] = v & 0x00FFFFFFu;
    }
  }
  width = w;
  height = h;
  return pixels;
}

}  // namespace host_test
