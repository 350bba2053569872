// The printer object over the platform's printer registry.
#include "platform/vcl/printers.h"

#include "platform/kernel/unicode.h"
#include "platform/vcl/sysutils.h"

namespace {

// The canvas of the printer: its DC is the printer's.
class TPrinterCanvas final : public TCanvas {
 public:
  explicit TPrinterCanvas(TPrinter* printer) : m_printer(printer) {}

 protected:
  // Borrows the DC that Handle() makes or already holds, so the canvas and the job work on one DC.
  // An EPrinter raised there passes through to whoever is drawing.
  void CreateHandle() override { SetHandle(m_printer->Handle()); }

 private:
  TPrinter* m_printer;
};

// The printer object is never destroyed at exit: its DC must not outlive the GDI's own statics.
TPrinter*& the_printer() {
  // Returned by reference so that Printer() and SetPrinter() read and write the same slot.
  static TPrinter* p = nullptr;
  return p;
}

}  // namespace

VCL_DEFINE_CLASS(TPrinter, TObject)

TPrinter::TPrinter() : m_canvas(std::make_unique<TPrinterCanvas>(this)) {}

TPrinter::~TPrinter() {
  // A job still running when the object goes away is abandoned, not finished.
  if (m_printing && m_dc != nullptr) AbortDoc(m_dc);
  free_dc();
}

void TPrinter::load() {
  // Once filled, the list is kept; an empty one is asked for again on the next call. Both vectors
  // grow in step, so one index serves m_devices and m_names alike.
  if (!m_devices.empty()) return;
  for (const print::PrinterInfo& info : print::printers()) {
    m_devices.emplace_back(info);
    m_names.push_back(kernel::to_utf16(info.name));
  }
}

const std::vector<String>& TPrinter::Printers() {
  load();
  return m_names;
}

int TPrinter::default_index() {
  load();
  for (std::size_t i = 0; i < m_devices.size(); ++i) {
    if (m_devices[i].info().is_default) return static_cast<int>(i);
  }
  // Also the answer for an empty list, which SetPrinterIndex then turns down in its range check.
  return 0;
}

void TPrinter::SetCopies(int Value) {
  if (m_printing) throw EPrinter(u"Cannot change the number of copies while printing");
  m_copies = Value < 1 ? 1 : Value;
}

void TPrinter::SetPrinterIndex(int Value) {
  load();
  if (m_printing) throw EPrinter(u"Cannot change the printer while printing");
  if (Value == -1) Value = default_index();
  if (Value < 0 || Value >= static_cast<int>(m_devices.size())) throw EPrinter(u"Printer index out of range");
  if (Value == m_index) return;
  // The DC belongs to the printer being left. Handle() makes one for the new index on next use.
  free_dc();
  m_index = Value;
}

print::Printer& TPrinter::Device() {
  load();
  // m_index is 0 even when there are no printers, so this test must come before the subscript.
  if (m_devices.empty()) throw EPrinter(u"There is no default printer currently selected");
  return m_devices[static_cast<std::size_t>(m_index)];
}

HDC TPrinter::Handle() {
  if (m_dc == nullptr) {
    m_dc = Device().create_dc();
    if (m_dc == nullptr) throw EPrinter(u"Printer selected is not valid");
  }
  return m_dc;
}

void TPrinter::free_dc() {
  // The canvas lets go of the handle first, or it would keep one that has been deleted. Calling
  // this without a DC does no harm.
  m_canvas->SetHandle(nullptr);
  if (m_dc != nullptr) DeleteDC(m_dc);
  m_dc = nullptr;
}

int TPrinter::PageWidth() { return GetDeviceCaps(Handle(), HORZRES); }
int TPrinter::PageHeight() { return GetDeviceCaps(Handle(), VERTRES); }

namespace {
String reason(print::Printer& device, const char16_t* what) {
  const std::string& why = device.log().error;
  return why.empty() ? String(what) : String(what) + u": " + kernel::to_utf16(why);
}
}  // namespace

void TPrinter::BeginDoc() {
  if (m_printing) throw EPrinter(u"Printing in progress");
  HDC dc = Handle();
  Device().set_copies(m_copies);
  DOCINFOW info{};
  info.cbSize = sizeof(info);
  info.lpszDocName = m_title.c_str();
  if (StartDocW(dc, &info) <= 0) {
    const String why = reason(Device(), u"The print job could not be started");
    free_dc();
    throw EPrinter(why);
  }
  if (StartPage(dc) <= 0) {
    // The document has been opened by now, so it has to be aborted before its DC is deleted.
    AbortDoc(dc);
    free_dc();
    throw EPrinter(u"The printer could not start a page");
  }
  m_canvas->SetHandle(dc);
  // The job counts as running only after both the document and its first page have started, so a
  // failed BeginDoc leaves Printing false.
  m_printing = true;
  m_aborted = false;
  m_page_number = 1;
}

void TPrinter::NewPage() {
  if (!m_printing) throw EPrinter(u"Printer is not currently printing");
  // StartPage is not tried when EndPage fails. The job still counts as running after the throw, so
  // the caller ends it with Abort or EndDoc.
  if (EndPage(m_dc) <= 0 || StartPage(m_dc) <= 0) throw EPrinter(u"The printer could not start a new page");
  ++m_page_number;
}

void TPrinter::EndDoc() {
  if (!m_printing) throw EPrinter(u"Printer is not currently printing");
  const bool page_ok = EndPage(m_dc) > 0;
  // Called even when the page failed, so the document is closed either way; both results wait
  // until the state is reset.
  const bool doc_ok = ::EndDoc(m_dc) > 0;
  m_printing = false;
  m_page_number = 0;
  const String why = reason(Device(), u"The print job could not be finished");
  // A fresh DC for the next job: nothing of this one's state carries over.
  free_dc();
  // Raised last, when the object is already back to idle and can take another BeginDoc.
  if (!page_ok || !doc_ok) throw EPrinter(why);
}

void TPrinter::Abort() {
  if (!m_printing) throw EPrinter(u"Printer is not currently printing");
  AbortDoc(m_dc);
  m_printing = false;
  // Stays set until a later BeginDoc succeeds.
  m_aborted = true;
  m_page_number = 0;
  free_dc();
}

TPrinter* Printer() {
  TPrinter*& p = the_printer();
  if (p == nullptr) p = New<TPrinter>();
  return p;
}

TPrinter* SetPrinter(TPrinter* NewPrinter) {
  TPrinter* old = the_printer();
  the_printer() = NewPrinter;
  return old;
}
