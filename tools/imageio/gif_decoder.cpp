// GIF files through giflib: the first frame on its logical screen, transparent pixels white.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "tools/imageio/rgb_image.h"

namespace imageio {
namespace {

// Decodes the first image of a GIF held in memory by feeding giflib through a read callback.
// decode_gif walks the records in file order: skip_extension consumes extension blocks and
// remembers a transparent index, and the first image descriptor leads to allocation and
// read_frame. The remembered index has to be passed along because it is stored ahead of the frame
// it applies to. GifInput carries the read position between callbacks and must outlive the giflib
// handle.
struct GifInput {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

int read_input(GifFileType* gif, GifByteType* out, int length) {
  auto* in = static_cast<GifInput*>(gif->UserData);
  // pos never passes the end, so the subtraction cannot wrap. A short count at the end of the data
  // is how giflib learns that the read failed.
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), in->bytes.size() - in->pos);
  if (n > 0) std::memcpy(out, in->bytes.data() + in->pos, n);
  in->pos += n;
  return static_cast<int>(n);
}

// Lets unique_ptr close the handle on each return path; the close result has no bearing on the
// decoded image.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};

std::string reason(int code) {
  // giflib returns null for codes it does not know, hence the fallback text.
  const char* text = GifErrorString(code);
  if (code == D_GIF_ERR_READ_FAILED) return "the file ends early";
  return text != nullptr ? std::string(text) : "the file is damaged";
}

// Reads extension blocks up to the first image; the graphic control block before it may name a
// transparent colour.
bool skip_extension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  // block[0] is the length of the data that follows it. A later control block replaces the earlier
  // index, and one without transparency sets it back to NO_TRANSPARENT_COLOR.
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
    GraphicsControlBlock control{};
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
  }
  // The remaining sub-blocks must be read up to the null block, or the next record would be looked
  // for in the middle of this one.
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

// The frame's rows into the canvas, in the order an interlaced frame stores them.
bool read_frame(GifFileType* gif, std::int64_t left, std::int64_t top, RgbImage& image, int transparent,
                std::string& error) {
  const GifImageDesc& desc = gif->Image;
  // A frame's own colour table takes precedence over the global one.
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (map == nullptr) {
    error = "the image has no colour table";
    return false;
  }
  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  std::vector<int> order;
  if (desc.Interlace) {
    // Four passes of start and step: a height of 10 gives rows 0, 8, then 4, then 2, 6, then 1, 3,
    // 5, 7, 9.
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}}) {
      for (int y = start; y < desc.Height; y += step) order.push_back(y);
    }
  } else {
    for (int y = 0; y < desc.Height; ++y) order.push_back(y);
  }
  for (const int y : order) {
    // Lines below the canvas are decoded too, because the compressed stream can only be read in
    // sequence.
    if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) {
      error = reason(gif->Error);
      return false;
    }
    const std::int64_t cy = top + y;
    if (cy >= image.height) continue;
    for (int x = 0; x < desc.Width; ++x) {
      const std::int64_t cx = left + x;
      // Left and top are not negative here, so checking the far edges is enough.
      // NO_TRANSPARENT_COLOR is -1, which no pixel byte equals.
      if (cx >= image.width || line[static_cast<std::size_t>(x)] == transparent) continue;
      const int index = line[static_cast<std::size_t>(x)];
      // An index beyond the colour table is drawn black.
      const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
      std::uint8_t* p = image.row(cy) + cx * 3;
      p[0] = c.Red;
      p[1] = c.Green;
      p[2] = c.Blue;
    }
  }
  return true;
}

}  // namespace

bool decode_gif(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                std::int64_t max_pixels) {
  GifInput input{bytes, 0};
  int code = 0;
  // There is no handle to hold an error if opening fails, so it arrives in code. input is declared
  // first and thus destroyed after gif.
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, read_input, &code));
  if (!gif) {
    error = reason(code);
    return false;
  }
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) {
      error = reason(gif->Error);
      return false;
    }
    if (type == TERMINATE_RECORD_TYPE) {
      error = "the file holds no image";
      return false;
    }
    if (type == EXTENSION_RECORD_TYPE) {
      if (!skip_extension(gif.get(), transparent)) {
        error = reason(gif->Error);
        return false;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) {
      error = reason(gif->Error);
      return false;
    }
    const GifImageDesc& desc = gif->Image;
    if (desc.Width < 1 || desc.Height < 1 || desc.Left < 0 || desc.Top < 0) {
      error = "the first frame has no pixels";
      return false;
    }
    // The logical screen, or the frame itself where a writer left the screen empty.
    const bool screen = gif->SWidth >= 1 && gif->SHeight >= 1;
    if (!allocate(image, screen ? gif->SWidth : desc.Width, screen ? gif->SHeight : desc.Height, max_pixels,
                  error)) {
      return false;
    }
    // allocate was given the screen size, but read_frame decodes the whole frame: a 10 by 10
    // screen may carry one of 65535 by 65535. That product exceeds 32 bits, hence int64_t.
    if (std::int64_t{desc.Width} * desc.Height > max_pixels) {
      error = "the first frame is too large";
      return false;
    }
    // Without a screen the canvas is the frame itself, so its offset is dropped.
    return read_frame(gif.get(), screen ? desc.Left : 0, screen ? desc.Top : 0, image, transparent, error);
  }
}

}  // namespace imageio
