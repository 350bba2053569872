// Run-time type information: published properties of a class, found by name, read and written
// through type-erased accessors (GetPropInfo, GetMethodProp and friends), and small sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/vcl/system.h"

/// A set of the values of an enumeration (at most 32 of them), as the platform's set types.
template <typename E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> values) {
    for (E v : values) m_bits |= bit(v);
  }
  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet s;
    s.m_bits = bits;
    return s;
  }
  constexpr std::uint32_t Bits() const { return m_bits; }
  constexpr bool Contains(E v) const { return (m_bits & bit(v)) != 0; }
  constexpr bool Empty() const { return m_bits == 0; }
  constexpr TSet& Include(E v) { return m_bits |= bit(v), *this; }
  constexpr TSet& Exclude(E v) { return m_bits &= ~bit(v), *this; }
  constexpr TSet operator<<(E v) const { return TSet(*this).Include(v); }
  constexpr TSet operator>>(E v) const { return TSet(*this).Exclude(v); }
  friend constexpr bool operator==(const TSet&, const TSet&) = default;

 private:
  static constexpr std::uint32_t bit(E v) { return std::uint32_t{1} << static_cast<unsigned>(v); }
  std::uint32_t m_bits = 0;
};

enum class TTypeKind { tkInteger, tkEnumeration, tkSet, tkString, tkClass, tkMethod, tkList, tkComponent };

/// An identifier as a value: an enumeration value, a colour name, an event handler's name.
struct TIdent {
  std::string Name;
};
/// The members of a set by name.
struct TSetValue {
  std::vector<std::string> Names;
};
/// A parenthesised list of values as written in a form description, each as its text (strings as they
/// are, identifiers and numbers as written): string lists, and the per-item flags of list controls.
struct TListValue {
  std::vector<String> Items;
};
/// A method with the signature tag of its parameters.
struct TMethodValue {
  TMethod Method;
  const void* Signature = nullptr;
};

/// A property value on its way in or out of an object.
using TValue =
    std::variant<std::monostate, std::int64_t, String, TIdent, TSetValue, TMethodValue, TObject*, TListValue>;

/// One published property: its name, kind and accessors. Set answers false when the value does not fit
/// the property (wrong kind, unknown identifier, handler of another signature).
struct TPropInfo {
  const char* Name;
  TTypeKind Kind;
  TValue (*Get)(const TObject* self, const TPropInfo& info);
  bool (*Set)(TObject* self, const TPropInfo& info, const TValue& value);
  const std::string_view* Names = nullptr;  // identifiers of an enumeration or set, by ordinal
  std::size_t NameCount = 0;
  /// For integer properties that also take identifiers (colours, cursors).
  bool (*IdentToInt)(std::string_view ident, std::int64_t& value) = nullptr;
  /// For string properties that name a file: a form description gives a relative name from where the
  /// description lies (see ReadFormDescription).
  bool FileName = false;
};

using PPropInfo = const TPropInfo*;

/// The published property of that name in the class or its nearest ancestor that has one; nil if none.
PPropInfo GetPropInfo(TClass cls, std::string_view PropName);
PPropInfo GetPropInfo(const TObject* Instance, std::string_view PropName);

/// The handler of a method property: code and object, both nil when unassigned.
TMethod GetMethodProp(const TObject* Instance, PPropInfo PropInfo);
TMethod GetMethodProp(const TObject* Instance, std::string_view PropName);
/// Assigns a handler; the caller vouches that it has the event's signature.
void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value);

std::int64_t GetOrdProp(const TObject* Instance, PPropInfo PropInfo);
void SetOrdProp(TObject* Instance, PPropInfo PropInfo, std::int64_t Value);
String GetStrProp(const TObject* Instance, PPropInfo PropInfo);
void SetStrProp(TObject* Instance, PPropInfo PropInfo, const String& Value);
TObject* GetObjectProp(const TObject* Instance, PPropInfo PropInfo);

// ---------------------------------------------------------------------------------------------
// Builders of property tables. Getters are const member functions, setters take the value. Owner names
// the class whose table holds the property when the accessors belong to a base that is no TObject.

