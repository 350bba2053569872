// Class records, published-property information, ownership and message dispatch.
#include <memory>
#include <vector>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "tests/platform/vcl/vcl_test.h"

// A control class that only its name ties to the platform's tool bar (the library has a real one under
// that name, outside this namespace).
namespace lookalike {
class TToolBar : public TWinControl {
  VCL_DECLARE_CLASS(TToolBar)
 public:
  using TWinControl::TWinControl;
};
VCL_DEFINE_CLASS(TToolBar, TWinControl)

class TMyToolBar : public TToolBar {
  VCL_DECLARE_CLASS(TMyToolBar)
 public:
  using TToolBar::TToolBar;
};
// The second argument is the parent that ClassParent() and the walk up the chain report, so it has
// to match the C++ base class. ClassNameChains reads u"TToolBar" back through it.
VCL_DEFINE_CLASS(TMyToolBar, TToolBar)
}  // namespace lookalike
using lookalike::TMyToolBar;

// Forms with and without the published OnPaint.
class TPaintedForm : public TForm {
  VCL_DECLARE_CLASS(TPaintedForm)
 public:
  using TForm::TForm;
  // Has the signature of a plain notify event, so MakeEvent can bind it. Storing the sender lets
  // the test tell both that the call arrived and with which argument.
  void FormPaint(TObject* Sender) { painted_by = Sender; }
  TObject* painted_by = nullptr;
};
VCL_DEFINE_CLASS(TPaintedForm, TForm)

class TPlainForm : public TCustomForm {
  // Derives from TCustomForm directly, so a property lookup that climbs its parents does not pass
  // through TForm and finds nothing that TForm alone publishes.
  VCL_DECLARE_CLASS(TPlainForm)
 public:
  using TCustomForm::TCustomForm;
};
VCL_DEFINE_CLASS(TPlainForm, TCustomForm)

// A control that handles one message itself and counts what falls through to its default handler.
class TCounter : public TWinControl {
  VCL_DECLARE_CLASS(TCounter)
 public:
  using TWinControl::TWinControl;
  // Doubles WParam into Result, so 21 comes back as 42 and 5 as 10. It calls neither the base
  // class nor DefaultHandler, which is why a handled message leaves fallthrough alone.
  void WMUser(TMessage& m) { m.Result = static_cast<LRESULT>(m.WParam * 2); }
  // Counts first, then passes the message on so that the window still gets the platform's default
  // treatment. Window messages that the table does not list may count here too, so the dispatch
  // test reads fallthrough before it asks for Handle().
  void DefaultHandler(TMessage& m) override {
    ++fallthrough;
    TWinControl::DefaultHandler(m);
  }
  int fallthrough = 0;
};
namespace {
// Has to stand after the class, whose member function it names, and before VCL_DEFINE_CLASS, which
// takes the table by name.
const TMessageEntry kCounterMessages[] = {MessageHandler<&TCounter::WMUser>(WM_USER)};
}
VCL_DEFINE_CLASS(TCounter, TWinControl, VCL_TABLE(Messages, kCounterMessages))

// A component whose published properties belong to a mix-in that is no TObject. The mix-in comes first,
// so the TObject part does not start where the object does and only a cast through the component's own
// class finds the mix-in.
class TTagged {
 public:
  const String& Note() const { return m_note; }
  void SetNote(const String& Value) { m_note = Value; }
  TComponent* Partner() const { return m_partner; }
  void SetPartner(TComponent* Value) { m_partner = Value; }
  int Weight() const { return m_weight; }
  void SetWeight(int Value) { m_weight = Value; }

 private:
  String m_note;
  // A plain reference to another component: the mix-in sets and returns it but does not delete it,
  // so the partner's lifetime is up to its owner.
  TComponent* m_partner = nullptr;
  int m_weight = 0;
};

class TTaggedComponent : public TTagged, public TComponent {
  VCL_DECLARE_CLASS(TTaggedComponent)
 public:
  using TComponent::TComponent;
};
namespace {
// The third template argument is needed because &TTaggedComponent::Note has the type of a pointer
// to a member of TTagged, the class that declares it. TTagged is unrelated to TObject, so the
// accessors must be told the class through which a TObject pointer can be cast to reach the
// mix-in.
const TPropInfo kTaggedProps[] = {
    StrProp<&TTaggedComponent::Note, &TTaggedComponent::SetNote, TTaggedComponent>("Note"),
    ComponentProp<&TTaggedComponent::Partner, &TTaggedComponent::SetPartner, TTaggedComponent>("Partner"),
    IntProp<&TTaggedComponent::Weight, &TTaggedComponent::SetWeight, TTaggedComponent>("Weight"),
};
}  // namespace
// The registered parent is TComponent, although TTagged is the first C++ base: the mix-in has no
// class record that could stand in the chain.
VCL_DEFINE_CLASS(TTaggedComponent, TComponent, VCL_TABLE(Props, kTaggedProps))

