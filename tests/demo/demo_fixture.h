// Shared by the demo's tests: a main window made in a directory that holds test.bmp (or not), the
// Memory printer chosen in the print dialog, and fresh engine settings.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "demo/TVantorellDemoMain.h"
#include "platform/host/shellapi.h"
#include "platform/vcl/printers.h"
#include "tests/platform/vcl/vcl_test.h"

namespace demo_test {

class DemoTest : public vcl_test::VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    host::clear_recorded_shell_requests();
    std::unique_ptr<TPrinter> old(SetPrinter(nullptr));
    m_old_dir = std::filesystem::current_path();
    m_dir = std::filesystem::temp_directory_path() /
            ("demo_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    std::filesystem::current_path(m_dir);
    choose_printer(u"Memory");
  }
  void TearDown() override {
    if (Form1 != nullptr) FreeAndNil(Form1);
    TPrintDialog::SetResponder({});
    std::unique_ptr<TPrinter> old(SetPrinter(nullptr));
    std::filesystem::current_path(m_old_dir);
    std::filesystem::remove_all(m_dir);
    host::clear_recorded_shell_requests();
    VclTest::TearDown();
  }

  /// Puts the repository's sample image into the working directory as test.bmp.
  void put_sample() {
    std::filesystem::copy_file(std::filesystem::path(PRN_SOURCE_DIR) / "demo" / "test.bmp",
                               m_dir / "test.bmp");
  }
  /// Writes test.bmp with the given bytes.
  void put_file(const std::string& bytes) { std::ofstream(m_dir / "test.bmp", std::ios::binary) << bytes; }

  /// The main window, as the program makes it.
  TForm1* make_form() {
    Form1 = New<TForm1>(nullptr);
    return Form1;
  }

  /// Makes the print dialog confirm with the named printer (or cancel, with confirm false).
  void choose_printer(const String& name, bool confirm = true) {
    TPrintDialog::SetResponder([name, confirm](TPrintDialog&) {
      const auto& names = Printer()->Printers();
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) Printer()->SetPrinterIndex(static_cast<int>(i));
      }
      return confirm;
    });
  }

  std::filesystem::path m_old_dir;
  std::filesystem::path m_dir;
};

}  // namespace demo_test