namespace vcl_detail {

/// The object an accessor runs on. The property tables are built per class, so self is an Owner, the class
/// whose table holds the property (without one, the accessor's own class C): it is cast down to Owner
/// and then converted to C. Going through Owner lets an accessor belong to a base that is no TObject (a
/// mix-in such as the data-aware controls' field control), which no cast from TObject alone can reach.
template <typename C, typename Owner>
struct AccessorHost {
  using Type = std::conditional_t<std::is_void_v<Owner>, C, Owner>;
  static_assert(std::is_base_of_v<TObject, Type>,
                "an accessor of a class that is no TObject needs its owner class");
  static_assert(std::is_base_of_v<C, Type>, "the owner class must derive from the accessor's class");
};

template <typename C, typename Owner>
const C* accessor_object(const TObject* self) {
  return static_cast<const typename AccessorHost<C, Owner>::Type*>(self);
}
template <typename C, typename Owner>
C* accessor_object(TObject* self) {
  return static_cast<typename AccessorHost<C, Owner>::Type*>(self);
}

template <auto G, typename Owner = void>
struct GetterOf;
template <typename C, typename R, R (C::*G)() const, typename Owner>
struct GetterOf<G, Owner> {
  using Class = C;
  using Result = std::remove_cvref_t<R>;
  static decltype(auto) call(const TObject* self) { return (accessor_object<C, Owner>(self)->*G)(); }
};

template <auto S, typename Owner = void>
struct SetterOf;
template <typename C, typename V, void (C::*S)(V), typename Owner>
struct SetterOf<S, Owner> {
  using Value = std::remove_cvref_t<V>;
  static void call(TObject* self, const Value& v) { (accessor_object<C, Owner>(self)->*S)(v); }
};

bool ident_ordinal(const TPropInfo& info, const TValue& value, std::int64_t& ordinal);
bool set_bits(const TPropInfo& info, const TValue& value, std::uint32_t& bits);

}  // namespace vcl_detail

template <auto Getter, auto Setter, typename Owner = void>
constexpr TPropInfo IntProp(const char* name,
                            bool (*ident_to_int)(std::string_view, std::int64_t&) = nullptr) {
  using G = vcl_detail::GetterOf<Getter, Owner>;
  using S = vcl_detail::SetterOf<Setter, Owner>;
  return TPropInfo{
      name,
      TTypeKind::tkInteger,
      [](const TObject* self, const TPropInfo&) { return TValue(static_cast<std::int64_t>(G::call(self))); },
      [](TObject* self, const TPropInfo& info, const TValue& v) {
        std::int64_t n = 0;
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
          n = *i;
        } else if (const auto* id = std::get_if<TIdent>(&v);
                   id == nullptr || info.IdentToInt == nullptr || !info.IdentToInt(id->Name, n)) {
          return false;
        }
        S::call(self, static_cast<typename S::Value>(n));
        return true;
      },
      nullptr,
      0,
      ident_to_int};
}

template <auto Getter, auto Setter, typename Owner = void>
constexpr TPropInfo StrProp(const char* name) {
  using G = vcl_detail::GetterOf<Getter, Owner>;
  using S = vcl_detail::SetterOf<Setter, Owner>;
  return TPropInfo{name, TTypeKind::tkString,
                   [](const TObject* self, const TPropInfo&) { return TValue(String(G::call(self))); },
                   [](TObject* self, const TPropInfo&, const TValue& v) {
                     const auto* s = std::get_if<String>(&v);
                     if (s == nullptr) return false;
                     S::call(self, *s);
                     return true;
                   }};
}

/// A string property naming a file, which form descriptions may give relative to themselves.
template <auto Getter, auto Setter>
constexpr TPropInfo FileNameProp(const char* name) {
  TPropInfo info = StrProp<Getter, Setter>(name);
  info.FileName = true;
  return info;
}

inline constexpr std::string_view kBooleanNames[] = {"False", "True"};

/// An enumeration property (booleans included) whose identifiers are listed by ordinal.
template <auto Getter, auto Setter, typename Owner = void, std::size_t N>
constexpr TPropInfo EnumProp(const char* name, const std::string_view (&names)[N]) {
  using G = vcl_detail::GetterOf<Getter, Owner>;
  using S = vcl_detail::SetterOf<Setter, Owner>;
  return TPropInfo{
      name,
      TTypeKind::tkEnumeration,
      [](const TObject* self, const TPropInfo&) { return TValue(static_cast<std::int64_t>(G::call(self))); },
      [](TObject* self, const TPropInfo& info, const TValue& v) {
        std::int64_t n = 0;
        if (!vcl_detail::ident_ordinal(info, v, n)) return false;
        S::call(self, static_cast<typename S::Value>(n));
        return true;
      },
      names,
      N};
}

