// Finding the installed face for a requested face name, weight and slant with fontconfig.
#include "platform/gdi/font/face_lookup.h"

#include <algorithm>
#include <memory>

#include "platform/kernel/unicode.h"

namespace gdi::font {
namespace {

// Face names compare without regard to case on the platform.
bool same_name(std::u16string_view a, std::u16string_view b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

struct Alias {
  std::u16string_view face;
  const char* family;
};

// The Liberation families are metric-compatible with the platform's core fonts, so text keeps
// the widths it has there. "MS Sans Serif" is a bitmap font with no free twin (the dialog face
// "MS Shell Dlg" maps to it); at character heights 8 to 11 px its 8 pt strike is used, whose
// letters average 6 px (the classic dialog base unit). Measured with this engine, the average
// advance of "A".."Z","a".."z" at -8/-9/-10/-11 px is 4.5/5.5/6.0/6.2 for Liberation Sans,
// 4.9/5.7/6.2/6.8 for DejaVu Sans, 4.5/5.0/5.7/6.1 for DejaVu Sans Condensed and
// 3.8/4.4/4.8/5.5 for Liberation Sans Narrow. DejaVu Sans would widen 8 pt text by a tenth and
// push captions out of controls sized for the original; Narrow is too narrow. Liberation Sans
// and DejaVu Sans Condensed both average 6 px at 10-11 px, where dialogs are laid out;
// Liberation Sans is nearer at 9 px and keeps normal letter shapes.
constexpr Alias kAliases[] = {
    {u"Arial", "Liberation Sans"},        {u"Times New Roman", "Liberation Serif"},
    {u"Courier New", "Liberation Mono"},  {u"MS Sans Serif", "Liberation Sans"},
    {u"MS Shell Dlg", "Liberation Sans"},
};

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

std::string fontconfig_family(std::u16string_view face) {
  if (face.empty()) return "sans-serif";
  for (const Alias& alias : kAliases) {
    if (same_name(face, alias.face)) return alias.family;
  }
  return kernel::to_utf8(face);
}

std::optional<FaceChoice> find_face(FcConfig* config, std::string_view family, const FontSpec& spec) {
  if (!config) return std::nullopt;
  const bool bold = spec.weight >= 600;
  Pattern pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  const std::string family_name(family);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family_name.c_str()));
  // Only two weights exist for a request, as with the platform's core fonts: bold or regular.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern)) return std::nullopt;
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match || result != FcResultMatch) return std::nullopt;

  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FaceChoice choice;
  choice.file = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) choice.index = index;
  FcChar8* matched_family = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matched_family) == FcResultMatch && matched_family) {
    choice.family = kernel::to_utf16(reinterpret_cast<const char*>(matched_family));
  }
  return choice;
}

}  // namespace gdi::font
