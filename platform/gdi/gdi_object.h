// GDI objects and the handle table that owns them, with live counts per type and deferred deletion.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/gdi/wingdi.h"

namespace gdi {

/// Base of every object behind a GDI handle. The handle table owns objects; DCs hold references.
class GdiObject {
 public:
  explicit GdiObject(DWORD type) : m_type(type) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  DWORD type() const { return m_type; }
  HGDIOBJ handle() const { return m_handle; }
  bool is_stock() const { return m_stock; }
  /// How many DC states (current and saved) hold this object.
  int selections() const { return m_selections; }
  bool delete_pending() const { return m_delete_pending; }

 private:
  friend class HandleTable;
  template <class T>
  friend class Selected;

  DWORD m_type;
  HGDIOBJ m_handle = nullptr;
  bool m_stock = false;
  bool m_delete_pending = false;
  int m_selections = 0;
};

/// The process-wide table from handle values to objects.
class HandleTable {
 public:
  HandleTable() = default;
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  /// Registers an object and returns its new handle.
  HGDIOBJ add(std::shared_ptr<GdiObject> object, bool stock = false);
  /// The object behind a handle, nullptr for an unknown or freed one.
  std::shared_ptr<GdiObject> find(HGDIOBJ handle) const;
  template <class T>
  std::shared_ptr<T> find_as(HGDIOBJ handle) const {
    return std::dynamic_pointer_cast<T>(find(handle));
  }
  /// DeleteObject semantics: frees now, or marks for freeing when the last DC deselects it. Stock
  /// objects are never freed. False for an unknown handle.
  bool remove(HGDIOBJ handle);
  /// Frees a delete-pending object once nothing selects it any more.
  void release_if_unused(GdiObject& object);

  std::size_t live(DWORD type) const;
  std::size_t live_total() const;

 private:
  std::unordered_map<HGDIOBJ, std::shared_ptr<GdiObject>> m_objects;
  std::uintptr_t m_next = 0x1000;
  bool m_alive = true;
};

HandleTable& handles();

/// A DC state's reference to a selected object: counts the selection so that a deleted object stays
/// alive until the last state holding it lets go.
template <class T>
class Selected {
 public:
  Selected() = default;
  explicit Selected(std::shared_ptr<T> object) : m_object(std::move(object)) { acquire(); }
  Selected(const Selected& other) : m_object(other.m_object) { acquire(); }
  Selected& operator=(const Selected& other) {
    if (this != &other) {
      Selected copy(other);
      swap(copy);
    }
    return *this;
  }
  Selected(Selected&& other) noexcept : m_object(std::move(other.m_object)) { other.m_object.reset(); }
  Selected& operator=(Selected&& other) noexcept {
    Selected moved(std::move(other));
    swap(moved);
    return *this;
  }
  ~Selected() { release(); }

  T* get() const { return m_object.get(); }
  T* operator->() const { return m_object.get(); }
  T& operator*() const { return *m_object; }
  const std::shared_ptr<T>& shared() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  HGDIOBJ handle() const { return m_object ? m_object->handle() : nullptr; }

 private:
  void swap(Selected& other) noexcept { m_object.swap(other.m_object); }
  void acquire() {
    if (m_object) ++m_object->m_selections;
  }
  void release() {
    if (!m_object) return;
    --m_object->m_selections;
    auto keep = std::move(m_object);
    m_object.reset();
    if (keep->m_selections == 0 && keep->m_delete_pending) handles().release_if_unused(*keep);
  }

  std::shared_ptr<T> m_object;
};

}  // namespace gdi
