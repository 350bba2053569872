// TCoolBand and TCoolBar: bands in rows, their grippers and captions, and the controls they hold.
#include "platform/vcl/comctrls_coolbar.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"
#include "platform/vcl/view_paint.h"

namespace {

// Lays bands out in rows and fits a control into the room a band has left beside its gripper and
// caption. band_rects works out the rectangles from the bands' settings; ArrangeBands places the
// controls by them, while BandRect and PaintWindow compute them afresh, so no stored layout can go
// stale. The collection's change event and a change of bounds both lead to ArrangeBands, which
// also invalidates.
constexpr std::string_view kBorderStyleNames[] = {"bsNone", "bsSingle"};
// The gripper's place at a band's left end, and the room around a band's content.
constexpr int kGripperLeft = 3;
constexpr int kGripperWidth = 3;
constexpr int kContentGap = 6;
constexpr int kBandPadding = 2;

const TPropInfo kBandProps[] = {
    StrProp<&TCoolBand::Text, &TCoolBand::SetText>("Text"),
    IntProp<&TCoolBand::Width, &TCoolBand::SetWidth>("Width"),
    IntProp<&TCoolBand::MinHeight, &TCoolBand::SetMinHeight>("MinHeight"),
    BoolProp<&TCoolBand::Break, &TCoolBand::SetBreak>("Break"),
    BoolProp<&TCoolBand::Visible, &TCoolBand::SetVisible>("Visible"),
};
const TPropInfo kCoolBarProps[] = {
    ClassProp<&TCoolBar::Bands>("Bands"),
    EnumProp<&TCoolBar::BandBorderStyle, &TCoolBar::SetBandBorderStyle>("BandBorderStyle", kBorderStyleNames),
};

}  // namespace

VCL_DEFINE_CLASS(TCoolBand, TCollectionItem, VCL_TABLE(Props, kBandProps))
VCL_DEFINE_CLASS(TCoolBar, TToolWindow, .Construct = &ConstructComponent<TCoolBar>,
                 VCL_TABLE(Props, kCoolBarProps))

void TCoolBand::SetControl(TWinControl* Value) {
  // The band keeps just the pointer and leaves the parent alone; ArrangeBands passes over a
  // control whose parent is not the bar.
  m_control = Value;
  Changed();
}

void TCoolBand::SetText(const String& Value) {
  m_text = Value;
  Changed();
}

void TCoolBand::SetWidth(int Value) {
  m_width = std::max(Value, 0);
  Changed();
}

void TCoolBand::SetMinHeight(int Value) {
  m_min_height = std::max(Value, 0);
  Changed();
}

void TCoolBand::SetBreak(bool Value) {
  m_break = Value;
  Changed();
}

void TCoolBand::SetVisible(bool Value) {
  m_visible = Value;
  Changed();
}

TCoolBar::TCoolBar(TComponent* AOwner) : TToolWindow(AOwner), m_bands(std::make_unique<TCoolBands>()) {
  m_bands->SetOnChange(MakeEvent<&TCoolBar::bands_changed>(this));
  SetEdgeBorders(TEdgeBorders{});
  TWinControl::SetBounds(0, 0, 150, 75);
}

TCoolBar::~TCoolBar() { m_bands->SetOnChange(TNotifyEvent()); }

void TCoolBar::SetBandBorderStyle(TBorderStyle Value) {
  m_band_border_style = Value == bsNone ? bsNone : bsSingle;
  ArrangeBands();
}

void TCoolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TToolWindow::SetBounds(ALeft, ATop, AWidth, AHeight);
  ArrangeBands();
}

