// The form-description reader: a tokenizer and a recursive reader that builds components, strictly for
// a program's own descriptions and leniently, with warnings, for descriptions written elsewhere.
#include "platform/vcl/form_reader.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/unicode.h"
#include "platform/vcl/action_list.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/bit_button.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/collection.h"
#include "platform/vcl/common_dialogs.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/db_register.h"
#include "platform/vcl/db_sqlite.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/header_control.h"
#include "platform/vcl/image_list.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/paint_box.h"
#include "platform/vcl/progress_bar.h"
#include "platform/vcl/radio_button.h"
#include "platform/vcl/radio_group.h"
#include "platform/vcl/scroll_bar.h"
#include "platform/vcl/shape.h"
#include "platform/vcl/speed_button.h"
#include "platform/vcl/splitter.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/status_bar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/text_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/track_bar.h"
#include "platform/vcl/up_down.h"

namespace {

// The classes every form description may name without registering them first.
void register_standard_classes() {
  static const bool done = [] {
    for (TClass c : {TButton::StaticClass(),
                     TCheckBox::StaticClass(),
                     TLabel::StaticClass(),
                     TPanel::StaticClass(),
                     TGroupBox::StaticClass(),
                     TImage::StaticClass(),
                     TScrollBox::StaticClass(),
                     TPrintDialog::StaticClass(),
                     TDrawGrid::StaticClass(),
                     TStringGrid::StaticClass(),
                     TRadioButton::StaticClass(),
                     TRadioGroup::StaticClass(),
                     TBitBtn::StaticClass(),
                     TSpeedButton::StaticClass(),
                     TStaticText::StaticClass(),
                     TBevel::StaticClass(),
                     TShape::StaticClass(),
                     TPaintBox::StaticClass(),
                     TSplitter::StaticClass(),
                     TScrollBar::StaticClass(),
                     TStatusBar::StaticClass(),
                     TTrackBar::StaticClass(),
                     TProgressBar::StaticClass(),
                     TUpDown::StaticClass(),
                     THeaderControl::StaticClass(),
                     TImageList::StaticClass(),
                     TActionList::StaticClass(),
                     TAction::StaticClass(),
                     TTimer::StaticClass(),
                     TMainMenu::StaticClass(),
                     TPopupMenu::StaticClass(),
                     TMenuItem::StaticClass(),
                     TOpenDialog::StaticClass(),
                     TSaveDialog::StaticClass(),
                     TFontDialog::StaticClass(),
                     TColorDialog::StaticClass(),
                     TPrinterSetupDialog::StaticClass()})
      RegisterClass(c);
    vcl::register_text_controls();
    vcl::register_db_classes();
    return true;
  }();
  (void)done;
}

// Bounds that keep a hostile description from exhausting the stack or building absurd forms: the
// nesting of objects and of values, the chain of ancestors, and the 16-bit coordinates of the platform.
constexpr int kMaxObjectDepth = 64;
constexpr int kMaxValueDepth = 32;
constexpr int kMaxAncestorDepth = 16;
constexpr std::int64_t kMinCoordinate = -32768;
constexpr std::int64_t kMaxCoordinate = 32767;
constexpr std::int64_t kNumberLimit = std::int64_t{1} << 40;

[[noreturn]] void fail_at(int line, const std::string& what) {
  throw EReadError(
      kernel::to_utf16("Error reading form description, line " + std::to_string(line) + ": " + what));
}

enum class Tok { End, Ident, Integer, Float, String, Binary, Symbol };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier or symbol
  std::int64_t number = 0;
  String string;
  int line = 1;
};

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool is_ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool is_ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

class Lexer {
 public:
  explicit Lexer(std::string_view text) : m_text(text) { advance(); }
  const Token& peek() const { return m_token; }
  Token take() {
    Token t = m_token;
    advance();
    return t;
  }
  bool at_symbol(char c) const {
    return m_token.kind == Tok::Symbol && m_token.text.size() == 1 && m_token.text[0] == c;
  }
  bool at_ident(std::string_view word) const { return m_token.kind == Tok::Ident && m_token.text == word; }
  [[noreturn]] void fail(const std::string& what) const { fail_at(m_token.line, what); }

