// The tree view: faces against golden images and the band invariant, nodes from a description's text,
// and expanding, collapsing and selecting by keys and mouse.
#include <memory>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/comctrls_treeview.h"
#include "platform/vcl/form_reader.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::FaceHost;
using vcl_test::VclTest;

// Builds one sample tree of nine nodes inside a host and checks it as a picture, as a list of
// nodes and as a control that answers input. The node text is parsed into items whose level comes
// from their indentation, and the tests then look nodes up by that text. Input goes through the
// face_test helpers, and the results are read back from the tree's selection, expanded state and
// top item. The key and mouse tests are running scripts: each step starts from the state the one
// before it left.
const std::string kGolden = "tests/platform/vcl/golden/controls/";

constexpr char16_t kSampleNodes[] =
    u"Fruit\r\n"
    u"\tApples\r\n"
    u"\t\tBramley\r\n"
    u"\t\tCox\r\n"
    u"\tPears\r\n"
    u"Vegetables\r\n"
    u"\tLeeks\r\n"
    u"\tOnions\r\n"
    u"Herbs\r\n";

// The nodes start collapsed, so only Fruit, Vegetables and Herbs have rows until a test opens
// something. Tests that count rows or keys rely on this.
TTreeView* sample_tree(FaceHost& host, int height = 140) {
  auto* tree = host.add<TTreeView>(8, 8, 150, height);
  tree->SetName(u"TreeView1");
  tree->Items()->SetText(kSampleNodes);
  return tree;
}

// Searches every item in tree order, collapsed branches included, and gives the first match or
// null. Callers use the result unchecked, so the text must be one of the sample's, where each text
// occurs once.
TTreeNode* node(TTreeView* tree, const char16_t* text) {
  for (int i = 0; i < tree->Items()->Count(); ++i) {
    if (tree->Items()->Item(i)->Text() == text) return tree->Items()->Item(i);
  }
  return nullptr;
}

TEST_F(VclTest, TreeViewFaces) {
  struct Case {
    const char* name;
    void (*setup)(TTreeView*);
  };
  const Case cases[] = {
      {"tree_view",
       [](TTreeView* t) {
         // Expanding with true opens the whole branch, Apples as well, so Cox two levels down has
         // a row to show its selection in.
         node(t, u"Fruit")->Expand(true);
         t->SetSelected(node(t, u"Cox"));
         t->SetFocus();
       }},
      {"tree_view_unfocused_selection",
       [](TTreeView* t) {
         node(t, u"Vegetables")->Expand(false);
         // This case never takes the focus, so the selection would not be drawn at all if it were
         // left hidden.
         t->SetHideSelection(false);
         t->SetSelected(node(t, u"Leeks"));
       }},
      {"tree_view_plain",
       [](TTreeView* t) {
         t->FullExpand();
         t->SetShowLines(false);
         t->SetShowRoot(false);
         t->SetBorderStyle(bsNone);
       }},
      {"tree_view_scrolled",
       [](TTreeView* t) {
         t->FullExpand();
         t->SetHeight(90);
         // The top item can move only when there are more rows than fit, so the nodes are opened
         // and the height is cut before this.
         t->SetTopItem(node(t, u"Pears"));
       }},
  };
  for (const Case& c : cases) {
    // A fresh host for each case keeps focus, selection, height and style from leaking into the
    // next picture.
    FaceHost host;
    TTreeView* tree = sample_tree(host);
    c.setup(tree);
    // The case's name also picks its image: tree_view is compared with tree_view.png under
    // kGolden.
    EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(tree), kGolden + c.name + ".png")) << c.name;
    EXPECT_TRUE(face_test::paints_the_same_in_bands(tree)) << c.name;
  }
}

