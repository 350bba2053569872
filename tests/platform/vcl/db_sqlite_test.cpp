// SQLite datasets: the gallery's sample database read through a query, parameters bound as values,
// statements and files the connection refuses, runaway queries stopped, and a description that opens
// its query once it is read.
#include "platform/vcl/db_sqlite.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/form_reader.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::VclTest;

// Runs SQL through a connection and query pair on the sample database and checks the typed
// answers, the refusals and what stays usable afterwards. A small helper owns both components and
// reopens the query with new text, connecting on demand. Tests that try to change data end by
// counting the customers over a new connection. The last test reaches the same classes through a
// form description, where opening waits until everything has been read.
struct FreeObject {
  void operator()(TObject* o) const { o->Free(); }
};

const String kGalleryDb = kernel::to_utf16(PRN_GALLERY_DB);

// A connection to the gallery's database and a query on it, owned by one component.
struct Gallery {
  // Declared first because the two initialisers below use it. It frees both components, so the
  // plain pointers must not outlive this object.
  std::unique_ptr<TComponent, FreeObject> owner{New<TComponent>(nullptr)};
  TSQLConnection* connection = New<TSQLConnection>(owner.get());
  TSQLQuery* query = New<TSQLQuery>(owner.get());
  Gallery() {
    connection->SetDatabaseName(kGalleryDb);
    query->SetConnection(connection);
  }
  // Closes the query before changing its text and returns the same query each time, so a new call
  // replaces the answer an earlier result pointed to. If the statement is refused, the exception
  // passes through and the query stays closed.
  TSQLQuery* open(const String& sql) {
    query->Close();
    query->SQL()->SetText(sql);
    query->Open();
    return query;
  }
};

int count_customers() {
  // A connection of its own, so the count comes from the database file and not from the state of
  // the connection under test.
  Gallery g;
  return g.open(u"SELECT count(*) AS n FROM customers")->Fields(0)->AsInteger();
}

TEST_F(VclTest, QueryReadsTheGalleryDatabaseWithTypedFields) {
  Gallery g;
  TSQLQuery* q = g.open(u"SELECT CustNo, Company, Active, LastContact FROM customers ORDER BY CustNo");
  EXPECT_EQ(q->RecordCount(), 12);
  ASSERT_EQ(q->FieldCount(), 4);
  // Field types follow the declared column types, and the size of a text field comes from its
  // declaration.
  EXPECT_EQ(q->Fields(0)->DataType(), ftInteger);
  EXPECT_EQ(q->Fields(1)->DataType(), ftString);
  EXPECT_EQ(q->Fields(1)->Size(), 30) << "VARCHAR(30)";
  EXPECT_EQ(q->Fields(2)->DataType(), ftBoolean);
  EXPECT_EQ(q->Fields(3)->DataType(), ftDateTime);
  EXPECT_EQ(q->FieldByName(u"Company")->AsString(), u"Kauai Dive Shoppe");
  EXPECT_EQ(q->FieldByName(u"LastContact")->AsString(), u"12/01/2024") << "an ISO date read as a date";
  q->Last();
  EXPECT_EQ(q->FieldByName(u"CustNo")->AsInteger(), 1563);
  EXPECT_TRUE(q->FieldByName(u"Active")->AsBoolean());
  EXPECT_THROW(q->Edit(), EDatabaseError) << "a query's answer is read-only";

  // The product has no declared column type, so the field takes its type from the value: 3999.95 *
  // 24 = 95998.8, a float.
  q = g.open(u"SELECT PartNo, ListPrice * OnHand AS StockValue, Notes FROM parts WHERE PartNo = 900");
  EXPECT_EQ(q->FieldByName(u"StockValue")->DataType(), ftFloat) << "an expression typed by its value";
  EXPECT_EQ(q->FieldByName(u"Notes")->DataType(), ftMemo);
  EXPECT_DOUBLE_EQ(q->FieldByName(u"StockValue")->AsFloat(), 3999.95 * 24);
}