 private:
  char at(std::size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }

  void skip_space() {
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (c == '/' && at(m_pos + 1) == '/') {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c)) == 0) return;
      if (c == '\n') ++m_line;
      ++m_pos;
    }
  }

  void advance() {
    skip_space();
    m_token = Token{};
    m_token.line = m_line;
    if (m_pos >= m_text.size()) return;
    const char c = m_text[m_pos];
    if (is_ident_start(c)) {
      const std::size_t start = m_pos;
      while (m_pos < m_text.size() && is_ident_char(m_text[m_pos])) ++m_pos;
      m_token.kind = Tok::Ident;
      m_token.text = std::string(m_text.substr(start, m_pos - start));
      return;
    }
    if (is_digit(c) || ((c == '-' || c == '+') && is_digit(at(m_pos + 1)))) {
      read_number();
      return;
    }
    if (c == '$' && is_hex(at(m_pos + 1))) {
      ++m_pos;
      std::int64_t v = 0;
      while (m_pos < m_text.size() && is_hex(m_text[m_pos])) {
        const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(m_text[m_pos++])));
        v = v * 16 + (is_digit(h) ? h - '0' : h - 'a' + 10);
        if (v > kNumberLimit) fail("number out of range");
      }
      m_token.kind = Tok::Integer;
      m_token.number = v;
      return;
    }
    if (c == '\'' || c == '#') {
      m_token.kind = Tok::String;
      m_token.string = read_string();
      return;
    }
    if (c == '{') {
      read_binary();
      return;
    }
    m_token.kind = Tok::Symbol;
    m_token.text = std::string(1, c);
    ++m_pos;
  }

  std::int64_t read_digits() {
    std::int64_t v = 0;
    while (m_pos < m_text.size() && is_digit(m_text[m_pos])) {
      v = v * 10 + (m_text[m_pos] - '0');
      if (v > kNumberLimit) fail("number out of range");
      ++m_pos;
    }
    return v;
  }

  // An integer, or a number with a fraction or an exponent, which no property of the library takes and
  // which only date and time properties take, as its text.
  void read_number() {
    const std::size_t start = m_pos;
    const bool negative = m_text[m_pos] == '-';
    if (m_text[m_pos] == '-' || m_text[m_pos] == '+') ++m_pos;
    const std::int64_t v = read_digits();
    m_token.kind = Tok::Integer;
    m_token.number = negative ? -v : v;
    if (at(m_pos) == '.' && is_digit(at(m_pos + 1))) {
      ++m_pos;
      read_digits();
      m_token.kind = Tok::Float;
    }
    if ((at(m_pos) == 'e' || at(m_pos) == 'E') &&
        (is_digit(at(m_pos + 1)) ||
         ((at(m_pos + 1) == '-' || at(m_pos + 1) == '+') && is_digit(at(m_pos + 2))))) {
      m_pos += is_digit(at(m_pos + 1)) ? 1 : 2;
      read_digits();
      m_token.kind = Tok::Float;
    }
    if (m_token.kind == Tok::Float)
      m_token.string = kernel::to_utf16(std::string(m_text.substr(start, m_pos - start)));
  }

  // 'text' pieces and #code characters run together into one string, as in the platform's form files.
  String read_string() {
    std::string utf8;
    String out;
    auto flush = [&] {
      out += kernel::to_utf16(utf8);
      utf8.clear();
    };
    while (m_pos < m_text.size() && (m_text[m_pos] == '\'' || m_text[m_pos] == '#')) {
      if (m_text[m_pos] == '#') {
        ++m_pos;
        if (!is_digit(at(m_pos))) fail("character code expected");
        const std::int64_t code = read_digits();
        if (code > 0xFFFF) fail("character code out of range");
        flush();
        out += static_cast<char16_t>(code);
        continue;
      }
      ++m_pos;
      for (;;) {
        if (m_pos >= m_text.size() || m_text[m_pos] == '\n') fail("unterminated string");
        if (m_text[m_pos] == '\'') {
          if (at(m_pos + 1) == '\'') {
            utf8 += '\'';
            m_pos += 2;
            continue;
          }
          ++m_pos;
          break;
        }
        utf8 += m_text[m_pos++];
      }
    }
    flush();
    return out;
  }

  // {hex digits}, possibly over many lines: binary property data, kept only to be skipped.
  void read_binary() {
    const int line = m_line;
    ++m_pos;
    for (;;) {
      if (m_pos >= m_text.size()) fail_at(line, "'}' expected after binary data");
      const char c = m_text[m_pos++];
      if (c == '}') break;
      if (c == '\n') ++m_line;
      if (!is_hex(c) && std::isspace(static_cast<unsigned char>(c)) == 0)
        fail_at(m_line, "binary data expected");
    }
    m_token.kind = Tok::Binary;
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_line = 1;
  Token m_token;
};

