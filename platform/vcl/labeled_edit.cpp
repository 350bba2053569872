// TLabeledEdit and its TBoundLabel.
#include "platform/vcl/labeled_edit.h"

namespace {

constexpr std::string_view kLabelPositionNames[] = {"lpAbove", "lpBelow", "lpLeft", "lpRight"};

const TPropInfo kLabeledEditProps[] = {
    ClassProp<&TLabeledEdit::EditLabel>("EditLabel"),
    EnumProp<&TLabeledEdit::LabelPosition, &TLabeledEdit::SetLabelPosition>("LabelPosition",
                                                                            kLabelPositionNames),
    IntProp<&TLabeledEdit::LabelSpacing, &TLabeledEdit::SetLabelSpacing>("LabelSpacing"),
};

}  // namespace

VCL_DEFINE_CLASS(TBoundLabel, TLabel)
VCL_DEFINE_CLASS(TLabeledEdit, TCustomEdit, .Construct = &ConstructComponent<TLabeledEdit>,
                 VCL_TABLE(Props, kLabeledEditProps))

TBoundLabel::TBoundLabel(TLabeledEdit* Edit) : TLabel(Edit), m_edit(Edit) {}

// A label that changes its size (a new caption, a font) is placed again beside its edit.
void TBoundLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TLabel::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (m_edit != nullptr && !m_edit->m_placing) m_edit->place_label();
}

// A label sized to its text has taken the scaled font's size already when the form scales it; scaling
// that size again would make it too tall and set it too far above its edit, so it measures itself anew.
void TBoundLabel::ChangeScale(int M, int D) {
  TLabel::ChangeScale(M, D);
  AdjustBounds();
}

TLabeledEdit::TLabeledEdit(TComponent* AOwner) : TCustomEdit(AOwner) { m_label = New<TBoundLabel>(this); }

void TLabeledEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == m_label) m_label = nullptr;
}

void TLabeledEdit::place_label() {
  if (m_label == nullptr) return;
  m_placing = true;
  const int w = m_label->Width();
  const int h = m_label->Height();
  switch (m_position) {
    case lpAbove:
      m_label->SetBounds(Left(), Top() - h - m_spacing, w, h);
      break;
    case lpBelow:
      m_label->SetBounds(Left(), Top() + Height() + m_spacing, w, h);
      break;
    case lpLeft:
      m_label->SetBounds(Left() - w - m_spacing, Top() + (Height() - h) / 2, w, h);
      break;
    case lpRight:
      m_label->SetBounds(Left() + Width() + m_spacing, Top() + (Height() - h) / 2, w, h);
      break;
  }
  m_placing = false;
}

void TLabeledEdit::SetLabelPosition(TLabelPosition Value) {
  m_position = Value;
  place_label();
}

void TLabeledEdit::SetLabelSpacing(int Value) {
  m_spacing = Value;
  place_label();
}

void TLabeledEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  place_label();
}

void TLabeledEdit::SetParent(TWinControl* AParent) {
  TCustomEdit::SetParent(AParent);
  if (m_label == nullptr) return;
  m_label->SetParent(AParent);
  place_label();
}

void TLabeledEdit::SetVisible(bool Value) {
  TCustomEdit::SetVisible(Value);
  if (m_label != nullptr) m_label->SetVisible(Value);
}

void TLabeledEdit::SetEnabled(bool Value) {
  TCustomEdit::SetEnabled(Value);
  if (m_label != nullptr) m_label->SetEnabled(Value);
}
