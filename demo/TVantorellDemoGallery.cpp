// The control gallery window: its class record, opening it, and its Print button.
#include "demo/TVantorellDemoGallery.h"

#include <algorithm>

#include "demo/TVantorellDemoGalleryForm.h"
#include "demo/TVantorellDemoMain.h"
#include "platform/vcl/paint_box.h"
#include "platform/vcl/printers.h"
#include "printing/PrnForm.h"

namespace {

const TMethodEntry kGalleryMethods[] = {
    PublishedMethod<&TControlGallery::btnPrintClick>("btnPrintClick"),
    PublishedMethod<&TControlGallery::PaintBox1Paint>("PaintBox1Paint"),
};
const TFieldEntry kGalleryFields[] = {
    PublishedField<&TControlGallery::btnPrint>("btnPrint"),
    PublishedField<&TControlGallery::CkBxSharp>("CkBxSharp"),
    PublishedField<&TControlGallery::PrintDialog1>("PrintDialog1"),
};

}  // namespace

VCL_DEFINE_CLASS(TControlGallery, TForm, .Construct = &ConstructComponent<TControlGallery>,
                 VCL_TABLE(Methods, kGalleryMethods), VCL_TABLE(Fields, kGalleryFields))

std::string_view TControlGallery::FormDescription() const { return kControlGalleryDescription; }

std::string_view ControlGalleryDescription() { return kControlGalleryDescription; }

TControlGallery* ShowControlGallery(TComponent* Owner) {
  for (int i = 0; i < Screen->FormCount(); ++i) {
    if (auto* open = dynamic_cast<TControlGallery*>(Screen->Forms(i))) {
      open->Show();
      return open;
    }
  }
  auto* gallery = New<TControlGallery>(Owner);
  gallery->Show();
  return gallery;
}

void TControlGallery::btnPrintClick(TObject*) {
  Application->ProcessMessages();
  if (Printer()->Printing()) {
    ShowMessage(u"Already printing... Please try again later!");
    return;
  }
  if (!PrintDialog1->Execute()) return;
  TPrnFormOptions options{};
  options.Size = sizeof options;
  // Sharp is a setting of the engine for every form it prints; it holds for this print only.
  PrnFormSetSharp(CkBxSharp->Checked() ? -1 : FALSE);
  DemoPrintForm(this, options);
  PrnFormSetSharp(FALSE);
}

void TControlGallery::PaintBox1Paint(TObject* Sender) {
  auto* box = static_cast<TPaintBox*>(Sender);
  TCanvas* canvas = box->Canvas();
  const int w = box->Width();
  const int h = box->Height();
  for (int x = 0; x < w; ++x) {
    const int v = 255 - x * 128 / std::max(w, 1);
    canvas->Brush()->SetColor(static_cast<TColor>(RGB(v, v, 255)));
    canvas->FillRect(TRect(x, 0, x + 1, h));
  }
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(6, (h - canvas->TextHeight(u"Paint box")) / 2, u"Paint box");
  canvas->Brush()->SetStyle(bsSolid);
}
