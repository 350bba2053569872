// TDBNavigator: the buttons' layout, their glyphs drawn from rectangles, the mouse, and the actions.
#include "platform/vcl/db_navigator.h"

#include <algorithm>

#include "platform/user/message_box.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/db_controls.h"
#include "platform/vcl/forms.h"

// Draws a row of buttons and turns mouse clicks on them into dataset calls. The link repaints the
// control when the dataset changes, and Paint asks ButtonEnabled for each button it draws, so no
// enabled state is stored that could go stale. The mouse handlers share m_pressed and m_pressed_in
// from press to release; a release over the same button calls BtnClick, which checks again, acts
// and then runs the click event. NavigatorAccess re-exports the protected handlers so that the
// message table can name them.
struct NavigatorAccess : TDBNavigator {
  using TDBNavigator::NavMouseDown;
  using TDBNavigator::NavMouseMove;
  using TDBNavigator::NavMouseUp;
};

namespace {

// Kept in the order of TNavigateBtn, because a name's position stands for the enum value: nbInsert
// is 4 and the fifth name.
constexpr std::string_view kButtonNames[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
                                             "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};
// The loops below turn 0 to 9 into TNavigateBtn values, so this must grow with the enum.
constexpr int kButtonCount = 10;

const TPropInfo kNavigatorProps[] = {
    vcl::data_source_prop<TDBNavigator>(),
    SetProp<&TDBNavigator::VisibleButtons, &TDBNavigator::SetVisibleButtons>("VisibleButtons", kButtonNames),
    BoolProp<&TDBNavigator::ConfirmDelete, &TDBNavigator::SetConfirmDelete>("ConfirmDelete"),
    MethodProp<&TDBNavigator::OnClick, &TDBNavigator::SetOnClick>("OnClick"),
};

const TMessageEntry kNavigatorMessages[] = {
    MessageHandler<&NavigatorAccess::NavMouseDown>(WM_LBUTTONDOWN),
    MessageHandler<&NavigatorAccess::NavMouseMove>(WM_MOUSEMOVE),
    MessageHandler<&NavigatorAccess::NavMouseUp>(WM_LBUTTONUP),
};

}  // namespace

VCL_DEFINE_CLASS(TDBNavigator, TCustomControl, .Construct = &ConstructComponent<TDBNavigator>,
                 VCL_TABLE(Props, kNavigatorProps), VCL_TABLE(Messages, kNavigatorMessages))

class TDBNavigator::Link : public TDataLink {
 public:
  explicit Link(TDBNavigator* navigator) : m_navigator(navigator) {}

 protected:
  void ActiveChanged() override { m_navigator->Invalidate(); }
  // Scrolling arrives here too, through the inherited DataSetScrolled, so the first and last
  // buttons follow the cursor.
  void DataSetChanged() override { m_navigator->Invalidate(); }
  void EditingChanged() override { m_navigator->Invalidate(); }

