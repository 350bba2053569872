// Component references as published properties: a property that names another component of the same
// form (a grid's DataSource, a data source's DataSet), written in a form description by that name.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/classes.h"

namespace vcl_detail {

/// Sets a reference property from a value: a component (nil clears it) or a component's name, looked up
/// among the components of self's owner. A name not found while self is being read from a form
/// description is kept until the whole form is read (TComponentFixups). False when the value names no
/// component or one of another class.
bool set_component_ref(TObject* self, const TPropInfo& info, const TValue& value,
                       bool (*assign)(TObject* self, TObject* component));

}  // namespace vcl_detail

/// A reference to another component: the getter answers a T*, the setter takes one.
template <auto Getter, auto Setter>
constexpr TPropInfo ComponentProp(const char* name) {
  using G = vcl_detail::GetterOf<Getter>;
  using S = vcl_detail::SetterOf<Setter>;
  using Target = std::remove_pointer_t<typename S::Value>;
  return TPropInfo{
      name, TTypeKind::tkClass,
      [](const TObject* self, const TPropInfo&) { return TValue(static_cast<TObject*>(G::call(self))); },
      [](TObject* self, const TPropInfo& info, const TValue& v) {
        return vcl_detail::set_component_ref(self, info, v, [](TObject* s, TObject* component) {
          auto* typed = dynamic_cast<Target*>(component);
          if (component != nullptr && typed == nullptr) return false;
          S::call(s, typed);
          return true;
        });
      }};
}

/// While alive, references to components not yet read are kept instead of refused; Resolve sets them
/// once the whole form is read. Whatever is left unresolved is dropped with the scope.
class TComponentFixups {
 public:
  TComponentFixups();
  ~TComponentFixups();
  TComponentFixups(const TComponentFixups&) = delete;
  TComponentFixups& operator=(const TComponentFixups&) = delete;

  /// Sets every kept reference to the component of its name owned by Root (or Root itself); answers
  /// the references that name none, as "Grid1.DataSource = Source9".
  std::vector<std::string> Resolve(TComponent* Root);

 private:
  std::size_t m_start;
};
