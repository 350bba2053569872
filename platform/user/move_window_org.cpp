// The window library's MoveWindowOrg helper.
#include "platform/user/draw.h"

void MoveWindowOrg(HDC dc, int dx, int dy) {
  POINT org{0, 0};
  if (!GetWindowOrgEx(dc, &org)) return;
  SetWindowOrgEx(dc, org.x - dx, org.y - dy, nullptr);
}