TEST_F(VclTest, TreeNodesFromText) {
  struct Case {
    const char16_t* text;
    const char* shape;  // each node as its level and text
  };
  const Case cases[] = {
      {kSampleNodes, "0Fruit 1Apples 2Bramley 2Cox 1Pears 0Vegetables 1Leeks 1Onions 0Herbs"},
      {u"a\n b\n  c\nd", "0a 1b 2c 0d"},               // spaces count as tabs, \n alone ends a line
      {u"a\r\n\t\t\tdeep\r\n\r\nb\r", "0a 1deep 0b"},  // too deep is one deeper; empty lines skipped
      {u"", ""},
  };
  FaceHost host;
  auto* tree = host.add<TTreeView>(8, 8, 150, 140);
  // One tree serves all the cases, so each SetText has to replace the nodes of the one before. The
  // empty text at the end shows this: any node left over would make the shape non-empty.
  for (const Case& c : cases) {
    tree->Items()->SetText(c.text);
    std::string shape;
    for (int i = 0; i < tree->Items()->Count(); ++i) {
      const TTreeNode* n = tree->Items()->Item(i);
      // The level stands directly before the text and a space goes only between nodes, so Fruit,
      // then Apples one level down, gives "0Fruit 1Apples".
      shape += (shape.empty() ? "" : " ") + std::to_string(n->Level()) + kernel::to_utf8(n->Text());
    }
    EXPECT_EQ(shape, c.shape) << kernel::to_utf8(c.text);
  }
  tree->Items()->SetText(kSampleNodes);
  // An exact comparison works because the sample is already in the form the tree writes: tabs for
  // levels and \r\n after every line, the last one included.
  EXPECT_EQ(tree->Items()->Text(), kSampleNodes) << "the text goes back as it came";
}

TEST_F(VclTest, TreeViewReadFromADescription) {
  class TTreeForm : public TForm {
   public:
    using TForm::TForm;
  };
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  TFormReadContext context;
  std::vector<std::string> warnings;
  context.OnWarning = [&](const String& w) { warnings.push_back(kernel::to_utf8(w)); };
  ReadFormDescription(form.get(), R"(object Form1: TForm1
  ClientWidth = 200
  ClientHeight = 150
  object Tree: TTreeView
    Left = 8
    Top = 8
    Width = 160
    Height = 120
    Indent = 16
    ShowRoot = False
    Items.Text = 'Fruit'#13#10#9'Apples'#13#10'Herbs'
    Items.Data = {0300000000}
  end
end
)",
                      context);
  // The cast gives null both when no component has this name and when it is of another type, and
  // the assertion below stops the test before either is used.
  auto* tree = dynamic_cast<TTreeView*>(form->FindComponent(u"Tree"));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Indent(), 16);
  EXPECT_FALSE(tree->ShowRoot());
  ASSERT_EQ(tree->Items()->Count(), 3);
  // The #13#10 codes end a line and #9 is a tab, so Apples is read one level below Fruit and Herbs
  // returns to the top level.
  EXPECT_EQ(tree->Items()->Item(1)->Parent(), tree->Items()->Item(0));
  // Exactly one warning also means that the other properties, Items.Text among them, were read
  // without complaint.
  ASSERT_EQ(warnings.size(), 1u) << "the binary node data of other programs is skipped, and said so";
}

