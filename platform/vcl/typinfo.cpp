// Published-property lookup and the type-erased property accessors.
#include "platform/vcl/typinfo.h"

#include "platform/vcl/sysutils.h"

// Finds published properties by name and reads or writes them as plain types. The lookup goes from
// the class up through its ancestors, so a redeclared property hides the inherited one. The
// accessors call the table's Get or Set with a TValue: a null object or property, or a value of
// another type, reads as zero, empty or null. ident_ordinal and set_bits serve the setters that
// typinfo.h builds, turning names into ordinals and bits.
PPropInfo GetPropInfo(TClass cls, std::string_view PropName) {
  for (; cls != nullptr; cls = cls->Parent) {
    for (std::size_t i = 0; i < cls->PropsCount; ++i) {
      if (PropName == cls->Props[i].Name) return &cls->Props[i];
    }
  }
  return nullptr;
}

PPropInfo GetPropInfo(const TObject* Instance, std::string_view PropName) {
  return Instance == nullptr ? nullptr : GetPropInfo(Instance->ClassType(), PropName);
}

TMethod GetMethodProp(const TObject* Instance, PPropInfo PropInfo) {
  if (Instance == nullptr || PropInfo == nullptr || PropInfo->Kind != TTypeKind::tkMethod) return {};
  const TValue v = PropInfo->Get(Instance, *PropInfo);
  const auto* m = std::get_if<TMethodValue>(&v);
  return m == nullptr ? TMethod{} : m->Method;
}

TMethod GetMethodProp(const TObject* Instance, std::string_view PropName) {
  return GetMethodProp(Instance, GetPropInfo(Instance, PropName));
}

void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value) {
  if (Instance == nullptr || PropInfo == nullptr || PropInfo->Kind != TTypeKind::tkMethod) return;
  // With a null signature, the setter made by MethodProp skips its signature check.
  PropInfo->Set(Instance, *PropInfo, TMethodValue{Value, nullptr});
}

std::int64_t GetOrdProp(const TObject* Instance, PPropInfo PropInfo) {
  if (Instance == nullptr || PropInfo == nullptr) return 0;
  const TValue v = PropInfo->Get(Instance, *PropInfo);
  // Enumerations read as their ordinal and sets as their bits, since those getters also return an
  // int64.
  const auto* n = std::get_if<std::int64_t>(&v);
  return n == nullptr ? 0 : *n;
}

void SetOrdProp(TObject* Instance, PPropInfo PropInfo, std::int64_t Value) {
  if (Instance == nullptr || PropInfo == nullptr) return;
  if (PropInfo->Kind == TTypeKind::tkEnumeration) {
    if (Value < 0 || static_cast<std::size_t>(Value) >= PropInfo->NameCount)
      throw EConvertError(u"Invalid property value");
    // The setter made by EnumProp accepts names only, so the ordinal is turned into its name
    // first: 1 on a boolean property becomes "True".
    PropInfo->Set(Instance, *PropInfo, TIdent{std::string(PropInfo->Names[Value])});
    return;
  }
  if (PropInfo->Kind == TTypeKind::tkSet) {
    TSetValue set;
    // Bits without a name are dropped silently, unlike an enumeration's ordinal out of range,
    // which throws. A Value of 5 gives the first and third names.
    for (std::size_t i = 0; i < PropInfo->NameCount && i < 32; ++i) {
      if ((static_cast<std::uint64_t>(Value) >> i) & 1) set.Names.emplace_back(PropInfo->Names[i]);
    }
    PropInfo->Set(Instance, *PropInfo, set);
    return;
  }
  PropInfo->Set(Instance, *PropInfo, Value);
}

String GetStrProp(const TObject* Instance, PPropInfo PropInfo) {
  if (Instance == nullptr || PropInfo == nullptr) return {};
  const TValue v = PropInfo->Get(Instance, *PropInfo);
  // The pointer leads into v, so the string is copied out before v goes.
  const auto* s = std::get_if<String>(&v);
  return s == nullptr ? String() : *s;
}

void SetStrProp(TObject* Instance, PPropInfo PropInfo, const String& Value) {
  // The result of Set is dropped: a property that doesn't take strings stays unchanged, without an
  // error.
  if (Instance != nullptr && PropInfo != nullptr) PropInfo->Set(Instance, *PropInfo, Value);
}

TObject* GetObjectProp(const TObject* Instance, PPropInfo PropInfo) {
  if (Instance == nullptr || PropInfo == nullptr) return nullptr;
  const TValue v = PropInfo->Get(Instance, *PropInfo);
  const auto* o = std::get_if<TObject*>(&v);
  return o == nullptr ? nullptr : *o;
}

namespace vcl_detail {

bool ident_ordinal(const TPropInfo& info, const TValue& value, std::int64_t& ordinal) {
  const auto* id = std::get_if<TIdent>(&value);
  if (id == nullptr) return false;
  for (std::size_t i = 0; i < info.NameCount; ++i) {
    // The match is exact, case included; without one, ordinal keeps the caller's value.
    if (info.Names[i] == id->Name) {
      ordinal = static_cast<std::int64_t>(i);
      return true;
    }
  }
  return false;
}

bool set_bits(const TPropInfo& info, const TValue& value, std::uint32_t& bits) {
  const auto* set = std::get_if<TSetValue>(&value);
  if (set == nullptr) return false;
  bits = 0;
  for (const std::string& name : set->Names) {
    std::int64_t ordinal = 0;
    // One unknown name refuses the whole set. bits may then be partly filled, so it counts only
    // when the result is true. Ordinals from 32 up would shift past the 32-bit mask.
    if (!ident_ordinal(info, TIdent{name}, ordinal) || ordinal >= 32) return false;
    bits |= std::uint32_t{1} << ordinal;
  }
  return true;
}

}  // namespace vcl_detail
