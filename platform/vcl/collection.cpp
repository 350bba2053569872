// TCollectionItem and TCollection.
#include "platform/vcl/collection.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"

// Keeps the items in a vector of owning pointers and sends each change of the list or of an item
// through TCollection::Changed, which runs OnChange.
VCL_DEFINE_CLASS(TCollectionItem, TPersistent)
VCL_DEFINE_CLASS(TCollection, TPersistent)

int TCollectionItem::Index() const { return m_collection != nullptr ? m_collection->IndexOf(this) : -1; }

void TCollectionItem::Changed() {
  if (m_collection != nullptr) m_collection->Changed();
}

TCollection::~TCollection() = default;

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds");
  return m_items[static_cast<std::size_t>(Index)].get();
}

TCollectionItem* TCollection::Add() {
  m_items.push_back(m_factory(this));
  // The item is already in the vector here, so an OnChange handler can find it with Items or
  // IndexOf.
  Changed();
  return m_items.back().get();
}

void TCollection::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds");
  // Erasing the pointer frees the item, and the items after it move down one place.
  m_items.erase(m_items.begin() + Index);
  Changed();
}

void TCollection::Clear() {
  // Clearing an empty collection changes nothing, so OnChange does not run.
  if (m_items.empty()) return;
  m_items.clear();
  Changed();
}

int TCollection::IndexOf(const TCollectionItem* Item) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].get() == Item) return static_cast<int>(i);
  }
  return -1;
}
