// Messages and window class names of the common bar controls: progress bar, track bar, up-down,
// status bar and header.
#pragma once

#include "platform/user/window_api.h"

// Progress bar.
constexpr UINT PBM_SETRANGE = WM_USER + 1;  // LPARAM: MAKELONG(min, max)
constexpr UINT PBM_SETPOS = WM_USER + 2;    // returns the previous position
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;  // WPARAM min, LPARAM max
constexpr UINT PBM_GETPOS = WM_USER + 8;

// Track bar.
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;       // LPARAM: the position
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;  // LPARAM: the minimum
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;  // LPARAM: the maximum

// Up-down ("msctls_updown32"), with 32-bit ranges and positions.
constexpr const char16_t* UPDOWN_CLASSW = u"msctls_updown32";
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;  // WPARAM min, LPARAM max
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;  // WPARAM, LPARAM: addresses of int min, max
constexpr UINT UDM_SETPOS32 = WM_USER + 113;    // LPARAM: the position; returns the previous one
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

// Status bar.
constexpr UINT SB_SETTEXTW = WM_USER + 11;  // WPARAM: the part (255: the simple text), LPARAM: the text
constexpr UINT SB_GETPARTS = WM_USER + 6;   // WPARAM: count of ints at LPARAM; returns the number of parts
constexpr UINT SB_SIMPLE = WM_USER + 9;     // WPARAM: TRUE shows the simple text

// Header.
constexpr UINT HDM_GETITEMCOUNT = 0x1200;
constexpr UINT HDM_GETITEMRECT = 0x1200 + 7;  // WPARAM: the item, LPARAM: address of its RECT
