// The peers the image printer is measured against: memcpy, pixman, ImageMagick and libvips.
#pragma once

#include <memory>
#include <string>

#include "bench/image_path/cases.h"

namespace imgbench {

/// memcpy of the destination's 24-bit page raster: the floor.
std::unique_ptr<Runner> make_memcpy_runner(const DestSize& size);

/// pixman's nearest-neighbour scaling composite of the source to a 24-bit destination of the same size.
std::unique_ptr<Runner> make_pixman_runner(const SourceFormat& format, const DestSize& size,
                                           const std::string& data_dir, std::string& error);

/// pixman's fast nearest scale, x8r8g8b8 to x8r8g8b8 with PIXMAN_OP_SRC, of the 32-bit source cut into
/// the engines' bands: each band of the destination into one band-sized image, as the kernel does.
std::unique_ptr<Runner> make_pixman_band_runner(const DestSize& size, const std::string& data_dir,
                                                std::string& error);

/// `convert-im6.q16 in.bmp -sample WxH! null:` minus `convert-im6.q16 in.bmp null:`.
std::unique_ptr<Runner> make_imagemagick_runner(const SourceFormat& format, const DestSize& size,
                                                const std::string& data_dir);

/// `vips resize in.v out.v SCALE --kernel nearest` on the image in vips' own format.
std::unique_ptr<Runner> make_vips_runner(const SourceFormat& format, const DestSize& size,
                                         const std::string& data_dir, std::string& error);

}  // namespace imgbench
