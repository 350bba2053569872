// Registration of the item views, tabs and bars for form descriptions.
#include "platform/vcl/comctrls_treeview.h"
#include "platform/vcl/form_reader.h"

void RegisterViewClasses() { RegisterClass(TTreeView::StaticClass()); }
