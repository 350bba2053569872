// Registration of the text and list controls with the class registry of form descriptions.
#include "platform/vcl/text_controls.h"

#include "platform/vcl/calendar.h"
#include "platform/vcl/check_list_box.h"
#include "platform/vcl/color_box.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/date_time_picker.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/hot_key.h"
#include "platform/vcl/labeled_edit.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/spin_edit.h"

namespace vcl {

// Hands the class reference of each text, list and date control in a fixed list to RegisterClass,
// so that form descriptions can name them.
void register_text_controls() {
  // The list holds TClass values, so no control is created here. A further control needs its
  // header above and its StaticClass() in this list.
  for (TClass c : {TEdit::StaticClass(), TMemo::StaticClass(), TListBox::StaticClass(),
                   TComboBox::StaticClass(), TRichEdit::StaticClass(), THotKey::StaticClass(),
                   TCheckListBox::StaticClass(), TSpinEdit::StaticClass(), TLabeledEdit::StaticClass(),
                   TColorBox::StaticClass(), TDateTimePicker::StaticClass(), TMonthCalendar::StaticClass(),
                   TCalendar::StaticClass(), TMaskEdit::StaticClass()}) {
    // This takes a TClass for form descriptions; window classes are registered separately, with
    // RegisterClassW.
    RegisterClass(c);
  }
}

}  // namespace vcl