struct CollectionItem;

/// A property value as written: what can be assigned, and what is only recognised to be skipped.
struct Value {
  enum class Kind { Integer, Float, String, Ident, Set, List, Collection, Binary } kind = Kind::Integer;
  std::int64_t number = 0;
  String string;
  std::string ident;
  std::vector<std::string> set;
  std::vector<String> list;           // each item's text, for string lists and per-item flags
  std::vector<CollectionItem> items;  // of a <collection>
};

/// One `item ... end` of a collection: its properties as written, each with its line.
struct CollectionItem {
  struct Property {
    int line;
    std::string path;
    Value value;
  };
  std::vector<Property> properties;
};

/// The outer object's keyword and class of a description, for finding the ancestor an object names.
std::optional<std::string> outer_class(std::string_view text) {
  try {
    Lexer lex(text);
    if (!lex.at_ident("object") && !lex.at_ident("inherited")) return std::nullopt;
    lex.take();
    if (lex.peek().kind != Tok::Ident) return std::nullopt;
    lex.take();
    if (!lex.at_symbol(':')) return std::nullopt;
    lex.take();
    if (lex.peek().kind != Tok::Ident) return std::nullopt;
    return lex.take().text;
  } catch (const EReadError&) {
    return std::nullopt;
  }
}

bool is_coordinate(std::string_view name) {
  static constexpr std::array<std::string_view, 6> kNames = {"Left",   "Top",         "Width",
                                                             "Height", "ClientWidth", "ClientHeight"};
  for (std::string_view n : kNames) {
    if (n == name) return true;
  }
  return false;
}

class Reader {
 public:
  /// Context nil: a program's own description, read strictly.
  Reader(TComponent* root, std::string_view text, const TFormReadContext* context, int ancestor_depth)
      : m_root(root), m_lex(text), m_context(context), m_ancestor_depth(ancestor_depth) {}

  void read() {
    read_object(nullptr, m_root, 0);
    if (m_lex.peek().kind != Tok::End) m_lex.fail("text after the last 'end'");
  }

 private:
  bool lenient() const { return m_context != nullptr; }

  void warn(int line, const std::string& what) const {
    if (m_context != nullptr && m_context->OnWarning) {
      m_context->OnWarning(kernel::to_utf16("line " + std::to_string(line) + ": " + what));
    }
  }

  std::string expect_ident() {
    if (m_lex.peek().kind != Tok::Ident) m_lex.fail("identifier expected");
    return m_lex.take().text;
  }

  void expect_symbol(char s) {
    if (!m_lex.at_symbol(s)) m_lex.fail(std::string("'") + s + "' expected");
    m_lex.take();
  }

  /// Reads `Text` into `target` leniently, building on the ancestors after the first.
  void read_ancestor(TComponent* target, std::string_view text, std::vector<std::string_view> rest,
                     int line) {
    if (m_ancestor_depth + 1 > kMaxAncestorDepth) fail_at(line, "ancestors build on each other in a cycle");
    TFormReadContext inner = *m_context;
    inner.Ancestors = std::move(rest);
    Reader(target, text, &inner, m_ancestor_depth + 1).read();
  }

