// The standard controls' faces: each in its typical states against golden images, and the band
// invariant for each.
#include <functional>
#include <string>

#include "platform/vcl/bevel.h"
#include "platform/vcl/bit_button.h"
#include "platform/vcl/header_control.h"
#include "platform/vcl/paint_box.h"
#include "platform/vcl/progress_bar.h"
#include "platform/vcl/radio_button.h"
#include "platform/vcl/radio_group.h"
#include "platform/vcl/scroll_bar.h"
#include "platform/vcl/shape.h"
#include "platform/vcl/speed_button.h"
#include "platform/vcl/splitter.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/status_bar.h"
#include "platform/vcl/track_bar.h"
#include "platform/vcl/up_down.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::FaceHost;
using vcl_test::VclTest;

// Paints standard controls in chosen states and compares each picture with a stored golden image.
// A table pairs a name with a function that builds the control on a host form, and the single test
// at the end walks through it. Every entry gets a host of its own, so entries do not affect one
// another and their order is free. The same control is then painted in bands, which has to give
// the same pixels as painting it whole. A new entry also needs a golden image named after it.
const std::string kGolden = "tests/platform/vcl/golden/controls/";

/// A 16 x 16 glyph: a blue disc with a yellow centre on a fuchsia (transparent) ground.
void fill_glyph(TBitmap* b) {
  b->SetSize(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The squared distance from (7, 7) picks the colour without a square root: up to 9 is within
      // radius 3, up to 36 within radius 6. On row 7, x = 10 gives 9 and is yellow, x = 13 gives
      // 36 and is navy, x = 14 gives 49 and is ground. The corners are all ground.
      const int d = (x - 7) * (x - 7) + (y - 7) * (y - 7);
      b->Canvas()->SetPixels(x, y, d <= 9 ? clYellow : d <= 36 ? clNavy : clFuchsia);
    }
  }
}

// The name serves both as the trace text of a failure and as the file name of the golden image, so
// renaming a case means renaming its image. The function adds one control to the host, sets its
// state and returns it.
struct FaceCase {
  const char* name;
  std::function<TControl*(FaceHost&)> make;
};

void paint_box_cross(TObject* sender) {
  // The cast is unchecked, so this handler may be attached to paint boxes only.
  auto* box = static_cast<TPaintBox*>(sender);
  TCanvas* c = box->Canvas();
  c->Brush()->SetColor(clWhite);
  // The ground is filled first because the lines and the text are drawn over it.
  c->FillRect(TRect(0, 0, box->Width(), box->Height()));
  c->Pen()->SetColor(clRed);
  c->MoveTo(0, 0);
  c->LineTo(box->Width(), box->Height());
  c->MoveTo(box->Width() - 1, 0);
  // LineTo does not draw its end point, so both diagonals aim just outside the box. In the 60 x 30
  // box of the table this one runs from (59, 0) towards (-1, 30).
  c->LineTo(-1, box->Height());
  c->TextOut(4, 4, u"OnPaint");
}

// An event is made from a member function and an object, so this type gives the free drawing
// function an object to be called on.
struct PaintBoxHandler {
  void paint(TObject* sender) { paint_box_cross(sender); }
};
// Has to outlive the function that attaches it: the control is painted after that function has
// returned, when a local handler would be gone.
PaintBoxHandler g_paint_box_handler;

