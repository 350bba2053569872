// The print commands' fit. Exact integers rather than extended-precision scale factors: the quotient
// then never depends on the compiler's floating point (an 11 x 143 image gets 239 in double and 240
// in extended precision), and a very thin picture still gets one pixel instead of an empty rectangle.
#include "demo/TVantorellDemoFit.h"

#include <algorithm>
#include <limits>

namespace {
std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

TDemoFit DemoFit(std::int64_t Width, std::int64_t Height, std::int64_t BoxWidth, std::int64_t BoxHeight,
                 std::int64_t GridWidth, std::int64_t GridHeight) {
  // A form without extent or a failed page query must not divide by zero.
  const std::int64_t w = std::max<std::int64_t>(Width, 1);
  const std::int64_t h = std::max<std::int64_t>(Height, 1);
  const std::int64_t tw = std::max<std::int64_t>(BoxWidth, 0);
  const std::int64_t th = std::max<std::int64_t>(BoxHeight, 0);
  std::int64_t dw = 0;
  std::int64_t dh = 0;
  // SY > SX, that is th / h > tw / w, without division. Every product stays below 2^62.
  if (th * w > tw * h) {
    dw = tw;
    dh = h * tw / w;
  } else {
    dh = th;
    dw = w * th / h;
  }
  dw = std::max<std::int64_t>(dw, 1);
  dh = std::max<std::int64_t>(dh, 1);
  return TDemoFit{clamp32(GridWidth / 2 - dw / 2), clamp32(GridHeight / 2 - dh / 2), clamp32(dw),
                  clamp32(dh)};
}

TDemoFit DemoFitForm(std::int32_t FormWidth, std::int32_t FormHeight, std::int32_t W, std::int32_t H,
                     std::int32_t PagesAcross, std::int32_t PagesDown) {
  const std::int64_t grid_w = std::int64_t{PagesAcross} * W;
  const std::int64_t grid_h = std::int64_t{PagesDown} * H;
  return DemoFit(FormWidth, FormHeight, (2 * grid_w) / 3, (2 * grid_h) / 3, grid_w, grid_h);
}

TDemoFit DemoFitImage(std::int32_t ImageWidth, std::int32_t ImageHeight, std::int32_t W, std::int32_t H,
                      std::int32_t PagesAcross, std::int32_t PagesDown) {
  const std::int64_t grid_w = std::int64_t{PagesAcross} * W;
  const std::int64_t grid_h = std::int64_t{PagesDown} * H;
  return DemoFit(ImageWidth, ImageHeight, grid_w / 2, grid_h / 2, grid_w, grid_h);
}