namespace {

using vcl_test::VclTest;

// Walks the class records from the object's own class to the root, whose Parent is null. Index 0
// is therefore the class itself and index 1 its parent.
std::vector<String> chain(const TObject& o) {
  std::vector<String> names;
  for (TClass c = o.ClassType(); c != nullptr; c = c->Parent) names.push_back(ClassNameOf(c));
  return names;
}

TEST_F(VclTest, ClassNameChains) {
  // The components in this test live on the stack with a null owner. An owner would destroy them
  // as well, on top of their own end of scope.
  TButton button(nullptr);
  EXPECT_EQ(chain(button), (std::vector<String>{u"TButton", u"TWinControl", u"TControl", u"TComponent",
                                                u"TPersistent", u"TObject"}));
  TLabel label(nullptr);
  EXPECT_EQ(label.ClassParent(), TGraphicControl::StaticClass());
  TPanel panel(nullptr);
  EXPECT_EQ(chain(panel)[1], u"TCustomControl");
  TScrollBox box(nullptr);
  EXPECT_TRUE(box.InheritsFrom(TScrollingWinControl::StaticClass()));

  TMyToolBar bar(nullptr);
  EXPECT_EQ(bar.ClassName(), u"TMyToolBar");
  EXPECT_EQ(ClassNameOf(bar.ClassParent()), u"TToolBar");
  EXPECT_TRUE(bar.InheritsFrom(TWinControl::StaticClass()));
  // The lookalike goes straight from TToolBar to TWinControl, so TCustomControl must not turn up
  // among its ancestors.
  EXPECT_FALSE(bar.InheritsFrom(TCustomControl::StaticClass()));
  EXPECT_EQ(TObject::StaticClass()->Parent, nullptr);
}

TEST_F(VclTest, OnPaintIsPublishedByTFormOnly) {
  auto form = std::unique_ptr<TPaintedForm>(New<TPaintedForm>(nullptr));
  // TPaintedForm registers no table of its own, so finding OnPaint here shows that the lookup
  // climbs to the parent classes.
  PPropInfo info = GetPropInfo(form.get(), "OnPaint");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Kind, TTypeKind::tkMethod);
  EXPECT_EQ(GetMethodProp(form.get(), info), TMethod{});  // no handler yet: both halves nil

  form->SetOnPaint(MakeEvent<&TPaintedForm::FormPaint>(form.get()));
  const TMethod m = GetMethodProp(form.get(), info);
  // A bound event has two halves: the code to run and the object to run it on. Data must be the
  // form itself, as FormPaint is called on that address.
  EXPECT_NE(m.Code, nullptr);
  EXPECT_EQ(m.Data, static_cast<void*>(form.get()));
  const TNotifyEvent handler(m);  // code + object, called as the form engine calls it
  handler(form.get());
  EXPECT_EQ(form->painted_by, form.get());

  auto plain = std::unique_ptr<TPlainForm>(New<TPlainForm>(nullptr));
  EXPECT_EQ(GetPropInfo(plain.get(), "OnPaint"), nullptr);
  // Shows that lookups on this class do work, so the null result for OnPaint means that the
  // property is absent and not that the class has no information.
  EXPECT_NE(GetPropInfo(plain.get(), "OnCreate"), nullptr);
  EXPECT_EQ(GetPropInfo(TPlainForm::StaticClass(), "onpaint"), nullptr);  // names are exact
}

