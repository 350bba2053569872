// The form printer's class-name test: a control's class is recognised by its own or an ancestor's name.
#include "platform/vcl/system.h"
#include "printing/PrnForm.h"

namespace {

// Short class names are ASCII identifiers; a name is compared code unit by code unit.
template <typename Name>
bool class_chain_has(const TObject* obj, const Name& name) {
  if (obj == nullptr) return false;
  for (TClass cls = obj->ClassType(); cls != nullptr; cls = cls->Parent) {
    const char* own = cls->Name;
    if (own == nullptr) continue;
    std::size_t i = 0;
    while (own[i] != 0 && i < name.size() &&
           static_cast<char16_t>(static_cast<unsigned char>(own[i])) == name[i])
      ++i;
    if (own[i] == 0 && i == name.size()) return true;
  }
  return false;
}

}  // namespace

BOOL PrnFormInheritsFrom(const TObject* Obj, const std::u16string& ClassName) {
  return class_chain_has(Obj, ClassName) ? -1 : 0;
}

BOOL PrnFormInheritsFrom(const TObject* Obj, const char* ClassName) {
  if (ClassName == nullptr) return 0;
  return class_chain_has(Obj, std::string_view(ClassName)) ? -1 : 0;
}
