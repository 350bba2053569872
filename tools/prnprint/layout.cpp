// The fit of an image into the page grid, computed in exact integers so that every compiler agrees.
#include "tools/prnprint/layout.h"

#include <algorithm>

namespace prnprint {

Placement fit_image(std::int64_t image_w, std::int64_t image_h, std::int64_t usable_w, std::int64_t usable_h,
                    int pages_across, int pages_down, bool whole_area) {
  const std::int64_t grid_w = usable_w * pages_across;
  const std::int64_t grid_h = usable_h * pages_down;
  const std::int64_t tw = whole_area ? grid_w : grid_w / 2;
  const std::int64_t th = whole_area ? grid_h : grid_h / 2;
  Placement p;
  // SY > SX, i.e. th / image_h > tw / image_w, compared without division.
  if (th * image_w > tw * image_h) {
    p.w = tw;
    p.h = image_h * tw / image_w;
  } else {
    p.h = th;
    p.w = image_w * th / image_h;
  }
  p.w = std::max<std::int64_t>(p.w, 1);
  p.h = std::max<std::int64_t>(p.h, 1);
  p.x = grid_w / 2 - p.w / 2;
  p.y = grid_h / 2 - p.h / 2;
  return p;
}

}  // namespace prnprint
