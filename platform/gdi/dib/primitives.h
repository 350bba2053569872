// Drawing primitives on surfaces. Every rectangle they take is in surface pixels and already clipped to
// the surface; the API layer maps and clips before it calls them.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/dib/pixel_format.h"
#include "platform/gdi/dib/raster_op.h"

namespace gdi {

/// How colours are read from a source: a device-dependent monochrome source shows its 0 bits in
/// `mono_colors[0]` (the destination's text colour) and its 1 bits in `mono_colors[1]` (background).
struct ReadRules {
  const Rgb* mono_colors = nullptr;
};

/// How colours are written: a palette device snaps each colour to its selected palette first; a blit
/// into a device-dependent monochrome bitmap turns the source's background colour into 1 and every
/// other colour into 0.
///
/// Pens, brushes and text on a two-colour surface take `draw_background` (the DC's background colour)
/// when set: a colour equal to a table entry takes that entry, one equal to the background colour the
/// entry nearest it, and any other colour the other entry.
struct WriteRules {
  const std::vector<Rgb>* palette = nullptr;
  bool mono_by_background = false;
  Rgb background = 0;
  std::optional<Rgb> draw_background;
};

Rgb snap_to_palette(Rgb color, const std::vector<Rgb>& palette);

/// Reads n colours of row y starting at x0 (all inside the surface).
void read_row(const Surface& s, int y, int x0, int n, Rgb* out, const ReadRules& rules = {});
/// Writes n colours into row y starting at x0 (all inside the surface).
void write_row(const Surface& s, int y, int x0, int n, const Rgb* in, const WriteRules& rules = {});

/// Stored values of n pixels of row y from x0 (all inside the surface), and back.
void read_raw_row(const Surface& s, int y, int x0, int n, std::uint32_t* out);
void write_raw_row(const Surface& s, int y, int x0, int n, const std::uint32_t* in);
/// The stored values of n colours in the surface's format under the write rules.
void encode_colors(const PixelFormat& f, int n, const Rgb* in, std::uint32_t* out,
                   const WriteRules& rules = {});

Rgb read_pixel(const Surface& s, int x, int y);
void write_pixel(const Surface& s, int x, int y, Rgb color, const WriteRules& rules = {});

/// Fills each rectangle (already clipped to the surface) with one colour.
void fill_rects(const Surface& s, std::span<const RECT> rects, Rgb color, const WriteRules& rules = {});

/// Inverts the stored bits of each rectangle (already clipped), as DSTINVERT does.
void invert_rects(const Surface& s, std::span<const RECT> rects);

/// How shrinking folds the source pixels of one destination pixel: keep one, AND or OR them, or
/// average them (HALFTONE).
enum class Combine { Keep, And, Or, Average };
enum class Mapping { Gdi, Driver };

/// One stretched copy: the whole destination and source rectangles with positive sizes (the source may
/// reach beyond its surface: destination pixels that map outside it are left alone), mirror flags for
/// negative sizes, how shrinking combines pixels, the colour rules, and a raster operation other than a
/// plain copy.
struct StretchJob {
  const Surface* dst = nullptr;
  RECT dest{};
  const Surface* src = nullptr;
  RECT source{};
  bool mirror_x = false;
  bool mirror_y = false;
  Combine combine = Combine::Keep;
  Mapping mapping = Mapping::Gdi;
  ReadRules read;
  WriteRules write;
  const RasterOp* rop = nullptr;
};

/// Draws the parts of the job's destination that lie inside `clip` (surface rectangles, already clipped
/// to the destination surface).
void stretch_blit(const StretchJob& job, std::span<const RECT> clip);

/// The reference path of stretch_blit, through 32-bit colour for every pixel; tests compare the fast
/// paths to it.
void stretch_blit_reference(const StretchJob& job, std::span<const RECT> clip);

}  // namespace gdi
