// The process's one FreeType library and fontconfig configuration, and the lock that guards both.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>
#include <utility>

namespace gdi::font {

/// FreeType's library object and every face made from it are not thread-safe, so all calls into
/// FreeType and fontconfig take `mutex`. Faces keep a shared_ptr to this object, which keeps the
/// library (and the mutex) alive until the last face is gone, whatever the order of static
/// destruction at exit.
class FreeTypeLibrary {
 public:
  FreeTypeLibrary();
  ~FreeTypeLibrary();
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

  /// Nil when FreeType could not be initialised.
  FT_Library library() const { return m_library; }
  /// Nil when fontconfig could not load its configuration.
  FcConfig* config() const { return m_config; }

  std::mutex mutex;

 private:
  FT_Library m_library = nullptr;
  FcConfig* m_config = nullptr;
};

/// The shared instance, created on first use.
std::shared_ptr<FreeTypeLibrary> freetype_library();

/// Owns one FT_Face; FT_Done_Face runs under the library's lock.
class FaceHandle {
 public:
  FaceHandle() = default;
  FaceHandle(std::shared_ptr<FreeTypeLibrary> library, FT_Face face)
      : m_library(std::move(library)), m_face(face) {}
  ~FaceHandle() { reset(); }
  FaceHandle(FaceHandle&& other) noexcept
      : m_library(std::move(other.m_library)), m_face(std::exchange(other.m_face, nullptr)) {}
  FaceHandle& operator=(FaceHandle&& other) noexcept;
  FaceHandle(const FaceHandle&) = delete;
  FaceHandle& operator=(const FaceHandle&) = delete;

  FT_Face get() const { return m_face; }
  explicit operator bool() const { return m_face != nullptr; }

 private:
  void reset();

  std::shared_ptr<FreeTypeLibrary> m_library;
  FT_Face m_face = nullptr;
};

}  // namespace gdi::font
