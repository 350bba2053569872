// Collections: lists of items of one class, owned by the collection, such as a status bar's panels or a
// header's sections; form descriptions write them as <item ... end>.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/classes.h"

class TCollection;

/// An item of a collection. Changing a property of an item calls Changed, which tells its collection.
class TCollectionItem : public TPersistent {
  VCL_DECLARE_CLASS(TCollectionItem)
 public:
  explicit TCollectionItem(TCollection* Collection) : m_collection(Collection) {}
  TCollection* Collection() const { return m_collection; }
  /// The item's place in its collection.
  int Index() const;

 protected:
  void Changed();

 private:
  TCollection* m_collection;
};

/// A collection owns its items and makes new ones of its item class. OnChange runs after every
/// change (an item added, deleted or changed, the collection cleared).
class TCollection : public TPersistent {
  VCL_DECLARE_CLASS(TCollection)
 public:
  using TItemFactory = std::unique_ptr<TCollectionItem> (*)(TCollection* Collection);
  explicit TCollection(TItemFactory Factory) : m_factory(Factory) {}
  ~TCollection() override;

  int Count() const { return static_cast<int>(m_items.size()); }
  /// The item at Index; raises EListError out of range.
  TCollectionItem* Items(int Index) const;
  /// A new item at the end.
  TCollectionItem* Add();
  void Delete(int Index);
  void Clear();
  int IndexOf(const TCollectionItem* Item) const;
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }
  void Changed() { m_on_change(this); }

 private:
  TItemFactory m_factory;
  std::vector<std::unique_ptr<TCollectionItem>> m_items;
  TNotifyEvent m_on_change;
};

/// A collection of items of class T with typed access.
template <typename T>
class TTypedCollection : public TCollection {
 public:
  TTypedCollection()
      : TCollection(
            [](TCollection* c) -> std::unique_ptr<TCollectionItem> { return std::make_unique<T>(c); }) {}
  T* Items(int Index) const { return static_cast<T*>(TCollection::Items(Index)); }
  T* Add() { return static_cast<T*>(TCollection::Add()); }
};
