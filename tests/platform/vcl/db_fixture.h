// Shared by the data-aware control tests: a dozen parts in a memory dataset with a data source on a form
// to put the controls on, forms read from descriptions, and a control's face and print compared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/vcl/db_memory.h"
#include "platform/vcl/db_source.h"
#include "platform/vcl/form_reader.h"
#include "printing/PrnForm.h"
#include "tests/support/control_face.h"

namespace db_test {

/// The golden images of the controls, by path from the source tree's root.
inline const std::string kGolden = "tests/platform/vcl/golden/controls/";

/// A dozen parts in a memory dataset (the stock flag and the notes not visible) with a data source,
/// owned by `owner`.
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

/// A form with the parts on it (owned by the form, gone with it) for the controls under test.
struct PartsForm {
  face_test::FaceHost host;
  Parts parts{host.form()};

  /// A control of class T on the form at (left, top) with that size, with the parts as its data source.
  template <typename T>
  T* add(int left, int top, int width, int height) {
    T* control = host.add<T>(left, top, width, height);
    control->SetDataSource(parts.source);
    return control;
  }
  /// A control of class T owned by the form, in `parent` (the form when nil) at (left, top) with that
  /// size, showing the parts' `field`.
  template <typename T>
  T* bound(const char16_t* field, int left, int top, int width, int height, TWinControl* parent = nullptr) {
    T* control = New<T>(host.form());
    control->SetParent(parent != nullptr ? parent : host.form());
    control->SetBounds(left, top, width, height);
    control->SetDataSource(parts.source);
    control->SetDataField(field);
    return control;
  }
};

/// The control's face is the golden image `name`.png, and it paints the same in bands.
inline void expect_face(TControl* control, const std::string& name) {
  EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(control), kGolden + name + ".png")) << name;
  EXPECT_TRUE(face_test::paints_the_same_in_bands(control)) << name;
}

/// The control as the form printer paints it into a print (as a copy, the way a form is printed), on a
/// bitmap of its size filled with kUnpainted: what its face is compared with.
inline face_test::Image printed_by_form_printer(TControl* control) {
  face_test::Bitmap24 printed(control->Width(), control->Height(), face_test::kUnpainted);
  control->SetControlState(control->ControlState() << csPaintCopy);
  PrnFormPaintControl(control, printed.dc());
  control->SetControlState(control->ControlState() >> csPaintCopy);
  return printed.image();
}

struct FormDeleter {
  void operator()(TForm* form) const { form->Free(); }
};
/// A form freed with everything on it when the pointer goes, also when a test stops early.
using FormPtr = std::unique_ptr<TForm, FormDeleter>;

/// A new form read from a description the program carries.
inline FormPtr read_form(const std::string& text) {
  FormPtr form(New<TForm>(nullptr));
  ReadFormDescription(form.get(), text);
  return form;
}
/// A new form read from a description written elsewhere.
inline FormPtr read_form(const std::string& text, const TFormReadContext& context) {
  FormPtr form(New<TForm>(nullptr));
  ReadFormDescription(form.get(), text, context);
  return form;
}

/// The form's component of that name as a T; nil when there is none or it is no T.
template <typename T>
T* find(const FormPtr& form, const char16_t* name) {
  return dynamic_cast<T*>(form->FindComponent(name));
}

}  // namespace db_test