  // object Name: TClass, inherited Name: TClass, inline Name: TClass, each possibly with [index].
  void read_object(TComponent* parent, TComponent* lookup, int depth) {
    const int line = m_lex.peek().line;
    if (depth > kMaxObjectDepth) m_lex.fail("objects nested too deeply");
    const std::string keyword = m_lex.peek().kind == Tok::Ident ? m_lex.peek().text : std::string();
    if (keyword != "object" && keyword != "inherited" && keyword != "inline") m_lex.fail("'object' expected");
    m_lex.take();
    if (keyword != "object" && !lenient()) m_lex.fail("'" + keyword + "' objects are not supported here");
    // `object TTabPage` without a name: the notebooks of other programs write their pages so.
    std::string name = expect_ident();
    std::string class_name;
    if (m_lex.at_symbol(':')) {
      m_lex.take();
      class_name = expect_ident();
    } else {
      class_name = std::exchange(name, std::string());
    }
    if (m_lex.at_symbol('[')) {  // the creation order of an inherited form: no meaning here
      m_lex.take();
      if (m_lex.peek().kind != Tok::Integer) m_lex.fail("index expected");
      m_lex.take();
      expect_symbol(']');
    }
    const std::string heading = keyword + " " + name + ": " + class_name;

    TComponent* component = nullptr;
    TComponent* inner_lookup = lookup;
    if (parent == nullptr) {
      component = m_root;
      if (keyword == "inline") fail_at(line, "an 'inline' object cannot be the outer one");
      if (keyword == "inherited") {
        if (m_context->Ancestors.empty()) {
          fail_at(line, "'" + heading + "' builds on an ancestor form of " + class_name +
                            " described in another file, which was not given");
        }
        read_ancestor(m_root, m_context->Ancestors.front(),
                      {m_context->Ancestors.begin() + 1, m_context->Ancestors.end()}, line);
      } else if (!lenient()) {
        TClass cls = GetClass(class_name);
        if (std::string_view(m_root->ClassType()->Name) != class_name &&
            (cls == nullptr || !m_root->InheritsFrom(cls))) {
          m_lex.fail("the form is a " + std::string(m_root->ClassType()->Name) + ", not a " + class_name);
        }
      }
      guarded(line, [&] { m_root->SetName(kernel::to_utf16(name)); });
    } else if (keyword == "inherited") {
      component = lookup->FindComponent(kernel::to_utf16(name));
      if (component == nullptr) fail_at(line, "'" + heading + "' names no object of its ancestor");
    } else if (keyword == "inline") {
      component = make_inline(parent, name, class_name, heading, line);
      inner_lookup = component;
    } else {
      component = make_object(parent, name, class_name, line);
    }

    component->SetComponentState(component->ComponentState() << csLoading);
    for (;;) {
      const Token& t = m_lex.peek();
      if (t.kind == Tok::End)
        fail_at(t.line, "'end' expected for '" + heading + "' of line " + std::to_string(line));
      if (m_lex.at_ident("end")) {
        m_lex.take();
        break;
      }
      if (m_lex.at_ident("object") || m_lex.at_ident("inherited") || m_lex.at_ident("inline")) {
        read_object(component, inner_lookup, depth + 1);
        continue;
      }
      read_property(component);
    }
    // While the outer object is still loading, so that it takes them as read from its description.
    if (parent == nullptr) resolve_references();
    component->SetComponentState(component->ComponentState() >> csLoading);
  }

  template <typename F>
  void guarded(int line, F&& f) {
    try {
      f();
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      fail_at(line, kernel::to_utf8(e.Message()));
    }
  }

