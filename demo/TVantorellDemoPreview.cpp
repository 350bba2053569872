// The print preview window: runs a print command's job on the preview device of the chosen printer and
// shows its pages side by side, with zoom, paging and printing.
#include "demo/TVantorellDemoPreview.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "demo/TVantorellDemoJob.h"
#include "platform/kernel/unicode.h"
#include "platform/print/page_frame.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/sysutils.h"

namespace {

// The zoom steps, as the resolution the pages are shown at: 12.5 % to 400 %. Up to 100 % the preview
// page is sampled down again; above, each of its pixels is repeated, so nothing is invented.
constexpr std::array<int, 10> kZoomSteps = {12, 24, 32, 48, 64, 72, 96, 192, 288, 384};

constexpr int kToolBarHeight = 34;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 4;

using PrinterDC = kernel::UniqueHandle<HDC, DeleteDC>;

String utf16(const std::string& text) { return kernel::to_utf16(text); }

/// Each pixel of `page` repeated `factor` times across and down.
print::Raster enlarged(const print::Raster& page, int factor) {
  print::Raster out;
  out.width = page.width * factor;
  out.height = page.height * factor;
  out.bgr.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* from = page.bgr.data() + static_cast<std::size_t>(y / factor) * page.width * 3;
    std::uint8_t* to = out.bgr.data() + static_cast<std::size_t>(y) * out.width * 3;
    for (int x = 0; x < out.width; ++x) std::copy_n(from + (x / factor) * 3, 3, to + x * 3);
  }
  return out;
}

/// The job of `kind` run on the preview device of `base`, page by page as the print button runs it:
/// the option boxes' settings, the same page metrics, fits and engine calls. Its pages, or none with
/// `problem` saying why.
std::vector<print::Raster> run_job(TForm1& main, DemoPreviewJob kind, const print::PrinterInfo& base,
                                   String& problem) {
  TDemoImage image;
  if (kind == DemoPreviewJob::Image) {
    if (!FileExists(u"test.bmp")) {
      problem = u"Error - test.bmp not found in current directory!";
      return {};
    }
    if (!DemoLoadImage(image)) {
      problem = u"Bitmap load error";
      return {};
    }
  }
  print::Printer device(print::preview_printer(base, DemoPreviewDpi));
  PrinterDC dc(device.create_dc());
  if (dc.get() == nullptr) {
    problem = u"Printer corrupt or not installed!";
    return {};
  }
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = u"Preview";
  if (StartDocW(dc.get(), &doc) <= 0) {
    problem = u"The preview could not be started: " + utf16(device.log().error);
    return {};
  }
  TPrnFormOptions options{};
  if (kind == DemoPreviewJob::Form) {
    options = DemoApplyFormOptions(main);
  } else {
    DemoApplyImageOptions(main);
  }
  bool completed = true;
  TPrnPageInfo info{};
  for (std::int32_t row = 1; completed && row <= DemoPagesDown; ++row) {
    for (std::int32_t column = 1; completed && column <= DemoPagesAcross; ++column) {
      completed = StartPage(dc.get()) > 0 && DemoPageInfo(dc.get(), info);
      if (completed && kind == DemoPreviewJob::Form) {
        completed = DemoPrintFormPage(&main, dc.get(), info, column, row, options, nullptr) != FALSE;
      } else if (completed) {
        completed = DemoPrintImagePage(image, dc.get(), info, column, row, nullptr) >= 0;
      }
      completed = EndPage(dc.get()) > 0 && completed;
    }
  }
  if (!completed) {
    AbortDoc(dc.get());
    problem = u"The printer could not draw the job's pages.";
    return {};
  }
  if (EndDoc(dc.get()) <= 0) {
    problem = u"The preview could not be finished: " + utf16(device.log().error);
    return {};
  }
  return device.pages();
}

String number(int value) { return utf16(std::to_string(value)); }

constexpr int kScrollStep = 40;  // pixels a wheel notch or an arrow key scrolls

