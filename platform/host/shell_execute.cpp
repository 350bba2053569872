// ShellExecuteW: recorded headless, or handed to xdg-open on a desktop.
#include <spawn.h>
#include <sys/wait.h>

#include "platform/host/shellapi.h"
#include "platform/kernel/unicode.h"
#include "platform/kernel/winbase.h"

// Turns a ShellExecuteW call into a UTF-8 request, then hands it to the installed opener or, with
// none installed, appends it to a process-wide list that callers can read and clear.
extern char** environ;

namespace host {

namespace {

std::vector<ShellRequest>& recorded() {
  static std::vector<ShellRequest> r;
  return r;
}

ShellOpener& opener() {
  static ShellOpener o;
  return o;
}

std::string utf8(LPCWSTR s) {
  return s == nullptr ? std::string() : kernel::to_utf8(std::u16string_view(s, kernel::wide_length(s)));
}

// Blocks until xdg-open exits, which also reaps the child. No shell is involved, so spaces and
// quotes in the target arrive unchanged.
bool spawn_xdg_open(const std::string& target) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Returns the previous opener so the caller can put it back; installing an empty one returns to
// recording.
ShellOpener set_shell_opener(ShellOpener o) {
  ShellOpener old = std::move(opener());
  opener() = std::move(o);
  return old;
}

ShellOpener desktop_shell_opener() {
  return [](const ShellRequest& r) {
    if (!r.operation.empty() && r.operation != "open") return false;
    // xdg-open would read a leading '-' as an option, and parameters have no place in its
    // one-target command line.
    if (!r.parameters.empty() || r.file.empty() || r.file.front() == '-') return false;
    return spawn_xdg_open(r.file);
  };
}

const std::vector<ShellRequest>& recorded_shell_requests() { return recorded(); }
void clear_recorded_shell_requests() { recorded().clear(); }

}  // namespace host

HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                        LPCWSTR lpDirectory, INT nShowCmd) {
  host::ShellRequest r{
      hwnd,    host::utf8(lpOperation), host::utf8(lpFile), host::utf8(lpParameters), host::utf8(lpDirectory),
      nShowCmd};
  if (r.file.empty()) return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(ERROR_FILE_NOT_FOUND));
  bool opened = true;
  if (host::opener()) {
    opened = host::opener()(r);
  } else {
    host::recorded().push_back(r);
  }
  // Win32 callers take values above 32 as success: 42 passes, SE_ERR_NOASSOC (31) does not.
  return reinterpret_cast<HINSTANCE>(opened ? INT_PTR{42} : SE_ERR_NOASSOC);
}