  TComponent* make_object(TComponent* parent, const std::string& name, const std::string& class_name,
                          int line) {
    TClass cls = GetClass(class_name);
    if (cls == nullptr || cls->Construct == nullptr) fail_at(line, "unknown class " + class_name);
    if (ClassInheritsFrom(cls, TCustomForm::StaticClass()))
      fail_at(line, "a form (" + class_name + ") cannot lie inside another object");
    TComponent* component = cls->Construct(m_root);
    guarded(line, [&] {
      component->SetName(kernel::to_utf16(name));
      auto* control = dynamic_cast<TControl*>(component);
      auto* parent_control = dynamic_cast<TWinControl*>(parent);
      if (control != nullptr && parent_control != nullptr) {
        control->SetParent(parent_control);
      } else if (control == nullptr && parent != nullptr) {
        component->SetParentComponent(parent);
      }
    });
    set_field(name, component, line);
    return component;
  }

  // A frame placed on the form: a borderless scroll box that holds what the frame's own description
  // builds; the inline object's body then changes that as an inherited object would.
  TComponent* make_inline(TComponent* parent, const std::string& name, const std::string& class_name,
                          const std::string& heading, int line) {
    const std::string_view* frame = nullptr;
    for (const std::string_view& text : m_context->Ancestors) {
      if (outer_class(text) == class_name) frame = &text;
    }
    if (frame == nullptr) {
      fail_at(line, "'" + heading + "' builds on " + class_name +
                        " described in another file, which was not given");
    }
    auto* box = New<TScrollBox>(m_root);
    guarded(line, [&] {
      box->SetName(kernel::to_utf16(name));
      box->SetBorderStyle(bsNone);
      if (auto* parent_control = dynamic_cast<TWinControl*>(parent)) box->SetParent(parent_control);
    });
    read_ancestor(box, *frame, m_context->Ancestors, line);
    guarded(line, [&] { box->SetName(kernel::to_utf16(name)); });  // the frame's description named it too
    return box;
  }

  void set_field(const std::string& name, TComponent* component, int line) {
    if (name.empty()) return;
    for (TClass cls = m_root->ClassType(); cls != nullptr; cls = cls->Parent) {
      for (std::size_t i = 0; i < cls->FieldsCount; ++i) {
        if (name != cls->Fields[i].Name) continue;
        if (!cls->Fields[i].Set(m_root, component)) fail_at(line, "field " + name + " has another class");
        return;
      }
    }
  }

  void read_property(TComponent* component) {
    const int line = m_lex.peek().line;
    TObject* target = component;
    std::string name = expect_ident();
    std::string path = name;
    bool known = true;
    while (m_lex.at_symbol('.')) {
      m_lex.take();
      if (known) {
        PPropInfo sub = GetPropInfo(target, name);
        TObject* next =
            sub != nullptr && sub->Kind == TTypeKind::tkClass ? GetObjectProp(target, sub) : nullptr;
        if (next == nullptr) {
          if (!lenient()) fail_at(line, "property " + path + " has no properties");
          known = false;
        }
        target = next;
      }
      name = expect_ident();
      path += "." + name;
    }
    expect_symbol('=');
    const Value value = read_value(0);
    PPropInfo info = known ? GetPropInfo(target, name) : nullptr;
    if (info == nullptr) {
      if (!lenient()) fail_at(line, "property " + path + " does not exist");
      warn(line, "property " + path + " of " + component->ClassType()->Name + " skipped");
      return;
    }
    guarded(line, [&] { assign(*component, *target, *info, path, value, line); });
  }

