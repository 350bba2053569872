// resolve(): the process-wide cache of fonts by request.
#include <cstddef>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/font/font_engine.h"
#include "platform/gdi/font/font_impl.h"

namespace gdi::font {
namespace {

// Fonts still in use beyond this many cached requests stay; unused ones are dropped first.
constexpr std::size_t kCacheSoftLimit = 256;

struct SpecHash {
  std::size_t operator()(const FontSpec& s) const {
    std::size_t h = std::hash<std::u16string>{}(s.face);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<int>{}(s.height));
    mix(std::hash<int>{}(s.width));
    mix(std::hash<int>{}(s.weight));
    mix((s.italic ? 1u : 0u) | (s.underline ? 2u : 0u) | (s.strikeout ? 4u : 0u) | (s.antialias ? 8u : 0u));
    return h;
  }
};

struct FontCache {
  std::mutex mutex;  // taken before the FreeType lock, never after it
  std::unordered_map<FontSpec, std::shared_ptr<const Font>, SpecHash> fonts;
};

FontCache& font_cache() {
  static FontCache cache;
  return cache;
}

void drop_unused(FontCache& cache) {
  std::erase_if(cache.fonts, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace

std::shared_ptr<const Font> resolve(const FontSpec& spec) {
  FontCache& cache = font_cache();
  std::lock_guard lock(cache.mutex);
  if (auto it = cache.fonts.find(spec); it != cache.fonts.end()) return it->second;
  if (cache.fonts.size() >= kCacheSoftLimit) drop_unused(cache);
  auto font = std::make_shared<const Font>(std::make_unique<FontImpl>(spec));
  cache.fonts.emplace(spec, font);
  return font;
}

}  // namespace gdi::font
