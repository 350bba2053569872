// The drawing primitives, written once as templates over the pixel traits.
#include "platform/gdi/dib/primitives.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/gdi/dib/pixel_traits.h"
#include "platform/gdi/dib/row_gather.h"
#include "platform/gdi/dib/row_ops.h"
#include "platform/gdi/dib/stream_copy.h"
#include "platform/gdi/dib/stretch_map.h"

namespace gdi {

void read_raw_row(const Surface& s, int y, int x0, int n, std::uint32_t* out) {
  s.format->ops().read_raw(s.row(y), x0, n, out);
}

void write_raw_row(const Surface& s, int y, int x0, int n, const std::uint32_t* in) {
  s.format->ops().write_raw(s.row(y), x0, n, in);
}

namespace {

/// The entry of a two-colour table for a pen, brush or text colour, given the DC's background colour.
std::uint32_t two_colour_index(const PixelFormat& f, Rgb c, Rgb background) {
  const auto& table = f.colors();
  if (c == table[0]) return 0;
  if (c == table[1]) return 1;
  const std::uint32_t near_background = f.nearest_index(background);
  return c == background ? near_background : 1u - near_background;
}

/// Encodes colours for one format, remembering the last colour: runs of one colour are the common case
/// and a nearest-entry search costs a pass over the table.
class Encoder {
 public:
  Encoder(const PixelFormat& f, const WriteRules& rules) : m_format(f), m_rules(rules) {}
  std::uint32_t operator()(Rgb c) {
    if (m_valid && c == m_last_in) return m_last_out;
    m_last_in = c;
    m_valid = true;
    if (m_rules.mono_by_background) {
      m_last_out = c == m_rules.background ? 1u : 0u;
      return m_last_out;
    }
    if (m_rules.palette) c = snap_to_palette(c, *m_rules.palette);
    if (m_rules.draw_background && m_format.bits_per_pixel() == 1 && m_format.colors().size() == 2) {
      m_last_out = two_colour_index(m_format, c, *m_rules.draw_background);
      return m_last_out;
    }
    m_last_out = m_format.encode(c);
    return m_last_out;
  }

 private:
  const PixelFormat& m_format;
  const WriteRules& m_rules;
  Rgb m_last_in = 0;
  std::uint32_t m_last_out = 0;
  bool m_valid = false;
};

Rgb combine_colours(Rgb a, Rgb b, Combine how) {
  switch (how) {
    case Combine::And:
      return a & b;
    case Combine::Or:
      return a | b;
    case Combine::Keep:
    case Combine::Average:
      break;
  }
  return a;
}

/// Writes n colours of a blit's result: straight, or through the job's raster operation.
void emit_row(const StretchJob& job, int y, int x0, int n, const Rgb* colors) {
  if (!job.rop) return write_row(*job.dst, y, x0, n, colors, job.write);
  std::vector<std::uint32_t> raw(static_cast<std::size_t>(n));
  encode_colors(*job.dst->format, n, colors, raw.data(), job.write);
  rop_row(*job.dst, y, x0, n, raw.data(), *job.rop);
}

/// The source span of each destination pixel along one axis, for the destination pixels [lo, hi) only
/// (what the clip can show), in source surface coordinates and cut to [0, limit); an empty span marks
/// a destination pixel with nothing to take. Built for the visible part only, so a huge destination
/// clipped to a small area costs no more than that area.
class AxisMap {
 public:
  AxisMap(int dest_first, int dest_len, int lo, int hi, int src_origin, int src_len, bool mirror,
          Combine combine, Mapping mapping, int limit)
      : m_lo(lo) {
    m_spans.resize(hi > lo ? static_cast<std::size_t>(hi - lo) : 0);
    for (int abs = lo; abs < hi; ++abs) {
      const std::int64_t d = std::int64_t{abs} - dest_first;
      // A mirrored copy is the plain copy read backwards: destination pixel d shows what pixel
      // dest_len - 1 - d shows unmirrored.
      const std::int64_t m = mirror ? dest_len - 1 - d : d;
      SourceSpan s;
      if (mapping == Mapping::Driver) {
        const int i = driver_source_index(m, src_len, dest_len);
        s = SourceSpan{i, i + 1};
      } else if (combine == Combine::Keep) {
        const int i = stretch_source_index(m, src_len, dest_len);
        s = SourceSpan{i, i + 1};
      } else {
        s = stretch_source_span(m, src_len, dest_len);
      }
      s.first = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{s.first} + src_origin, 0, limit));
      s.last = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{s.last} + src_origin, 0, limit));
      m_spans[static_cast<std::size_t>(abs - lo)] = s;
    }
  }
  const SourceSpan& at(int abs) const { return m_spans[static_cast<std::size_t>(abs - m_lo)]; }

 private:
  int m_lo;
  std::vector<SourceSpan> m_spans;
};