  /// Sets a property of target, which is component or an object inside it (a collection item, a font).
  void assign(TComponent& component, TObject& target, const TPropInfo& info, const std::string& path,
              const Value& value, int line) {
    const std::string invalid = "invalid value for property " + path;
    if (info.Kind == TTypeKind::tkComponent) {
      // The component named may be described further down (a form names its menu before the menu's
      // object), so references are set once everything has been read.
      if (value.kind != Value::Kind::Ident) fail_at(line, invalid);
      m_references.push_back(Reference{&component, &target, &info, path, value.ident, line});
      return;
    }
    if (info.Kind == TTypeKind::tkMethod) {
      if (value.kind != Value::Kind::Ident) fail_at(line, invalid);
      const TMethodEntry* m = m_root->FindMethodEntry(value.ident);
      if (m == nullptr) {
        // A handler is code of the program that wrote the description; a form read for its looks
        // needs none, so that is no loss worth a warning.
        if (!lenient()) fail_at(line, "method " + value.ident + " not found");
        return;
      }
      if (!info.Set(&target, info, TMethodValue{m->Get(m_root), m->Signature()})) fail_at(line, invalid);
      return;
    }
    if (info.Kind == TTypeKind::tkClass) {
      if (auto* collection = dynamic_cast<TCollection*>(GetObjectProp(&target, &info));
          collection != nullptr && value.kind == Value::Kind::Collection) {
        assign_items(component, *collection, path, value);
        return;
      }
      auto* picture = dynamic_cast<TPicture*>(GetObjectProp(&target, &info));
      if (picture == nullptr || value.kind != Value::Kind::String) fail_at(line, invalid);
      if (lenient()) load_picture(*picture, value.string, line);
      return;
    }
    if (value.kind == Value::Kind::Integer && dynamic_cast<TControl*>(&target) != nullptr &&
        is_coordinate(info.Name)) {
      const bool size = info.Name[0] != 'L' && info.Name[0] != 'T';
      if (value.number > kMaxCoordinate || value.number < (size ? 0 : kMinCoordinate)) {
        fail_at(line, path + " = " + std::to_string(value.number) + " is out of range");
      }
    }
    TValue v;
    switch (value.kind) {
      case Value::Kind::Integer:
        v = value.number;
        break;
      case Value::Kind::String:
        v = info.FileName ? resolve_file(value.string) : value.string;
        break;
      case Value::Kind::Float:  // as its text: the date and time properties read it
        v = value.string;
        break;
      case Value::Kind::Ident:
        v = TIdent{value.ident};
        break;
      case Value::Kind::Set:
        v = TSetValue{value.set};
        break;
      case Value::Kind::List:
        v = TListValue{value.list};
        break;
      default:
        fail_at(line, invalid);
    }
    if (!info.Set(&target, info, v)) fail_at(line, invalid);
  }

  // A collection takes the description's items in place of its own, each made by the collection and
  // given its properties as an object's are.
  void assign_items(TComponent& component, TCollection& collection, const std::string& path,
                    const Value& value) {
    collection.Clear();
    for (const CollectionItem& written : value.items) {
      TCollectionItem* item = collection.Add();
      for (const CollectionItem::Property& p : written.properties) {
        TObject* target = item;
        std::string name = p.path;
        for (std::size_t dot = name.find('.'); target != nullptr && dot != std::string::npos;
             dot = name.find('.')) {
          PPropInfo sub = GetPropInfo(target, name.substr(0, dot));
          target = sub != nullptr && sub->Kind == TTypeKind::tkClass ? GetObjectProp(target, sub) : nullptr;
          name = name.substr(dot + 1);
        }
        PPropInfo info = target != nullptr ? GetPropInfo(target, name) : nullptr;
        const std::string item_path = path + "." + p.path;
        if (info == nullptr) {
          if (!lenient()) fail_at(p.line, "property " + item_path + " does not exist");
          warn(p.line, "property " + item_path + " of " + item->ClassType()->Name + " skipped");
          continue;
        }
        guarded(p.line, [&] { assign(component, *target, *info, item_path, p.value, p.line); });
      }
    }
  }

  /// Where a file the description names lies: a relative name is taken from the folder of a
  /// description read from a file, or, for one the program carries itself, from the program's folder,
  /// where a program keeps its own files, and never from the current directory.
  std::filesystem::path file_path(const String& file) const {
    const std::filesystem::path named(kernel::to_utf8(file));
    if (file.empty() || named.is_absolute()) return named;
    if (lenient()) return m_context->BaseDir / named;
    return std::filesystem::path(kernel::to_utf8(Application->ExeName())).parent_path() / named;
  }
  String resolve_file(const String& file) const { return kernel::to_utf16(file_path(file).string()); }

