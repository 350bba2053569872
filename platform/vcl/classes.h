// Persistent objects and components: ownership by an owner that destroys what it owns, names, and the
// registry of classes that form descriptions may name.
#pragma once

#include <vector>

#include "platform/vcl/system.h"
#include "platform/vcl/typinfo.h"

/// An object with published properties that can be copied from another of its kind.
class TPersistent : public TObject {
  VCL_DECLARE_CLASS(TPersistent)
 public:
  /// Copies Source's state; raises EConvertError when the classes do not fit.
  virtual void Assign(const TPersistent* Source);
};

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

/// A component belongs to its owner: the owner's destruction destroys it. Freeing a component first
/// removes it from its owner.
class TComponent : public TPersistent {
  VCL_DECLARE_CLASS(TComponent)
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return m_owner; }
  const String& Name() const { return m_name; }
  /// Raises EComponentError for a name that is not an identifier or is taken among the owner's components.
  virtual void SetName(const String& NewName);
  std::intptr_t Tag() const { return m_tag; }
  void SetTag(std::intptr_t Tag) { m_tag = Tag; }

  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  /// The owned component at Index (0-based); raises EListError out of range.
  TComponent* Components(int Index) const;
  /// The owned component of that name (names compare without case), or nil.
  TComponent* FindComponent(const String& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  TComponentState ComponentState() const { return m_state; }
  void SetComponentState(TComponentState State) { m_state = State; }

  void BeforeDestruction() override;
  /// Told by a form description of the object this one was written inside when that is no control's
  /// parent (a field inside its dataset); the default ignores it.
  virtual void SetParentComponent(TComponent* Value) { (void)Value; }

 protected:
  /// Told about components inserted into and removed from this one.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  /// Runs after a form description has set all properties.
  virtual void Loaded();
  friend class TReader;

 private:
  TComponent* m_owner = nullptr;
  String m_name;
  std::intptr_t m_tag = 0;
  std::vector<TComponent*> m_components;
  TComponentState m_state;
};

/// Makes a class known to form descriptions by its name.
void RegisterClass(TClass AClass);
/// The registered class of that name, or nil.
TClass GetClass(std::string_view ClassName);
/// As GetClass, but raises EClassNotFound.
TClass FindClass(std::string_view ClassName);
