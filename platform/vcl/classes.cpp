// TPersistent, TComponent and the class registry.
#include "platform/vcl/classes.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/sysutils.h"

// Keeps the ownership tree of components, finds components by name, and maps class names to
// classes for the whole program. The owner pointer and the owner's list are two ends of one link,
// which InsertComponent and RemoveComponent change together; the constructor and destructor go
// through them as well. Destroying an owner therefore destroys its components, and destroying a
// component alone takes it out of its owner's list.
VCL_DEFINE_CLASS(TPersistent, TObject)
VCL_DEFINE_CLASS(TComponent, TPersistent)

void TPersistent::Assign(const TPersistent* Source) {
  // Nothing is copied at this level: every call that arrives here throws, naming both classes.
  const String from = Source == nullptr ? u"nil" : Source->ClassName();
  throw EConvertError(u"Cannot assign a " + from + u" to a " + ClassName());
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Derived parts are already gone here, so the removals below reach this class's own empty
  // Notification, not an override.
  m_state.Include(csDestroying);
  // Owned components go last-first; each one's destructor takes itself off the list.
  while (!m_components.empty()) {
    TComponent* c = m_components.back();
    // Called while the child is still whole, so its overrides can run before the delete.
    c->BeforeDestruction();
    std::unique_ptr<TComponent> owned(c);
  }
  if (m_owner != nullptr) m_owner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() { m_state.Include(csDestroying); }

namespace {

bool is_identifier(const String& s) {
  if (s.empty()) return false;
  auto alpha = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
  if (!alpha(s[0])) return false;
  return std::all_of(s.begin(), s.end(), [&](char16_t c) { return alpha(c) || (c >= u'0' && c <= u'9'); });
}

}  // namespace

void TComponent::SetName(const String& NewName) {
  if (NewName == m_name) return;
  if (!NewName.empty() && !is_identifier(NewName))
    throw EComponentError(u"'" + NewName + u"' is not a valid component name");
  if (!NewName.empty() && m_owner != nullptr) {
    TComponent* other = m_owner->FindComponent(NewName);
    // Names compare without case, so the search can find this component itself; allowing that lets
    // button1 be renamed Button1. The name is stored only after all checks, so a throw keeps the
    // old one.
    if (other != nullptr && other != this)
      throw EComponentError(u"A component named " + NewName + u" already exists");
  }
  m_name = NewName;
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) throw EListError(u"List index out of bounds");
  return m_components[static_cast<std::size_t>(Index)];
}

TComponent* TComponent::FindComponent(const String& AName) const {
  // Unnamed components hold an empty name, which would otherwise match the first of them.
  if (AName.empty()) return nullptr;
  for (TComponent* c : m_components) {
    if (SameText(c->m_name, AName)) return c;
  }
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->m_owner == this) return;
  // A component has one owner at most, so it leaves the old one before it joins this one.
  if (AComponent->m_owner != nullptr) AComponent->m_owner->RemoveComponent(AComponent);
  m_components.push_back(AComponent);
  AComponent->m_owner = this;
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->m_owner != this) return;
  // The notice goes out before the link is cut, so a handler still finds the component in the list
  // with its owner set.
  Notification(AComponent, opRemove);
  std::erase(m_components, AComponent);
  AComponent->m_owner = nullptr;
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::Loaded() { m_state.Exclude(csLoading); }

namespace {

std::map<std::string, TClass, std::less<>>& class_registry() {
  // Built on first use, so registering from another file's static initialiser works whatever the
  // order. The transparent comparison lets GetClass search by string_view without building a
  // string.
  static std::map<std::string, TClass, std::less<>> r;
  return r;
}

}  // namespace

void RegisterClass(TClass AClass) {
  // Registering a name again replaces the earlier class.
  if (AClass != nullptr) class_registry()[AClass->Name] = AClass;
}

TClass GetClass(std::string_view ClassName) {
  auto& r = class_registry();
  auto it = r.find(ClassName);
  return it == r.end() ? nullptr : it->second;
}

TClass FindClass(std::string_view ClassName) {
  TClass c = GetClass(ClassName);
  if (c == nullptr) throw EClassNotFound(u"Class " + kernel::to_utf16(ClassName) + u" not found");
  return c;
}