TEST_F(VclTest, QueryParametersAreBoundNeverPasted) {
  Gallery g;
  g.query->SQL()->SetText(u"SELECT Company FROM customers WHERE Country = :Country AND Active = :Active");
  TParam* country = g.query->Params()->Add();
  country->SetName(u"Country");
  country->SetDataType(ftString);
  TParam* active = g.query->Params()->Add();
  // Written in lower case while the statement says `:Active`: parameter names match without regard
  // to case.
  active->SetName(u"active");
  active->SetDataType(ftBoolean);
  active->SetAsString(u"1");
  struct Case {
    const char16_t* value;
    int rows;
  };
  // The quoted texts are compared as whole country names and match no row. Pasted into the
  // statement, the first would have widened the condition and the second would have ended it
  // early.
  const Case cases[] = {
      {u"US", 4}, {u"US' OR '1'='1", 0}, {u"Canada", 1}, {u"'; DELETE FROM customers; --", 0}};
  for (const Case& c : cases) {
    // Closed and reopened for each value, so that the new one is bound.
    g.query->Close();
    country->SetAsString(c.value);
    g.query->Open();
    EXPECT_EQ(g.query->RecordCount(), c.rows) << kernel::to_utf8(c.value);
  }

  g.query->Close();
  active->SetAsString(u"1 OR 1=1");
  EXPECT_THROW(g.query->Open(), EDatabaseError) << "a number's text must be a number";
  // With the list empty, `:Country` has no value; opening must throw and not quietly compare with
  // null.
  g.query->Params()->Clear();
  EXPECT_THROW(g.query->Open(), EDatabaseError) << "a parameter without a value";

  g.query->SQL()->SetText(u"SELECT PartNo FROM parts WHERE ListPrice > ? AND OnHand > ?");
  // Relies on the list having been cleared above. The first value added goes to the first question
  // mark: ListPrice > 300 and OnHand > 20.
  for (double v : {300.0, 20.0}) g.query->Params()->Add()->SetAsFloat(v);
  g.query->Open();
  EXPECT_EQ(g.query->RecordCount(), 3) << "positional parameters taken in order";
  EXPECT_EQ(count_customers(), 12);
}

TEST_F(VclTest, ConnectionRefusesWhatWouldReachBeyondReadingOneFile) {
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "prn_db_sqlite_test";
  std::filesystem::create_directories(scratch);
  const std::filesystem::path attached = scratch / "attached.db";
  // A file left by an earlier run would make the later check that none was created fail.
  std::filesystem::remove(attached);
  const char16_t* refused[] = {
      u"DELETE FROM customers",
      u"INSERT INTO parts (PartNo, Description, OnHand, ListPrice) VALUES (1, 'x', 1, 1)",
      u"SELECT 1; DELETE FROM customers",
      u"SELECT 1; SELECT 2",
      u"CREATE TABLE t (x)",
      u"PRAGMA writable_schema = 1",
      u"PRAGMA journal_mode",
      u"SELECT load_extension('libx')",
      u"",
      u"SELECT * FROM no_such_table",
  };
  // One connection takes all the refusals, so each must leave it able to handle the next
  // statement.
  Gallery g;
  for (const char16_t* sql : refused) {
    EXPECT_THROW(g.open(sql), EDatabaseError) << kernel::to_utf8(sql);
    EXPECT_FALSE(g.query->Active()) << kernel::to_utf8(sql);
  }
  // Kept out of the table because its text needs a path known only at run time. SQLite can create
  // a database file that is attached but missing, hence the check that follows.
  EXPECT_THROW(g.open(u"ATTACH DATABASE '" + kernel::to_utf16(attached.string()) + u"' AS other"),
               EDatabaseError);
  EXPECT_FALSE(std::filesystem::exists(attached)) << "no file was made";
  // A closing semicolon and a comment do not count as a second statement.
  EXPECT_EQ(g.open(u"SELECT 1 AS one; -- and a comment")->RecordCount(), 1);
  EXPECT_EQ(count_customers(), 12) << "the database is as it was";

  struct FileCase {
    const char* what;
    String name;
  };
  const std::filesystem::path missing = scratch / "missing.db";
  const std::filesystem::path not_a_db = scratch / "not_a.db";
  // The temporary stream closes at the end of this statement, so the text is in the file before a
  // connection tries to open it.
  std::ofstream(not_a_db) << "just some text, not a database";
  // The URI points to a database that exists, so it is refused for its form and not for a missing
  // file.
  const FileCase files[] = {
      {"missing", kernel::to_utf16(missing.string())},
      {"not a database", kernel::to_utf16(not_a_db.string())},
      {"a URI", u"file:" + kGalleryDb + u"?mode=rwc"},
      {"no name", u""},
  };
  for (const FileCase& f : files) {
    // Owned by the gallery's component and freed with it, also after a failed open.
    TSQLConnection* c = New<TSQLConnection>(g.owner.get());
    c->SetDatabaseName(f.name);
    EXPECT_THROW(c->Open(), EDatabaseError) << f.what;
    EXPECT_FALSE(c->Connected()) << f.what;
  }
  EXPECT_FALSE(std::filesystem::exists(missing)) << "a missing file is not created";
  std::filesystem::remove_all(scratch);
}