/// The destination pixels any clip rectangle can show, as [lo, hi) along x (horizontal) or y.
std::pair<int, int> clip_extent(std::span<const RECT> clip, const RECT& dest, bool horizontal) {
  int lo = horizontal ? dest.right : dest.bottom;
  int hi = horizontal ? dest.left : dest.top;
  for (const RECT& c : clip) {
    lo = std::min(lo, std::max(horizontal ? c.left : c.top, horizontal ? dest.left : dest.top));
    hi = std::max(hi, std::min(horizontal ? c.right : c.bottom, horizontal ? dest.right : dest.bottom));
  }
  return {lo, hi};
}

AxisMap x_map(const StretchJob& job, std::span<const RECT> clip, Combine combine) {
  const auto [lo, hi] = clip_extent(clip, job.dest, true);
  return AxisMap(job.dest.left, job.dest.right - job.dest.left, lo, hi, job.source.left,
                 job.source.right - job.source.left, job.mirror_x, combine, job.mapping, job.src->width);
}

AxisMap y_map(const StretchJob& job, std::span<const RECT> clip, Combine combine) {
  const auto [lo, hi] = clip_extent(clip, job.dest, false);
  return AxisMap(job.dest.top, job.dest.bottom - job.dest.top, lo, hi, job.source.top,
                 job.source.bottom - job.source.top, job.mirror_y, combine, job.mapping, job.src->height);
}

bool is_copy(const StretchJob& job) {
  return job.dest.right - job.dest.left == job.source.right - job.source.left &&
         job.dest.bottom - job.dest.top == job.source.bottom - job.source.top && !job.mirror_x &&
         !job.mirror_y;
}

/// Same size, same stored layout and no colour rules: rows are copied as bytes.
bool can_copy_bytes(const StretchJob& job) {
  return is_copy(job) && job.dst->format->bits_per_pixel() >= 8 &&
         job.dst->format->same_layout(*job.src->format) && !job.read.mono_colors && !job.write.palette &&
         !job.write.mono_by_background && !job.rop;
}

/// The part of a clip rectangle that a same-size copy can fill: inside the destination, and over
/// source pixels that exist.
RECT copy_area(const StretchJob& job, const RECT& c) {
  const int dx = job.source.left - job.dest.left;
  const int dy = job.source.top - job.dest.top;
  return RECT{std::max(c.left, std::max(job.dest.left, -dx)), std::max(c.top, std::max(job.dest.top, -dy)),
              std::min(c.right, std::min(job.dest.right, job.src->width - dx)),
              std::min(c.bottom, std::min(job.dest.bottom, job.src->height - dy))};
}

/// The bytes a surface's rows lie in, as [first, last).
std::pair<const BYTE*, const BYTE*> memory_of(const Surface& s) {
  const BYTE* top = s.top_row;
  const BYTE* bottom = s.row(s.height - 1);
  const std::ptrdiff_t step = s.row_step < 0 ? -s.row_step : s.row_step;
  return top < bottom ? std::pair{top, bottom + step} : std::pair{bottom, top + step};
}

bool share_memory(const Surface& a, const Surface& b) {
  const auto [a_first, a_last] = memory_of(a);
  const auto [b_first, b_last] = memory_of(b);
  return a_first < b_last && b_first < a_last;
}

/// The destination is a 24-bit surface written without colour rules, and the source shows its
/// stored colours: each source row converts straight into the destination's bytes.
bool converts_into_bgr24(const StretchJob& job) {
  return job.dst->format->kind() == PixelKind::Bgr24 && !job.rop && !job.write.palette &&
         !job.write.mono_by_background && !(job.read.mono_colors && job.src->format->mono_ddb) &&
         !share_memory(*job.src, *job.dst);
}

