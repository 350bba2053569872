// Where an image or a form goes in the usable area of the page grid: the placement modes, in exact integers.
#pragma once

#include <cstdint>

namespace prnprint {

enum class FitMode {
  Page,        // into the whole area, aspect kept
  Half,        // into half of the area's width and height, aspect kept (the demo program's image fit)
  TwoThirds,   // into two thirds of the area's width and height, aspect kept (the demo program's form fit)
  Fill,        // covering the whole area, aspect kept; what overflows is cropped by the page clip
  ShrinkOnly,  // at its own size when that fits, else as Page
  ActualSize,  // at the resolution its file states (96 pixels per inch where it states none)
  Scale,       // a percentage of the actual size
};

enum class Align { Centre, TopLeft, TopRight, BottomLeft, BottomRight };

/// auto turns the image when it is landscape on a portrait area or portrait on a landscape one.
enum class Rotate { Auto, None, Quarter };

/// The image (its printed part) or the form in pixels, and its resolution in pixels per inch as num / den
/// on each axis; a zero numerator means the file states none.
struct ImageShape {
  std::int64_t width = 0, height = 0;
  std::int64_t ppi_x_num = 0, ppi_x_den = 1;
  std::int64_t ppi_y_num = 0, ppi_y_den = 1;
};

/// The usable area of the whole grid in device pixels, and the device's resolution.
struct AreaShape {
  std::int64_t width = 0, height = 0;
  std::int64_t dpi_x = 600, dpi_y = 600;
};

struct PlacementOptions {
  FitMode mode = FitMode::Page;
  std::int64_t scale_percent = 100;  // Scale only
  Align align = Align::Centre;
  Rotate rotate = Rotate::Auto;
};

/// The destination in device pixels of the grid's usable area; it may reach beyond the area (Fill,
/// ActualSize, Scale), where the page clip crops it.
struct Placed {
  std::int64_t x = 0, y = 0, w = 1, h = 1;
  bool turned = false;  // the image is to be printed turned a quarter anticlockwise
};

/// Places the image. Width and height are at least 1 and at most 2^40; image and area sides below 1
/// count as 1. Fits keep the aspect by giving the limiting axis the whole box and the other
/// floor(side * box / other side); sizes from resolutions are floor(pixels * dpi / ppi).
Placed place_image(const ImageShape& image, const AreaShape& area, const PlacementOptions& options);

}  // namespace prnprint
