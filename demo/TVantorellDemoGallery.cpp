// The control gallery window: its class record, opening it, and its Print button.
#include "demo/TVantorellDemoGallery.h"

#include <algorithm>

#include "demo/TVantorellDemoGalleryForm.h"
#include "demo/TVantorellDemoMain.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/paint_box.h"
#include "platform/vcl/printers.h"
#include "printing/PrnForm.h"

namespace {

// Fills a window of sample controls with content drawn or computed at run time, keeps a single
// such window open, and prints it through the main window's form command. The tables tie the
// description's names to members. FormCreate then loads the pictures and cells once, while the
// paint box and draw grid handlers draw again whenever they are called. Printing borrows an
// engine-wide setting, so it is switched on and off around the one call.
const TMethodEntry kGalleryMethods[] = {
    PublishedMethod<&TControlGallery::btnPrintClick>("btnPrintClick"),
    PublishedMethod<&TControlGallery::PaintBox1Paint>("PaintBox1Paint"),
    PublishedMethod<&TControlGallery::FormCreate>("FormCreate"),
    PublishedMethod<&TControlGallery::DrawGrid1DrawCell>("DrawGrid1DrawCell"),
};
const TFieldEntry kGalleryFields[] = {
    PublishedField<&TControlGallery::btnPrint>("btnPrint"),
    PublishedField<&TControlGallery::CkBxSharp>("CkBxSharp"),
    PublishedField<&TControlGallery::PrintDialog1>("PrintDialog1"),
    PublishedField<&TControlGallery::ImageList1>("ImageList1"),
    PublishedField<&TControlGallery::TreeView1>("TreeView1"),
    PublishedField<&TControlGallery::StringGrid1>("StringGrid1"),
    PublishedField<&TControlGallery::Animate1>("Animate1"),
};

// The draw grid's swatches: the basic colours, orange standing in for fuchsia, which tests of the
// gallery's pictures keep for pixels nothing painted.
constexpr TColor kSwatches[] = {
    clBlack, clMaroon, clGreen, clOlive, clNavy,   clPurple, clTeal,
    clGray,  clSilver, clRed,   clLime,  clYellow, clBlue,   static_cast<TColor>(RGB(255, 128, 0)),
    clAqua,  clWhite};

// Four 16 x 16 glyphs side by side on the fuchsia the image list takes as transparent: a page, a
// folder, a bold B and a printer.
void draw_glyphs(TBitmap& strip) {
  // Glyph n owns columns 16n to 16n + 15, so a shape crossing a multiple of 16 would spill into
  // its neighbour.
  strip.SetSize(64, 16);
  TCanvas* c = strip.Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(TRect(0, 0, 64, 16));
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clWhite);
  c->Rectangle(3, 1, 13, 15);
  c->Brush()->SetColor(clYellow);
  c->Rectangle(17, 4, 31, 14);
  c->Rectangle(17, 2, 23, 5);
  c->Brush()->SetColor(clNavy);
  // The B is a stem, three bars and two bows; the bows start a row below the top bar's edge and
  // end a row above the bottom one's, which rounds the corners.
  c->FillRect(TRect(36, 2, 39, 14));
  c->FillRect(TRect(39, 2, 44, 4));
  c->FillRect(TRect(39, 7, 44, 9));
  c->FillRect(TRect(39, 12, 44, 14));
  c->FillRect(TRect(43, 3, 45, 7));
  c->FillRect(TRect(43, 8, 45, 13));
  c->Brush()->SetColor(clSilver);
  c->Rectangle(49, 6, 63, 13);
  c->Brush()->SetColor(clWhite);
  c->Rectangle(52, 1, 60, 7);
  c->Rectangle(52, 11, 60, 15);
}