/// Same size between different formats: each row goes through 32-bit colour once, with no stretch
/// bookkeeping. The source is read into a buffer first, so one bitmap may be both ends. Into a 24-bit
/// surface that shares no memory with the source, rows convert in place with the format's row
/// operation instead.
void copy_rows(const StretchJob& job, std::span<const RECT> clip) {
  const int dx = job.source.left - job.dest.left;
  const int dy = job.source.top - job.dest.top;
  const bool direct = converts_into_bgr24(job);
  const PixelFormat& src_format = *job.src->format;
  std::vector<Rgb> row;
  for (const RECT& c : clip) {
    const RECT r = copy_area(job, c);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    const int n = r.right - r.left;
    if (direct) {
      for (int y = r.top; y < r.bottom; ++y) {
        src_format.ops().to_bgr24(src_format, job.src->row(y + dy), r.left + dx, n,
                                  job.dst->row(y) + 3 * static_cast<std::ptrdiff_t>(r.left));
      }
      continue;
    }
    row.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < r.bottom - r.top; ++i) {
      const int y = dy < 0 ? r.bottom - 1 - i : r.top + i;
      read_row(*job.src, y + dy, r.left + dx, n, row.data(), job.read);
      emit_row(job, y, r.left, n, row.data());
    }
  }
}

void copy_bytes(const StretchJob& job, std::span<const RECT> clip) {
  const int bytes_pp = job.dst->format->bits_per_pixel() / 8;
  const bool streams = job.dst->streams_writes && !share_memory(*job.src, *job.dst);
  const int dx = job.source.left - job.dest.left;
  const int dy = job.source.top - job.dest.top;
  for (const RECT& c : clip) {
    const RECT r = copy_area(job, c);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    const std::size_t n = static_cast<std::size_t>(r.right - r.left) * static_cast<std::size_t>(bytes_pp);
    // Rows go bottom-up when the source lies above the destination, in case both are one bitmap.
    for (int i = 0; i < r.bottom - r.top; ++i) {
      const int y = dy < 0 ? r.bottom - 1 - i : r.top + i;
      BYTE* to = job.dst->row(y) + static_cast<std::ptrdiff_t>(r.left) * bytes_pp;
      const BYTE* from = job.src->row(y + dy) + static_cast<std::ptrdiff_t>(r.left + dx) * bytes_pp;
      if (streams) {
        stream_copy(to, from, n);
      } else {
        std::memmove(to, from, n);
      }
    }
  }
  if (streams) stream_fence();
}

}  // namespace

Rgb snap_to_palette(Rgb color, const std::vector<Rgb>& palette) {
  if (palette.empty()) return color;
  Rgb best = palette.front();
  int best_distance = colour_distance(best, color);
  for (Rgb p : palette) {
    const int d = colour_distance(p, color);
    if (d < best_distance) {
      best = p;
      best_distance = d;
    }
  }
  return best;
}

void read_row(const Surface& s, int y, int x0, int n, Rgb* out, const ReadRules& rules) {
  if (n <= 0) return;
  const PixelFormat& f = *s.format;
  if (rules.mono_colors && f.mono_ddb) {
    read_raw_row(s, y, x0, n, out);
    for (int i = 0; i < n; ++i) out[i] = rules.mono_colors[out[i] & 1u];
    return;
  }
  f.ops().read_colors(f, s.row(y), x0, n, out);
}

void write_row(const Surface& s, int y, int x0, int n, const Rgb* in, const WriteRules& rules) {
  if (n <= 0) return;
  const PixelFormat& f = *s.format;
  const bool plain = !rules.palette && !rules.mono_by_background;
  BYTE* row = s.row(y);
  if (plain && f.kind() == PixelKind::Bgr32) {
    for (int i = 0; i < n; ++i) Traits32::write(row, x0 + i, in[i]);
    return;
  }
  if (plain && f.kind() == PixelKind::Bgr24)
    return store_bgr24(in, n, row + 3 * static_cast<std::ptrdiff_t>(x0));
  std::vector<std::uint32_t> raw(static_cast<std::size_t>(n));
  Encoder encode(f, rules);
  for (int i = 0; i < n; ++i) raw[static_cast<std::size_t>(i)] = encode(in[i]);
  write_raw_row(s, y, x0, n, raw.data());
}

