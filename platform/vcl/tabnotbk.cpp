// TTabPage and TTabbedNotebook.
#include "platform/vcl/tabnotbk.h"

namespace {
// Publishes the notebook's page choice and tab font as properties and ties the font to the tabs,
// so that a font change reaches TabsChanged.
const TPropInfo kNotebookProps[] = {
    IntProp<&TTabbedNotebook::PageIndex, &TTabbedNotebook::SetPageIndex>("PageIndex"),
    StrProp<&TTabbedNotebook::ActivePageCaption, &TTabbedNotebook::SetActivePageCaption>("ActivePage"),
    ClassProp<&TTabbedNotebook::TabFont>("TabFont"),
};
}  // namespace

VCL_DEFINE_CLASS(TTabPage, TTabSheet, .Construct = &ConstructComponent<TTabPage>)
VCL_DEFINE_CLASS(TTabbedNotebook, TPageControl, .Construct = &ConstructComponent<TTabbedNotebook>,
                 VCL_TABLE(Props, kNotebookProps))

TTabbedNotebook::TTabbedNotebook(TComponent* AOwner)
    : TPageControl(AOwner), m_tab_font(std::make_unique<TFont>()) {
  m_tab_font->SetOnChange(MakeEvent<&TTabbedNotebook::tab_font_changed>(this));
}

// The font's event holds a plain pointer to this notebook, so it is detached before the members
// are destroyed.
TTabbedNotebook::~TTabbedNotebook() { m_tab_font->SetOnChange(TNotifyEvent()); }

String TTabbedNotebook::ActivePageCaption() const {
  return ActivePage() != nullptr ? ActivePage()->Caption() : String();
}

void TTabbedNotebook::SetActivePageCaption(const String& Value) {
  for (int i = 0; i < PageCount(); ++i) {
    // Hidden pages are passed over: with a hidden "A" at 0 and a visible "A" at 2, page 2 is
    // shown. The comparison is case-sensitive.
    if (Pages(i)->Caption() == Value && Pages(i)->TabVisible()) {
      SetActivePage(Pages(i));
      return;
    }
  }
}
