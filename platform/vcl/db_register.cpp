// Registers the dataset layer's classes and the data-aware controls with the form reader.
#include "platform/vcl/db_register.h"

#include "platform/vcl/db_controls.h"
#include "platform/vcl/db_ctrl_grid.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/db_lookup.h"
#include "platform/vcl/db_memory.h"
#include "platform/vcl/db_navigator.h"
#include "platform/vcl/db_source.h"
#include "platform/vcl/db_sqlite.h"

// Passes the metaclass of each listed dataset, field, connection and data-aware control class to
// RegisterClass, which has to happen before a form description naming one of them is read.
void vcl::register_db_classes() {
  for (TClass c :
       {TDataSource::StaticClass(),    TMemoryDataSet::StaticClass(),   TStringField::StaticClass(),
        TIntegerField::StaticClass(),  TFloatField::StaticClass(),      TBooleanField::StaticClass(),
        TDateTimeField::StaticClass(), TMemoField::StaticClass(),       TSQLConnection::StaticClass(),
        TSQLQuery::StaticClass(),      TDBGrid::StaticClass(),          TDBEdit::StaticClass(),
        TDBMemo::StaticClass(),        TDBText::StaticClass(),          TDBCheckBox::StaticClass(),
        TDBComboBox::StaticClass(),    TDBLookupListBox::StaticClass(), TDBLookupComboBox::StaticClass(),
        TDBNavigator::StaticClass(),   TDBCtrlGrid::StaticClass(),      TDBLookupCombo::StaticClass()}) {
    // A new class needs its own entry in the list above, since defining it doesn't add it here.
    // TDBLookupCombo is listed beside its base TDBLookupComboBox because descriptions may use
    // either name.
    RegisterClass(c);
  }
}
