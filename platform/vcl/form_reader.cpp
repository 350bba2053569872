// The form-description reader: a small tokenizer and a recursive reader that builds components.
#include "platform/vcl/form_reader.h"

#include <cctype>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"

namespace {

// The classes every form description may name without registering them first.
void register_standard_classes() {
  static const bool done = [] {
    for (TClass c : {TButton::StaticClass(), TCheckBox::StaticClass(), TLabel::StaticClass(),
                     TPanel::StaticClass(), TGroupBox::StaticClass(), TImage::StaticClass(),
                     TScrollBox::StaticClass(), TPrintDialog::StaticClass()}) {
      RegisterClass(c);
    }
    return true;
  }();
  (void)done;
}

enum class Tok { End, Ident, Integer, String, Symbol };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier or symbol
  std::int64_t number = 0;
  String string;
  int line = 1;
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : m_text(text) { advance(); }
  const Token& peek() const { return m_token; }
  Token take() {
    Token t = m_token;
    advance();
    return t;
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw EReadError(kernel::to_utf16("Error reading form description, line " + std::to_string(m_token.line) +
                                      ": " + what));
  }

 private:
  void skip_space() {
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (c == '\n') ++m_line;
      if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
        continue;
      }
      if (!std::isspace(static_cast<unsigned char>(c))) return;
      ++m_pos;
    }
  }

  void advance() {
    skip_space();
    m_token = Token{};
    m_token.line = m_line;
    if (m_pos >= m_text.size()) return;
    const char c = m_text[m_pos];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      const std::size_t start = m_pos;
      while (m_pos < m_text.size() &&
             (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
        ++m_pos;
      m_token.kind = Tok::Ident;
      m_token.text = std::string(m_text.substr(start, m_pos - start));
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '-' && m_pos + 1 < m_text.size() &&
         std::isdigit(static_cast<unsigned char>(m_text[m_pos + 1])))) {
      m_token.kind = Tok::Integer;
      m_token.number = read_number();
      return;
    }
    if (c == '\'' || c == '#') {
      m_token.kind = Tok::String;
      m_token.string = read_string();
      return;
    }
    m_token.kind = Tok::Symbol;
    m_token.text = std::string(1, c);
    ++m_pos;
  }

  std::int64_t read_number() {
    const bool negative = m_text[m_pos] == '-';
    if (negative) ++m_pos;
    std::int64_t v = 0;
    while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
      v = v * 10 + (m_text[m_pos] - '0');
      if (v > (std::int64_t{1} << 40)) fail("number out of range");
      ++m_pos;
    }
    return negative ? -v : v;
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
        if (m_pos >= m_text.size() || !std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
          fail("character code expected");
        const std::int64_t code = read_number();
        if (code > 0xFFFF) fail("character code out of range");
        flush();
        out += static_cast<char16_t>(code);
        continue;
      }
      ++m_pos;
      for (;;) {
        if (m_pos >= m_text.size() || m_text[m_pos] == '\n') fail("unterminated string");
        if (m_text[m_pos] == '\'') {
          if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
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

  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_line = 1;
  Token m_token;
};

class Reader {
 public:
  Reader(TComponent* root, std::string_view text) : m_root(root), m_lex(text) {}

  void read() {
    read_object(nullptr);
    if (m_lex.peek().kind != Tok::End) m_lex.fail("text after the last 'end'");
  }

 private:
  std::string expect_ident() {
    if (m_lex.peek().kind != Tok::Ident) m_lex.fail("identifier expected");
    return m_lex.take().text;
  }

  void expect_symbol(const char* s) {
    if (m_lex.peek().kind != Tok::Symbol || m_lex.peek().text != s)
      m_lex.fail(std::string("'") + s + "' expected");
    m_lex.take();
  }

  void read_object(TComponent* parent) {
    if (expect_ident() != "object") m_lex.fail("'object' expected");
    const std::string name = expect_ident();
    expect_symbol(":");
    const std::string class_name = expect_ident();
    TComponent* component = nullptr;
    if (parent == nullptr) {
      component = m_root;
      TClass cls = GetClass(class_name);
      if (std::string_view(m_root->ClassType()->Name) != class_name &&
          (cls == nullptr || !m_root->InheritsFrom(cls))) {
        m_lex.fail("the form is a " + std::string(m_root->ClassType()->Name) + ", not a " + class_name);
      }
      m_root->SetName(kernel::to_utf16(name));
    } else {
      TClass cls = GetClass(class_name);
      if (cls == nullptr || cls->Construct == nullptr) m_lex.fail("class " + class_name + " not found");
      component = cls->Construct(m_root);
      component->SetName(kernel::to_utf16(name));
      auto* control = dynamic_cast<TControl*>(component);
      auto* parent_control = dynamic_cast<TWinControl*>(parent);
      if (control != nullptr && parent_control != nullptr) control->SetParent(parent_control);
      set_field(name, component);
    }
    component->SetComponentState(component->ComponentState() << csLoading);
    for (;;) {
      const Token& t = m_lex.peek();
      if (t.kind == Tok::End) m_lex.fail("'end' expected");
      if (t.kind == Tok::Ident && t.text == "end") {
        m_lex.take();
        break;
      }
      if (t.kind == Tok::Ident && t.text == "object") {
        read_object(component);
        continue;
      }
      read_property(component);
    }
    component->SetComponentState(component->ComponentState() >> csLoading);
  }

  void set_field(const std::string& name, TComponent* component) {
    for (TClass cls = m_root->ClassType(); cls != nullptr; cls = cls->Parent) {
      for (std::size_t i = 0; i < cls->FieldsCount; ++i) {
        if (name != cls->Fields[i].Name) continue;
        if (!cls->Fields[i].Set(m_root, component)) m_lex.fail("field " + name + " has another class");
        return;
      }
    }
  }

  void read_property(TComponent* component) {
    TObject* target = component;
    std::string name = expect_ident();
    while (m_lex.peek().kind == Tok::Symbol && m_lex.peek().text == ".") {
      m_lex.take();
      PPropInfo sub = GetPropInfo(target, name);
      if (sub == nullptr || sub->Kind != TTypeKind::tkClass)
        m_lex.fail("property " + name + " has no properties");
      target = GetObjectProp(target, sub);
      if (target == nullptr) m_lex.fail("property " + name + " is nil");
      name = expect_ident();
    }
    expect_symbol("=");
    PPropInfo info = GetPropInfo(target, name);
    if (info == nullptr) m_lex.fail("property " + name + " does not exist");
    const TValue value = read_value(*info);
    if (!info->Set(target, *info, value)) m_lex.fail("invalid value for property " + name);
  }

  TValue read_value(const TPropInfo& info) {
    const Token t = m_lex.take();
    switch (t.kind) {
      case Tok::Integer:
        return t.number;
      case Tok::String: {
        String s = t.string;
        // A long text continues with '+' on the next line.
        while (m_lex.peek().kind == Tok::Symbol && m_lex.peek().text == "+") {
          m_lex.take();
          if (m_lex.peek().kind != Tok::String) m_lex.fail("string expected after '+'");
          s += m_lex.take().string;
        }
        return s;
      }
      case Tok::Ident: {
        if (info.Kind != TTypeKind::tkMethod) return TIdent{t.text};
        const TMethodEntry* m = m_root->FindMethodEntry(t.text);
        if (m == nullptr) m_lex.fail("method " + t.text + " not found");
        return TMethodValue{m->Get(m_root), m->Signature()};
      }
      case Tok::Symbol:
        if (t.text == "[") {
          TSetValue set;
          while (!(m_lex.peek().kind == Tok::Symbol && m_lex.peek().text == "]")) {
            set.Names.push_back(expect_ident());
            if (m_lex.peek().kind == Tok::Symbol && m_lex.peek().text == ",") m_lex.take();
          }
          m_lex.take();
          return set;
        }
        break;
      case Tok::End:
        break;
    }
    m_lex.fail("value expected");
  }

  TComponent* m_root;
  Lexer m_lex;
};

}  // namespace

void ReadFormDescription(TComponent* Root, std::string_view Text) {
  if (Root == nullptr) throw EReadError(u"No component to read a form description into");
  register_standard_classes();
  Reader(Root, Text).read();
}