const FaceCase kFaces[] = {
    {"radio_button",
     [](FaceHost& h) -> TControl* {
       auto* r = h.add<TRadioButton>(8, 8, 110, 17);
       // The ampersand marks the L as the accelerator key and is not part of the visible caption.
       r->SetCaption(u"&Landscape");
       return r;
     }},
    {"radio_button_checked",
     [](FaceHost& h) -> TControl* {
       auto* r = h.add<TRadioButton>(8, 8, 110, 17);
       r->SetCaption(u"Portrait");
       r->SetChecked(true);
       return r;
     }},
    {"radio_button_disabled",
     [](FaceHost& h) -> TControl* {
       auto* r = h.add<TRadioButton>(8, 8, 110, 17);
       r->SetCaption(u"Portrait");
       r->SetChecked(true);
       r->SetEnabled(false);
       return r;
     }},
    {"radio_group_two_columns",
     [](FaceHost& h) -> TControl* {
       auto* g = h.add<TRadioGroup>(8, 8, 160, 90);
       g->SetCaption(u"Paper");
       // Five items do not divide evenly into the two columns, so the picture includes a column
       // that is not full.
       for (const char16_t* item : {u"A4", u"A5", u"Letter", u"Legal", u"B5"}) g->Items()->Add(item);
       g->SetColumns(2);
       // The index counts from zero, so 3 selects Legal. It is set after the items are added, when
       // that index exists.
       g->SetItemIndex(3);
       return g;
     }},
    {"radio_group_disabled",
     [](FaceHost& h) -> TControl* {
       auto* g = h.add<TRadioGroup>(8, 8, 100, 60);
       g->SetCaption(u"Orientation");
       g->Items()->Add(u"Portrait");
       g->Items()->Add(u"Landscape");
       g->SetItemIndex(0);
       g->SetEnabled(false);
       return g;
     }},
    {"bit_button_ok",
     [](FaceHost& h) -> TControl* {
       auto* b = h.add<TBitBtn>(8, 8, 80, 27);
       // No caption or glyph is given here, so whatever the face shows beyond a plain button comes
       // from the kind.
       b->SetKind(bkOK);
       return b;
     }},
    {"bit_button_glyph_top",
     [](FaceHost& h) -> TControl* {
       auto* b = h.add<TBitBtn>(8, 8, 80, 44);
       fill_glyph(b->Glyph()->Bitmap());
       b->SetLayout(blGlyphTop);
       b->SetCaption(u"Open");
       return b;
     }},
    {"bit_button_disabled",
     [](FaceHost& h) -> TControl* {
       auto* b = h.add<TBitBtn>(8, 8, 80, 27);
       // The button has a glyph as well as a caption so that the golden image fixes the disabled
       // look of both.
       fill_glyph(b->Glyph()->Bitmap());
       b->SetCaption(u"Open");
       b->SetEnabled(false);
       return b;
     }},
    {"speed_button",
     [](FaceHost& h) -> TControl* {
       auto* b = h.add<TSpeedButton>(8, 8, 25, 25);
       fill_glyph(b->Glyph()->Bitmap());
       return b;
     }},
    {"speed_button_down",
     [](FaceHost& h) -> TControl* {
       auto* b = h.add<TSpeedButton>(8, 8, 25, 25);
       fill_glyph(b->Glyph()->Bitmap());
       // A VCL speed button that belongs to no group cannot stay down, so the group index is set
       // before the down state.
       b->SetGroupIndex(1);
       b->SetDown(true);
       return b;
     }},
    {"speed_button_flat_caption",
     [](FaceHost& h) -> TControl* {
       auto* b = h.add<TSpeedButton>(8, 8, 60, 25);
       b->SetFlat(true);
       b->SetCaption(u"Bold");
       return b;
     }},
    {"static_text_sunken",
     [](FaceHost& h) -> TControl* {
       auto* t = h.add<TStaticText>(8, 8, 100, 17);
       t->SetAutoSize(false);
       t->SetBorderStyle(sbsSunken);
       t->SetCaption(u"Sunken text");
       // The bounds are set again with autosizing off, so the frame is 100 x 17 whatever the
       // earlier steps did to the size.
       t->SetBounds(8, 8, 100, 17);
       return t;
     }},
    {"static_text_single_centred",
     [](FaceHost& h) -> TControl* {
       auto* t = h.add<TStaticText>(8, 8, 100, 17);
       t->SetAutoSize(false);
       t->SetBorderStyle(sbsSingle);
       t->SetAlignment(taCenter);
       t->SetCaption(u"Centred");
       t->SetBounds(8, 8, 100, 17);
       return t;
     }},
    {"bevel_box_lowered", [](FaceHost& h) -> TControl* { return h.add<TBevel>(8, 8, 40, 30); }},
    {"bevel_frame_raised",
     [](FaceHost& h) -> TControl* {
       auto* b = h.add<TBevel>(8, 8, 40, 30);
       b->SetShape(bsFrame);
       b->SetStyle(bsRaised);
       return b;
     }},
    {"bevel_top_line",
     [](FaceHost& h) -> TControl* {
       auto* b = h.add<TBevel>(8, 8, 40, 6);
       b->SetShape(bsTopLine);
       return b;
     }},
    {"shape_round_rect",
     [](FaceHost& h) -> TControl* {
       auto* s = h.add<TShape>(8, 8, 50, 30);
       s->SetShape(stRoundRect);
       s->Brush()->SetColor(clAqua);
       s->Pen()->SetWidth(2);
       return s;
     }},
    {"shape_circle",
     [](FaceHost& h) -> TControl* {
       auto* s = h.add<TShape>(8, 8, 50, 30);
       // The 50 x 30 box is not square, so a circle drawn as an ellipse filling the box would not
       // match the image.
       s->SetShape(stCircle);
       s->Brush()->SetColor(clYellow);
       s->Pen()->SetColor(clMaroon);
       return s;
     }},
    {"paint_box",
     [](FaceHost& h) -> TControl* {
       auto* p = h.add<TPaintBox>(8, 8, 60, 30);
       // A paint box has no picture of its own here; the handler draws the content that the golden
       // image holds.
       p->SetOnPaint(MakeEvent<&PaintBoxHandler::paint>(&g_paint_box_handler));
       return p;
     }},
    {"splitter_beveled",
     [](FaceHost& h) -> TControl* {
       auto* s = h.add<TSplitter>(8, 8, 6, 40);
       s->SetBeveled(true);
       return s;
     }},
    {"scroll_bar",
     [](FaceHost& h) -> TControl* {
       auto* s = h.add<TScrollBar>(8, 8, 120, 16);
       s->SetPageSize(20);
       s->SetPosition(40);
       return s;
     }},
    {"scroll_bar_vertical",
     [](FaceHost& h) -> TControl* {
       auto* s = h.add<TScrollBar>(8, 8, 120, 16);
       // The bar is added lying, 120 x 16, and turned afterwards, so the face also depends on what
       // the change of kind does to the bounds.
       s->SetKind(sbVertical);
       s->SetPosition(100);
       return s;
     }},
    {"status_bar_panels",
     [](FaceHost& h) -> TControl* {
       auto* s = h.add<TStatusBar>(0, 0, 260, 19);
       // Panels stand in the order in which they are added. The middle one alone gets a width and
       // an alignment, and the others keep their defaults.
       s->Panels()->Add()->SetText(u"Ready");
       auto* p = s->Panels()->Add();
       p->SetText(u"Page 1");
       p->SetAlignment(taCenter);
       p->SetWidth(60);
       s->Panels()->Add()->SetText(u"A long last panel text that is cut off");
       return s;
     }},
    {"status_bar_simple",
     [](FaceHost& h) -> TControl* {
       auto* s = h.add<TStatusBar>(0, 0, 200, 19);
       // Switches the bar from panels to a single text, which is kept apart from the panels'
       // texts. With the size grip off as well, this face shares little with the one above.
       s->SetSimplePanel(true);
       s->SetSimpleText(u"Printing - 40%");
       s->SetSizeGrip(false);
       return s;
     }},
    {"track_bar",
     [](FaceHost& h) -> TControl* {
       auto* t = h.add<TTrackBar>(8, 8, 150, 45);
       t->SetPosition(3);
       return t;
     }},
    {"track_bar_vertical_both",
     [](FaceHost& h) -> TControl* {
       auto* t = h.add<TTrackBar>(8, 8, 150, 45);
       t->SetOrientation(trVertical);
       t->SetTickMarks(tmBoth);
       // The maximum is set before the position, so that 15 is within the range when it is
       // assigned.
       t->SetMax(20);
       t->SetFrequency(5);
       t->SetPosition(15);
       return t;
     }},
    {"progress_bar",
     [](FaceHost& h) -> TControl* {
       auto* p = h.add<TProgressBar>(8, 8, 150, 16);
       p->SetPosition(45);
       return p;
     }},
    {"progress_bar_smooth_vertical",
     [](FaceHost& h) -> TControl* {
       // Unlike the vertical scroll bar and track bar, this one is added with upright bounds, 16 x
       // 80, before its orientation is set.
       auto* p = h.add<TProgressBar>(8, 8, 16, 80);
       p->SetOrientation(pbVertical);
       p->SetSmooth(true);
       p->SetPosition(70);
       return p;
     }},
    {"up_down", [](FaceHost& h) -> TControl* { return h.add<TUpDown>(8, 8, 17, 25); }},
    {"up_down_horizontal",
     [](FaceHost& h) -> TControl* {
       auto* u = h.add<TUpDown>(8, 8, 34, 17);
       u->SetOrientation(udHorizontal);
       return u;
     }},
    {"header_control",
     [](FaceHost& h) -> TControl* {
       auto* c = h.add<THeaderControl>(0, 0, 260, 17);
       auto* name = c->Sections()->Add();
       name->SetText(u"Name");
       name->SetWidth(100);
       auto* size = c->Sections()->Add();
       size->SetText(u"Size");
       size->SetAlignment(taRightJustify);
       // The two sections take 100 + 60 = 160 of the 260 pixels, so the image also covers the
       // empty stretch after the last section.
       size->SetWidth(60);
       return c;
     }},
};

TEST_F(VclTest, StandardControlFacesMatchTheirGoldenImagesAndPaintTheSameInBands) {
  for (const FaceCase& c : kFaces) {
    // All cases share one test, so the trace is what tells which control a failure belongs to.
    SCOPED_TRACE(c.name);
    FaceHost host;
    TControl* control = c.make(host);
    control->SetName(u"Face");
    // Both checks are EXPECT, so a mismatch does not keep the other check or the later cases from
    // running. This one notices a change in the look of the control.
    EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(control), kGolden + c.name + ".png"));
    // This one compares the control with itself, and so finds painting that depends on the origin
    // or the clip even when the golden image matches.
    EXPECT_TRUE(face_test::paints_the_same_in_bands(control));
  }
}

}  // namespace
