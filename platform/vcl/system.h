// The root of the class library: TObject with its class record (name, parent, published members,
// message handlers), the message record, methods (code + object) and events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/kernel/wintypes.h"
#include "platform/vcl/types.h"

class TObject;
class TComponent;
struct TClassInfo;
struct TPropInfo;

/// A class reference: the class record of a class. Never nil for a live object.
using TClass = const TClassInfo*;

/// The message record that Dispatch delivers: number, parameters and the handler's result.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

/// A method pointer as the platform stores it: the code (a thunk that takes the object first) and the
/// object it is called on.
struct TMethod {
  void* Code = nullptr;
  void* Data = nullptr;
  friend bool operator==(const TMethod&, const TMethod&) = default;
};

/// A distinct tag per event signature, so that a handler is only ever attached to an event of its shape.
template <typename... Args>
const void* EventSignature() {
  static const char tag = 0;
  return &tag;
}

/// An event: a method of some object taking Args, or nothing. Calling an unassigned event does nothing.
template <typename... Args>
class TEvent {
 public:
  using Thunk = void (*)(void* Data, Args...);

  TEvent() = default;
  TEvent(Thunk code, void* data) : m_code(code), m_data(data) {}
  /// From a method read through the published-property information (GetMethodProp).
  explicit TEvent(const TMethod& m) : m_code(reinterpret_cast<Thunk>(m.Code)), m_data(m.Data) {}

  static const void* Signature() { return EventSignature<Args...>(); }
  explicit operator bool() const { return m_code != nullptr; }
  void operator()(Args... args) const {
    if (m_code != nullptr) m_code(m_data, args...);
  }
  TMethod Method() const { return TMethod{reinterpret_cast<void*>(m_code), m_data}; }
  friend bool operator==(const TEvent&, const TEvent&) = default;

 private:
  Thunk m_code = nullptr;
  void* m_data = nullptr;
};

using TNotifyEvent = TEvent<TObject*>;

namespace vcl_detail {
template <auto Method>
struct MethodEvent;
template <typename C, typename... A, void (C::*M)(A...)>
struct MethodEvent<M> {
  using Class = C;
  using Event = TEvent<A...>;
  static const void* signature() { return EventSignature<A...>(); }
  static void thunk(void* data, A... args) { (static_cast<C*>(data)->*M)(args...); }
  static Event make(C* object) { return Event(&thunk, object); }
};
}  // namespace vcl_detail

/// The event that calls Method on object: MakeEvent<&TForm1::btnClick>(this).
template <auto Method, typename C>
auto MakeEvent(C* object) {
  return vcl_detail::MethodEvent<Method>::make(object);
}

/// A message handler in a class record: Dispatch calls it for its message number.
struct TMessageEntry {
  UINT Msg;
  void (*Handler)(TObject* self, TMessage& message);
};

/// A published method, found by name when a form description names an event handler.
struct TMethodEntry {
  const char* Name;
  TMethod (*Get)(TObject* self);
  const void* (*Signature)();  // EventSignature<...> of the method's parameters
};

/// A published field, filled with the component of the same name when a form is read. Set answers false
/// when the component does not have the field's class.
struct TFieldEntry {
  const char* Name;
  bool (*Set)(TObject* self, TObject* component);
};

/// A class record. Walk Parent for the ancestors; the root (TObject) has none.
struct TClassInfo {
  const char* Name = nullptr;
  TClass Parent = nullptr;
  /// Constructs a component of this class for a form description; nullptr for classes that cannot be.
  TComponent* (*Construct)(TComponent* owner) = nullptr;
  const TPropInfo* Props = nullptr;
  std::size_t PropsCount = 0;
  const TMessageEntry* Messages = nullptr;
  std::size_t MessagesCount = 0;
  const TMethodEntry* Methods = nullptr;
  std::size_t MethodsCount = 0;
  const TFieldEntry* Fields = nullptr;
  std::size_t FieldsCount = 0;
};

/// Declares the class record of a class; put it first in the class body. Members after it are private
/// until an access specifier says otherwise.
#define VCL_DECLARE_CLASS(Self)                               \
 public:                                                      \
  static TClass StaticClass();                                \
  TClass ClassType() const override { return StaticClass(); } \
                                                              \
 private:

/// Defines the class record in the class's source file; the optional rest sets the record's other fields
/// in their order, e.g. VCL_DEFINE_CLASS(TButton, TButtonControl, .Construct = &ConstructComponent<TButton>).
#define VCL_DEFINE_CLASS(Self, Base, ...)                                                                  \
  TClass Self::StaticClass() {                                                                             \
    static const TClassInfo info{.Name = #Self, .Parent = Base::StaticClass() __VA_OPT__(, ) __VA_ARGS__}; \
    return &info;                                                                                          \
  }

/// Table helpers for VCL_DEFINE_CLASS.
#define VCL_TABLE(Field, Array) .Field = (Array), .Field##Count = std::size(Array)

/// The root of every class of the library.
class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }

  /// The short class name, without unit prefix ("TButton").
  String ClassName() const;
  /// The parent class, nil for TObject.
  TClass ClassParent() const;
  /// True when the class is cls or derives from it.
  bool InheritsFrom(TClass cls) const;

  /// Runs once construction is complete (New calls it): forms read their description here.
  virtual void AfterConstruction() {}
  /// Runs before destruction (Free calls it).
  virtual void BeforeDestruction() {}

  /// Delivers a message at once to the handler for its number in the nearest class record that has
  /// one; without one, to DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  /// The published method of that name, or a method with nil code.
  TMethod MethodAddress(std::string_view Name) const;
  const TMethodEntry* FindMethodEntry(std::string_view Name) const;

  /// Destroys the object (safe on nil through FreeAndNil-style helpers, not on a dangling pointer).
  void Free();
};

/// Class-record queries without an object.
String ClassNameOf(TClass cls);
bool ClassInheritsFrom(TClass cls, TClass ancestor);

/// Creates an object and runs AfterConstruction. A component with an owner belongs to that owner;
/// anything else belongs to the caller, who destroys it with Free (or holds it in a unique_ptr).
template <typename T, typename... A>
T* New(A&&... args) {
  auto object = std::make_unique<T>(std::forward<A>(args)...);
  object->AfterConstruction();
  return object.release();
}

/// Destroys the object the pointer refers to (if any) and sets the pointer to nil.
template <typename T>
void FreeAndNil(T*& object) {
  T* o = object;
  object = nullptr;
  if (o != nullptr) o->Free();
}

/// The construct function of a component class, for VCL_DEFINE_CLASS.
template <typename T>
TComponent* ConstructComponent(TComponent* owner) {
  return New<T>(owner);
}

/// A message handler entry for a member function void T::Handler(TMessage&).
template <auto Handler>
constexpr TMessageEntry MessageHandler(UINT msg) {
  return TMessageEntry{msg, [](TObject* self, TMessage& m) {
                         using C = typename vcl_detail::MethodEvent<Handler>::Class;
                         (static_cast<C*>(self)->*Handler)(m);
                       }};
}

/// A published method entry for an event handler of the class.
template <auto Method>
constexpr TMethodEntry PublishedMethod(const char* name) {
  using ME = vcl_detail::MethodEvent<Method>;
  return TMethodEntry{name,
                      [](TObject* self) {
                        auto* object = static_cast<typename ME::Class*>(self);
                        return TMethod{reinterpret_cast<void*>(&ME::thunk), static_cast<void*>(object)};
                      },
                      &ME::signature};
}

namespace vcl_detail {
template <auto Field>
struct FieldOf;
template <typename C, typename F, F* C::*M>
struct FieldOf<M> {
  static bool set(TObject* self, TObject* component) {
    auto* typed = dynamic_cast<F*>(component);
    if (typed == nullptr) return false;
    static_cast<C*>(self)->*M = typed;
    return true;
  }
};
}  // namespace vcl_detail

/// A published field entry for a member pointer of the class (F* C::*).
template <auto Field>
constexpr TFieldEntry PublishedField(const char* name) {
  return TFieldEntry{name, &vcl_detail::FieldOf<Field>::set};
}