void encode_colors(const PixelFormat& f, int n, const Rgb* in, std::uint32_t* out, const WriteRules& rules) {
  Encoder encode(f, rules);
  for (int i = 0; i < n; ++i) out[i] = encode(in[i]);
}

Rgb read_pixel(const Surface& s, int x, int y) {
  Rgb c = 0;
  read_row(s, y, x, 1, &c);
  return c;
}

void write_pixel(const Surface& s, int x, int y, Rgb color, const WriteRules& rules) {
  write_row(s, y, x, 1, &color, rules);
}

void fill_rects(const Surface& s, std::span<const RECT> rects, Rgb color, const WriteRules& rules) {
  Encoder encode(*s.format, rules);
  const std::uint32_t raw = encode(color);
  for (const RECT& r : rects) {
    const int n = r.right - r.left;
    if (n <= 0 || r.bottom <= r.top) continue;
    std::vector<std::uint32_t> line(static_cast<std::size_t>(n), raw);
    write_raw_row(s, r.top, r.left, n, line.data());
    // Whole bytes of the first row repeat on every other row.
    const int bpp = s.format->bits_per_pixel();
    const std::int64_t first_bit = static_cast<std::int64_t>(r.left) * bpp;
    const std::int64_t end_bit = static_cast<std::int64_t>(r.right) * bpp;
    const bool byte_aligned = first_bit % 8 == 0 && end_bit % 8 == 0;
    for (int y = r.top + 1; y < r.bottom; ++y) {
      if (byte_aligned) {
        std::memcpy(s.row(y) + first_bit / 8, s.row(r.top) + first_bit / 8,
                    static_cast<std::size_t>((end_bit - first_bit) / 8));
      } else {
        write_raw_row(s, y, r.left, n, line.data());
      }
    }
  }
}

void invert_rects(const Surface& s, std::span<const RECT> rects) {
  const int bpp = s.format->bits_per_pixel();
  const std::uint32_t mask = bpp == 32 ? 0xFFFFFFFFu : ((1u << bpp) - 1u);
  for (const RECT& r : rects) {
    const int n = r.right - r.left;
    if (n <= 0) continue;
    std::vector<std::uint32_t> line(static_cast<std::size_t>(n));
    for (int y = r.top; y < r.bottom; ++y) {
      read_raw_row(s, y, r.left, n, line.data());
      for (auto& v : line) v = ~v & mask;
      write_raw_row(s, y, r.left, n, line.data());
    }
  }
}

void stretch_blit_reference(const StretchJob& job, std::span<const RECT> clip) {
  const int dw = job.dest.right - job.dest.left;
  const int dh = job.dest.bottom - job.dest.top;
  const int sw = job.source.right - job.source.left;
  const int sh = job.source.bottom - job.source.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const AxisMap xs = x_map(job, clip, job.combine);
  const AxisMap ys = y_map(job, clip, job.combine);

  std::vector<Rgb> src_row(static_cast<std::size_t>(job.src->width));
  std::vector<Rgb> out;
  std::vector<bool> have;
  // HALFTONE: per destination pixel the channel sums and the count of the source pixels it covers.
  const bool average = job.combine == Combine::Average;
  std::vector<std::array<std::uint64_t, 4>> sums;
  for (const RECT& c : clip) {
    const int x0 = std::max(c.left, job.dest.left);
    const int x1 = std::min(c.right, job.dest.right);
    const int y0 = std::max(c.top, job.dest.top);
    const int y1 = std::min(c.bottom, job.dest.bottom);
    if (x0 >= x1 || y0 >= y1) continue;
    // The columns this rectangle needs from each source row.
    int sx0 = job.src->width;
    int sx1 = 0;
    for (int x = x0; x < x1; ++x) {
      const SourceSpan& s = xs.at(x);
      if (s.first >= s.last) continue;
      sx0 = std::min(sx0, s.first);
      sx1 = std::max(sx1, s.last);
    }
    if (sx0 >= sx1) continue;
    out.assign(static_cast<std::size_t>(x1 - x0), 0);
    for (int y = y0; y < y1; ++y) {
      const SourceSpan& sy = ys.at(y);
      if (sy.first >= sy.last) continue;
      have.assign(out.size(), false);
      if (average) sums.assign(out.size(), {0, 0, 0, 0});
      for (int row = sy.first; row < sy.last; ++row) {
        read_row(*job.src, row, sx0, sx1 - sx0, src_row.data() + sx0, job.read);
        for (int x = x0; x < x1; ++x) {
          const std::size_t i = static_cast<std::size_t>(x - x0);
          const SourceSpan& sx = xs.at(x);
          for (int col = sx.first; col < sx.last; ++col) {
            const Rgb v = src_row[static_cast<std::size_t>(col)];
            if (average) {
              auto& sum = sums[i];
              sum[0] += red_of(v);
              sum[1] += green_of(v);
              sum[2] += blue_of(v);
              ++sum[3];
            } else {
              out[i] = have[i] ? combine_colours(out[i], v, job.combine) : v;
            }
            have[i] = true;
          }
        }
      }
      if (average) {
        for (std::size_t i = 0; i < out.size(); ++i) {
          const auto& sum = sums[i];
          if (sum[3] == 0) continue;
          // Rounded to the nearest value.
          auto mean = [&](std::uint64_t total) {
            return static_cast<int>((2 * total + sum[3]) / (2 * sum[3]));
          };
          out[i] = make_rgb(mean(sum[0]), mean(sum[1]), mean(sum[2]));
        }
      }
      // Columns with nothing to take are left alone: write the runs of columns that have a colour.
      int run = 0;
      while (run < x1 - x0) {
        if (!have[static_cast<std::size_t>(run)]) {
          ++run;
          continue;
        }
        int end = run;
        while (end < x1 - x0 && have[static_cast<std::size_t>(end)]) ++end;
        emit_row(job, y, x0 + run, end - run, out.data() + run);
        run = end;
      }
    }
  }
}