// Eight frames of a red square going round a grey frame, a step a frame.
void draw_frames(TBitmap& strip, int size) {
  constexpr int kFrames = 8;
  // Column and row in a 3 x 3 grid, clockwise from top middle. The last step, top left, is next to
  // the first, so the loop closes without a jump.
  constexpr int kSteps[kFrames][2] = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
  strip.SetSize(size * kFrames, size);
  TCanvas* c = strip.Canvas();
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(TRect(0, 0, size * kFrames, size));
  // For size 32, cell is 8 and margin 4; frame 3 then starts its grid at 100 and fills its square
  // from (118, 22) to (122, 26). Size 20 still leaves a square one pixel wide.
  const int cell = size / 4;
  const int margin = (size - 3 * cell) / 2;
  for (int i = 0; i < kFrames; ++i) {
    const int left = i * size + margin;
    c->Brush()->SetColor(clGray);
    c->FrameRect(TRect(left, margin, left + 3 * cell, margin + 3 * cell));
    c->Brush()->SetColor(clRed);
    const int x = left + kSteps[i][0] * cell;
    const int y = margin + kSteps[i][1] * cell;
    c->FillRect(TRect(x + 2, y + 2, x + cell - 2, y + cell - 2));
  }
}

}  // namespace

VCL_DEFINE_CLASS(TControlGallery, TForm, .Construct = &ConstructComponent<TControlGallery>,
                 VCL_TABLE(Methods, kGalleryMethods), VCL_TABLE(Fields, kGalleryFields))

std::string_view TControlGallery::FormDescription() const { return kControlGalleryDescription; }

// Gives the text without a window; the member that returns the same text is protected and needs an
// instance.
std::string_view ControlGalleryDescription() { return kControlGalleryDescription; }

TControlGallery* ShowControlGallery(TComponent* Owner) {
  // The search is by type, so a gallery opened for another owner is reused and Owner matters only
  // for a new one.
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
  // Pending messages are handled first, so the check below sees the state they leave behind.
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
  // DemoPrintForm prints with the engine's current settings, so it must stay between the two
  // PrnFormSetSharp calls.
  DemoPrintForm(this, options);
  PrnFormSetSharp(FALSE);
}

void TControlGallery::PaintBox1Paint(TObject* Sender) {
  auto* box = static_cast<TPaintBox*>(Sender);
  TCanvas* canvas = box->Canvas();
  const int w = box->Width();
  const int h = box->Height();
  for (int x = 0; x < w; ++x) {
    // Red and green fall from 255 to no less than 128, as x stays below w: at width 100, column 50
    // gives 255 - 64 = 191.
    const int v = 255 - x * 128 / std::max(w, 1);
    canvas->Brush()->SetColor(static_cast<TColor>(RGB(v, v, 255)));
    canvas->FillRect(TRect(x, 0, x + 1, h));
  }
  // A clear brush keeps the gradient visible behind the letters.
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(6, (h - canvas->TextHeight(u"Paint box")) / 2, u"Paint box");
  canvas->Brush()->SetStyle(bsSolid);
}

void TControlGallery::FormCreate(TObject*) {
  TBitmap glyphs;
  draw_glyphs(glyphs);
  ImageList1->Add(glyphs);
  TBitmap frames;
  // Frames are square with the control's height as their side, so the strip is eight times as wide
  // as it is high.
  draw_frames(frames, Animate1->Height());
  Animate1->Frames()->Bitmap()->Assign(&frames);
  TreeView1->FullExpand();
  const char16_t* const kGrid[5][4] = {{u"", u"Width", u"Height", u"Dpi"},
                                       {u"Screen", u"660", u"480", u"96"},
                                       {u"Page", u"4961", u"7016", u"600"},
                                       {u"Poster", u"9922", u"14032", u"600"},
                                       {u"Fax", u"1728", u"2200", u"200"}};
  for (int row = 0; row < 5; ++row) {
    // The array is indexed row first but SetCells takes the column first: kGrid[1][2], the
    // screen's height, goes to column 2, row 1.
    for (int col = 0; col < 4; ++col) StringGrid1->SetCells(col, row, kGrid[row][col]);
  }
}

void TControlGallery::DrawGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState) {
  TCanvas* canvas = static_cast<TDrawGrid*>(Sender)->Canvas();
  // Four swatches to a row: row 3, column 1 gives index 13, the orange. The remainder keeps a
  // larger grid within the table by repeating colours.
  canvas->Brush()->SetColor(kSwatches[(ARow * 4 + ACol) % 16]);
  canvas->FillRect(TRect(Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2));
}
