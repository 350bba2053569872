// Registration of the item views, tabs and bars for form descriptions.
#include "platform/vcl/comctrls_animate.h"
#include "platform/vcl/comctrls_coolbar.h"
#include "platform/vcl/comctrls_listview.h"
#include "platform/vcl/comctrls_tabs.h"
#include "platform/vcl/comctrls_toolbar.h"
#include "platform/vcl/comctrls_treeview.h"
#include "platform/vcl/form_reader.h"
#include "platform/vcl/tabnotbk.h"

// Passes the class of each tree, list, tab, notebook, tool bar, cool bar and animation control to
// RegisterClass. Pages and buttons such as TTabSheet, TTabPage and TToolButton are listed beside
// their containers because each class is registered separately.
void RegisterViewClasses() {
  for (TClass c : {TTreeView::StaticClass(), TListView::StaticClass(), TTabControl::StaticClass(),
                   TPageControl::StaticClass(), TTabSheet::StaticClass(), TTabbedNotebook::StaticClass(),
                   TTabPage::StaticClass(), TToolBar::StaticClass(), TToolButton::StaticClass(),
                   TCoolBar::StaticClass(), TAnimate::StaticClass()}) {
    RegisterClass(c);
  }
}
