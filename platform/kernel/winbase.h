// Kernel services of the platform: global memory blocks, Sleep, the platform id and the last error.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;

/// Allocates a fixed block of global memory; the handle is the block's address. With GMEM_ZEROINIT the
/// block is zero-filled. Returns nullptr when no block can be given (GMEM_MOVEABLE is not supported and
/// fails). A request of 0 bytes gets a valid, empty block.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);

/// Releases a block from GlobalAlloc. Returns nullptr on success; returns hMem unchanged (and sets
/// ERROR_INVALID_HANDLE) for a pointer that is not a live block, so a double free is reported, not fatal.
/// GlobalFree(nullptr) returns nullptr.
HGLOBAL GlobalFree(HGLOBAL hMem);

/// Size in bytes of a live block, 0 for anything else.
SIZE_T GlobalSize(HGLOBAL hMem);

/// Every block is fixed, so locking moves nothing: GlobalLock returns the block's address (the handle
/// itself) and keeps no count, and GlobalUnlock returns TRUE. For a pointer that is not a live block
/// both fail (nullptr / FALSE) with ERROR_INVALID_HANDLE.
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);

/// Suspends the calling thread for the given milliseconds (0 only yields).
void Sleep(DWORD dwMilliseconds);

/// nNumber * nNumerator / nDenominator in 64 bits, rounded half away from zero; -1 when the denominator
/// is 0 or the result does not fit 32 bits.
int MulDiv(int nNumber, int nNumerator, int nDenominator);

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};

/// Fills the version record; dwOSVersionInfoSize must be set to the record's size. The stand-in reports
/// the NT family (version 10.0) unless a test has chosen another platform id.
BOOL GetVersionExW(OSVERSIONINFOW* lpVersionInformation);

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
