// The engine's cases: PrnDibPrint of the whole generated image onto the page of a Memory printer whose
// 600-dpi sheet is exactly the destination.
#include "bench/image_path/print_case.h"

#include <chrono>
#include <stdexcept>

#include "bench/image_path/bmp_file.h"
#include "bench/image_path/child_process.h"
#include "platform/gdi/wingdi.h"
#include "platform/print/printers.h"
#include "printing/PrnDib.h"

namespace imgbench {

namespace {

class PrintRunner : public Runner {
 public:
  PrintRunner(BmpFile file, const DestSize& size, Workload mode, print::Printer printer)
      : m_file(std::move(file)), m_size(size), m_mode(mode), m_printer(std::move(printer)) {
    m_dc = m_printer.create_dc();
    if (m_dc == nullptr) throw std::runtime_error("the Memory printer gives no DC");
  }
  ~PrintRunner() override { DeleteDC(m_dc); }
  PrintRunner(const PrintRunner&) = delete;
  PrintRunner& operator=(const PrintRunner&) = delete;

  double run_once() override {
    start_page();
    const double seconds = print_page();
    EndPage(m_dc);
    EndDoc(m_dc);
    return seconds;
  }

  // The peak is taken with the page still on the printer's sheet and before EndPage, where the Memory
  // printer copies the finished page for its callers: that copy is the printer's, not the print's.
  long long run_for_peak_kb() override {
    start_page();
    print_page();
    const long long peak = peak_rss_kb_of_self();
    AbortDoc(m_dc);
    return peak;
  }

 private:
  void start_page() {
    PrnDibSetShowErrors(0);
    PrnDibSetSleepAfterBlt(-1);
    PrnDibSetWinStretch(0);
    PrnDibSetUseDdb(m_mode == Workload::PrintDdb ? -1 : 0);
    const std::int32_t reduction = m_mode == Workload::PrintReduce ? 2 : 1;
    PrnDibSetReduction(reduction, reduction);
    DOCINFOW doc{sizeof(DOCINFOW), u"bench", nullptr, nullptr, 0};
    if (StartDocW(m_dc, &doc) <= 0 || StartPage(m_dc) <= 0)
      throw std::runtime_error("the printer refused the job");
  }

  double print_page() {
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t result = PrnDibPrint(m_dc, 0, 0, m_size.width, m_size.height, 0, 0, m_file.width,
                                            std::abs(m_file.height), m_file.header(), m_file.bits(), nullptr,
                                            0, 0, TRect{0, 0, m_size.width, m_size.height}, nullptr, nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != 1) throw std::runtime_error("PrnDibPrint returned " + std::to_string(result));
    return seconds;
  }

  BmpFile m_file;
  DestSize m_size;
  Workload m_mode;
  print::Printer m_printer;
  HDC m_dc = nullptr;
};

}  // namespace

bool print_available(std::string&) { return true; }

std::unique_ptr<Runner> make_print_runner(const Case& c, const std::string& data_dir, std::string& error) {
  BmpFile file;
  if (!read_bmp_file(source_path(data_dir, c.format->name), file, error)) return nullptr;
  auto info = print::ad_hoc_printer("Memory", c.size->width, c.size->height, 600);
  if (!info) {
    error = "no Memory printer of that size";
    return nullptr;
  }
  return std::make_unique<PrintRunner>(std::move(file), *c.size, c.workload, print::Printer(*info));
}

}  // namespace imgbench
