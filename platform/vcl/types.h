// The window library's value types: TRect, TPoint, TSize, layout-compatible with RECT, POINT and SIZE.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/wintypes.h"

/// The library's string: UTF-16, as on the platform.
using String = std::u16string;

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  constexpr TPoint() = default;
  constexpr TPoint(std::int32_t x, std::int32_t y) : X(x), Y(y) {}
  constexpr TPoint(const POINT& p) : X(p.x), Y(p.y) {}
  constexpr operator POINT() const { return POINT{X, Y}; }
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

/// Left, top, right, bottom; right and bottom exclusive. Empty when Right <= Left or Bottom <= Top.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  constexpr TRect() = default;
  constexpr TRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
      : Left(l), Top(t), Right(r), Bottom(b) {}
  constexpr TRect(const RECT& r) : Left(r.left), Top(r.top), Right(r.right), Bottom(r.bottom) {}
  constexpr operator RECT() const { return RECT{Left, Top, Right, Bottom}; }

  constexpr std::int32_t Width() const { return Right - Left; }
  constexpr std::int32_t Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

static_assert(sizeof(TRect) == sizeof(RECT), "TRect must stay layout-compatible with RECT");
static_assert(sizeof(TPoint) == sizeof(POINT), "TPoint must stay layout-compatible with POINT");

constexpr TRect Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  return TRect(l, t, r, b);
}
constexpr TPoint Point(std::int32_t x, std::int32_t y) { return TPoint(x, y); }
