// TAction and TActionList.
#include "platform/vcl/action_list.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"

namespace {

// Describes TAction's properties by name and keeps actions and their lists linked in both
// directions. An action holds a pointer to its list and the list a vector of pointers back.
// SetActionList changes both sides together, and each destructor clears the other side's pointer,
// so either may be destroyed first.
const TPropInfo kActionProps[] = {
    StrProp<&TAction::Caption, &TAction::SetCaption>("Caption"),
    StrProp<&TAction::Category, &TAction::SetCategory>("Category"),
    StrProp<&TAction::Hint, &TAction::SetHint>("Hint"),
    BoolProp<&TAction::Checked, &TAction::SetChecked>("Checked"),
    BoolProp<&TAction::Enabled, &TAction::SetEnabled>("Enabled"),
    BoolProp<&TAction::Visible, &TAction::SetVisible>("Visible"),
    IntProp<&TAction::ImageIndex, &TAction::SetImageIndex>("ImageIndex"),
    IntProp<&TAction::ShortCut, &TAction::SetShortCut>("ShortCut"),
    MethodProp<&TAction::OnExecute, &TAction::SetOnExecute>("OnExecute"),
};

}  // namespace

VCL_DEFINE_CLASS(TAction, TComponent, .Construct = &ConstructComponent<TAction>,
                 VCL_TABLE(Props, kActionProps))
VCL_DEFINE_CLASS(TActionList, TComponent, .Construct = &ConstructComponent<TActionList>)

TAction::~TAction() { SetActionList(nullptr); }

bool TAction::Execute() {
  if (!m_enabled || !m_on_execute) return false;
  m_on_execute(this);
  return true;
}

void TAction::SetActionList(TActionList* List) {
  // Without this return, setting the same list again would move the action to the end of it.
  if (List == m_list) return;
  if (m_list != nullptr) std::erase(m_list->m_actions, this);
  m_list = List;
  if (m_list != nullptr) m_list->m_actions.push_back(this);
}

TActionList::~TActionList() {
  // Actions are not deleted here. With m_list null, their own destructors return early from
  // SetActionList.
  for (TAction* a : m_actions) a->m_list = nullptr;
}

TAction* TActionList::Actions(int Index) const {
  if (Index < 0 || Index >= ActionCount()) throw EListError(u"List index out of bounds");
  return m_actions[static_cast<std::size_t>(Index)];
}