TEST_F(VclTest, PublishedPropertiesOfAMixInReachTheMixIn) {
  auto tagged = std::unique_ptr<TTaggedComponent>(New<TTaggedComponent>(nullptr));
  auto other = std::unique_ptr<TTaggedComponent>(New<TTaggedComponent>(nullptr));
  // From here on the properties are reached through the TObject pointer, which points at the
  // TComponent part and not at the start of the object.
  TObject* object = tagged.get();
  // Precondition for the rest of the test: if the two parts shared an address, an accessor that
  // skipped the cast would pass unnoticed.
  ASSERT_NE(static_cast<void*>(object), static_cast<void*>(static_cast<TTagged*>(tagged.get())));

  PPropInfo note = GetPropInfo(object, "Note");
  ASSERT_NE(note, nullptr);
  SetStrProp(object, note, u"first");
  // Each value is read twice, through the class's own getter and through the property. A setter
  // and getter that both used the same wrong address would agree with each other, but not with
  // Note().
  EXPECT_EQ(tagged->Note(), u"first");
  EXPECT_EQ(GetStrProp(object, note), u"first");

  PPropInfo weight = GetPropInfo(object, "Weight");
  ASSERT_NE(weight, nullptr);
  SetOrdProp(object, weight, 7);
  EXPECT_EQ(tagged->Weight(), 7);
  EXPECT_EQ(GetOrdProp(object, weight), 7);

  PPropInfo partner = GetPropInfo(object, "Partner");
  ASSERT_NE(partner, nullptr);
  // The value carries a TObject pointer, so the entry has to convert it back to the TComponent
  // that SetPartner takes. The result tells whether the value was accepted.
  ASSERT_TRUE(partner->Set(object, *partner, TValue(static_cast<TObject*>(other.get()))));
  EXPECT_EQ(tagged->Partner(), other.get());
  EXPECT_EQ(GetObjectProp(object, partner), other.get());
  EXPECT_EQ(other->Partner(), nullptr) << "the other component's mix-in stays untouched";
}

TEST_F(VclTest, OwnerDestroysWhatItOwnsAndFreeLeavesTheOwner) {
  auto owner = std::make_unique<TComponent>(nullptr);
  // Raw pointers are right here because the owner destroys these components. Neither may be used
  // once it has been freed or the owner is gone.
  auto* a = New<TComponent>(owner.get());
  auto* b = New<TButton>(owner.get());
  a->SetName(u"First");
  b->SetName(u"Second");
  EXPECT_EQ(owner->ComponentCount(), 2);
  // The name was set as "Second", so this also shows that component names are found regardless of
  // case.
  EXPECT_EQ(owner->FindComponent(u"second"), b);
  // Names must be unique within an owner, and the next line adds that a name cannot start with a
  // digit.
  EXPECT_THROW(a->SetName(u"Second"), EComponentError);
  EXPECT_THROW(a->SetName(u"1st"), EComponentError);
  // Freeing a component also takes it off its owner's list. The list closes up, so b moves from
  // index 1 to index 0 and index 1 is out of range.
  a->Free();
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), b);
  EXPECT_THROW(owner->Components(1), EListError);
  owner.reset();  // destroys b; the leak counters see to it
}

TEST_F(VclTest, ParentDestroysTheControlsItParents) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* panel = New<TPanel>(owner.get());
  auto* inner = New<TButton>(owner.get());
  auto* label = New<TLabel>(owner.get());
  // The button is parented first and the label second, so the order checked below cannot simply be
  // the order of insertion.
  inner->SetParent(panel);
  label->SetParent(panel);
  EXPECT_EQ(panel->ControlCount(), 2);
  EXPECT_EQ(panel->Controls(0), label);  // non-windowed children come first
  EXPECT_EQ(panel->Controls(1), inner);
  // The owner owns all three, but the panel is the parent of the other two and destroys them with
  // itself. They must leave the owner's list too, or the owner would destroy them a second time;
  // inner and label are dangling from here on.
  panel->Free();
  EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST_F(VclTest, DispatchFindsTheHandlerByNumberElseTheDefault) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* c = New<TCounter>(form.get());
  c->SetParent(form.get());
  TMessage m{WM_USER, 21, 0, 0};
  c->Dispatch(m);
  EXPECT_EQ(m.Result, 42);
  EXPECT_EQ(c->fallthrough, 0);
  // WM_USER + 5 has no entry in kCounterMessages, so the dispatch ends in DefaultHandler.
  TMessage other{WM_USER + 5, 0, 0, 7};
  c->Dispatch(other);
  EXPECT_EQ(c->fallthrough, 1);
  // A real window message reaches the same handler through the window procedure.
  EXPECT_EQ(SendMessageW(c->Handle(), WM_USER, 5, 0), 10);
  // The window's text and the control's caption are one.
  SetWindowTextW(form->Handle(), u"Printing - 50%");
  EXPECT_EQ(form->Caption(), u"Printing - 50%");
  form->SetCaption(u"Printing");
  // Sixteen characters leave room for "Printing" and its terminator.
  WCHAR text[16] = {};
  GetWindowTextW(form->Handle(), text, 16);
  EXPECT_EQ(String(text), u"Printing");
}

