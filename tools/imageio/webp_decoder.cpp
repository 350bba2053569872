// WebP files through libwebp: still images, and the first frame of an animation, laid on white.
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

#include "tools/imageio/rgb_image.h"

namespace imageio {
namespace {

// Reads the file's features first, then takes one of two paths: a still image is decoded into a
// local RGBA buffer, an animation goes through libwebp's animation decoder, which hands back a
// composed canvas. Both paths end in lay_on_white, which fills the caller's RGB pixels, so
// allocate has to run before it. Where libwebp reports a failure, the functions return false with
// a phrase in error; a status without a phrase of its own gets the general one.
const char* status_text(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
      return "not enough memory";
    case VP8_STATUS_INVALID_PARAM:
      return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
      return "the image data is damaged";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "a feature of the file is not supported";
    case VP8_STATUS_SUSPENDED:
      return "the decoder stopped";
    case VP8_STATUS_USER_ABORT:
      return "the decoder was stopped";
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "the file ends early";
    case VP8_STATUS_OK:
      break;
  }
  return "the file is damaged";
}

// The pixel count comes from the destination, so rgba must hold at least four bytes for each three
// in image.rgb. Alpha is passed along with each colour byte, which is why the decoders are asked
// for plain RGBA.
void lay_on_white(const std::uint8_t* rgba, RgbImage& image) {
  std::uint8_t* dst = image.rgb.data();
  for (std::size_t i = 0, n = image.rgb.size() / 3; i < n; ++i, rgba += 4, dst += 3) {
    for (int c = 0; c < 3; ++c) dst[c] = over_white(rgba[c], rgba[3]);
  }
}

bool first_frame(const WebPData& data, RgbImage& image, std::string& error, std::int64_t max_pixels) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) {
    error = "the animation decoder could not start";
    return false;
  }
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(WebPAnimDecoderNew(&data, &options),
                                                                       WebPAnimDecoderDelete);
  WebPAnimInfo info;
  // The null test comes first, so a decoder that could not be created is never asked for its
  // canvas size.
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) {
    error = "the animation is damaged";
    return false;
  }
  if (!allocate(image, info.canvas_width, info.canvas_height, max_pixels, error)) return false;
  std::uint8_t* frame = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp)) {
    error = "the first frame could not be decoded";
    return false;
  }
  // The frame buffer belongs to the decoder and dies with it, so the pixels are copied out before
  // this function returns.
  lay_on_white(frame, image);
  return true;
}

}  // namespace

bool decode_webp(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                 std::int64_t max_pixels) {
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status != VP8_STATUS_OK) {
    error = status_text(status);
    return false;
  }
  const WebPData data{bytes.data(), bytes.size()};
  // Only the colour profile flag is wanted here. If the demuxer cannot open the data, the note is
  // skipped and decoding goes on.
  if (WebPDemuxer* demux = WebPDemux(&data)) {
    if (WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) image.notes.emplace_back(profile_note());
    WebPDemuxDelete(demux);
  }
  if (features.has_animation) return first_frame(data, image, error, max_pixels);

  if (!allocate(image, features.width, features.height, max_pixels, error)) return false;
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) {
    error = "the decoder could not start";
    return false;
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width * image.height * 4));
  config.output.colorspace = MODE_RGBA;
  // libwebp writes into the vector instead of allocating pixels, so stride and size must describe
  // it exactly: 100 pixels across make a stride of 400 bytes.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = rgba.data();
  config.output.u.RGBA.stride = static_cast<int>(image.width * 4);
  config.output.u.RGBA.size = rgba.size();
  const VP8StatusCode decoded = WebPDecode(bytes.data(), bytes.size(), &config);
  // Released before the status is looked at, so both outcomes pass through it; the external pixels
  // stay with the vector.
  WebPFreeDecBuffer(&config.output);
  if (decoded != VP8_STATUS_OK) {
    error = status_text(decoded);
    return false;
  }
  lay_on_white(rgba.data(), image);
  return true;
}

}  // namespace imageio
