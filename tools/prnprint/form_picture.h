// A form drawn by the form printer into a picture, for the placements that turn it on the page.
#pragma once

#include <cstdint>
#include <string>

#include "printing/PrnForm.h"
#include "tools/imageio/image_decode.h"

namespace prnprint {

/// The most pixels a form's picture has: a turned form larger than this on the page is drawn smaller
/// by a whole factor and stretched by the image printer.
constexpr std::int64_t kMaxFormPicturePixels = std::int64_t{16} << 20;

/// The smallest whole factor that brings w x h within kMaxFormPicturePixels.
std::int64_t form_picture_divisor(std::int64_t w, std::int64_t h);

/// Prints `form` with the form printer at `w` x `h` into a 24-bit packed DIB on a white ground, with
/// the form printer's settings as they are. False with a reason when the memory or the print fails;
/// `progress` is the form printer's, and a stop it answers fails the picture.
bool draw_form_picture(TCustomForm* form, std::int32_t w, std::int32_t h, const TPrnFormOptions& options,
                       TPrnProgressFn progress, void* user, imageio::PackedDib& picture, std::string& error);

}  // namespace prnprint