  void load_picture(TPicture& picture, const String& file, int line) {
    const std::filesystem::path path = file_path(file);
    // Only a plain file: a device or a pipe named here could block the reader or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      fail_at(line, "picture '" + kernel::to_utf8(file) + "' cannot be read: no such plain file");
    }
    try {
      picture.LoadFromFile(kernel::to_utf16(path.string()));
    } catch (const Exception& e) {
      fail_at(line,
              "picture '" + kernel::to_utf8(file) + "' cannot be read: " + kernel::to_utf8(e.Message()));
    }
  }

  Value read_value(int depth) {
    if (depth > kMaxValueDepth) m_lex.fail("values nested too deeply");
    const Token t = m_lex.take();
    Value v;
    switch (t.kind) {
      case Tok::Integer:
        v.kind = Value::Kind::Integer;
        v.number = t.number;
        return v;
      case Tok::Float:
        v.kind = Value::Kind::Float;
        v.string = t.string;
        return v;
      case Tok::Binary:
        v.kind = Value::Kind::Binary;
        return v;
      case Tok::String:
        v.kind = Value::Kind::String;
        v.string = t.string;
        // A long text continues with '+' on the next line.
        while (m_lex.at_symbol('+')) {
          m_lex.take();
          if (m_lex.peek().kind != Tok::String) m_lex.fail("string expected after '+'");
          v.string += m_lex.take().string;
        }
        return v;
      case Tok::Ident:
        v.kind = Value::Kind::Ident;
        v.ident = t.text;
        while (m_lex.at_symbol('.')) {  // a component of another form: Form2.Table1
          m_lex.take();
          v.ident += "." + expect_ident();
        }
        return v;
      case Tok::Symbol:
        if (t.text == "[") {
          v.kind = Value::Kind::Set;
          while (!m_lex.at_symbol(']')) {
            v.set.push_back(expect_ident());
            if (m_lex.at_symbol(',')) {
              m_lex.take();
            } else if (!m_lex.at_symbol(']')) {
              m_lex.fail("',' or ']' expected");
            }
          }
          m_lex.take();
          return v;
        }
        if (t.text == "(") {  // a list: string lists, and values of properties the library lacks
          v.kind = Value::Kind::List;
          while (!m_lex.at_symbol(')')) {
            if (m_lex.peek().kind == Tok::End) m_lex.fail("')' expected");
            const Value item = read_value(depth + 1);
            v.list.push_back(item_text(item));
          }
          m_lex.take();
          return v;
        }
        if (t.text == "<") {
          v.kind = Value::Kind::Collection;
          read_collection(depth, v.items);
          return v;
        }
        break;
      case Tok::End:
        break;
    }
    fail_at(t.line, "value expected");
  }

  // A list item as text: a string as it is, an identifier or an integer as written; nested lists and
  // other kinds, which no list property takes, as nothing.
  static String item_text(const Value& item) {
    switch (item.kind) {
      case Value::Kind::String:
        return item.string;
      case Value::Kind::Ident:
        return kernel::to_utf16(item.ident);
      case Value::Kind::Integer:
        return kernel::to_utf16(std::to_string(item.number));
      default:
        return {};
    }
  }

  // <item Name = Value ... end item ... end>: a collection's items and their properties.
  void read_collection(int depth, std::vector<CollectionItem>& items) {
    while (!m_lex.at_symbol('>')) {
      if (!m_lex.at_ident("item")) m_lex.fail("'item' or '>' expected");
      m_lex.take();
      if (m_lex.at_symbol('[')) {  // an item's index in an inherited collection
        m_lex.take();
        read_value(depth + 1);
        expect_symbol(']');
      }
      CollectionItem& item = items.emplace_back();
      while (!m_lex.at_ident("end")) {
        if (m_lex.peek().kind == Tok::End) m_lex.fail("'end' expected for the item");
        const int line = m_lex.peek().line;
        std::string path = expect_ident();
        while (m_lex.at_symbol('.')) {
          m_lex.take();
          path += "." + expect_ident();
        }
        expect_symbol('=');
        item.properties.push_back(CollectionItem::Property{line, std::move(path), read_value(depth + 1)});
      }
      m_lex.take();
    }
    m_lex.take();
  }

  /// A property that names another component, set when the whole description has been read.
  struct Reference {
    TComponent* component;  // the component whose description holds the property
    TObject* target;        // the component itself or an object inside it
    const TPropInfo* info;
    std::string path;
    std::string name;
    int line;
  };

  /// The component a reference names: one of the referring component's owner (a frame's own
  /// components name each other), else one of the form's, else the form itself.
  TComponent* find_referenced(const Reference& r) const {
    const String name = kernel::to_utf16(r.name);
    if (TComponent* owner = r.component->Owner(); owner != nullptr && owner != m_root) {
      if (TComponent* found = owner->FindComponent(name)) return found;
    }
    if (TComponent* found = m_root->FindComponent(name)) return found;
    return !m_root->Name().empty() && SameText(m_root->Name(), name) ? m_root : nullptr;
  }

  void resolve_references() {
    std::vector<Reference> references = std::exchange(m_references, {});
    for (const Reference& r : references) {
      const std::string what = kernel::to_utf8(r.component->Name()) + "." + r.path + " = " + r.name;
      TComponent* component = nullptr;
      if (r.name != "nil") {
        component = find_referenced(r);
        if (component == nullptr) {
          // A component of another form (Form2.Table1) or one the description lacks.
          if (!lenient()) fail_at(r.line, "reference " + what + " names no component of the form");
          warn(r.line, "reference " + what + " names no component of the form, skipped");
          continue;
        }
      }
      bool set = false;
      guarded(r.line,
              [&] { set = r.info->Set(r.target, *r.info, TValue(static_cast<TObject*>(component))); });
      if (set) continue;
      if (!lenient()) fail_at(r.line, "invalid value for property " + r.path);
      warn(r.line, "reference " + what + " skipped: " + r.name + " is of another class");
    }
  }

  TComponent* m_root;
  std::vector<Reference> m_references;
  Lexer m_lex;
  const TFormReadContext* m_context;
  int m_ancestor_depth;
};

}  // namespace

