// Regions as banded rectangle lists (pixman's region), in device or logical coordinates.
#pragma once

#include <pixman.h>

#include <vector>

#include "platform/gdi/wingdi.h"

namespace gdi {

/// A value type over pixman_region32_t. Rectangles are right/bottom exclusive like RECT.
class Region {
 public:
  Region();
  explicit Region(const RECT& rect);
  Region(const Region& other);
  Region& operator=(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(Region&& other) noexcept;
  ~Region();

  /// The union of any rectangles (empty ones are skipped).
  static Region from_rects(const std::vector<RECT>& rects);

  void set_rect(const RECT& rect);
  void set_empty();
  bool empty() const;
  RECT box() const;  // all zero when empty
  /// NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int complexity() const;
  std::vector<RECT> rects() const;

  void intersect(const Region& other);
  void intersect(const RECT& rect);
  void unite(const Region& other);
  void subtract(const Region& other);
  void exclusive_or(const Region& other);
  /// RGN_AND/OR/XOR/DIFF/COPY; false for an unknown mode.
  bool combine(const Region& a, const Region& b, int mode);
  void offset(int dx, int dy);

  bool contains(int x, int y) const;
  bool overlaps(const RECT& rect) const;
  bool equals(const Region& other) const;

 private:
  pixman_region32_t m_region;
};

/// A RECT with its corners ordered, as the region functions take them.
RECT normalized_rect(int x1, int y1, int x2, int y2);

}  // namespace gdi