namespace {

/// Every destination pixel takes one source pixel: enlarging, keeping one pixel when shrinking, or a
/// driver's mapping.
bool takes_single_pixels(const StretchJob& job) {
  const bool enlarging = job.source.right - job.source.left <= job.dest.right - job.dest.left &&
                         job.source.bottom - job.source.top <= job.dest.bottom - job.dest.top;
  return job.mapping == Mapping::Driver || job.combine == Combine::Keep || enlarging;
}

/// The destination is a plain 32-bit surface written without colour rules: each sampled colour is
/// stored as its bytes with a zero fourth byte, so 24- and 32-bit sources are gathered straight into it.
bool gathers_into_bgr32(const StretchJob& job) {
  return job.dst->format->kind() == PixelKind::Bgr32 && !job.rop && !job.write.palette &&
         !job.write.mono_by_background && !share_memory(*job.src, *job.dst);
}

/// Stretching by single pixels: each destination column's source column is worked out once, and a
/// destination row that takes the same source row as the one before reuses its colours. From 24 or
/// 32 bits into a plain 24- or 32-bit surface the sampled bytes are moved straight into the
/// destination.
void stretch_single(const StretchJob& job, std::span<const RECT> clip) {
  const int dw = job.dest.right - job.dest.left;
  const int dh = job.dest.bottom - job.dest.top;
  const int sw = job.source.right - job.source.left;
  const int sh = job.source.bottom - job.source.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const AxisMap xs = x_map(job, clip, Combine::Keep);
  const AxisMap ys = y_map(job, clip, Combine::Keep);
  std::vector<Rgb> src_row(static_cast<std::size_t>(job.src->width));
  std::vector<Rgb> out;
  // Without a raster operation a row's result does not depend on what the destination held, so a
  // destination row that repeats the one above can copy its whole bytes.
  const int bpp = job.dst->format->bits_per_pixel();
  const bool copies_bytes = !job.rop && bpp >= 8;
  const PixelKind src_kind = job.src->format->kind();
  const bool bgr_source = src_kind == PixelKind::Bgr24 || src_kind == PixelKind::Bgr32;
  const bool into_bgr32 = bgr_source && gathers_into_bgr32(job);
  const bool direct = into_bgr32 || (bgr_source && converts_into_bgr24(job));
  // Other whole-byte sources into a plain 24-bit surface: their stored pixels are gathered into a row
  // of their own format, which the format's row operation then converts into the destination.
  const PixelFormat& src_format = *job.src->format;
  const bool gathers_then_converts =
      !bgr_source && src_format.bits_per_pixel() >= 8 && converts_into_bgr24(job);
  std::vector<BYTE> gathered;
  const int src_bytes_pp = job.src->format->bits_per_pixel() / 8;
  const std::int64_t src_row_bytes = std::int64_t{job.src->width} * src_bytes_pp;
  std::vector<std::int64_t> columns;
  RowGather plan;
  for (const RECT& c : clip) {
    int x0 = std::max(c.left, job.dest.left);
    int x1 = std::min(c.right, job.dest.right);
    const int y0 = std::max(c.top, job.dest.top);
    const int y1 = std::min(c.bottom, job.dest.bottom);
    // The mapping is monotonic, so the columns with a source pixel form one run.
    auto empty_at = [&](int x) {
      const SourceSpan& s = xs.at(x);
      return s.first >= s.last;
    };
    while (x0 < x1 && empty_at(x0)) ++x0;
    while (x1 > x0 && empty_at(x1 - 1)) --x1;
    if (x0 >= x1 || y0 >= y1) continue;
    const int a = xs.at(x0).first;
    const int b = xs.at(x1 - 1).first;
    const std::ptrdiff_t first_byte = static_cast<std::ptrdiff_t>(x0) * (bpp / 8);
    const std::size_t row_bytes = static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(bpp / 8);
    const int sx0 = std::min(a, b);
    const int sx1 = std::max(a, b) + 1;
    out.resize(static_cast<std::size_t>(x1 - x0));
    if (direct || gathers_then_converts) {
      columns.resize(static_cast<std::size_t>(x1 - x0));
      for (int x = x0; x < x1; ++x) columns[static_cast<std::size_t>(x - x0)] = xs.at(x).first;
      const GatherOutput output = gathers_then_converts ? GatherOutput::Copy
                                  : into_bgr32          ? GatherOutput::Bgr32
                                                        : GatherOutput::Bgr24;
      plan = RowGather(columns, src_bytes_pp, src_row_bytes, output);
      if (gathers_then_converts) gathered.resize(static_cast<std::size_t>(x1 - x0) * src_bytes_pp);
    }
    int last_row = -1;
    int last_y = -1;
    for (int y = y0; y < y1; ++y) {
      const SourceSpan& sy = ys.at(y);
      if (sy.first >= sy.last) continue;
      if (direct || gathers_then_converts) {
        BYTE* dst_row = job.dst->row(y) + first_byte;
        if (sy.first == last_row && last_y == y - 1) {
          std::memcpy(dst_row, job.dst->row(y - 1) + first_byte, row_bytes);
          last_y = y;
          continue;
        }
        // The next destination row that takes another source row.
        int next = y + 1;
        while (next < y1 && ys.at(next).first == sy.first) ++next;
        const BYTE* next_src =
            next < y1 && ys.at(next).first < ys.at(next).last ? job.src->row(ys.at(next).first) : nullptr;
        if (gathers_then_converts) {
          plan.gather(job.src->row(sy.first), gathered.data(), next_src);
          src_format.ops().to_bgr24(src_format, gathered.data(), 0, x1 - x0, dst_row);
        } else {
          plan.gather(job.src->row(sy.first), dst_row, next_src);
        }
        last_row = sy.first;
        last_y = y;
        continue;
      }
      if (sy.first != last_row) {
        read_row(*job.src, sy.first, sx0, sx1 - sx0, src_row.data() + sx0, job.read);
        for (int x = x0; x < x1; ++x) {
          out[static_cast<std::size_t>(x - x0)] = src_row[static_cast<std::size_t>(xs.at(x).first)];
        }
        last_row = sy.first;
      } else if (copies_bytes && last_y == y - 1) {
        // The row above took the same source row and was written the same way: its bytes repeat.
        std::memcpy(job.dst->row(y) + first_byte, job.dst->row(y - 1) + first_byte, row_bytes);
        last_y = y;
        continue;
      }
      emit_row(job, y, x0, x1 - x0, out.data());
      last_y = y;
    }
  }
}

}  // namespace

void stretch_blit(const StretchJob& job, std::span<const RECT> clip) {
  if (can_copy_bytes(job)) return copy_bytes(job, clip);
  if (is_copy(job)) return copy_rows(job, clip);
  // Rows are read whole before any is written, but a stretch within one bitmap may still read what it
  // has just written: that case keeps to the reference path's order.
  if (takes_single_pixels(job) && job.src->top_row != job.dst->top_row) return stretch_single(job, clip);
  stretch_blit_reference(job, clip);
}

}  // namespace gdi
