// TDBEdit, TDBMemo, TDBText, TDBCheckBox and TDBComboBox: the standard controls, each following one
// field through a field data link.
#include "platform/vcl/db_controls.h"

#include "platform/vcl/forms.h"

// The key and focus handlers of a field edit T (TDBEdit or TDBMemo): its link acts first, then the
// edit's own handling runs unless the link used the message up.
struct DBControlsAccess {
  // The tables hold plain functions taking a TObject, so these are static and cast it back. The
  // cast is sound because the table for T is registered only with class T.
  template <typename T>
  static void key_down(TObject* self, TMessage& m) {
    T* edit = static_cast<T*>(self);
    if (!edit->m_link.ResetOnEscape(m)) edit->WMKeyDown(m);
  }
  template <typename T>
  static void kill_focus(TObject* self, TMessage& m) {
    T* edit = static_cast<T*>(self);
    // The field gets the text before the edit handles the focus change. WriteBack reports a failed
    // write itself instead of throwing, so WMFocus still runs.
    edit->m_link.WriteBack();
    edit->WMFocus(m);
  }
};

namespace {

const TPropInfo kDBEditProps[] = {
    vcl::data_source_prop<TDBEdit>(),
    vcl::data_field_prop<TDBEdit>(),
};
const TPropInfo kDBMemoProps[] = {
    vcl::data_source_prop<TDBMemo>(),
    vcl::data_field_prop<TDBMemo>(),
};
// One table template serves both edits; each class below registers its own instance.
template <typename T>
const TMessageEntry kFieldEditMessages[] = {
    {WM_KEYDOWN, &DBControlsAccess::key_down<T>},
    {WM_KILLFOCUS, &DBControlsAccess::kill_focus<T>},
};
const TPropInfo kDBTextProps[] = {
    vcl::data_source_prop<TDBText>(),
    vcl::data_field_prop<TDBText>(),
};
const TPropInfo kDBCheckBoxProps[] = {
    vcl::data_source_prop<TDBCheckBox>(),
    vcl::data_field_prop<TDBCheckBox>(),
    StrProp<&TDBCheckBox::ValueChecked, &TDBCheckBox::SetValueChecked>("ValueChecked"),
    StrProp<&TDBCheckBox::ValueUnchecked, &TDBCheckBox::SetValueUnchecked>("ValueUnchecked"),
};
const TPropInfo kDBComboBoxProps[] = {
    vcl::data_source_prop<TDBComboBox>(),
    vcl::data_field_prop<TDBComboBox>(),
    MethodProp<&TDBComboBox::OnChange, &TDBComboBox::SetOnChange>("OnChange"),
};

// A field's text as a control shows it: nothing without a field.
String text_of(const TField* field) { return field != nullptr ? field->DisplayText() : String(); }

// CompareText ignores case, so "yes" matches "Yes".
bool same_text(const String& a, const String& b) { return CompareText(a, b) == 0; }

}  // namespace

VCL_DEFINE_CLASS(TDBEdit, TCustomEdit, .Construct = &ConstructComponent<TDBEdit>,
                 VCL_TABLE(Props, kDBEditProps), VCL_TABLE(Messages, kFieldEditMessages<TDBEdit>))
VCL_DEFINE_CLASS(TDBMemo, TCustomMemo, .Construct = &ConstructComponent<TDBMemo>,
                 VCL_TABLE(Props, kDBMemoProps), VCL_TABLE(Messages, kFieldEditMessages<TDBMemo>))
VCL_DEFINE_CLASS(TDBText, TLabel, .Construct = &ConstructComponent<TDBText>, VCL_TABLE(Props, kDBTextProps))
VCL_DEFINE_CLASS(TDBCheckBox, TCheckBox, .Construct = &ConstructComponent<TDBCheckBox>,
                 VCL_TABLE(Props, kDBCheckBoxProps))
VCL_DEFINE_CLASS(TDBComboBox, TCustomComboBox, .Construct = &ConstructComponent<TDBComboBox>,
                 VCL_TABLE(Props, kDBComboBoxProps))

// ---------------------------------------------------------------------------------------------
// Edits and memos

TFieldEditLink::TFieldEditLink(TCustomEdit* Edit) : TFieldDataLink(Edit), m_edit(Edit) {
  // The link listens to its own events: a data change carries the field's text to the edit, and an
  // update request carries the edit's text to the field.
  OnDataChange = MakeEvent<&TFieldEditLink::data_change>(this);
  OnUpdateData = MakeEvent<&TFieldEditLink::update_data>(this);
}

void TFieldEditLink::data_change(TObject*) {
  // Setting the text can come back through Change to TextChanged. The flag marks it as the link's
  // own doing; without it, showing a record would count as typing and start an edit.
  m_setting = true;
  m_edit->SetText(text_of(Field()));
  m_edit->SetModified(false);
  m_setting = false;
}

// Field() is used unchecked, so this may run only while a field is bound.
void TFieldEditLink::update_data(TObject*) { Field()->SetAsString(m_edit->Text()); }

