// Finding the installed face for a requested face name, weight and slant with fontconfig.
#pragma once

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/font/font_engine.h"

namespace gdi::font {

/// The face file chosen for a request. Whether it has the weight and slant asked for is for the
/// caller to see in the face itself (fontconfig's own configuration claims them for any face).
struct FaceChoice {
  std::string file;
  int index = 0;
  std::u16string family;
};

/// The family name to ask fontconfig for: the platform's own faces become their free equivalents,
/// everything else is passed on (fontconfig then falls back to its default sans-serif face).
std::string fontconfig_family(std::u16string_view face);

/// Asks fontconfig for the best installed face; nullopt when fontconfig has nothing at all.
/// The caller holds the FreeType library's lock.
std::optional<FaceChoice> find_face(FcConfig* config, std::string_view family, const FontSpec& spec);

}  // namespace gdi::font