 private:
  TDBNavigator* m_navigator;
};

TDBNavigator::TDBNavigator(TComponent* AOwner)
    : TCustomControl(AOwner), m_link(std::make_unique<Link>(this)) {
  SetBounds(Left(), Top(), 241, 25);
}

TDBNavigator::~TDBNavigator() = default;

TDataSource* TDBNavigator::DataSource() const { return m_link->DataSource(); }

void TDBNavigator::SetDataSource(TDataSource* Value) {
  m_link->SetDataSource(Value);
  Invalidate();
}

void TDBNavigator::SetVisibleButtons(TButtonSet Value) {
  m_visible = Value;
  Invalidate();
}

bool TDBNavigator::ButtonEnabled(TNavigateBtn Button) const {
  // An active link also guarantees that the dataset pointer used below isn't null.
  if (!m_link->Active() || !Enabled()) return false;
  const TDataSet* data = m_link->DataSet();
  const bool editing = m_link->Editing();
  switch (Button) {
    case nbFirst:
    case nbPrior:
      return !data->Bof();
    case nbNext:
    case nbLast:
      return !data->Eof();
    case nbInsert:
      return data->CanModify();
    case nbDelete:
      return data->CanModify() && !data->IsEmpty();
    case nbEdit:
      return data->CanModify() && !editing;
    case nbPost:
    case nbCancel:
      return editing;
    case nbRefresh:
      // Refreshing closes and reopens the dataset, so it isn't offered while a record is being
      // edited.
      return !editing;
  }
  return false;
}

TRect TDBNavigator::ButtonRect(TNavigateBtn Button) const {
  // Besides giving hidden buttons an empty rectangle, this ensures that count is at least 1 before
  // the division below.
  if (!m_visible.Contains(Button)) return TRect();
  int count = 0;
  int index = 0;
  for (int b = 0; b < kButtonCount; ++b) {
    if (!m_visible.Contains(static_cast<TNavigateBtn>(b))) continue;
    if (b == Button) index = count;
    ++count;
  }
  const TRect client = ClientRect();
  const int width = client.Width() / count;
  // The pixels the even share leaves go one each to the first buttons.
  const int extra = client.Width() - width * count;
  // Each earlier button that got an extra pixel moves this one right by one. At 241 pixels with
  // ten buttons, width is 24 and extra is 1: the first spans 0 to 25, the second 25 to 49 and the
  // last 217 to 241.
  const int left = index * width + std::min(index, extra);
  return TRect(left, 0, left + width + (index < extra ? 1 : 0), client.Height());
}

int TDBNavigator::button_at(const TPoint& p) const {
  for (int b = 0; b < kButtonCount; ++b) {
    if (vcl::contains(ButtonRect(static_cast<TNavigateBtn>(b)), p)) return b;
  }
  return -1;
}

void TDBNavigator::Paint() {
  HDC dc = Canvas()->Handle();
  vcl::fill(dc, ClientRect(), clBtnFace);
  for (int b = 0; b < kButtonCount; ++b) {
    const auto button = static_cast<TNavigateBtn>(b);
    RECT r = ButtonRect(button);
    if (r.right <= r.left) continue;
    const bool down = m_pressed == b && m_pressed_in;
    // BF_ADJUST shrinks r to the area inside the edge, which is where the glyph is then centred.
    DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    TRect face = r;
    // The glyph moves one pixel right and down with the sunken edge, so the button looks pushed
    // in.
    if (down) face = TRect(face.Left + 1, face.Top + 1, face.Right + 1, face.Bottom + 1);
    draw_glyph(dc, button, face, ButtonEnabled(button));
  }
}

// Each glyph is made of rectangles around the face's centre; a disabled one is drawn embossed.
void TDBNavigator::draw_glyph(HDC dc, TNavigateBtn button, const TRect& r, bool enabled) const {
  const int cx = r.Left + r.Width() / 2;
  const int cy = r.Top + r.Height() / 2;
  // dx shifts the glyph both across and down, which the embossed drawing uses.
  auto draw = [&](int dx, TColor colour) {
    auto box = [&](int x, int y, int w, int h) {
      vcl::fill(dc, RECT{cx + x + dx, cy + y + dx, cx + x + w + dx, cy + y + h + dx}, colour);
    };
    auto left_triangle = [&](int x) {
      // Four columns of height 1, 3, 5 and 7, each centred on cy, so the tip points left.
      for (int i = 0; i < 4; ++i) box(x + i, -i, 1, 2 * i + 1);
    };
    auto right_triangle = [&](int x) {
      // The mirror image, with heights 7, 5, 3 and 1.
      for (int i = 0; i < 4; ++i) box(x + i, i - 3, 1, 7 - 2 * i);
    };
    switch (button) {
      case nbFirst:
        box(-4, -3, 2, 7);
        left_triangle(-1);
        break;
      case nbPrior:
        left_triangle(-2);
        break;
      case nbNext:
        right_triangle(-1);
        break;
      case nbLast:
        right_triangle(-2);
        box(2, -3, 2, 7);
        break;
      case nbInsert:
        box(-4, -1, 8, 2);
        box(-1, -4, 2, 8);
        break;
      case nbDelete:
        box(-4, -1, 8, 2);
        break;
      case nbEdit:
        for (int i = 0; i < 4; ++i) box(-i, i - 2, 2 * i + 1, 1);
        break;
      case nbPost:
        // The short stroke of the tick falls from x -4 to -2; the long one below rises from (-1,
        // 2) to (4, -3).
        for (int i = 0; i < 3; ++i) box(-4 + i, i, 1, 2);
        for (int i = 0; i < 6; ++i) box(-1 + i, 2 - i, 1, 2);
        break;
      case nbCancel:
        for (int d = -3; d <= 3; ++d) {
          box(d, d, 2, 1);
          box(d, -d, 2, 1);
        }
        break;
      case nbRefresh:
        // A ring with a gap at its top right, and the arrowhead that closes it.
        for (int y = -4; y <= 4; ++y) {
          for (int x = -4; x <= 4; ++x) {
            const int d = x * x + y * y;
            // Keeps the pixels whose squared distance from the centre is 10 to 20: (4, 0) with 16
            // is in, (3, 0) with 9 and (4, 4) with 32 are out. The last test cuts the gap.
            if (d >= 10 && d <= 20 && !(x > 0 && y < -1)) box(x, y, 1, 1);
          }
        }
        box(1, -5, 1, 5);
        box(2, -3, 3, 1);
        box(1, -1, 4, 1);
        break;
    }
  };
  if (enabled) {
    draw(0, clBlack);
    return;
  }
  // The highlight goes first, one pixel off, so that the shadow drawn next covers it where they
  // overlap.
  draw(1, clBtnHighlight);
  draw(0, clBtnShadow);
}

void TDBNavigator::BtnClick(TNavigateBtn Button) {
  // Tested again because callers can come here without the mouse, and the dataset may have changed
  // since the press.
  if (!ButtonEnabled(Button)) return;
  TDataSet* data = m_link->DataSet();
  try {
    switch (Button) {
      case nbFirst:
        data->First();
        break;
      case nbPrior:
        data->Prior();
        break;
      case nbNext:
        data->Next();
        break;
      case nbLast:
        data->Last();
        break;
      case nbInsert:
        data->Insert();
        break;
      case nbDelete: {
        const HWND owner = HandleAllocated() ? Handle() : nullptr;
        if (m_confirm_delete &&
            MessageBoxW(owner, u"Delete record?", u"Confirm", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
          // A declined prompt leaves before the click event, so handlers hear only of actions that
          // were carried out.
          return;
        }
        data->Delete();
        break;
      }
      case nbEdit:
        data->Edit();
        break;
      case nbPost:
        data->Post();
        break;
      case nbCancel:
        data->Cancel();
        break;
      case nbRefresh: {
        // Read before Close, as the position must outlive the reopening; a number of 0 or less
        // means there is no record to go back to.
        const int rec_no = data->RecNo();
        data->Close();
        data->Open();
        if (rec_no > 0) data->SetRecNo(rec_no);
        break;
      }
    }
  } catch (...) {
    // A failed action is reported here and skips the click event.
    Application->HandleException(this);
    return;
  }
  Invalidate();
  m_on_click(this, Button);
}

void TDBNavigator::NavMouseDown(TMessage& Message) {
  m_pressed = button_at(vcl::point_of(Message.LParam));
  m_pressed_in = m_pressed >= 0;
  // A press on a disabled button is forgotten, so it neither sinks nor acts on release.
  if (m_pressed >= 0 && !ButtonEnabled(static_cast<TNavigateBtn>(m_pressed))) m_pressed = -1;
  // With the capture, moves and the release reach this control even when the mouse has left it.
  if (m_pressed >= 0) SetCapture(Handle());
  Invalidate();
}

void TDBNavigator::NavMouseMove(TMessage& Message) {
  if (m_pressed < 0) return;
  const bool in = button_at(vcl::point_of(Message.LParam)) == m_pressed;
  // Repaints only when the mouse crosses the button's border, not on every move.
  if (in == m_pressed_in) return;
  m_pressed_in = in;
  Invalidate();
}

void TDBNavigator::NavMouseUp(TMessage& Message) {
  // Cleared before the action, which may show a message box; a repaint during that time then draws
  // the button raised.
  const int pressed = std::exchange(m_pressed, -1);
  if (pressed < 0) return;
  ReleaseCapture();
  const bool in = button_at(vcl::point_of(Message.LParam)) == pressed;
  m_pressed_in = false;
  Invalidate();
  if (in) BtnClick(static_cast<TNavigateBtn>(pressed));
}