// Calls Loaded on a form's components once all are read, as the platform's reader does. A dataset
// whose database file cannot be opened (missing or unreadable) is no fault of the description: it
// stays closed, the others load, and the failure is told, as a warning to a reader of a description
// from a file, else in the application's error box, as a failure of OnCreate is. Any other failure
// (a field the answer lacks) is the description's, and fails the reading.
class TReader {
 public:
  static void loaded(TComponent* root, const TFormReadContext* context) {
    try {
      for (int i = 0; i < root->ComponentCount(); ++i) loaded_one(root->Components(i), context);
      root->Loaded();
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      throw EReadError(u"Error reading form description: " + e.Message());
    }
  }

 private:
  static void loaded_one(TComponent* component, const TFormReadContext* context) {
    try {
      component->Loaded();
    } catch (const EDatabaseFileError& e) {
      if (context == nullptr) {
        Application->HandleException(component);
      } else if (context->OnWarning) {
        context->OnWarning(component->Name() + u": " + e.Message());
      }
    }
  }
};

namespace {

// Reads a description (the reader sets its component references once all of it is read), then lets
// every component finish loading (a dataset opens here).
void read_form(TComponent* Root, std::string_view Text, const TFormReadContext* Context) {
  if (Root == nullptr) throw EReadError(u"No component to read a form description into");
  register_standard_classes();
  RegisterViewClasses();
  Reader(Root, Text, Context, 0).read();
  TReader::loaded(Root, Context);
}

}  // namespace

void ReadFormDescription(TComponent* Root, std::string_view Text) { read_form(Root, Text, nullptr); }

void ReadFormDescription(TComponent* Root, std::string_view Text, const TFormReadContext& Context) {
  read_form(Root, Text, &Context);
}
