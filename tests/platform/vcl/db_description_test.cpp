// Data components read from form descriptions: the older lookup combo under its own class name, a
// database named relative to the description, and a database that is not there.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/unicode.h"
#include "platform/vcl/db_lookup.h"
#include "platform/vcl/db_sqlite.h"
#include "platform/vcl/form_reader.h"
#include "printing/PrnForm.h"
#include "tests/platform/vcl/db_fixture.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using db_test::find;
using db_test::FormPtr;
using db_test::read_form;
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
  const FormPtr form = read_form(orders_form(PRN_GALLERY_DB));
  form->HandleNeeded();
  auto* combo = find<TDBLookupCombo>(form, u"Customer");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->ClassName(), u"TDBLookupCombo");
  EXPECT_EQ(combo->Text(), u"Sight Diver") << "order 1003 is customer 1351's";
  EXPECT_EQ(combo->ListField(), u"Company");
  EXPECT_TRUE(PrnFormInheritsFrom(combo, "TDBLookupComboBox"));

  // The painter's edit-box strategy: the border rule's edge, then the client area and the children.
  const face_test::Image face = face_test::paint_face(combo);
  EXPECT_TRUE(db_test::printed_by_form_printer(combo) == face);
}

TEST_F(VclTest, ARelativeDatabaseNameIsTakenFromTheDescriptionsFolder) {
  const DbFolder folder;
  // Run from elsewhere: the current directory must not matter.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  TFormReadContext context;
  context.BaseDir = folder.dir();
  std::vector<String> warnings;
  context.OnWarning = [&](const String& w) { warnings.push_back(w); };
  const FormPtr form = read_form(orders_form("data/orders.db"), context);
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
    TFormReadContext context;
    context.BaseDir = folder.dir();
    std::vector<String> warnings;
    context.OnWarning = [&](const String& w) { warnings.push_back(w); };
    const FormPtr form = read_form(orders_form("data/missing.db"), context);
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
    const FormPtr form = read_form(orders_form((folder.dir() / "missing.db").string()));
    Application->SetOnException({});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(u"missing.db"), String::npos);
    EXPECT_FALSE(find<TSQLQuery>(form, u"Customers")->Active());
    EXPECT_NE(find<TControl>(form, u"Caption1"), nullptr);
  }
}

}  // namespace
