// The shell: ShellExecuteW, and the seam through which a desktop opens what it is asked to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/wintypes.h"

/// Opens a file or address with the shell. Returns a value above 32 on success, or an error code
/// (SE_ERR_NOASSOC when nothing can open it, ERROR_FILE_NOT_FOUND for an empty name).
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                        LPCWSTR lpDirectory, INT nShowCmd);

constexpr INT_PTR SE_ERR_NOASSOC = 31;

namespace host {

/// One ShellExecuteW call as asked, texts in UTF-8.
struct ShellRequest {
  HWND owner = nullptr;
  std::string operation;  // empty for the default verb
  std::string file;
  std::string parameters;
  std::string directory;
  int show = 0;
};

/// Opens a request and answers whether it was opened. The default records the request and answers yes
/// without opening anything (headless).
using ShellOpener = std::function<bool(const ShellRequest&)>;

/// Installs an opener (empty: back to recording); returns the previous one.
ShellOpener set_shell_opener(ShellOpener opener);

/// An opener for a desktop session: runs xdg-open on the file with no shell in between, so the text of
/// an address can never become a command. Refuses anything but the default and "open" verbs, parameters,
/// and names that would read as options.
ShellOpener desktop_shell_opener();

/// Every request the recording opener saw, oldest first.
const std::vector<ShellRequest>& recorded_shell_requests();
void clear_recorded_shell_requests();

}  // namespace host