// Rows from the top: a band with Break (or the first) starts a row; a row is as high as its highest
// band (MinHeight, or its control's height and padding); its last band reaches the right edge.
std::vector<RECT> TCoolBar::band_rects() const {
  // One empty rectangle for each band, hidden ones included, so that an index into the result is
  // an index into Items.
  std::vector<RECT> rects(static_cast<std::size_t>(m_bands->Count()), RECT{0, 0, 0, 0});
  const TRect inside = InteriorRect();
  std::vector<int> row;
  int y = inside.Top;
  // Closes the collected row in two passes, because the height of the tallest band is needed
  // before a rectangle can be written. A control 22 high needs 26 with its padding and so outgrows
  // a MinHeight of 25.
  auto close_row = [&]() {
    if (row.empty()) return;
    int height = 0;
    for (int i : row) {
      const TCoolBand* band = m_bands->Items(i);
      const int control = band->Control() != nullptr ? band->Control()->Height() + 2 * kBandPadding : 0;
      height = std::max({height, band->MinHeight(), control});
    }
    int x = inside.Left;
    for (std::size_t k = 0; k < row.size(); ++k) {
      const TCoolBand* band = m_bands->Items(row[k]);
      // With 300 pixels inside and widths of 100, 80 and 60, the bands end at 100, 180 and 300:
      // the last one's own width is not used.
      const int right = k + 1 == row.size() ? inside.Right : std::min<int>(x + band->Width(), inside.Right);
      rects[static_cast<std::size_t>(row[k])] = RECT{x, y, right, y + height};
      x = right;
    }
    y += height;
    row.clear();
  };
  for (int i = 0; i < m_bands->Count(); ++i) {
    const TCoolBand* band = m_bands->Items(i);
    // A hidden band is skipped before its Break is looked at, so it starts no row.
    if (!band->Visible()) continue;
    if (band->Break()) close_row();
    row.push_back(i);
  }
  close_row();
  return rects;
}

TRect TCoolBar::BandRect(int Index) const {
  const std::vector<RECT> rects = band_rects();
  if (Index < 0 || Index >= static_cast<int>(rects.size())) return TRect();
  return TRect(rects[static_cast<std::size_t>(Index)]);
}

// The control starts after the caption that PaintWindow draws: at 3 + 3 + 6 = 12 without text, and
// at 12 + 40 + 6 = 58 for a caption 40 wide.
int TCoolBar::content_left(int index) const {
  const TCoolBand* band = m_bands->Items(index);
  const int text = band->Text().empty() ? 0 : vcl::text_width(*Font(), band->Text()) + kContentGap;
  return kGripperLeft + kGripperWidth + kContentGap + text;
}

void TCoolBar::ArrangeBands() {
  // A call that arrives while the controls are being placed returns here, so the loop does not
  // nest.
  if (m_arranging || m_bands == nullptr) return;
  m_arranging = true;
  const std::vector<RECT> rects = band_rects();
  for (int i = 0; i < m_bands->Count(); ++i) {
    TWinControl* control = m_bands->Items(i)->Control();
    if (control == nullptr || control->Parent() != this) continue;
    const RECT r = rects[static_cast<std::size_t>(i)];
    const int left = r.left + content_left(i);
    // The max keeps sizes from going negative; the empty rectangle of a hidden band shrinks its
    // control to nothing.
    control->SetBounds(left, r.top + kBandPadding, std::max<int>(r.right - kBandPadding - left, 0),
                       std::max<int>(r.bottom - r.top - 2 * kBandPadding, 0));
  }
  m_arranging = false;
  Invalidate();
}

void TCoolBar::PaintWindow(HDC DC) {
  TToolWindow::PaintWindow(DC);
  const std::vector<RECT> rects = band_rects();
  for (int i = 0; i < m_bands->Count(); ++i) {
    RECT r = rects[static_cast<std::size_t>(i)];
    // Hidden bands and those squeezed out at the right edge have no width and are not drawn.
    if (r.right <= r.left) continue;
    if (m_band_border_style == bsSingle) DrawEdge(DC, &r, EDGE_ETCHED, BF_RECT);
    RECT grip{r.left + kGripperLeft, r.top + kBandPadding, r.left + kGripperLeft + kGripperWidth,
              r.bottom - kBandPadding};
    DrawEdge(DC, &grip, BDR_RAISEDINNER, BF_RECT);
    const TCoolBand* band = m_bands->Items(i);
    if (band->Text().empty()) continue;
    RECT text{grip.right + kContentGap, r.top, r.right, r.bottom};
    vcl::draw_text(DC, *Font(), band->Text(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                   Enabled());
  }
}
