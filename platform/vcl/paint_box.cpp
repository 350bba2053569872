// TPaintBox.
#include "platform/vcl/paint_box.h"

namespace {
const TPropInfo kPaintBoxProps[] = {
    MethodProp<&TPaintBox::OnPaint, &TPaintBox::SetOnPaint>("OnPaint"),
};
}  // namespace

VCL_DEFINE_CLASS(TPaintBox, TGraphicControl, .Construct = &ConstructComponent<TPaintBox>,
                 VCL_TABLE(Props, kPaintBoxProps))

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() {
  // Each paint starts from the box's own font and brush colour, so what an earlier handler set
  // there is gone; no background is filled here.
  Canvas()->Font()->Assign(Font());
  Canvas()->Brush()->SetColor(Color());
  m_on_paint(this);
}
