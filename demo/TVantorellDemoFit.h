// Where the print commands put the form and the image on the page: an aspect-keeping fit, centred.
#pragma once

#include <cstdint>

/// A fitted destination: top-left corner within the usable area of the page grid, and size.
struct TDemoFit {
  std::int32_t X0;
  std::int32_t Y0;
  std::int32_t DW;
  std::int32_t DH;
};

/// Fits Width x Height into the box BoxWidth x BoxHeight keeping the aspect: when the vertical scale is
/// the larger the width takes the whole box and the height is Height * BoxWidth div Width, otherwise
/// (equal scales included) the height takes the box and the width is Width * BoxHeight div Height.
/// Computed in exact integers, never below 1 x 1 (a side below 1 counts as 1), and centred on
/// GridWidth x GridHeight (X0 = GridWidth div 2 - DW div 2).
TDemoFit DemoFit(std::int64_t Width, std::int64_t Height, std::int64_t BoxWidth, std::int64_t BoxHeight,
                 std::int64_t GridWidth, std::int64_t GridHeight);

/// The print-form fit: two thirds of the usable area of the grid of PagesAcross x PagesDown pages.
TDemoFit DemoFitForm(std::int32_t FormWidth, std::int32_t FormHeight, std::int32_t W, std::int32_t H,
                     std::int32_t PagesAcross, std::int32_t PagesDown);

/// The print-image fit: half of the usable area of the grid of PagesAcross x PagesDown pages.
TDemoFit DemoFitImage(std::int32_t ImageWidth, std::int32_t ImageHeight, std::int32_t W, std::int32_t H,
                      std::int32_t PagesAcross, std::int32_t PagesDown);
