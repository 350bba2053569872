// USER drawing tests: a DC's pixels as text in the classic system colours.
#pragma once

#include <string>

#include "tests/platform/gdi/gdi_fixture.h"

namespace user_test {

/// '#' black (dark shadow, window frame, text), 's' shadow, 'f' face and light, 'h' highlight and
/// window, 'b' the blue background the tests draw on.
inline std::string classic_picture(HDC dc, int w, int h) {
  return gdi_test::picture(dc, w, h,
                           {{RGB(0, 0, 0), '#'},
                            {RGB(128, 128, 128), 's'},
                            {RGB(192, 192, 192), 'f'},
                            {RGB(255, 255, 255), 'h'},
                            {RGB(0, 0, 255), 'b'}});
}

}  // namespace user_test
