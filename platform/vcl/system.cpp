// TObject: class records, the class-name chain, message dispatch and published methods.
#include "platform/vcl/system.h"

#include "platform/kernel/unicode.h"

// Answers questions about an object by walking its class records from its own class up through
// Parent, until the null Parent of this root record ends the loop. Messages and published methods
// are searched in that order, so a derived class's entry hides an ancestor's. The record is a
// function-local static with one address, which lets classes be compared by pointer.
TClass TObject::StaticClass() {
  static const TClassInfo info{.Name = "TObject", .Parent = nullptr};
  return &info;
}

String ClassNameOf(TClass cls) { return cls == nullptr ? String() : kernel::to_utf16(cls->Name); }

bool ClassInheritsFrom(TClass cls, TClass ancestor) {
  for (; cls != nullptr; cls = cls->Parent) {
    if (cls == ancestor) return true;
  }
  return false;
}

String TObject::ClassName() const { return ClassNameOf(ClassType()); }

TClass TObject::ClassParent() const { return ClassType()->Parent; }

bool TObject::InheritsFrom(TClass cls) const { return ClassInheritsFrom(ClassType(), cls); }

void TObject::Dispatch(TMessage& Message) {
  for (TClass cls = ClassType(); cls != nullptr; cls = cls->Parent) {
    for (std::size_t i = 0; i < cls->MessagesCount; ++i) {
      if (cls->Messages[i].Msg == Message.Msg) {
        cls->Messages[i].Handler(this, Message);
        // One handler at most runs per dispatch; ancestors' entries for the same number are not
        // tried.
        return;
      }
    }
  }
  DefaultHandler(Message);
}

void TObject::DefaultHandler(TMessage&) {}

const TMethodEntry* TObject::FindMethodEntry(std::string_view Name) const {
  for (TClass cls = ClassType(); cls != nullptr; cls = cls->Parent) {
    for (std::size_t i = 0; i < cls->MethodsCount; ++i) {
      if (Name == cls->Methods[i].Name) return &cls->Methods[i];
    }
  }
  return nullptr;
}

TMethod TObject::MethodAddress(std::string_view Name) const {
  const TMethodEntry* e = FindMethodEntry(Name);
  return e == nullptr ? TMethod{} : e->Get(const_cast<TObject*>(this));
}

void TObject::Free() {
  // Runs while the object is still whole, so an override in a derived class is reached; the
  // unique_ptr then deletes through the virtual destructor.
  BeforeDestruction();
  std::unique_ptr<TObject> self(this);
}