TEST_F(VclTest, KeysExpandCollapseAndSelectNodes) {
  FaceHost host;
  TTreeView* tree = sample_tree(host);
  tree->SetSelected(node(tree, u"Fruit"));
  tree->SetFocus();
  // The steps form one sequence, so the expected values of a step hold only after all the steps
  // above it.
  struct Step {
    UINT key;
    // The character that goes with the key, or 0 for keys that type nothing.
    char16_t typed;
    const char16_t* selected;
    bool fruit_expanded;
  };
  const Step steps[] = {
      {VK_RIGHT, 0, u"Fruit", true},       // expands
      {VK_RIGHT, 0, u"Apples", true},      // then goes to the first child
      {VK_DOWN, 0, u"Pears", true},        // Apples is collapsed: its children have no rows
      {VK_LEFT, 0, u"Fruit", true},        // a collapsed node goes to its parent
      {VK_LEFT, 0, u"Fruit", false},       // an expanded one collapses
      {VK_DOWN, 0, u"Vegetables", false},  //
      {VK_END, 0, u"Herbs", false},        //
      {VK_HOME, 0, u"Fruit", false},       //
      {VK_ADD, u'+', u"Fruit", true},      //
      {VK_SUBTRACT, u'-', u"Fruit", false},
  };
  for (const Step& s : steps) {
    face_test::key(tree, s.key, s.typed);
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(kernel::to_utf8(tree->Selected()->Text()), kernel::to_utf8(s.selected))
        << "after key " << s.key;
    EXPECT_EQ(node(tree, u"Fruit")->Expanded(), s.fruit_expanded) << "after key " << s.key;
  }
  // The last step left Fruit selected and collapsed, so this one key has to open both Fruit and
  // Apples below it.
  face_test::key(tree, VK_MULTIPLY, u'*');
  EXPECT_TRUE(node(tree, u"Apples")->Expanded()) << "'*' expands everything below";

  // Collapsing the parent of the selected node moves the selection up to it.
  tree->SetSelected(node(tree, u"Cox"));
  node(tree, u"Fruit")->Collapse(false);
  // Cox lies two levels below Fruit, so the selection has to climb past Apples to the node that
  // was closed.
  EXPECT_EQ(tree->Selected(), node(tree, u"Fruit"));
}

TEST_F(VclTest, TheMouseTogglesAndSelectsNodes) {
  FaceHost host;
  TTreeView* tree = sample_tree(host);
  struct Watch {
    int changes = 0;
    bool refuse = false;
    void changed(TObject*, TTreeNode*) { ++changes; }
    void expanding(TObject*, TTreeNode*, bool* allow) { *allow = !refuse; }
  } watch;
  tree->SetOnChange(MakeEvent<&Watch::changed>(&watch));
  tree->SetOnExpanding(MakeEvent<&Watch::expanding>(&watch));
  // Row n covers n * h up to (n + 1) * h, so h / 2 is the middle of row 0 and h + h / 2 the middle
  // of row 1.
  const int h = tree->ItemHeight();

  // Row 0 is Fruit: its button sits in the first indent column.
  face_test::click(tree, tree->Indent() / 2, h / 2);
  EXPECT_TRUE(node(tree, u"Fruit")->Expanded());
  EXPECT_EQ(tree->Selected(), nullptr) << "the button does not select";
  face_test::click(tree, tree->Indent() * 2 + 8, h + h / 2);  // the label of row 1, Apples
  EXPECT_EQ(tree->Selected(), node(tree, u"Apples"));
  // One change in all: the click on the button before it must not have raised the event.
  EXPECT_EQ(watch.changes, 1);
  face_test::click(tree, 140, h + h / 2);  // right of the label: nothing
  EXPECT_EQ(tree->Selected(), node(tree, u"Apples"));

  face_test::double_click(tree, tree->Indent() * 2 + 8, h + h / 2);
  EXPECT_TRUE(node(tree, u"Apples")->Expanded()) << "a double click on the label toggles";
  watch.refuse = true;
  face_test::click(tree, tree->Indent() / 2, 6 * h + h / 2);  // Vegetables' button, refused
  EXPECT_FALSE(node(tree, u"Vegetables")->Expanded());

  // Everything expanded takes more rows than fit: the wheel and the scroll bar scroll by rows.
  watch.refuse = false;
  tree->FullExpand();
  tree->SetHeight(80);
  ASSERT_NE(tree->WindowStyle() & WS_VSCROLL, 0u);
  face_test::wheel(tree, -WHEEL_DELTA);
  // With everything expanded each node has a row, so row and item numbers agree and the top moves
  // from item 0 to item 3.
  EXPECT_EQ(tree->TopItem(), tree->Items()->Item(3)) << "three rows a notch";
  // The client area leaves out the scroll bar, so a point just past its width lands on the bar.
  // The arrow moves one row, from item 3 back to item 2.
  face_test::click(tree, tree->ClientWidth() + 4, 4);  // the bar's upper arrow
  EXPECT_EQ(tree->TopItem(), tree->Items()->Item(2));
}

}  // namespace
