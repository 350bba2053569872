// Where prnprint puts the image: the fit into the usable area of the page grid, in exact integers.
#pragma once

#include <cstdint>

#include "tools/prnprint/options.h"

namespace prnprint {

struct Placement {
  std::int64_t x = 0, y = 0, w = 0, h = 0;  // device pixels of the usable area of the whole grid
};

/// Fits an image of `image_w` x `image_h` into a target box (half or all of the grid's usable area),
/// keeping its aspect: the axis with the smaller scale takes the whole box, the other is
/// floor(side * box / other side), never below 1. Centred on the grid.
Placement fit_image(std::int64_t image_w, std::int64_t image_h, std::int64_t usable_w, std::int64_t usable_h,
                    int pages_across, int pages_down, bool whole_area);

/// The same fit for a form, into half, two thirds (as the demo program's print-form command) or all of
/// the grid's usable area.
Placement fit_form(std::int64_t form_w, std::int64_t form_h, std::int64_t usable_w, std::int64_t usable_h,
                   int pages_across, int pages_down, Fit fit);

}  // namespace prnprint
