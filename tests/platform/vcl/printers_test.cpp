// The printer object and the print dialog over the platform's printers.
#include "platform/vcl/printers.h"

#include <memory>

#include "platform/kernel/unicode.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/sysutils.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

// Runs print jobs through the printer object that Printer() hands out and checks its state, its
// errors and the pages the device keeps. The fixture replaces that object before and after a test,
// so neither a chosen index nor a job carries over. Tests that need a certain device look it up by
// name with index_of, select it, and only then begin the job.
class PrinterTest : public vcl_test::VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    std::unique_ptr<TPrinter> old(SetPrinter(nullptr));  // each test starts from a fresh printer object
  }
  void TearDown() override {
    std::unique_ptr<TPrinter> old(SetPrinter(nullptr));
    // The responder belongs to the dialog class, not to one dialog, so one left set would answer
    // dialogs of later tests.
    TPrintDialog::SetResponder({});
    VclTest::TearDown();
  }
  // Gives the zero-based position of the first printer with this name, or -1 when the list has
  // none.
  int index_of(const String& name) {
    const auto& names = Printer()->Printers();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(PrinterTest, JobOnTheMemoryPrinterKeepsItsPages) {
  TPrinter* p = Printer();
  EXPECT_EQ(p->PrinterIndex(), 0);
  EXPECT_EQ(p->Printers()[0], u"PDF");
  p->SetPrinterIndex(index_of(u"Memory"));
  p->SetTitle(u"TVantorellDemo");
  EXPECT_FALSE(p->Printing());
  p->BeginDoc();
  EXPECT_TRUE(p->Printing());
  EXPECT_EQ(p->Canvas()->Handle(), p->Handle());
  // Neither call may disturb the running job: the new page and EndDoc below still work on it.
  EXPECT_THROW(p->SetPrinterIndex(0), EPrinter);
  EXPECT_THROW(p->BeginDoc(), EPrinter);

  const RECT r{10, 20, 30, 40};
  FillRect(p->Handle(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  p->NewPage();
  EXPECT_EQ(p->PageNumber(), 2);
  p->EndDoc();
  EXPECT_FALSE(p->Printing());

  const print::Printer& device = p->Device();
  EXPECT_EQ(device.log().doc_name, "TVantorellDemo");
  ASSERT_EQ(device.pages().size(), 2u);
  const int ox = device.info().model.offset_x;
  const int oy = device.info().model.offset_y;
  // The canvas origin lies at the device's offset on the page, so canvas point (10, 20) is page
  // pixel (ox + 10, oy + 20). FillRect leaves out the right edge, so x = 30 is still white.
  EXPECT_EQ(device.pages()[0].pixel(ox + 10, oy + 20), RGB(0, 0, 0));
  EXPECT_EQ(device.pages()[0].pixel(ox + 30, oy + 20), RGB(255, 255, 255));
  EXPECT_EQ(device.pages()[1].pixel(ox + 10, oy + 20), RGB(255, 255, 255));
}

TEST_F(PrinterTest, BeginDocRaisesWhenTheJobCannotStart) {
  TPrinter* p = Printer();
  p->SetPrinterIndex(index_of(u"PDF"));
  // The directory does not exist, so the output file cannot be created. The failed start must
  // leave no job behind, which is why EndDoc raises as well.
  p->Device().set_output_path("/nonexistent-directory/out.pdf");
  EXPECT_THROW(p->BeginDoc(), EPrinter);
  EXPECT_FALSE(p->Printing());
  EXPECT_THROW(p->EndDoc(), EPrinter);
  EXPECT_THROW(p->SetPrinterIndex(999), EPrinter);
}

TEST_F(PrinterTest, AbortLeavesNoJob) {
  TPrinter* p = Printer();
  p->SetPrinterIndex(index_of(u"Memory"));
  p->BeginDoc();
  p->Abort();
  EXPECT_FALSE(p->Printing());
  EXPECT_TRUE(p->Aborted());
  EXPECT_EQ(p->Device().log().state, print::JobLog::State::Aborted);
}

TEST_F(PrinterTest, PrintDialogConfirmsByDefaultOrAsItsResponderSays) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* dialog = New<TPrintDialog>(owner.get());
  EXPECT_TRUE(dialog->Execute());
  const int memory = index_of(u"Memory");
  // The responder's result becomes that of Execute. The printer it selects stays selected although
  // it answers false.
  TPrintDialog::SetResponder([memory](TPrintDialog&) {
    Printer()->SetPrinterIndex(memory);
    return false;
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(Printer()->PrinterIndex(), memory);
}

}  // namespace
