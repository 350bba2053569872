// Data components read from form descriptions: the older lookup combo under its own class name, a
// database named relative to the description, and a database that is not there.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/unicode.h"
#include "platform/vcl/db_lookup.h"
#include "platform/vcl/db_sqlite.h"
#include "platform/vcl/form_reader.h"
#include "printing/PrnForm.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::Image;
using vcl_test::VclTest;

// Orders with the customer of each looked up by number; the database's name is left to the test.
std::string orders_form(const std::string& database) {
  return R"(
object OrdersForm: TForm
  ClientWidth = 300
  ClientHeight = 120
  object Customer: TDBLookupCombo
    Left = 8
    Top = 8
    Width = 160
    Height = 21
    DataSource = OrdersSource
    DataField = 'CustNo'
    LookupSource = CustomersSource
    LookupField = 'CustNo'
    LookupDisplay = 'Company'
  end
  object Caption1: TLabel
    Left = 8
    Top = 40
    Caption = 'Loaded'
  end
  object OrdersSource: TDataSource
    DataSet = Orders
  end
  object CustomersSource: TDataSource
    DataSet = Customers
  end
  object Orders: TSQLQuery
    Connection = Db
    SQL.Strings = ('SELECT OrderNo, CustNo FROM orders ORDER BY OrderNo')
    Active = True
  end
  object Customers: TSQLQuery
    Connection = Db
    SQL.Strings = ('SELECT CustNo, Company FROM customers')
    Active = True
  end
  object Db: TSQLConnection
    DatabaseName = ')" +
         database + R"('
  end
end
)";
}

struct FormDeleter {
  void operator()(TForm* form) const { form->Free(); }
};
using FormPtr = std::unique_ptr<TForm, FormDeleter>;

template <typename T>
T* find(const FormPtr& form, const char16_t* name) {
  return dynamic_cast<T*>(form->FindComponent(name));
}

// A folder of its own with the gallery's database in it under another name, removed afterwards.
class DbFolder {
 public:
  DbFolder()
      : m_dir(std::filesystem::temp_directory_path() / ("prn_db_description_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_dir / "data");
    std::filesystem::copy_file(PRN_GALLERY_DB, m_dir / "data" / "orders.db",
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~DbFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  const std::filesystem::path& dir() const { return m_dir; }

 private:
  std::filesystem::path m_dir;
};

TEST_F(VclTest, DBLookupComboLoadsUnderItsOldNamesAndPrintsAsAnEditBox) {
  FormPtr form(New<TForm>(nullptr));
  ReadFormDescription(form.get(), orders_form(PRN_GALLERY_DB));
  form->HandleNeeded();
  auto* combo = find<TDBLookupCombo>(form, u"Customer");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->ClassName(), u"TDBLookupCombo");
  EXPECT_EQ(combo->Text(), u"Sight Diver") << "order 1003 is customer 1351's";
  EXPECT_EQ(combo->ListField(), u"Company");
  EXPECT_TRUE(PrnFormInheritsFrom(combo, "TDBLookupComboBox"));

  // The painter's edit-box strategy: the border rule's edge, then the client area and the children.
  const Image face = face_test::paint_face(combo);
  face_test::Bitmap24 printed(combo->Width(), combo->Height(), face_test::kUnpainted);
  combo->SetControlState(combo->ControlState() << csPaintCopy);
  PrnFormPaintControl(combo, printed.dc());
  combo->SetControlState(combo->ControlState() >> csPaintCopy);
  EXPECT_TRUE(printed.image() == face);
}

TEST_F(VclTest, ARelativeDatabaseNameIsTakenFromTheDescriptionsFolder) {
  const DbFolder folder;
  // Run from elsewhere: the current directory must not matter.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  FormPtr form(New<TForm>(nullptr));
  TFormReadContext context;
  context.BaseDir = folder.dir();
  std::vector<String> warnings;
  context.OnWarning = [&](const String& w) { warnings.push_back(w); };
  ReadFormDescription(form.get(), orders_form("data/orders.db"), context);
  std::filesystem::current_path(saved);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(find<TSQLConnection>(form, u"Db")->DatabaseName(),
            kernel::to_utf16((folder.dir() / "data" / "orders.db").string()));
  EXPECT_TRUE(find<TSQLQuery>(form, u"Orders")->Active());
  EXPECT_EQ(find<TDBLookupCombo>(form, u"Customer")->Text(), u"Sight Diver");
}

TEST_F(VclTest, AMissingDatabaseLeavesItsDatasetsClosedAndIsTold) {
  const DbFolder folder;
  // Read from a file: each dataset that could not open is a warning naming the file.
  {
    FormPtr form(New<TForm>(nullptr));
    TFormReadContext context;
    context.BaseDir = folder.dir();
    std::vector<String> warnings;
    context.OnWarning = [&](const String& w) { warnings.push_back(w); };
    ReadFormDescription(form.get(), orders_form("data/missing.db"), context);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find(u"Orders"), String::npos);
    EXPECT_NE(warnings[0].find(u"missing.db"), String::npos);
    EXPECT_FALSE(find<TSQLQuery>(form, u"Orders")->Active());
    EXPECT_EQ(find<TDBLookupCombo>(form, u"Customer")->Text(), u"");
    EXPECT_NE(find<TControl>(form, u"Caption1"), nullptr) << "the rest of the form is read";
  }
  // Carried by the program: the application's error handling is told, and the form is whole.
  {
    std::vector<String> errors;
    Application->SetOnException([&](TObject*, const std::exception& e) {
      errors.push_back(dynamic_cast<const Exception&>(e).Message());
    });
    FormPtr form(New<TForm>(nullptr));
    ReadFormDescription(form.get(), orders_form((folder.dir() / "missing.db").string()));
    Application->SetOnException({});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(u"missing.db"), String::npos);
    EXPECT_FALSE(find<TSQLQuery>(form, u"Customers")->Active());
    EXPECT_NE(find<TControl>(form, u"Caption1"), nullptr);
  }
}

}  // namespace
