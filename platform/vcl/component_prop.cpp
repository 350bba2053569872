// Component reference properties and the references kept until a form is read.
#include "platform/vcl/component_prop.h"

#include <variant>

#include "platform/kernel/unicode.h"

namespace {

// Sets component reference properties from a component or a name, and holds back names that can't
// be found yet. While a form is loading, set_component_ref queues an unknown name as an entry
// here; Resolve later looks it up again and passes the component through the same property setter.
// The queue and the scope count are per thread, so a form must be read and resolved on one thread,
// with a TComponentFixups alive around both.
struct Fixup {
  TComponent* self;
  const TPropInfo* info;
  std::string name;
};

// Fixup scopes nest (a form's ancestors are read inside it); each owns the entries after its start.
thread_local std::vector<Fixup> t_fixups;
thread_local int t_scopes = 0;

// Folds A to Z only, so "Grid1" equals "GRID1" but accented letters must match exactly.
bool same_name(const String& a, const String& b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The component of that name owned by root, or root itself by its own name.
TComponent* find_named(TComponent* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  const String wanted = kernel::to_utf16(name);
  if (TComponent* found = root->FindComponent(wanted)) return found;
  // An unnamed root is excluded, so an empty name can't match it.
  return !root->Name().empty() && same_name(root->Name(), wanted) ? root : nullptr;
}

}  // namespace

bool vcl_detail::set_component_ref(TObject* self, const TPropInfo& info, const TValue& value,
                                   bool (*assign)(TObject* self, TObject* component)) {
  if (const auto* object = std::get_if<TObject*>(&value)) return assign(self, *object);
  const auto* ident = std::get_if<TIdent>(&value);
  if (ident == nullptr) return false;
  if (ident->Name == "nil") return assign(self, nullptr);
  auto* component = dynamic_cast<TComponent*>(self);
  if (component == nullptr) return false;
  if (TComponent* found = find_named(component->Owner(), ident->Name)) return assign(self, found);
  // Without an open scope nobody would resolve the name later, so it is refused at once. True
  // after queuing means accepted, not yet set.
  if (t_scopes == 0 || !component->ComponentState().Contains(csLoading)) return false;
  t_fixups.push_back(Fixup{component, &info, ident->Name});
  return true;
}

TComponentFixups::TComponentFixups() : m_start(t_fixups.size()) { ++t_scopes; }

TComponentFixups::~TComponentFixups() {
  t_fixups.resize(m_start);
  --t_scopes;
}

std::vector<std::string> TComponentFixups::Resolve(TComponent* Root) {
  std::vector<Fixup> pending(t_fixups.begin() + static_cast<std::ptrdiff_t>(m_start), t_fixups.end());
  // The entries leave the queue before any setter runs; an enclosing scope's entries, below
  // m_start, stay.
  t_fixups.resize(m_start);
  std::vector<std::string> missing;
  for (const Fixup& f : pending) {
    TComponent* found = find_named(Root, f.name);
    if (found != nullptr && f.info->Set(f.self, *f.info, TValue(static_cast<TObject*>(found)))) continue;
    missing.push_back(kernel::to_utf8(f.self->Name()) + "." + f.info->Name + " = " + f.name);
  }
  return missing;
}