template <auto Getter, auto Setter, typename Owner = void>
constexpr TPropInfo BoolProp(const char* name) {
  return EnumProp<Getter, Setter, Owner>(name, kBooleanNames);
}

/// A set property over an enumeration whose identifiers are listed by ordinal.
template <auto Getter, auto Setter, typename Owner = void, std::size_t N>
constexpr TPropInfo SetProp(const char* name, const std::string_view (&names)[N]) {
  using G = vcl_detail::GetterOf<Getter, Owner>;
  using S = vcl_detail::SetterOf<Setter, Owner>;
  return TPropInfo{name,
                   TTypeKind::tkSet,
                   [](const TObject* self, const TPropInfo&) {
                     return TValue(static_cast<std::int64_t>(G::call(self).Bits()));
                   },
                   [](TObject* self, const TPropInfo& info, const TValue& v) {
                     std::uint32_t bits = 0;
                     if (!vcl_detail::set_bits(info, v, bits)) return false;
                     S::call(self, S::Value::FromBits(bits));
                     return true;
                   },
                   names,
                   N};
}

/// A property written as a parenthesised list: the getter and setter take a TListValue.
template <auto Getter, auto Setter, typename Owner = void>
constexpr TPropInfo ListProp(const char* name) {
  using G = vcl_detail::GetterOf<Getter, Owner>;
  using S = vcl_detail::SetterOf<Setter, Owner>;
  return TPropInfo{name, TTypeKind::tkList,
                   [](const TObject* self, const TPropInfo&) { return TValue(G::call(self)); },
                   [](TObject* self, const TPropInfo&, const TValue& v) {
                     const auto* list = std::get_if<TListValue>(&v);
                     if (list == nullptr) return false;
                     S::call(self, *list);
                     return true;
                   }};
}

/// A property holding a sub-object (a font, a brush, a scroll bar) whose own properties are set in turn.
template <auto Getter, typename Owner = void>
constexpr TPropInfo ClassProp(const char* name) {
  using G = vcl_detail::GetterOf<Getter, Owner>;
  return TPropInfo{name, TTypeKind::tkClass,
                   [](const TObject* self, const TPropInfo&) {
                     return TValue(static_cast<TObject*>(
                         const_cast<typename std::remove_pointer_t<typename G::Result>*>(G::call(self))));
                   },
                   [](TObject*, const TPropInfo&, const TValue&) { return false; }};
}

/// A reference to another component (a form's menu, a control's popup menu, a grid's data source, a
/// data source's dataset), named in a form description by the component's name and set once the whole
/// description is read; the setter takes a pointer to the component's class or nil, and the value is
/// refused for a component of another class.
template <auto Getter, auto Setter, typename Owner = void>
constexpr TPropInfo ComponentProp(const char* name) {
  using G = vcl_detail::GetterOf<Getter, Owner>;
  using S = vcl_detail::SetterOf<Setter, Owner>;
  return TPropInfo{
      name, TTypeKind::tkComponent,
      [](const TObject* self, const TPropInfo&) {
        return TValue(static_cast<TObject*>(
            const_cast<std::remove_cv_t<std::remove_pointer_t<typename G::Result>>*>(G::call(self))));
      },
      [](TObject* self, const TPropInfo&, const TValue& v) {
        const auto* object = std::get_if<TObject*>(&v);
        if (object == nullptr) return false;
        auto* component = dynamic_cast<typename S::Value>(*object);
        if (*object != nullptr && component == nullptr) return false;
        S::call(self, component);
        return true;
      }};
}

/// An event property; the event type's parameters are its signature.
template <auto Getter, auto Setter, typename Owner = void>
constexpr TPropInfo MethodProp(const char* name) {
  using G = vcl_detail::GetterOf<Getter, Owner>;
  using S = vcl_detail::SetterOf<Setter, Owner>;
  return TPropInfo{name, TTypeKind::tkMethod,
                   [](const TObject* self, const TPropInfo&) {
                     return TValue(TMethodValue{G::call(self).Method(), nullptr});
                   },
                   [](TObject* self, const TPropInfo&, const TValue& v) {
                     const auto* m = std::get_if<TMethodValue>(&v);
                     if (m == nullptr) return false;
                     using Event = typename S::Value;
                     if (m->Signature != nullptr && m->Signature != Event::Signature()) return false;
                     S::call(self, Event(m->Method));
                     return true;
                   }};
}
