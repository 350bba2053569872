// The platform id and version that GetVersionExW reports, and the thread's last error.
#include <cstring>

#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/winbase.h"

namespace {

DWORD g_platform_id = VER_PLATFORM_WIN32_NT;
// One per thread, so a failure on one thread does not overwrite the code another has yet to read.
thread_local DWORD t_last_error = ERROR_SUCCESS;

}  // namespace

BOOL GetVersionExW(OSVERSIONINFOW* info) {
  // The size is checked before anything is written, because the memset below clears a whole
  // OSVERSIONINFOW.
  if (info == nullptr || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Kept aside because the memset clears this field too.
  const DWORD size = info->dwOSVersionInfoSize;
  std::memset(info, 0, sizeof(OSVERSIONINFOW));
  info->dwOSVersionInfoSize = size;
  info->dwPlatformId = g_platform_id;
  if (g_platform_id == VER_PLATFORM_WIN32_NT) {
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 19045;
  } else {
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 10;
    info->dwBuildNumber = 2222;
  }
  return TRUE;
}

DWORD GetLastError() { return t_last_error; }
void SetLastError(DWORD dwErrCode) { t_last_error = dwErrCode; }

namespace kernel::testing {

void set_platform_id(DWORD id) { g_platform_id = id; }
// Goes back to the NT default, not to the id set before, so these scopes do not nest.
ScopedPlatformId::~ScopedPlatformId() { set_platform_id(VER_PLATFORM_WIN32_NT); }

}  // namespace kernel::testing
