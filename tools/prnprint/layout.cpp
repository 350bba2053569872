// The fit of an image or a form into the page grid, computed in exact integers so that every compiler agrees.
#include "tools/prnprint/layout.h"

#include <algorithm>

namespace prnprint {

namespace {

/// Fits into the box tw x th of the grid_w x grid_h grid, centred on the grid.
Placement fit_into(std::int64_t image_w, std::int64_t image_h, std::int64_t tw, std::int64_t th,
                   std::int64_t grid_w, std::int64_t grid_h) {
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

}  // namespace

Placement fit_image(std::int64_t image_w, std::int64_t image_h, std::int64_t usable_w, std::int64_t usable_h,
                    int pages_across, int pages_down, bool whole_area) {
  return fit_form(image_w, image_h, usable_w, usable_h, pages_across, pages_down,
                  whole_area ? Fit::Page : Fit::Half);
}

Placement fit_form(std::int64_t form_w, std::int64_t form_h, std::int64_t usable_w, std::int64_t usable_h,
                   int pages_across, int pages_down, Fit fit) {
  const std::int64_t grid_w = usable_w * pages_across;
  const std::int64_t grid_h = usable_h * pages_down;
  switch (fit) {
    case Fit::Half:
      return fit_into(form_w, form_h, grid_w / 2, grid_h / 2, grid_w, grid_h);
    case Fit::TwoThirds:
      return fit_into(form_w, form_h, 2 * grid_w / 3, 2 * grid_h / 3, grid_w, grid_h);
    case Fit::Page:
      break;
  }
  return fit_into(form_w, form_h, grid_w, grid_h, grid_w, grid_h);
}

}  // namespace prnprint
