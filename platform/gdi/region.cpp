// The region value type, a thin layer over pixman_region32.
#include "platform/gdi/region.h"

#include <algorithm>
#include <utility>

namespace gdi {

namespace {

// Wraps a pixman region in a value type, so that callers can combine sets of rectangles without
// managing pixman's memory. Constructors initialise m_region before anything else touches it, and
// code that initialises it again calls fini first, since a new init would lose the old rectangle
// list. Set operations write their result back into the object, and queries copy out plain RECTs,
// numbers or flags.
pixman_box32_t to_box(const RECT& r) { return pixman_box32_t{r.left, r.top, r.right, r.bottom}; }

}  // namespace

RECT normalized_rect(int x1, int y1, int x2, int y2) {
  return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Region::Region() { pixman_region32_init(&m_region); }

Region::Region(const RECT& rect) : Region() { set_rect(rect); }

Region::Region(const Region& other) : Region() { pixman_region32_copy(&m_region, &other.m_region); }

Region& Region::operator=(const Region& other) {
  if (this != &other) pixman_region32_copy(&m_region, &other.m_region);
  return *this;
}

// Moving copies the rectangles, so the source remains a valid region with its old contents and not
// an emptied one.
Region::Region(Region&& other) noexcept : Region() { pixman_region32_copy(&m_region, &other.m_region); }

Region& Region::operator=(Region&& other) noexcept {
  if (this != &other) pixman_region32_copy(&m_region, &other.m_region);
  return *this;
}

Region::~Region() { pixman_region32_fini(&m_region); }

Region Region::from_rects(const std::vector<RECT>& rects) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const RECT& r : rects) {
    // An inverted rectangle such as 10..5 is skipped as empty, not reordered; normalized_rect does
    // the reordering where that is wanted.
    if (r.right > r.left && r.bottom > r.top) boxes.push_back(to_box(r));
  }
  Region out;
  // The default constructor has already initialised this region, so it is finished before
  // init_rects writes over it.
  pixman_region32_fini(&out.m_region);
  pixman_region32_init_rects(&out.m_region, boxes.data(), static_cast<int>(boxes.size()));
  return out;
}

void Region::set_rect(const RECT& rect) {
  pixman_region32_fini(&m_region);
  // Empty and inverted rectangles both leave the region empty.
  if (rect.right <= rect.left || rect.bottom <= rect.top) {
    pixman_region32_init(&m_region);
    return;
  }
  // Built from the box itself: the width of a rectangle spanning all of int does not fit in one.
  pixman_box32_t box = to_box(rect);
  pixman_region32_init_rects(&m_region, &box, 1);
}

void Region::set_empty() {
  pixman_region32_fini(&m_region);
  pixman_region32_init(&m_region);
}

bool Region::empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&m_region)); }

RECT Region::box() const {
  // An empty region may still have extents at some other position, so the all-zero box is made
  // here.
  if (empty()) return RECT{0, 0, 0, 0};
  const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(&m_region));
  return RECT{b->x1, b->y1, b->x2, b->y2};
}

int Region::complexity() const {
  const int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(&m_region));
  if (n == 0) return NULLREGION;
  // One rectangle must cover the region exactly for it to be simple; an L shape needs two and is
  // complex.
  return n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::vector<RECT> Region::rects() const {
  int n = 0;
  // The array belongs to the region and may go stale at its next change, so the boxes are copied
  // out.
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&m_region), &n);
  std::vector<RECT> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return out;
}

void Region::intersect(const Region& other) {
  pixman_region32_intersect(&m_region, &m_region, &other.m_region);
}

void Region::intersect(const RECT& rect) { intersect(Region(rect)); }

void Region::unite(const Region& other) { pixman_region32_union(&m_region, &m_region, &other.m_region); }

void Region::subtract(const Region& other) {
  pixman_region32_subtract(&m_region, &m_region, &other.m_region);
}

void Region::exclusive_or(const Region& other) {
  // The common part has to be taken before unite changes this region. For 0..10 and 5..15 the
  // union 0..15 loses 5..10, leaving 0..5 and 10..15.
  Region both(*this);
  both.intersect(other);
  unite(other);
  subtract(both);
}

bool Region::combine(const Region& a, const Region& b, int mode) {
  // Working on a copy lets a or b be this very region, and leaves it unchanged when the mode is
  // unknown.
  Region result(a);
  switch (mode) {
    case RGN_AND:
      result.intersect(b);
      break;
    case RGN_OR:
      result.unite(b);
      break;
    case RGN_XOR:
      result.exclusive_or(b);
      break;
    case RGN_DIFF:
      result.subtract(b);
      break;
    // The result already equals a, and b is not used.
    case RGN_COPY:
      break;
    default:
      return false;
  }
  *this = std::move(result);
  return true;
}

void Region::offset(int dx, int dy) { pixman_region32_translate(&m_region, dx, dy); }

bool Region::contains(int x, int y) const {
  // Right and bottom edges lie outside: a region 0..10 contains x = 9 but not x = 10.
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&m_region), x, y, nullptr);
}

bool Region::overlaps(const RECT& rect) const {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
  pixman_box32_t box = to_box(rect);
  // Partly and fully covered rectangles both count as overlapping.
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&m_region), &box) !=
         PIXMAN_REGION_OUT;
}

bool Region::equals(const Region& other) const {
  return pixman_region32_equal(const_cast<pixman_region32_t*>(&m_region),
                               const_cast<pixman_region32_t*>(&other.m_region));
}

}  // namespace gdi
