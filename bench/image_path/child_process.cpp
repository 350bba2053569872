// Child processes for the external peers and for the per-case peak memory measurement.
#include "bench/image_path/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace imgbench {

namespace {

constexpr const char* kSpawnFlag = "--spawn-report-fd=";

void read_all(int fd, std::string& into) {
  char buffer[256];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace

// Linux carries a process's peak resident size over fork and exec: a program started by this one,
// which holds the source images, would report at least this process's size as its ru_maxrss. So the
// program is started by a fresh, small copy of this binary (the launcher, see run_spawn_launcher), and
// the peak that the launcher's wait4 reports is the program's own.
ChildResult run_child(const std::vector<std::string>& argv, std::string* output) {
  ChildResult r;
  int out_fds[2] = {-1, -1};
  int report_fds[2] = {-1, -1};
  if (output != nullptr && pipe(out_fds) != 0) return r;
  if (pipe(report_fds) != 0) {
    if (output != nullptr) {
      close(out_fds[0]);
      close(out_fds[1]);
    }
    return r;
  }
  std::vector<std::string> launch = {"/proc/self/exe", kSpawnFlag + std::to_string(report_fds[1]), "--"};
  launch.insert(launch.end(), argv.begin(), argv.end());
  std::vector<char*> args;
  for (const auto& a : launch) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    for (const int fd : {out_fds[0], out_fds[1], report_fds[0], report_fds[1]}) {
      if (fd >= 0) close(fd);
    }
    return r;
  }
  if (pid == 0) {
    // The engine prints on one thread; the peers get one too, so the figures compare like with like
    // and the shared machine's other core stays free.
    setenv("MAGICK_THREAD_LIMIT", "1", 1);
    setenv("OMP_NUM_THREADS", "1", 1);
    setenv("VIPS_CONCURRENCY", "1", 1);
    close(report_fds[0]);
    if (output != nullptr) {
      dup2(out_fds[1], STDOUT_FILENO);
      close(out_fds[0]);
      close(out_fds[1]);
    } else {
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
    }
    execv(args[0], args.data());
    _exit(127);
  }
  close(report_fds[1]);
  if (output != nullptr) {
    close(out_fds[1]);
    read_all(out_fds[0], *output);
    close(out_fds[0]);
  }
  std::string report;
  read_all(report_fds[0], report);
  close(report_fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peak_rss_kb = std::atoll(report.c_str());
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !report.empty();
  return r;
}

bool is_spawn_launcher(int argc, char** argv) {
  return argc >= 4 && std::strncmp(argv[1], kSpawnFlag, std::strlen(kSpawnFlag)) == 0 &&
         std::strcmp(argv[2], "--") == 0;
}

int run_spawn_launcher(int argc, char** argv) {
  if (!is_spawn_launcher(argc, argv)) return 2;
  const int report_fd = std::atoi(argv[1] + std::strlen(kSpawnFlag));
  const pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    close(report_fd);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 127;
  const std::string peak = std::to_string(usage.ru_maxrss) + "\n";
  if (write(report_fd, peak.data(), peak.size()) != static_cast<ssize_t>(peak.size())) return 127;
  close(report_fd);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

// VmHWM belongs to the address space made at this program's exec, so unlike ru_maxrss it holds
// nothing of the process that started it.
long long peak_rss_kb_of_self() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace imgbench