TEST_F(VclTest, ScreenToClientAgreesWithTheWindowManager) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  form->SetBorderStyle(bsDialog);
  form->SetBounds(100, 50, 300, 200);
  auto* box = New<TScrollBox>(form.get());  // a client edge inside a captioned frame
  box->SetParent(form.get());
  box->SetBounds(10, 20, 150, 100);
  // Taken before the test first asks for a window handle and compared again once the window
  // exists, so the calculated origin and the window manager's must agree.
  const TPoint before = box->ClientOrigin();  // worked out without windows

  // A bare child window serves as the yardstick. It is placed at (5, 6) in the box's client area
  // and measures 20 by 20, so its corners must come back as (5, 6) and (25, 26).
  HWND arrows = CreateWindowExW(0, u"msctls_updown32", u"", WS_CHILD | WS_VISIBLE, 5, 6, 20, 20,
                                box->Handle(), nullptr, nullptr, nullptr);
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(box->ClientOrigin(), before);
  // The window was created with a wide class name and is looked up with a narrow one, so both
  // forms have to reach the same class.
  EXPECT_EQ(FindWindowExA(box->Handle(), nullptr, "msctls_updown32", nullptr), arrows);
  RECT r{};
  GetWindowRect(arrows, &r);
  EXPECT_EQ(box->ScreenToClient(TPoint(r.left, r.top)), TPoint(5, 6));
  EXPECT_EQ(box->ScreenToClient(TPoint(r.right, r.bottom)), TPoint(25, 26));
  // The client edge takes 2 pixels on each side: 150 - 2 * 2 = 146.
  EXPECT_EQ(box->ClientWidth(), 146);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(box->Handle(), GWL_EXSTYLE)) & WS_EX_CLIENTEDGE,
            WS_EX_CLIENTEDGE);
}

TEST_F(VclTest, CheckBoxTogglesAndLabelTakesTheSizeOfItsText) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* box = New<TCheckBox>(form.get());
  box->SetParent(form.get());
  box->Click();
  EXPECT_TRUE(box->Checked());
  // The state is checked on both sides: Click() must reach the window's own check state, and the
  // BM_CLICK below must come back to Checked().
  EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  SendMessageW(box->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(box->Checked());

  auto* label = New<TLabel>(form.get());
  label->SetParent(form.get());
  label->SetCaption(u"TVantorellFormPrinter");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, label->Font()->Handle());
  SIZE s{};
  // Takes a count of characters, without the terminator: the caption has 21. The expected size is
  // measured with plain GDI in the label's own font.
  GetTextExtentPoint32W(dc, u"TVantorellFormPrinter", 21, &s);
  // The font belongs to the label, so it is taken out of the device context before that is
  // deleted, and is not deleted here.
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(label->Width(), s.cx);
  EXPECT_EQ(label->Height(), s.cy);
  label->SetAutoSize(false);
  label->SetCaption(u"x");
  EXPECT_EQ(label->Width(), s.cx);  // a fixed-size label keeps its bounds
}

struct ClickCount {
  std::vector<TObject*> senders;
  void click(TObject* Sender) { senders.push_back(Sender); }
};

TEST_F(VclTest, AClickOnTheParentWindowReachesTheLabelUnderIt) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* box = New<TGroupBox>(form.get());
  box->SetParent(form.get());
  box->SetBounds(10, 10, 200, 50);
  auto* label = New<TLabel>(form.get());
  label->SetParent(box);
  // Has to be off before the bounds are set, or the label, which has no caption, could take the
  // size of its empty text instead of the area to be clicked.
  label->SetAutoSize(false);
  label->SetBounds(6, 14, 100, 14);
  ClickCount clicks;
  label->SetOnClick(MakeEvent<&ClickCount::click>(&clicks));

  // The label has no window of its own, so the messages go to the group box in its client
  // coordinates. They are posted, and ProcessMessages runs them before the lambda returns.
  auto click_at = [&](int x, int y) {
    PostMessageW(box->Handle(), WM_LBUTTONDOWN, 0, MAKELONG(x, y));
    PostMessageW(box->Handle(), WM_LBUTTONUP, 0, MAKELONG(x, y));
    Application->ProcessMessages();
  };
  // The label covers x from 6 to 106 and y from 14 to 28, so (20, 20) hits it. The later x of 150
  // misses it but is still inside the box, which is 200 wide.
  click_at(20, 20);
  EXPECT_EQ(clicks.senders, std::vector<TObject*>{label});
  click_at(150, 20);  // beside the label
  EXPECT_EQ(clicks.senders.size(), 1u);
  // A disabled label takes no click, so the same point that counted before must leave the count at
  // 1.
  label->SetEnabled(false);
  click_at(20, 20);
  EXPECT_EQ(clicks.senders.size(), 1u);
}

}  // namespace