TEST_F(VclTest, RunawayQueriesAreStopped) {
  Gallery g;
  // Endless rows: stopped at the row limit instead of filling memory.
  EXPECT_THROW(g.open(u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c"),
               EDatabaseError);
  // Endless work with no row: stopped after its share of steps.
  EXPECT_THROW(
      g.open(u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"),
      EDatabaseError);
  EXPECT_EQ(g.open(u"SELECT count(*) FROM orders")->Fields(0)->AsInteger(), 12)
      << "the connection still works";
}

TEST_F(VclTest, ClosingTheConnectionClosesItsQueries) {
  Gallery g;
  g.open(u"SELECT * FROM parts");
  // Closing the connection closes the query but keeps its text and its link to the connection,
  // which is why `Open` works again without any setup.
  g.connection->Close();
  EXPECT_FALSE(g.query->Active());
  g.query->Open();
  EXPECT_TRUE(g.connection->Connected()) << "opening a query connects";
  // Frees the connection ahead of its owner. The query must drop its pointer and close; with no
  // connection set, opening it throws.
  g.connection->Free();
  EXPECT_EQ(g.query->Connection(), nullptr);
  EXPECT_FALSE(g.query->Active());
  EXPECT_THROW(g.query->Open(), EDatabaseError);
}

TEST_F(VclTest, QueryFromADescriptionOpensOnceTheFormIsRead) {
  // The query names a connection declared after it and is set active before its SQL and parameters
  // appear, so it cannot open until the reading is done. The two SQL strings form one statement,
  // and customer 1351 has a single order, 1003.
  const std::string text = R"(
object DataForm: TComponent
  object Orders: TSQLQuery
    Connection = Gallery
    Active = True
    SQL.Strings = (
      'SELECT OrderNo, Qty, SaleDate FROM orders'
      'WHERE CustNo = :CustNo')
    Params = <
      item
        DataType = ftInteger
        Name = 'CustNo'
        ParamType = ptInput
        Value = 1351
      end>
    object OrdersOrderNo: TIntegerField
      FieldName = 'OrderNo'
    end
    object OrdersSaleDate: TDateTimeField
      FieldName = 'SaleDate'
    end
  end
  object Gallery: TSQLConnection
    DatabaseName = ')" + kernel::to_utf8(kGalleryDb) +
                           R"('
  end
end
)";
  std::unique_ptr<TComponent, FreeObject> form(New<TComponent>(nullptr));
  ReadFormDescription(form.get(), text);
  auto* orders = dynamic_cast<TSQLQuery*>(form->FindComponent(u"Orders"));
  ASSERT_NE(orders, nullptr);
  EXPECT_TRUE(orders->Active());
  EXPECT_EQ(orders->RecordCount(), 1);
  // The statement selects three columns, but only two fields are described, so Qty gets none.
  EXPECT_EQ(orders->FieldCount(), 2) << "the description's fields, not every column";
  EXPECT_EQ(orders->FieldByName(u"OrderNo")->AsInteger(), 1003);
  EXPECT_EQ(orders->FieldByName(u"SaleDate")->AsString(), u"12/01/2024");

  // A field the answer lacks fails the reading, naming it.
  std::string wrong = text;
  // Both names are 10 characters with their quotes. Searching with the quotes finds the field's
  // name and passes over the SaleDate in the SQL text, which stays valid.
  wrong.replace(wrong.find("'SaleDate'"), 10, "'Shipped2'");
  std::unique_ptr<TComponent, FreeObject> other(New<TComponent>(nullptr));
  // Caught by hand because the message is checked too; `ADD_FAILURE` covers the case where nothing
  // is thrown.
  try {
    ReadFormDescription(other.get(), wrong);
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("Shipped2"), std::string::npos) << e.what();
  }
}

}  // namespace
