// The placement modes of an image or a form on the page grid, computed in exact integers so that every page
// of a poster and every compiler agree on each pixel.
#include "tools/prnprint/placement.h"

#include <algorithm>
#include <utility>

namespace prnprint {
namespace {

constexpr std::int64_t kMaxSide = std::int64_t{1} << 40;
constexpr std::int64_t kDefaultPpi = 96;

std::int64_t clamp_side(__int128 v) {
  return static_cast<std::int64_t>(std::clamp<__int128>(v, 1, kMaxSide));
}

struct Size {
  std::int64_t w, h;
};

/// Aspect kept; `cover` makes the axis with the larger scale take the whole box, else the smaller.
Size fit(Size image, Size box, bool cover) {
  // box.h / image.h > box.w / image.w, compared without division.
  const bool taller_box = __int128{box.h} * image.w > __int128{box.w} * image.h;
  if (taller_box != cover) return {box.w, clamp_side(__int128{image.h} * box.w / image.w)};
  return {clamp_side(__int128{image.w} * box.h / image.h), box.h};
}

/// pixels * dpi * percent / (ppi * 100), with ppi = num / den.
std::int64_t at_resolution(std::int64_t pixels, std::int64_t dpi, std::int64_t num, std::int64_t den,
                           std::int64_t percent) {
  if (num <= 0 || den <= 0) {
    num = kDefaultPpi;
    den = 1;
  }
  return clamp_side(__int128{pixels} * dpi * den * percent / (__int128{num} * 100));
}

/// num / den of each side of the area, at least 1.
Size part_of(Size area, std::int64_t num, std::int64_t den) {
  return {std::max<std::int64_t>(num * area.w / den, 1), std::max<std::int64_t>(num * area.h / den, 1)};
}

std::int64_t aligned(std::int64_t area, std::int64_t side, bool at_start, bool at_end) {
  if (at_start) return 0;
  if (at_end) return area - side;
  return area / 2 - side / 2;
}

}  // namespace

Placed place_image(const ImageShape& image_in, const AreaShape& area_in, const PlacementOptions& options) {
  ImageShape image = image_in;
  image.width = std::max<std::int64_t>(image.width, 1);
  image.height = std::max<std::int64_t>(image.height, 1);
  const Size area{std::max<std::int64_t>(area_in.width, 1), std::max<std::int64_t>(area_in.height, 1)};

  Placed placed;
  const bool landscape_image = image.width > image.height;
  const bool landscape_area = area.w > area.h;
  const bool opposite = image.width != image.height && area.w != area.h && landscape_image != landscape_area;
  placed.turned = options.rotate == Rotate::Quarter || (options.rotate == Rotate::Auto && opposite);
  if (placed.turned) {
    std::swap(image.width, image.height);
    std::swap(image.ppi_x_num, image.ppi_y_num);
    std::swap(image.ppi_x_den, image.ppi_y_den);
  }
  const Size pixels{image.width, image.height};
  const std::int64_t percent =
      options.mode == FitMode::Scale ? std::max<std::int64_t>(options.scale_percent, 1) : 100;
  const Size natural{at_resolution(image.width, area_in.dpi_x, image.ppi_x_num, image.ppi_x_den, percent),
                     at_resolution(image.height, area_in.dpi_y, image.ppi_y_num, image.ppi_y_den, percent)};

  Size size{1, 1};
  switch (options.mode) {
    case FitMode::Page:
      size = fit(pixels, area, false);
      break;
    case FitMode::Half:
      size = fit(pixels, part_of(area, 1, 2), false);
      break;
    case FitMode::TwoThirds:
      size = fit(pixels, part_of(area, 2, 3), false);
      break;
    case FitMode::Fill:
      size = fit(pixels, area, true);
      break;
    case FitMode::ShrinkOnly:
      size = natural.w <= area.w && natural.h <= area.h ? natural : fit(pixels, area, false);
      break;
    case FitMode::ActualSize:
    case FitMode::Scale:
      size = natural;
      break;
  }
  placed.w = size.w;
  placed.h = size.h;
  const Align a = options.align;
  placed.x = aligned(area.w, size.w, a == Align::TopLeft || a == Align::BottomLeft,
                     a == Align::TopRight || a == Align::BottomRight);
  placed.y = aligned(area.h, size.h, a == Align::TopLeft || a == Align::TopRight,
                     a == Align::BottomLeft || a == Align::BottomRight);
  return placed;
}

}  // namespace prnprint
