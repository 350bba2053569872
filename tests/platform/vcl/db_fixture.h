// Shared by the data-aware control tests: a dozen parts in a memory dataset with a data source, owned by
// the form the controls are on.
#pragma once

#include <cstdint>

#include "platform/vcl/db_memory.h"
#include "platform/vcl/db_source.h"

namespace db_test {

struct Parts {
  TMemoryDataSet* data;
  TDataSource* source;

  explicit Parts(TComponent* owner) : data(New<TMemoryDataSet>(owner)), source(New<TDataSource>(owner)) {
    data->SetName(u"Parts");
    data->AddFieldDef(u"PartNo", ftInteger);
    data->AddFieldDef(u"Description", ftString, 20);
    data->AddFieldDef(u"OnHand", ftInteger);
    data->AddFieldDef(u"ListPrice", ftFloat);
    data->AddFieldDef(u"InStock", ftBoolean);
    data->AddFieldDef(u"Notes", ftMemo);
    data->Open();
    const char16_t* names[] = {u"Dive kayak",    u"Diver vehicle", u"Regulator",   u"Second stage",
                               u"Regulator kit", u"Stage two",     u"Reg system",  u"Inflator",
                               u"Second reg",    u"First stage",   u"Depth gauge", u"Gauge console"};
    for (int i = 0; i < 12; ++i) {
      const std::int64_t on_hand = (i * 37) % 50;
      data->AppendRecord({std::int64_t{900 + i * 13}, String(names[i]), on_hand, 99.5 + i * 25,
                          std::int64_t{on_hand > 0}, String(u"Notes on ") + names[i]});
    }
    data->FieldByName(u"InStock")->SetVisible(false);
    data->FieldByName(u"Notes")->SetVisible(false);
    data->First();
    source->SetDataSet(data);
  }
};

}  // namespace db_test
