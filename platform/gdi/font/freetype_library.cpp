// The process's one FreeType library and fontconfig configuration, and the lock that guards both.
#include "platform/gdi/font/freetype_library.h"

#include <utility>

namespace gdi::font {

FreeTypeLibrary::FreeTypeLibrary() {
  // Failure of either library leaves its pointer nil without throwing.
  if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
  m_config = FcInitLoadConfigAndFonts();
}

FreeTypeLibrary::~FreeTypeLibrary() {
  if (m_config) FcConfigDestroy(m_config);
  if (m_library) FT_Done_FreeType(m_library);
}

std::shared_ptr<FreeTypeLibrary> freetype_library() {
  static const std::shared_ptr<FreeTypeLibrary> instance = std::make_shared<FreeTypeLibrary>();
  return instance;
}

FaceHandle& FaceHandle::operator=(FaceHandle&& other) noexcept {
  if (this == &other) return *this;
  // Closes the old face while m_library still refers to the library it came from.
  reset();
  m_library = std::move(other.m_library);
  m_face = std::exchange(other.m_face, nullptr);
  return *this;
}

void FaceHandle::reset() {
  if (m_face) {
    // This mutex is not recursive: a thread holding it must not destroy or overwrite a non-empty
    // handle.
    std::lock_guard lock(m_library->mutex);
    FT_Done_Face(m_face);
    m_face = nullptr;
  }
  // Runs after the lock's scope, since dropping the last reference destroys the mutex too.
  m_library.reset();
}

}  // namespace gdi::font