void TFieldEditLink::TextChanged() {
  if (m_setting || Field() == nullptr) return;
  // Read-only is tested first, so that no edit is started for a field that cannot take one. Only
  // when Edit() succeeds is the link marked as modified, the mark that ResetOnEscape and WriteBack
  // look for.
  if (!Field()->ReadOnly() && Edit()) {
    Modified();
    return;
  }
  data_change(nullptr);  // the field cannot change: what was typed goes
}

bool TFieldEditLink::ResetOnEscape(const TMessage& Message) {
  // Escape is used up only when there is a change to undo; otherwise it goes on to the edit's own
  // key handling.
  if (Message.WParam != VK_ESCAPE || !IsModified()) return false;
  Reset();
  return true;
}

void TFieldEditLink::WriteBack() {
  // Without a pending change there is nothing to write, so merely passing through the control
  // leaves the field untouched.
  if (!IsModified() || Field() == nullptr || !Editing()) return;
  try {
    Field()->SetAsString(m_edit->Text());
  } catch (...) {
    // A value the field rejects is reported here, so the exception does not escape into the focus
    // message being handled.
    Application->HandleException(m_edit);
  }
}

TDBEdit::TDBEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TDBEdit::Change() {
  // The link goes first: by the time the inherited Change runs, the edit has been started or the
  // refused text put back.
  m_link.TextChanged();
  TCustomEdit::Change();
}

TDBMemo::TDBMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}

void TDBMemo::Change() {
  // Same order as in TDBEdit::Change, for the same reason.
  m_link.TextChanged();
  TCustomMemo::Change();
}

// ---------------------------------------------------------------------------------------------
// Text, check box, combo box

TDBText::TDBText(TComponent* AOwner) : TLabel(AOwner) {
  // The caption changes with the record, so the label keeps its set size instead of following the
  // text.
  SetAutoSize(false);
  m_link.OnDataChange = MakeEvent<&TDBText::data_change>(this);
}

void TDBText::data_change(TObject*) { SetCaption(text_of(Field())); }

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : TCheckBox(AOwner) {
  m_link.OnDataChange = MakeEvent<&TDBCheckBox::data_change>(this);
}

void TDBCheckBox::SetValueChecked(const String& Value) {
  m_value_checked = Value;
  // The state shown may depend on this text, so it is worked out again at once.
  data_change(nullptr);
}

void TDBCheckBox::SetValueUnchecked(const String& Value) {
  // Click writes this text when the box is cleared. For display, any text other than
  // m_value_checked counts as unchecked.
  m_value_unchecked = Value;
  data_change(nullptr);
}

// No field shows as unchecked and a null field as grayed. A boolean field gives its own value;
// others are compared as text: with m_value_checked "Y", a field showing "Y" is checked, and "N"
// or "maybe" is not.
void TDBCheckBox::data_change(TObject*) {
  const TField* field = Field();
  if (field == nullptr) {
    SetState(cbUnchecked);
    return;
  }
  if (field->IsNull()) {
    SetState(cbGrayed);
    return;
  }
  const bool checked =
      field->DataType() == ftBoolean ? field->AsBoolean() : same_text(field->DisplayText(), m_value_checked);
  SetState(checked ? cbChecked : cbUnchecked);
}

void TDBCheckBox::Click() {
  // Without a field the box is a plain check box; with one, it changes only with the field.
  if (Field() == nullptr) return TCheckBox::Click();
  if (Field()->ReadOnly() || !m_link.Edit()) return;
  // A grayed box counts as not checked, so the first click on a null field writes the checked
  // value.
  const bool check = State() != cbChecked;
  try {
    if (Field()->DataType() == ftBoolean) {
      Field()->SetAsBoolean(check);
    } else {
      Field()->SetAsString(check ? m_value_checked : m_value_unchecked);
    }
  } catch (...) {
    // After a failed write the error is reported and the click goes no further.
    Application->HandleException(this);
    return;
  }
  // Bypasses TCheckBox::Click, the path of a plain check box, because here the state comes from
  // the field through data_change.
  TWinControl::Click();
}

TDBComboBox::TDBComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  m_link.OnDataChange = MakeEvent<&TDBComboBox::data_change>(this);
  // The inherited change event is taken for the control's own use. The handler set from outside is
  // kept apart in m_on_change, and changed() calls it last.
  TCustomComboBox::SetOnChange(MakeEvent<&TDBComboBox::changed>(this));
}

void TDBComboBox::data_change(TObject*) {
  // Keeps changed() from taking the field's own text for a choice by the user and writing it back.
  m_setting = true;
  SetText(text_of(Field()));
  m_setting = false;
}

void TDBComboBox::changed(TObject*) {
  if (m_setting) return;
  if (Field() != nullptr) {
    // When the field is read-only or the edit is refused, the field's text returns and m_on_change
    // is not called.
    if (Field()->ReadOnly() || !m_link.Edit()) {
      data_change(nullptr);
      return;
    }
    try {
      Field()->SetAsString(Text());
    } catch (...) {
      // The field's text is put back before the error is reported, so the box does not go on
      // showing a value the field rejected.
      data_change(nullptr);
      Application->HandleException(this);
      return;
    }
  }
  // Reached after a successful write, or directly when no field is bound, where the control acts
  // as a plain combo box.
  m_on_change(this);
}
