// TRadioGroup and the radio buttons it holds.
#include "platform/vcl/radio_group.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"
#include "platform/vcl/radio_button.h"

/// One of a radio group's buttons: checking it tells the group which item it stands for.
class TGroupButton : public TRadioButton {
  VCL_DECLARE_CLASS(TGroupButton)
 public:
  TGroupButton(TComponent* AOwner, TRadioGroup* Group, int Index)
      : TRadioButton(AOwner), m_group(Group), m_index(Index) {}
  void Click() override {
    TRadioButton::Click();
    m_group->button_clicked(m_index);
  }

 private:
  TRadioGroup* m_group;
  int m_index;
};

namespace {

constexpr int kMaxColumns = 16;

const TPropInfo kRadioGroupProps[] = {
    ClassProp<&TRadioGroup::Items>("Items"),
    IntProp<&TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex>("ItemIndex"),
    IntProp<&TRadioGroup::Columns, &TRadioGroup::SetColumns>("Columns"),
};

}  // namespace

VCL_DEFINE_CLASS(TGroupButton, TRadioButton)
VCL_DEFINE_CLASS(TRadioGroup, TGroupBox, .Construct = &ConstructComponent<TRadioGroup>,
                 VCL_TABLE(Props, kRadioGroupProps))

TRadioGroup::TRadioGroup(TComponent* AOwner) : TGroupBox(AOwner), m_items(std::make_unique<TStringList>()) {
  SetControlStyle(ControlStyle() >> csAcceptsControls);
  m_items->SetOnChange(MakeEvent<&TRadioGroup::items_changed>(this));
}

TRadioGroup::~TRadioGroup() { m_items->SetOnChange({}); }

void TRadioGroup::SetItemIndex(int Value) {
  if (ComponentState().Contains(csLoading)) {
    m_item_index = Value;
    return;
  }
  Value = std::clamp(Value, -1, static_cast<int>(m_buttons.size()) - 1);
  if (Value == m_item_index) return;
  if (m_item_index >= 0 && m_item_index < static_cast<int>(m_buttons.size())) {
    m_buttons[static_cast<std::size_t>(m_item_index)]->SetChecked(false);
  }
  m_item_index = Value;
  if (m_item_index >= 0) m_buttons[static_cast<std::size_t>(m_item_index)]->SetChecked(true);
}

void TRadioGroup::SetColumns(int Value) {
  Value = std::clamp(Value, 1, kMaxColumns);
  if (Value == m_columns) return;
  m_columns = Value;
  arrange_buttons();
  Invalidate();
}

TRadioButton* TRadioGroup::Buttons(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(m_buttons.size())) return nullptr;
  return m_buttons[static_cast<std::size_t>(Index)];
}

void TRadioGroup::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TGroupBox::SetBounds(ALeft, ATop, AWidth, AHeight);
  arrange_buttons();
}

void TRadioGroup::SetEnabled(bool Value) {
  TGroupBox::SetEnabled(Value);
  for (TRadioButton* b : m_buttons) b->SetEnabled(Value);
}

void TRadioGroup::Loaded() {
  TGroupBox::Loaded();
  const int wanted = m_item_index;
  m_item_index = -1;
  SetItemIndex(wanted);
  arrange_buttons();
}

void TRadioGroup::FontChanged() {
  TGroupBox::FontChanged();
  arrange_buttons();
}

void TRadioGroup::items_changed(TObject*) {
  if (!ComponentState().Contains(csLoading)) {
    // The checked item keeps its index as far as the new items reach, as the platform's group does.
    m_item_index = std::min(m_item_index, m_items->Count() - 1);
  }
  update_buttons();
}

void TRadioGroup::button_clicked(int index) {
  if (m_updating) return;
  m_item_index = index;
  Click();
}

// One button per item, made or freed as the count changes, each captioned with its item.
void TRadioGroup::update_buttons() {
  m_updating = true;
  while (static_cast<int>(m_buttons.size()) > m_items->Count()) {
    m_buttons.back()->Free();
    m_buttons.pop_back();
  }
  while (static_cast<int>(m_buttons.size()) < m_items->Count()) {
    auto* button = New<TGroupButton>(this, this, static_cast<int>(m_buttons.size()));
    button->SetEnabled(Enabled());
    button->SetParent(this);
    m_buttons.push_back(button);
  }
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i]->SetCaption(m_items->Strings(static_cast<int>(i)));
    m_buttons[i]->SetChecked(static_cast<int>(i) == m_item_index);
  }
  m_updating = false;
  arrange_buttons();
}

// The columns share the width less 5 pixels of frame on each side, the rows share the height below
// the caption's line; what the rows cannot share evenly goes half above them.
void TRadioGroup::arrange_buttons() {
  if (m_buttons.empty() || ComponentState().Contains(csLoading)) return;
  const int count = static_cast<int>(m_buttons.size());
  const int text_height = vcl::measure_text(*Font(), u"0", DT_SINGLELINE, 0).cy;
  const int per_column = (count + m_columns - 1) / m_columns;
  const int button_width = (Width() - 10) / m_columns;
  const int room = std::max(Height() - text_height - 5, 0);
  const int button_height = room / per_column;
  const int top_margin = text_height + 1 + (room % per_column) / 2;
  for (int i = 0; i < count; ++i) {
    m_buttons[static_cast<std::size_t>(i)]->SetBounds((i / per_column) * button_width + 8,
                                                      (i % per_column) * button_height + top_margin,
                                                      button_width, button_height);
  }
}
