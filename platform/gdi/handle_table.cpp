// The handle table: handle values, lookups, deferred deletion and live counts.
#include "platform/gdi/gdi_object.h"

namespace gdi {

// Maps handle values to shared GDI objects and decides when a deleted object leaves the table. A
// lookup shares ownership with its caller, while remove either erases the entry or, if the object
// is still selected, marks it for release_if_unused to erase later. The destructor clears m_alive
// so that a release arriving during teardown leaves the map alone.
HandleTable::~HandleTable() { m_alive = false; }

HandleTable& handles() {
  static HandleTable table;
  return table;
}

HGDIOBJ HandleTable::add(std::shared_ptr<GdiObject> object, bool stock) {
  if (!object) return nullptr;
  // Values step up by 4 and a removed one is not handed out again, so a stale handle does not
  // resolve to a newer object.
  m_next += 4;
  auto handle = reinterpret_cast<HGDIOBJ>(m_next);
  object->m_handle = handle;
  object->m_stock = stock;
  m_objects.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<GdiObject> HandleTable::find(HGDIOBJ handle) const {
  if (!handle) return nullptr;
  auto it = m_objects.find(handle);
  return it == m_objects.end() ? nullptr : it->second;
}

bool HandleTable::remove(HGDIOBJ handle) {
  auto it = m_objects.find(handle);
  if (it == m_objects.end()) return false;
  GdiObject& object = *it->second;
  if (object.m_stock) return true;
  if (object.m_selections > 0) {
    // As on the NT family: the call succeeds and the object goes once it is deselected.
    object.m_delete_pending = true;
    return true;
  }
  // Moved out first so that the object's destructor can run after erase has finished, not in the
  // middle of changing the map.
  auto keep = std::move(it->second);
  m_objects.erase(it);
  return true;
}

void HandleTable::release_if_unused(GdiObject& object) {
  if (!m_alive || object.m_selections > 0 || !object.m_delete_pending) return;
  auto it = m_objects.find(object.m_handle);
  if (it == m_objects.end()) return;
  auto keep = std::move(it->second);
  m_objects.erase(it);
}

std::size_t HandleTable::live(DWORD type) const {
  std::size_t n = 0;
  for (const auto& [handle, object] : m_objects) {
    if (object->m_stock) continue;
    const DWORD t = object->type();
    // OBJ_DC takes in memory DCs too, while asking for OBJ_MEMDC counts those alone.
    if (t == type || (type == OBJ_DC && t == OBJ_MEMDC)) ++n;
  }
  return n;
}

std::size_t HandleTable::live_total() const {
  std::size_t n = 0;
  for (const auto& [handle, object] : m_objects) n += object->m_stock ? 0 : 1;
  return n;
}

}  // namespace gdi
