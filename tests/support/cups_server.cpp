// A private CUPS server for tests.
#include "tests/support/cups_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/print/printers.h"

namespace fs = std::filesystem;

namespace prn::testing {
namespace {

// Runs a separate cupsd for the tests and reads back what its queues did. The PrivateCups
// constructor lays out a temporary directory, writes the configuration, forks the server and polls
// its port; a step that fails leaves its reason in m_error and m_pid at -1, which is what
// running() tests. Results come back two ways: as files under out/, and as job lists asked from
// the server over HTTP. The queue names here must match the blocks in write_configuration, because
// wait_idle watches only these.
constexpr const char* kQueues[] = {"Raw", "Pass", "Closed"};

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A loopback port nobody listens on now.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = -1;
  // sin_port is still 0, so bind lets the kernel choose an unused port and getsockname reads it
  // back. If either call fails, port stays -1 and the constructor gives up.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  ::close(fd);
  return port;
}

bool accepts_connections(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// Settings must end in a newline, since the closing tag follows directly. "Raw" yields a
// DefaultPrinter block, the others a Printer block. The URI scheme testout makes cupsd run the
// backend program of that name.
std::string queue_block(const fs::path& dir, const std::string& queue, const std::string& settings) {
  const bool is_default = queue == "Raw";
  const std::string tag = is_default ? "DefaultPrinter" : "Printer";
  return "<" + tag + " " + queue + ">\nInfo " + queue +
         " test queue\nDeviceURI testout:" + (dir / "out" / (queue + ".pdf")).string() +
         "\nState Idle\nShared No\n" + settings + "</" + tag + ">\n";
}

void write_configuration(const fs::path& dir, int port) {
  const fs::path conf = dir / "conf";
  // The directories the server writes to all lie under dir, so it leaves the system's spool and
  // logs alone; DataDir still points at the installed CUPS.
  write_text(conf / "cups-files.conf",
             "ServerRoot " + conf.string() + "\nServerBin " + (dir / "bin").string() +
                 "\nDataDir /usr/share/cups\nStateDir " + (dir / "state").string() + "\nCacheDir " +
                 (dir / "cache").string() + "\nRequestRoot " + (dir / "spool").string() + "\nTempDir " +
                 (dir / "spool" / "tmp").string() + "\nAccessLog " + (dir / "log" / "access_log").string() +
                 "\nErrorLog " + (dir / "log" / "error_log").string() + "\nPageLog " +
                 (dir / "log" / "page_log").string() + "\nPrintcap " + (dir / "printcap").string() +
                 "\nSystemGroup root\nFileDevice No\n");
  write_text(conf / "cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port) +
                                      "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                      "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                      "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n"
                                      "</Policy>\n");
  write_text(conf / "printers.conf",
             queue_block(dir, "Raw", "Accepting Yes\nOption media iso_a6_105x148mm\n") +
                 queue_block(dir, "Pass", "Accepting Yes\nOption media iso_a5_148x210mm\n") +
                 queue_block(dir, "Closed", "Accepting No\n"));
}

// The server's programs are the system's, except for the backend of the tests. A backend of mode
// 0700 runs as root when the server does, so that it may write where the tests look.
std::string make_server_bin(const fs::path& dir) {
  const fs::path bin = dir / "bin";
  std::error_code ec;
  // backend is a real directory rather than a link, so it holds only the tests' program; creating
  // it also creates bin, where the links below go.
  fs::create_directories(bin / "backend", ec);
  for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"}) {
    if (fs::exists(fs::path("/usr/lib/cups") / sub))
      fs::create_directory_symlink(fs::path("/usr/lib/cups") / sub, bin / sub, ec);
  }
  const fs::path backend = bin / "backend" / "testout";
  fs::copy_file(fs::path(CUPS_FIXTURE_DIR) / "backend", backend, ec);
  if (ec) return "cannot copy the test backend: " + ec.message();
  ::chmod(backend.c_str(), 0700);
  fs::create_directories(dir / "conf" / "ppd", ec);
  // cupsd finds a queue's PPD by name under ServerRoot, so Pass.ppd belongs to the queue "Pass"
  // and the other two have none.
  fs::copy_file(fs::path(CUPS_FIXTURE_DIR) / "pass.ppd", dir / "conf" / "ppd" / "Pass.ppd", ec);
  if (ec) return "cannot copy the test PPD: " + ec.message();
  return {};
}

std::string find_cupsd() {
  for (const char* path : {"/usr/sbin/cupsd", "/sbin/cupsd", "/usr/local/sbin/cupsd"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return {};
}

http_t* connect_to(const std::string& server) {
  const std::size_t colon = server.rfind(':');
  return httpConnect2(server.substr(0, colon).c_str(), std::atoi(server.c_str() + colon + 1), nullptr,
                      AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
}

}  // namespace

PrivateCups::PrivateCups() {
  const std::string cupsd = find_cupsd();
  if (cupsd.empty()) {
    m_error = "cupsd is not installed";
    return;
  }
  // mkdtemp overwrites the X's in place, so the name needs a writable buffer of its own.
  std::string templ = (fs::temp_directory_path() / "prn-cups-XXXXXX").string();
  if (::mkdtemp(templ.data()) == nullptr) {
    m_error = "cannot make a temporary directory";
    return;
  }
  // Set only once the directory exists; the destructor removes nothing while m_dir is empty, and
  // cleans up after any later failure.
  m_dir = templ;
  std::error_code ec;
  for (const char* sub : {"conf", "state", "cache", "spool/tmp", "log", "out"})
    fs::create_directories(m_dir / sub, ec);
  m_error = make_server_bin(m_dir);
  if (!m_error.empty()) return;
  const int port = free_port();
  if (port <= 0) {
    m_error = "no free loopback port";
    return;
  }
  write_configuration(m_dir, port);
  m_server = "127.0.0.1:" + std::to_string(port);

  const std::string log = (m_dir / "log" / "cupsd.out").string();
  const std::string conf = (m_dir / "conf" / "cupsd.conf").string();
  const std::string files = (m_dir / "conf" / "cups-files.conf").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The server goes down with the test, however the test ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // stdout truncates the log and stderr then appends to the same file, so both streams end up in
    // the text quoted when startup fails.
    if (std::freopen(log.c_str(), "w", stdout) == nullptr ||
        std::freopen(log.c_str(), "a", stderr) == nullptr)
      _exit(126);
    ::execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers inherited
    // from the test program; the parent notices the exit in its polling loop.
    _exit(127);
  }
  if (pid < 0) {
    m_error = "cannot start cupsd";
    return;
  }
  m_pid = pid;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Tries every 20 ms for up to 15 seconds, ending early if the child exits.
  while (!accepts_connections(port)) {
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid || std::chrono::steady_clock::now() > deadline) {
      // Returns 0 only if the child still runs, meaning the deadline passed, so it is killed and
      // reaped. If the first waitpid already reaped it, this one fails and no signal goes to a
      // stale pid.
      if (::waitpid(m_pid, &status, WNOHANG) == 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
      }
      m_pid = -1;
      m_error = "cupsd did not start: " + read_text(m_dir / "log" / "cupsd.out") +
                read_text(m_dir / "log" / "error_log");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::setenv("CUPS_SERVER", m_server.c_str(), 1);
  cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
}

PrivateCups::~PrivateCups() {
  // The server must be gone before its directory is removed, or it could still be writing there.
  stop();
  std::error_code ec;
  if (!m_dir.empty()) fs::remove_all(m_dir, ec);
}

void PrivateCups::stop() {
  // Makes a second call harmless, and keeps kill from getting -1, which would signal every process
  // the user may signal.
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  int status = 0;
  ::waitpid(m_pid, &status, 0);
  m_pid = -1;
}

std::string PrivateCups::output(const std::string& queue) const {
  return (m_dir / "out" / (queue + ".pdf")).string();
}

void PrivateCups::clear_outputs() const {
  std::error_code ec;
  // The backend's .args files lie here too and go with the documents. A missing directory gives an
  // empty loop.
  for (const auto& entry : fs::directory_iterator(m_dir / "out", ec)) fs::remove(entry.path(), ec);
}

std::vector<std::string> PrivateCups::backend_args(const std::string& queue) const {
  std::vector<std::string> args;
  std::istringstream in(read_text(output(queue) + ".args"));
  for (std::string line; std::getline(in, line);) args.push_back(line);
  return args;
}

std::vector<CupsJobRecord> PrivateCups::jobs(const std::string& queue) const {
  std::vector<CupsJobRecord> records;
  http_t* http = connect_to(m_server);
  if (http == nullptr) return records;
  cups_job_t* jobs = nullptr;
  // The 0 asks for all users' jobs, and the last argument includes finished ones. On failure count
  // is -1, so the loop is skipped.
  const int count = cupsGetJobs2(http, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < count; ++i) {
    CupsJobRecord r;
    r.id = jobs[i].id;
    r.title = jobs[i].title != nullptr ? jobs[i].title : "";
    // IPP numbers pending, held and processing below stopped. An aborted or stopped job has none
    // of the three flags set.
    r.active = jobs[i].state < IPP_JSTATE_STOPPED;
    r.completed = jobs[i].state == IPP_JSTATE_COMPLETED;
    r.canceled = jobs[i].state == IPP_JSTATE_CANCELED;
    records.push_back(r);
  }
  cupsFreeJobs(count, jobs);
  httpClose(http);
  std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return records;
}

void PrivateCupsTest::SetUp() {
  // GTEST_SKIP returns from SetUp, so the lines below run only with a live server.
  if (!s_cups->running()) GTEST_SKIP() << "no private CUPS server could start: " << s_cups->error();
  s_cups->clear_outputs();
  print::refresh_printers();
}

bool PrivateCups::wait_idle() const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    bool busy = false;
    for (const char* queue : kQueues) {
      // A held job counts as active and keeps the wait going until the deadline.
      for (const CupsJobRecord& r : jobs(queue)) busy = busy || r.active;
    }
    if (!busy) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace prn::testing