/// Moves a scroll bar by Delta pixels; false when it cannot move that way (no range, or at its end).
bool scroll(TControlScrollBar* Bar, int Delta) {
  const int before = Bar->Position();
  Bar->SetPosition(before + Delta);
  return Bar->Position() != before;
}

/// The scroll box of the pages: the mouse wheel scrolls it (with Shift, across), since the platform's
/// scroll boxes leave the wheel alone.
class TPreviewScrollBox : public TScrollBox {
 public:
  using TScrollBox::TScrollBox;
  void WindowProc(TMessage& Message) override {
    if (Message.Msg != WM_MOUSEWHEEL) {
      TScrollBox::WindowProc(Message);
      return;
    }
    const int notches = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.WParam))) / WHEEL_DELTA;
    const bool across = (LOWORD(static_cast<DWORD_PTR>(Message.WParam)) & MK_SHIFT) != 0;
    scroll(across ? HorzScrollBar() : VertScrollBar(), -notches * 3 * kScrollStep);
    Message.Result = 0;
  }
};

}  // namespace

/// A shown page as a top-down 32-bit DIB, ready for StretchDIBits.
struct TDemoPreview::ShownBits {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

VCL_DEFINE_CLASS(TDemoPreview, TForm)

TDemoPreview::TDemoPreview(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(u"Print Preview");
  SetPosition(poScreenCenter);
  SetBounds(0, 0, std::max(640, Screen->Width() * 3 / 4), std::max(480, Screen->Height() * 3 / 4));
  SetKeyPreview(true);
  // The scroll box scrolls the pages; the window itself never shows bars.
  SetAutoScroll(false);

  ToolBar = New<TPanel>(this);
  ToolBar->SetParent(this);
  ToolBar->SetBevelOuter(bvNone);
  const struct {
    TButton** field;
    const char16_t* caption;
    int width;
  } buttons[] = {
      {&btnZoomIn, u"Zoom &In", 72},      {&btnZoomOut, u"Zoom &Out", 72}, {&btnFit, u"&Whole Page", 88},
      {&btnPrevious, u"< &Previous", 80}, {&btnNext, u"&Next >", 72},      {&btnPrint, u"P&rint...", 72},
      {&btnClose, u"&Close", 72},
  };
  int left = kButtonGap;
  for (const auto& b : buttons) {
    TButton* button = New<TButton>(this);
    button->SetParent(ToolBar);
    button->SetCaption(b.caption);
    button->SetBounds(left, (kToolBarHeight - kButtonHeight) / 2, b.width, kButtonHeight);
    button->SetOnClick(MakeEvent<&TDemoPreview::btnClick>(this));
    left += b.width + kButtonGap;
    *b.field = button;
  }
  btnClose->SetCancel(true);
  lbStatus = New<TLabel>(this);
  lbStatus->SetParent(ToolBar);
  lbStatus->SetBounds(left + 2 * kButtonGap, (kToolBarHeight - 13) / 2, 260, 13);

  ScrollBox = New<TPreviewScrollBox>(this);
  ScrollBox->SetParent(this);
  ScrollBox->SetBorderStyle(bsNone);
  ScrollBox->SetColor(
      static_cast<TColor>(RGB(print::kPreviewGround, print::kPreviewGround, print::kPreviewGround)));
  PageView = New<TPaintBox>(this);
  PageView->SetParent(ScrollBox);
  PageView->SetOnPaint(MakeEvent<&TDemoPreview::PageViewPaint>(this));
  layout();
}

TDemoPreview::~TDemoPreview() = default;

void TDemoPreview::Preview(TForm1* Main, DemoPreviewJob Kind) {
  m_main = Main;
  m_job = Kind;
  SetCaption(Kind == DemoPreviewJob::Form ? u"Print Preview - Form" : u"Print Preview - Image");
  std::vector<print::Raster> pages;
  gdi::PrinterCaps model{};
  String problem;
  try {
    const print::PrinterInfo base = Printer()->Device().info();
    model = print::preview_printer(base, DemoPreviewDpi).model;
    lbStatus->SetCaption(u"Preparing the preview...");
    Update();
    pages = run_job(*Main, Kind, base, problem);
  } catch (const Exception& e) {
    problem = e.Message();
  }
  ShowPages(std::move(pages), model);
  m_problem = problem;
  update_status();
  PageView->Invalidate();
}

void TDemoPreview::ShowPages(std::vector<print::Raster> Pages, const gdi::PrinterCaps& Model) {
  m_pages = std::move(Pages);
  m_model = Model;
  m_cache.clear();
  m_problem.clear();
  m_first = 0;
  ZoomToFit();
}

int TDemoPreview::page_side(int Side) const {
  if (m_dpi > DemoPreviewDpi) return Side * (m_dpi / DemoPreviewDpi);
  // As sample_down counts them: floor(side * to / from), at least 1.
  return std::max(1, static_cast<int>(std::int64_t{Side} * m_dpi / DemoPreviewDpi));
}

int TDemoPreview::fit_dpi() const {
  if (m_pages.empty()) return DemoPreviewDpi;
  const print::Raster& page = m_pages.front();
  const std::int64_t room_w = ScrollBox->Width() - 2 * print::kPreviewGap - 2;
  const std::int64_t room_h = ScrollBox->Height() - 2 * print::kPreviewGap - 2;
  const std::int64_t by_width = room_w * DemoPreviewDpi / std::max(page.width, 1);
  const std::int64_t by_height = room_h * DemoPreviewDpi / std::max(page.height, 1);
  return static_cast<int>(std::clamp<std::int64_t>(std::min(by_width, by_height), 1, DemoPreviewDpi));
}

int TDemoPreview::pages_that_fit() const {
  if (m_pages.empty()) return 0;
  const int cell = page_side(m_pages.front().width) + 2 + print::kPreviewGap;
  return std::max(1, (ScrollBox->Width() - print::kPreviewGap) / cell);
}

int TDemoPreview::PagesShown() const {
  return std::min(pages_that_fit(), static_cast<int>(m_pages.size()) - m_first);
}

// The pages shown lie in a row on the paint box, a gap around them; the box is centred in the scroll
// box when smaller, else scrolled over.
TPoint TDemoPreview::page_origin(int Slot) const {
  const int w = page_side(m_pages.front().width);
  return TPoint(print::kPreviewGap + Slot * (w + 2 + print::kPreviewGap) + 1, print::kPreviewGap + 1);
}

TRect TDemoPreview::PageRect(int Index) const {
  if (Index < m_first || Index >= m_first + PagesShown()) return TRect();
  const TPoint at = ScreenToClient(PageView->ClientToScreen(page_origin(Index - m_first)));
  return TRect(at.X, at.Y, at.X + page_side(m_pages.front().width), at.Y + page_side(m_pages.front().height));
}

print::Raster TDemoPreview::ShownPage(int Index) const {
  const print::Raster& page = m_pages.at(static_cast<std::size_t>(Index));
  const print::Raster scaled = m_dpi > DemoPreviewDpi ? enlarged(page, m_dpi / DemoPreviewDpi)
                               : m_dpi == DemoPreviewDpi
                                   ? page
                                   : print::sample_down(page, DemoPreviewDpi, DemoPreviewDpi, m_dpi);
  return print::framed_page(scaled, m_model);
}

const TDemoPreview::ShownBits& TDemoPreview::shown_bits(int Index) const {
  if (m_cache.size() != m_pages.size()) m_cache.assign(m_pages.size(), ShownBits{});
  ShownBits& bits = m_cache[static_cast<std::size_t>(Index)];
  if (!bits.pixels.empty()) return bits;
  const print::Raster framed = ShownPage(Index);
  bits.width = framed.width;
  bits.height = framed.height;
  bits.pixels.resize(static_cast<std::size_t>(framed.width) * framed.height);
  for (std::size_t i = 0; i < bits.pixels.size(); ++i) {
    const std::uint8_t* p = framed.bgr.data() + i * 3;
    bits.pixels[i] = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  }
  return bits;
}

void TDemoPreview::PageViewPaint(TObject*) {
  TCanvas* canvas = PageView->Canvas();
  canvas->Brush()->SetColor(
      static_cast<TColor>(RGB(print::kPreviewGround, print::kPreviewGround, print::kPreviewGround)));
  canvas->FillRect(TRect(0, 0, PageView->Width(), PageView->Height()));
  if (m_pages.empty()) {
    canvas->Font()->SetColor(clWhite);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(print::kPreviewGap, print::kPreviewGap,
                    m_problem.empty() ? String(u"No pages") : m_problem);
    canvas->Brush()->SetStyle(bsSolid);
    return;
  }
  HDC dc = canvas->Handle();
  for (int i = m_first; i < m_first + PagesShown(); ++i) {
    const TPoint at = page_origin(i - m_first);
    const ShownBits& bits = shown_bits(i);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = bits.width;
    bmi.bmiHeader.biHeight = -bits.height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // The frame lies one pixel outside the page.
    StretchDIBits(dc, at.X - 1, at.Y - 1, bits.width, bits.height, 0, 0, bits.width, bits.height,
                  bits.pixels.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
  }
}

void TDemoPreview::set_dpi(int Dpi) {
  if (Dpi != m_dpi) m_cache.clear();
  m_dpi = Dpi;
  m_first = std::clamp(m_first, 0, std::max(0, static_cast<int>(m_pages.size()) - 1));
  arrange();
  update_status();
  PageView->Invalidate();
}

void TDemoPreview::arrange() {
  const int shown = std::max(PagesShown(), 1);
  int content_w = 2 * print::kPreviewGap;
  int content_h = 2 * print::kPreviewGap;
  if (!m_pages.empty()) {
    content_w += shown * (page_side(m_pages.front().width) + 2) + (shown - 1) * print::kPreviewGap;
    content_h += page_side(m_pages.front().height) + 2;
  }
  const int view_w = ScrollBox->Width();
  const int view_h = ScrollBox->Height();
  if (m_pages.empty()) {
    content_w = view_w;
    content_h = view_h;
  }
  // From the unscrolled origin, so that the box's range follows it; a new arrangement starts at the top.
  ScrollBox->HorzScrollBar()->SetPosition(0);
  ScrollBox->VertScrollBar()->SetPosition(0);
  PageView->SetBounds(std::max(0, (view_w - content_w) / 2), std::max(0, (view_h - content_h) / 2), content_w,
                      content_h);
}

// From a resolution between two steps (a whole page's) the next step is at least an eighth away.
void TDemoPreview::ZoomIn() {
  const auto next =
      std::find_if(kZoomSteps.begin(), kZoomSteps.end(), [&](int s) { return s * 8 >= m_dpi * 9; });
  m_fit = false;
  set_dpi(next == kZoomSteps.end() ? kZoomSteps.back() : *next);
}

void TDemoPreview::ZoomOut() {
  const auto next =
      std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(), [&](int s) { return s * 9 <= m_dpi * 8; });
  m_fit = false;
  set_dpi(next == kZoomSteps.rend() ? kZoomSteps.front() : *next);
}

void TDemoPreview::ZoomToFit() {
  m_fit = true;
  set_dpi(fit_dpi());
}

void TDemoPreview::NextPage() {
  if (m_first + 1 < static_cast<int>(m_pages.size())) ++m_first;
  set_dpi(m_dpi);
}

void TDemoPreview::PreviousPage() {
  if (m_first > 0) --m_first;
  set_dpi(m_dpi);
}

void TDemoPreview::PrintJob() {
  if (m_main == nullptr) return;
  const int printer = Printer()->PrinterIndex();
  if (m_job == DemoPreviewJob::Form) {
    m_main->btnPrintFormClick(m_main);
  } else {
    m_main->btnPrintImageClick(m_main);
  }
  // The pages shown are those of the printer chosen: another one gives other pages.
  if (Printer()->PrinterIndex() != printer) Preview(m_main, m_job);
}

void TDemoPreview::update_status() {
  const int count = static_cast<int>(m_pages.size());
  if (count == 0) {
    lbStatus->SetCaption(m_problem.empty() ? String(u"No pages") : m_problem);
    return;
  }
  const int shown = PagesShown();
  String text = shown > 1 ? u"Pages " + number(m_first + 1) + u"-" + number(m_first + shown)
                          : u"Page " + number(m_first + 1);
  text += u" of " + number(count) + u"   " + number(m_dpi * 100 / DemoPreviewDpi) + u"%";
  lbStatus->SetCaption(text);
}

void TDemoPreview::layout() {
  const int width = std::max(ClientWidth(), 1);
  const int height = std::max(ClientHeight(), kToolBarHeight + 1);
  ToolBar->SetBounds(0, 0, width, kToolBarHeight);
  ScrollBox->SetBounds(0, kToolBarHeight, width, height - kToolBarHeight);
  if (m_fit) {
    set_dpi(fit_dpi());
    return;
  }
  arrange();
  update_status();
}

void TDemoPreview::btnClick(TObject* Sender) {
  if (Sender == btnZoomIn) ZoomIn();
  if (Sender == btnZoomOut) ZoomOut();
  if (Sender == btnFit) ZoomToFit();
  if (Sender == btnPrevious) PreviousPage();
  if (Sender == btnNext) NextPage();
  if (Sender == btnPrint) PrintJob();
  if (Sender == btnClose) Close();
  // The focus goes back to the pages, so that the wheel scrolls them.
  if (Sender != btnClose && Visible() && ScrollBox->HandleAllocated()) ScrollBox->SetFocus();
}

bool TDemoPreview::preview_key(WPARAM Key) {
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (Key) {
    case VK_ADD:
    case VK_OEM_PLUS:
      ZoomIn();
      return true;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      ZoomOut();
      return true;
    case '0':
    case VK_NUMPAD0:
      ZoomToFit();
      return true;
    // The arrows scroll a page larger than the view, and page through once it is at its end.
    case VK_UP:
      if (!scroll(ScrollBox->VertScrollBar(), -kScrollStep)) PreviousPage();
      return true;
    case VK_DOWN:
      if (!scroll(ScrollBox->VertScrollBar(), kScrollStep)) NextPage();
      return true;
    case VK_LEFT:
      if (!scroll(ScrollBox->HorzScrollBar(), -kScrollStep)) PreviousPage();
      return true;
    case VK_RIGHT:
      if (!scroll(ScrollBox->HorzScrollBar(), kScrollStep)) NextPage();
      return true;
    case VK_PRIOR:
      PreviousPage();
      return true;
    case VK_NEXT:
      NextPage();
      return true;
    case 'P':
      if (!ctrl) return false;
      PrintJob();
      return true;
    default:
      return false;
  }
}

void TDemoPreview::WindowProc(TMessage& Message) {
  if (Message.Msg == CM_CHILDKEY) {
    Message.Result = preview_key(Message.WParam) ? 1 : 0;
    return;
  }
  TForm::WindowProc(Message);
  if (Message.Msg == WM_SIZE) layout();
}

TDemoPreview* ShowDemoPreview(TForm1* Main, DemoPreviewJob Kind) {
  TDemoPreview* preview = nullptr;
  for (int i = 0; i < Screen->FormCount() && preview == nullptr; ++i) {
    preview = dynamic_cast<TDemoPreview*>(Screen->Forms(i));
  }
  if (preview == nullptr) preview = New<TDemoPreview>(Main);
  preview->Show();
  preview->Preview(Main, Kind);
  return preview;
}
