// TTreeNode, TTreeNodes and the tree view: rows, lines and buttons, expanding and collapsing, selection,
// keyboard, mouse and scrolling.
#include "platform/vcl/comctrls_treeview.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/view_paint.h"
#include "platform/vcl/view_strings.h"

// Keeps a tree of owned nodes and shows its expanded part as a list of equally high rows. The row
// list is not stored: rows() rebuilds it from the nodes' expanded flags, and painting, hit
// testing, keys and scroll limits work from it. Edits to nodes are reported through
// TTreeNodes::changed, which stays silent while an update is open; the view then refits its scroll
// bars and repaints. Expanding and collapsing pass through toggle, and selecting through
// SetSelected, where handlers may refuse. The selected node, top row and sideways offset are
// shared by all of this, so they are corrected when nodes go or rows fold away.
struct TreeViewAccess : TCustomTreeView {
  using TCustomTreeView::WMChar;
  using TCustomTreeView::WMKeyDown;
  using TCustomTreeView::WMLButtonDblClk;
  using TCustomTreeView::WMLButtonDown;
  using TCustomTreeView::WMMouseWheel;
  using TCustomTreeView::WMScroll;
};

namespace {

constexpr std::string_view kBorderStyleNames[] = {"bsNone", "bsSingle"};
// The system's default for the wheel: three rows a notch.
constexpr int kWheelRows = 3;

const TPropInfo kTreeNodesProps[] = {
    StrProp<&TTreeNodes::Text, &TTreeNodes::SetText>("Text"),
};

const TPropInfo kTreeViewProps[] = {
    ClassProp<&TCustomTreeView::Items>("Items"),
    BoolProp<&TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines>("ShowLines"),
    BoolProp<&TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons>("ShowButtons"),
    BoolProp<&TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot>("ShowRoot"),
    BoolProp<&TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection>("HideSelection"),
    BoolProp<&TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly>("ReadOnly"),
    IntProp<&TCustomTreeView::Indent, &TCustomTreeView::SetIndent>("Indent"),
    EnumProp<&TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle>("BorderStyle",
                                                                              kBorderStyleNames),
    MethodProp<&TCustomTreeView::OnChange, &TCustomTreeView::SetOnChange>("OnChange"),
    MethodProp<&TCustomTreeView::OnChanging, &TCustomTreeView::SetOnChanging>("OnChanging"),
    MethodProp<&TCustomTreeView::OnExpanding, &TCustomTreeView::SetOnExpanding>("OnExpanding"),
    MethodProp<&TCustomTreeView::OnCollapsing, &TCustomTreeView::SetOnCollapsing>("OnCollapsing"),
    MethodProp<&TCustomTreeView::OnExpanded, &TCustomTreeView::SetOnExpanded>("OnExpanded"),
    MethodProp<&TCustomTreeView::OnCollapsed, &TCustomTreeView::SetOnCollapsed>("OnCollapsed"),
};

// The handlers are protected, so the table names them through TreeViewAccess. Both scroll messages
// share one handler, which tells them apart by Msg.
const TMessageEntry kTreeViewMessages[] = {
    MessageHandler<&TreeViewAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&TreeViewAccess::WMChar>(WM_CHAR),
    MessageHandler<&TreeViewAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&TreeViewAccess::WMLButtonDblClk>(WM_LBUTTONDBLCLK),
    MessageHandler<&TreeViewAccess::WMMouseWheel>(WM_MOUSEWHEEL),
    MessageHandler<&TreeViewAccess::WMScroll>(WM_HSCROLL),
    MessageHandler<&TreeViewAccess::WMScroll>(WM_VSCROLL),
};

// The coordinates are signed 16-bit halves of LParam. The cast to SHORT keeps a point left of or
// above the client area negative: a low word of 0xFFFF gives -1, not 65535.
TPoint mouse_point(LPARAM l) {
  return TPoint(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))));
}

// Climbs the parent links from node. A node counts as its own descendant, which deletion relies on
// and toggle excludes with a separate test.
bool is_descendant(const TTreeNode* node, const TTreeNode* ancestor) {
  for (const TTreeNode* n = node; n != nullptr; n = n->Parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

}  // namespace

VCL_DEFINE_CLASS(TTreeNode, TPersistent)
VCL_DEFINE_CLASS(TTreeNodes, TPersistent, VCL_TABLE(Props, kTreeNodesProps))
VCL_DEFINE_CLASS(TCustomTreeView, TWinControl, VCL_TABLE(Props, kTreeViewProps),
                 VCL_TABLE(Messages, kTreeViewMessages))
VCL_DEFINE_CLASS(TTreeView, TCustomTreeView, .Construct = &ConstructComponent<TTreeView>)

// ---------------------------------------------------------------------------------------------
// TTreeNode

TTreeNode::TTreeNode(TTreeNodes* Owner, TTreeNode* Parent) : m_owner(Owner), m_parent(Parent) {}
// Destroying a node destroys everything below it through m_children, so pointers into the subtree
// must be dropped first.
TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const { return m_owner->Owner(); }

// The text decides the label's width and with it the horizontal scroll range, so a new text is
// reported like a change of structure.
void TTreeNode::SetText(const String& Value) {
  m_text = Value;
  m_owner->changed();
}

void TTreeNode::SetImageIndex(int Value) {
  m_image_index = Value;
  m_owner->changed();
}

void TTreeNode::SetSelectedIndex(int Value) {
  m_selected_index = Value;
  m_owner->changed();
}

int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* p = m_parent; p != nullptr; p = p->m_parent) ++level;
  return level;
}

// The range is tested on the signed value, before the cast could turn a negative index into a huge
// one.
TTreeNode* TTreeNode::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"Tree node index out of bounds");
  return m_children[static_cast<std::size_t>(Index)].get();
}

// A linear search by address; top-level nodes are looked up in the root list, since siblings_of
// maps a null parent to it.
int TTreeNode::Index() const {
  const auto& siblings = m_owner->siblings_of(m_parent);
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& siblings = m_owner->siblings_of(m_parent);
  const auto i = static_cast<std::size_t>(Index());
  return i + 1 < siblings.size() ? siblings[i + 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const int i = Index();
  return i > 0 ? m_owner->siblings_of(m_parent)[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

// Walks the whole tree whether or not nodes are expanded. With A holding B and C, and D after A,
// the order is A, B, C, D: C has no next sibling, so the climb reaches A and takes D.
TTreeNode* TTreeNode::GetNext() const {
  if (!m_children.empty()) return m_children.front().get();
  for (const TTreeNode* n = this; n != nullptr; n = n->m_parent) {
    if (TTreeNode* next = n->GetNextSibling()) return next;
  }
  return nullptr;
}

// An unchanged value returns before any handler is asked. Otherwise toggle decides, and the flag
// keeps its old value if it refuses.
void TTreeNode::SetExpanded(bool Value) {
  if (Value == m_expanded) return;
  m_owner->Owner()->toggle(this, Value);
}

// Children are visited even when this node refuses to expand, so a recursive call can open nodes
// below one that stays closed.
void TTreeNode::Expand(bool Recurse) {
  SetExpanded(true);
  if (!Recurse) return;
  for (auto& c : m_children) c->Expand(true);
}

// Children collapse before their parent. A selection deep inside an expanded branch therefore
// climbs one level with each collapse, and OnChange runs for each step.
void TTreeNode::Collapse(bool Recurse) {
  if (Recurse) {
    for (auto& c : m_children) c->Collapse(true);
  }
  SetExpanded(false);
}

bool TTreeNode::Selected() const { return m_owner->Owner()->Selected() == this; }

// Clearing affects only the node that holds the selection, so unselecting one node never drops the
// selection of another.
void TTreeNode::SetSelected(bool Value) {
  TCustomTreeView* tree = m_owner->Owner();
  if (Value) {
    tree->SetSelected(this);
  } else if (tree->Selected() == this) {
    tree->SetSelected(nullptr);
  }
}

// The node's own expanded flag plays no part, and a top-level node is always visible.
bool TTreeNode::IsVisible() const {
  for (const TTreeNode* p = m_parent; p != nullptr; p = p->m_parent) {
    if (!p->m_expanded) return false;
  }
  return true;
}

// The ancestors open first because a hidden node has no row to scroll to. If a handler refuses one
// of them, the node stays hidden and the scrolling does nothing.
void TTreeNode::MakeVisible() {
  for (TTreeNode* p = m_parent; p != nullptr; p = p->m_parent) p->SetExpanded(true);
  m_owner->Owner()->scroll_into_view(this);
}

// The node is destroyed during this call, so the caller must not use it afterwards.
void TTreeNode::Delete() { m_owner->Delete(this); }

// ---------------------------------------------------------------------------------------------
// TTreeNodes

TTreeNodes::TTreeNodes(TCustomTreeView* Owner) : m_owner(Owner) {}
TTreeNodes::~TTreeNodes() = default;

// Gives top-level nodes and children the same code: a null parent stands for the root list. The
// reference is to the live list, not a copy.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::siblings_of(TTreeNode* parent) {
  return parent == nullptr ? m_roots : parent->m_children;
}

int TTreeNodes::Count() const {
  int n = 0;
  for (const TTreeNode* node = GetFirstNode(); node != nullptr; node = node->GetNext()) ++n;
  return n;
}

// A negative index takes no steps and would end on the first node, so it is tested separately; a
// null node covers an index past the end and an empty tree.
TTreeNode* TTreeNodes::Item(int Index) const {
  TTreeNode* node = GetFirstNode();
  for (int i = 0; node != nullptr && i < Index; ++i) node = node->GetNext();
  if (Index < 0 || node == nullptr) throw EListError(u"Tree node index out of bounds");
  return node;
}

// The adding methods all end here. An index beyond the end is cut to the list's size, which
// appends.
TTreeNode* TTreeNodes::insert_at(TTreeNode* parent, std::size_t index, const String& s) {
  auto& siblings = siblings_of(parent);
  auto node = std::make_unique<TTreeNode>(this, parent);
  // Written to the field directly, as SetText would report a change before the node is in the
  // tree.
  node->m_text = s;
  // Taken before the move, which leaves the unique_ptr empty.
  TTreeNode* result = node.get();
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())),
                  std::move(node));
  changed();
  return result;
}

// Sibling only names the list to add to: with A, B, C, adding by A puts the new node after C, not
// after A.
TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const String& S) {
  TTreeNode* parent = Sibling != nullptr ? Sibling->Parent() : nullptr;
  return insert_at(parent, siblings_of(parent).size(), S);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const String& S) {
  return insert_at(Sibling != nullptr ? Sibling->Parent() : nullptr, 0, S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const String& S) {
  return insert_at(Parent, siblings_of(Parent).size(), S);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const String& S) { return insert_at(Parent, 0, S); }

// The new node takes Sibling's index and pushes it and those after it one place on.
TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const String& S) {
  if (Sibling == nullptr) return insert_at(nullptr, m_roots.size(), S);
  return insert_at(Sibling->Parent(), static_cast<std::size_t>(Sibling->Index()), S);
}

// A null node or one of another tree is ignored.
void TTreeNodes::Delete(TTreeNode* Node) {
  if (Node == nullptr || Node->m_owner != this) return;
  // Must come before the erase: the view climbs from the selected node through its parents, which
  // have to be alive still.
  m_owner->node_deleting(Node);
  auto& siblings = siblings_of(Node->m_parent);
  std::erase_if(siblings, [Node](const std::unique_ptr<TTreeNode>& n) { return n.get() == Node; });
  changed();
}

// A null node tells the view that all nodes are going, so any selection is dropped.
void TTreeNodes::Clear() {
  if (m_roots.empty()) return;
  m_owner->node_deleting(nullptr);
  m_roots.clear();
  changed();
}

// Updates nest, and only the outermost EndUpdate lets the report through. A call without a
// BeginUpdate keeps the counter at zero and still refreshes the view.
void TTreeNodes::EndUpdate() {
  if (m_updating > 0) --m_updating;
  changed();
}

void TTreeNodes::changed() {
  if (m_updating == 0) m_owner->nodes_changed();
}

// Collapsed nodes are written too, in the layout SetText reads; expanded flags, image indexes and
// data are not part of the text.
String TTreeNodes::Text() const {
  String out;
  for (const TTreeNode* node = GetFirstNode(); node != nullptr; node = node->GetNext()) {
    out.append(static_cast<std::size_t>(node->Level()), u'\t');
    out += node->Text();
    out += u"\r\n";
  }
  return out;
}

void TTreeNodes::SetText(const String& Value) {
  // Holds back the reports, so that the view refreshes once at the end and not for every node
  // added.
  BeginUpdate();
  Clear();
  // The last node read at each depth: a line's parent is the last node one level up.
  std::vector<TTreeNode*> last;
  for (const String& line : ViewTextLines(Value)) {
    // Each leading tab or space counts as one level, so the position of the first other character
    // is the depth.
    const std::size_t indent = line.find_first_not_of(u"\t ");
    if (indent == String::npos) continue;
    // Limits a line to one level below the line before. After a lone top-level line, last holds
    // one node, so an indent of 3 becomes level 1 and that node is the parent.
    const std::size_t level = std::min(indent, last.size());
    TTreeNode* node = AddChild(level == 0 ? nullptr : last[level - 1], line.substr(indent));
    // Forgets the nodes of the branch just left. With A and its child B read, a second child C
    // cuts last from A, B to A and then makes it A, C, so deeper lines go under C.
    last.resize(level);
    last.push_back(node);
  }
  EndUpdate();
}

// ---------------------------------------------------------------------------------------------
// The tree view: shape and state

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), m_items(std::make_unique<TTreeNodes>(this)) {
  SetParentColor(false);
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 121, 97);
}

TCustomTreeView::~TCustomTreeView() {
  // The nodes go first, while the view they tell of is still whole.
  m_selected = nullptr;
  // The open update keeps reports from the collection away from the view. After the reset, the
  // null m_items makes nodes_changed and update_scroll_bars return at once.
  m_items->BeginUpdate();
  m_items.reset();
}

void TCustomTreeView::SetShowLines(bool Value) {
  m_show_lines = Value;
  nodes_changed();
}

void TCustomTreeView::SetShowButtons(bool Value) {
  m_show_buttons = Value;
  nodes_changed();
}

// Turning the root column on or off shifts every label by one indent, so the content width and the
// scroll bars have to be worked out again.
void TCustomTreeView::SetShowRoot(bool Value) {
  m_show_root = Value;
  nodes_changed();
}

// Changes only how the selected row is drawn, so a repaint is enough.
void TCustomTreeView::SetHideSelection(bool Value) {
  m_hide_selection = Value;
  Invalidate();
}

// A negative indent would move deeper nodes to the left, so it is raised to 0.
void TCustomTreeView::SetIndent(int Value) {
  m_indent = std::max(Value, 0);
  nodes_changed();
}

// Any value other than bsNone counts as bsSingle. The window style is updated before the scroll
// bars, which are fitted to the space the frame leaves.
void TCustomTreeView::SetBorderStyle(TBorderStyle Value) {
  m_border_style = Value == bsNone ? bsNone : bsSingle;
  UpdateWindowStyle();
  update_scroll_bars();
}

// The bars chosen by update_scroll_bars are part of the window's style, so a window created later
// starts with them.
void TCustomTreeView::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (m_border_style == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  Params.Style |= m_scroll_style;
}

// A double click on an item acts on it (the class takes double clicks).
void TCustomTreeView::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  vcl::register_double_click_class(p.WinClassName);
  TWinControl::CreateWnd();
}

void TCustomTreeView::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  update_scroll_bars();
}

// Row height and label widths both come from the font, so the scroll ranges change with it.
void TCustomTreeView::FontChanged() {
  TWinControl::FontChanged();
  nodes_changed();
}

int TCustomTreeView::ItemHeight() const { return vcl::line_height(*Font()) + 3; }

void TCustomTreeView::FullExpand() {
  for (TTreeNode* n = m_items->GetFirstNode(); n != nullptr; n = n->GetNextSibling()) n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* n = m_items->GetFirstNode(); n != nullptr; n = n->GetNextSibling()) n->Collapse(true);
}

// The handler is asked while the old selection still stands, and allow starts as true, so one that
// leaves it alone agrees. OnChange comes last, when the new selection is set and its ancestors
// have been asked to open.
void TCustomTreeView::SetSelected(TTreeNode* Value) {
  if (Value == m_selected) return;
  bool allow = true;
  m_on_changing(this, Value, &allow);
  if (!allow) return;
  m_selected = Value;
  if (Value != nullptr) Value->MakeVisible();
  Invalidate();
  m_on_change(this, Value);
}

// Clears a selection that is about to be destroyed, so m_selected never outlives its node. No
// neighbour is selected instead, and OnChanging is not asked, as the deletion cannot be refused
// here.
void TCustomTreeView::node_deleting(TTreeNode* node) {
  if (m_selected != nullptr && (node == nullptr || is_descendant(m_selected, node))) {
    m_selected = nullptr;
    m_on_change(this, nullptr);
  }
}

// The scroll bars come first because they also bring the top row and sideways offset back in range
// for the repaint.
void TCustomTreeView::nodes_changed() {
  if (m_items == nullptr) return;
  update_scroll_bars();
  Invalidate();
}

// Collapsing a node whose descendant is selected selects the node itself, as the selection must stay on
// a row.
bool TCustomTreeView::toggle(TTreeNode* node, bool expand) {
  // Only expanding is refused for a node without children. Collapsing stays possible, so a node
  // whose children were deleted while it was open can still be closed.
  if (!node->HasChildren() && expand) return false;
  bool allow = true;
  (expand ? m_on_expanding : m_on_collapsing)(this, node, &allow);
  if (!allow) return false;
  node->m_expanded = expand;
  // The collapsed node keeps its own row, so it needs no move when it is the selected one. The
  // move follows from the collapse and does not ask OnChanging.
  if (!expand && m_selected != nullptr && m_selected != node && is_descendant(m_selected, node)) {
    m_selected = node;
    m_on_change(this, node);
  }
  nodes_changed();
  (expand ? m_on_expanded : m_on_collapsed)(this, node);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Rows and geometry. Rows are ItemHeight high from the top row on; x counts from the content's left
// edge, which scrolls by m_scroll_x.

std::vector<TTreeNode*> TCustomTreeView::rows() const {
  std::vector<TTreeNode*> out;
  TTreeNode* n = m_items->GetFirstNode();
  while (n != nullptr) {
    out.push_back(n);
    // Goes down only into open nodes. With A holding B and C, and D after A, the rows are A, B, C,
    // D while A is open and A, D while it is closed.
    if (n->Expanded() && n->HasChildren()) {
      n = n->GetFirstChild();
      continue;
    }
    // Up until a node with a next sibling.
    while (n != nullptr && n->GetNextSibling() == nullptr) n = n->Parent();
    // A null n here means the climb passed the last top-level node, and the walk ends.
    if (n != nullptr) n = n->GetNextSibling();
  }
  return out;
}

// Gives -1 for a node hidden under a collapsed ancestor, which callers use to tell that it has no
// row.
int TCustomTreeView::row_of(const TTreeNode* node) const {
  const std::vector<TTreeNode*> all = rows();
  const auto it = std::find(all.begin(), all.end(), node);
  return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

// With an indent of 19, a node at level 1 starts at (1 + 1) * 19 + 2 = 40 with the root column and
// at 21 without it.
int TCustomTreeView::label_left(const TTreeNode* node) const {
  return (node->Level() + (m_show_root ? 1 : 0)) * m_indent + 2;
}

// In client pixels: with rows 16 high and top row 3, row 5 starts at 32. The 4 pixels added to the
// text width must match those in content_width, or the scroll range would not fit the labels.
RECT TCustomTreeView::text_rect(const TTreeNode* node, int row) const {
  const int left = label_left(node) - m_scroll_x;
  const int top = (row - m_top_row) * ItemHeight();
  return RECT{left, top, left + vcl::text_width(*Font(), node->Text()) + 4, top + ItemHeight()};
}

// The square button centred in the node's line column; empty for a node without one.
RECT TCustomTreeView::button_rect(const TTreeNode* node, int row) const {
  // Is -1 for a top-level node without the root column, which has no room for a button.
  const int column = node->Level() + (m_show_root ? 1 : 0) - 1;
  if (column < 0 || !m_show_buttons || !node->HasChildren()) return RECT{0, 0, 0, 0};
  const int cx = column * m_indent + m_indent / 2 - m_scroll_x;
  const int cy = (row - m_top_row) * ItemHeight() + ItemHeight() / 2;
  // Right and bottom are exclusive, so the square is 9 pixels wide with a true middle pixel. At
  // level 0 with the root column and an indent of 19, cx is 9 and the square runs from 5 to 14
  // when unscrolled.
  return RECT{cx - 4, cy - 4, cx + 5, cy + 5};
}

// Measures only nodes that have rows, so collapsing a branch can narrow the content and remove the
// horizontal bar.
int TCustomTreeView::content_width() const {
  int widest = 0;
  for (const TTreeNode* n : rows())
    widest = std::max(widest, label_left(n) + vcl::text_width(*Font(), n->Text()) + 4);
  return widest;
}

// Counts whole rows only: a height of 97 with rows of 16 gives 6. The result is at least 1, even
// for a view with no height.
int TCustomTreeView::page_rows() const { return std::max(ClientHeight() / std::max(ItemHeight(), 1), 1); }

TTreeNode* TCustomTreeView::GetNodeAt(int, int Y) const {
  // Needed because integer division rounds towards zero: -5 / 16 is 0 and would hit the top row.
  if (Y < 0) return nullptr;
  const std::vector<TTreeNode*> all = rows();
  const int row = m_top_row + Y / std::max(ItemHeight(), 1);
  return row < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(row)] : nullptr;
}

TTreeNode* TCustomTreeView::TopItem() const {
  const std::vector<TTreeNode*> all = rows();
  return m_top_row < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(m_top_row)] : nullptr;
}

// A hidden node is ignored rather than revealed. Near the end of the list the scroll limit can
// leave the node below the top.
void TCustomTreeView::SetTopItem(TTreeNode* Value) {
  const int row = row_of(Value);
  if (row >= 0) scroll_rows_to(row);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TCustomTreeView::update_scroll_bars() {
  if (m_items == nullptr) return;
  RECT frame{0, 0, 0, 0};
  // Growing an empty rectangle yields the frame's thickness alone. The scroll bar styles are left
  // out because the bars are being decided here.
  AdjustWindowRectEx(&frame, WindowStyle() & ~(WS_HSCROLL | WS_VSCROLL), FALSE, WindowExStyle());
  const int width = Width() - (frame.right - frame.left);
  const int height = Height() - (frame.bottom - frame.top);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const int count = static_cast<int>(rows().size());
  const int wide = content_width();
  const int h = std::max(ItemHeight(), 1);
  bool vertical = false;
  bool horizontal = false;
  // Each bar takes room across the other: settle in at most two more rounds.
  for (int round = 0; round < 3; ++round) {
    // With room for 100 by 120 pixels, a bar of 17, 6 rows of 16 and content 130 wide, the first
    // round needs only the horizontal bar. That leaves 83 pixels, or 5 rows, so the second round
    // adds the vertical one.
    vertical = count > (height - (horizontal ? bar : 0)) / h;
    horizontal = wide > width - (vertical ? bar : 0);
  }
  const DWORD style = (vertical ? WS_VSCROLL : 0) | (horizontal ? WS_HSCROLL : 0);
  if (style != m_scroll_style) {
    m_scroll_style = style;
    UpdateWindowStyle();
  }
  // Done after the style update, because the bars change the client area that page_rows and
  // ClientWidth measure. With 10 rows and 6 to a page, the top row is at most 4, so deleting or
  // collapsing cannot leave the view past the end.
  m_top_row = std::clamp(m_top_row, 0, std::max(count - page_rows(), 0));
  m_scroll_x = std::clamp(m_scroll_x, 0, std::max(wide - ClientWidth(), 0));
}

// Reports rows vertically and pixels horizontally, the same units WMScroll takes. Without a bar in
// that direction it returns false and leaves the outputs untouched.
bool TCustomTreeView::ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const {
  if ((m_scroll_style & (Vertical ? WS_VSCROLL : WS_HSCROLL)) == 0) return false;
  if (Vertical) {
    Range = static_cast<int>(rows().size());
    Page = page_rows();
    Position = m_top_row;
  } else {
    Range = content_width();
    Page = ClientWidth();
    Position = m_scroll_x;
  }
  return true;
}

// Vertical scrolling by message, wheel or selection ends here, so callers may pass any row and
// leave the limits to the clamp.
void TCustomTreeView::scroll_rows_to(int top) {
  const int count = static_cast<int>(rows().size());
  top = std::clamp(top, 0, std::max(count - page_rows(), 0));
  if (top == m_top_row) return;
  m_top_row = top;
  Invalidate();
}

// Moves no further than needed. With 6 rows to a page and top row 0, row 8 brings the top to 3, so
// that rows 3 to 8 show; a row already in view moves nothing.
void TCustomTreeView::scroll_into_view(const TTreeNode* node) {
  const int row = row_of(node);
  if (row < 0) return;
  if (row < m_top_row) scroll_rows_to(row);
  if (row >= m_top_row + page_rows()) scroll_rows_to(row - page_rows() + 1);
}

void TCustomTreeView::WMScroll(TMessage& Message) {
  const bool vertical = Message.Msg == WM_VSCROLL;
  // One row vertically, 8 pixels horizontally.
  const int line = vertical ? 1 : 8;
  const int page = vertical ? page_rows() : ClientWidth();
  const int at = vertical ? m_top_row : m_scroll_x;
  const int end = vertical ? static_cast<int>(rows().size()) : content_width();
  int to = at;
  switch (LOWORD(static_cast<DWORD_PTR>(Message.WParam))) {
    case SB_LINEUP:
      to = at - line;
      break;
    case SB_LINEDOWN:
      to = at + line;
      break;
    case SB_PAGEUP:
      to = at - page;
      break;
    case SB_PAGEDOWN:
      to = at + page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb's position arrives in the high word, already in rows or pixels.
      to = HIWORD(static_cast<DWORD_PTR>(Message.WParam));
      break;
    case SB_TOP:
      to = 0;
      break;
    case SB_BOTTOM:
      // Lies past the last valid position; the clamps below and in scroll_rows_to bring it back.
      to = end;
      break;
    default:
      return;
  }
  if (vertical) {
    scroll_rows_to(to);
    return;
  }
  to = std::clamp(to, 0, std::max(end - ClientWidth(), 0));
  if (to == m_scroll_x) return;
  m_scroll_x = to;
  Invalidate();
}

// The delta is signed, and turning the wheel away from the user is positive: 120 moves up three
// rows, -240 moves down six.
void TCustomTreeView::WMMouseWheel(TMessage& Message) {
  const auto delta = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.WParam)));
  scroll_rows_to(m_top_row - delta / WHEEL_DELTA * kWheelRows);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomTreeView::PaintWindow(HDC DC) {
  const RECT client{0, 0, ClientWidth(), ClientHeight()};
  vcl::fill(DC, client, Color());
  const std::vector<TTreeNode*> all = rows();
  const int h = std::max(ItemHeight(), 1);
  // Starts at the top row and stops at the first row wholly below the client area, so a row cut
  // off by the bottom edge is still painted.
  for (int row = m_top_row; row < static_cast<int>(all.size()); ++row) {
    const int y = (row - m_top_row) * h;
    if (y >= client.bottom) break;
    paint_row(DC, all[static_cast<std::size_t>(row)], row, y);
  }
}

namespace {

// Dotted lines: every other pixel, by the parity of its place in the content, so that the dots stay put
// whatever part of the view is painted and however it is scrolled by whole rows.
void dotted_vertical(HDC dc, HBRUSH brush, int x, int top, int bottom, int content_dx, int content_dy) {
  // The bottom is exclusive, so the piece in the next row starts exactly where this one ends and
  // the dots run on without a seam.
  for (int y = top; y < bottom; ++y) {
    if (((x + content_dx + y + content_dy) & 1) != 0) continue;
    const RECT dot{x, y, x + 1, y + 1};
    FillRect(dc, &dot, brush);
  }
}

// Uses the same parity as the vertical lines, so the two agree on the pixel where they meet.
void dotted_horizontal(HDC dc, HBRUSH brush, int y, int left, int right, int content_dx, int content_dy) {
  for (int x = left; x < right; ++x) {
    if (((x + content_dx + y + content_dy) & 1) != 0) continue;
    const RECT dot{x, y, x + 1, y + 1};
    FillRect(dc, &dot, brush);
  }
}

}  // namespace

// The lines of one row: to the node from its parent's column (half down for the first top-level node,
// on down when a sibling follows), across to its label, and on through the row in the column of every
// ancestor that has a sibling still to come.
void TCustomTreeView::paint_lines(HDC dc, TTreeNode* node, int y) {
  const int h = ItemHeight();
  // The pixels scrolled off above; adding them to y gives the row's place in the content.
  const int dy = m_top_row * h;
  const int dx = m_scroll_x;
  HBRUSH brush = CreateSolidBrush(ColorToRGB(clBtnShadow));
  const int root = m_show_root ? 1 : 0;
  const int column = node->Level() + root - 1;
  const int cy = y + h / 2;
  if (column >= 0) {
    const int cx = column * m_indent + m_indent / 2 - dx;
    const bool from_above = node->Parent() != nullptr || node->GetPrevSibling() != nullptr;
    // Without a following sibling the line ends at cy + 1, which just includes the corner pixel
    // where the horizontal part begins.
    dotted_vertical(dc, brush, cx, from_above ? y : cy, node->GetNextSibling() != nullptr ? y + h : cy + 1,
                    dx, dy);
    dotted_horizontal(dc, brush, cy, cx, label_left(node) - dx - 1, dx, dy);
  }
  for (const TTreeNode* a = node->Parent(); a != nullptr; a = a->Parent()) {
    const int a_column = a->Level() + root - 1;
    // An ancestor that is the last of its siblings has had its line end in its own row, so nothing
    // passes through here.
    if (a_column < 0 || a->GetNextSibling() == nullptr) continue;
    dotted_vertical(dc, brush, a_column * m_indent + m_indent / 2 - dx, y, y + h, dx, dy);
  }
  // A brush is made for each row painted, so it has to be released here or GDI objects would pile
  // up.
  DeleteObject(brush);
}

void TCustomTreeView::paint_row(HDC dc, TTreeNode* node, int row, int y) {
  // The lines go first, so that the button's filled square covers the part running behind it.
  if (m_show_lines) paint_lines(dc, node, y);
  const RECT button = button_rect(node, row);
  if (button.right > button.left) {
    // A white square in a grey frame with a minus, and a plus while collapsed.
    RECT inside = button;
    vcl::frame_3d(dc, inside, clBtnShadow, clBtnShadow, 1);
    vcl::fill(dc, inside, clWindow);
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2;
    // A bar 5 pixels wide and 1 high through the middle pixel; the upright one below has the same
    // length and makes it a plus.
    vcl::fill(dc, RECT{cx - 2, cy, cx + 3, cy + 1}, clWindowText);
    if (!node->Expanded()) vcl::fill(dc, RECT{cx, cy - 2, cx + 1, cy + 3}, clWindowText);
  }
  const RECT label = text_rect(node, row);
  vcl::LabelState state = vcl::LabelState::Normal;
  // Focus decides between the two highlights. Without focus and with HideSelection set, neither
  // test holds and the row is drawn as a normal one.
  if (node == m_selected && Focused()) state = vcl::LabelState::Selected;
  if (node == m_selected && !Focused() && !m_hide_selection) state = vcl::LabelState::SelectedUnfocused;
  vcl::draw_label(dc, *Font(), node->Text(), label, state);
  // Comes after the label because DrawFocusRect inverts the pixels already there.
  if (node == m_selected && Focused()) DrawFocusRect(dc, &label);
}

// ---------------------------------------------------------------------------------------------
// Keyboard and mouse

void TCustomTreeView::select_row(int row) {
  const std::vector<TTreeNode*> all = rows();
  if (all.empty()) return;
  // Stops moves at the first and last row, so Up on the top row or a long Page Down needs no check
  // by the caller.
  row = std::clamp(row, 0, static_cast<int>(all.size()) - 1);
  SetSelected(all[static_cast<std::size_t>(row)]);
}

void TCustomTreeView::WMKeyDown(TMessage& Message) {
  // Without a selection this is -1, so Down selects row 0, and Up asks for -2, which select_row
  // raises to 0.
  const int row = m_selected != nullptr ? row_of(m_selected) : -1;
  switch (Message.WParam) {
    case VK_UP:
      select_row(row - 1);
      return;
    case VK_DOWN:
      select_row(row + 1);
      return;
    case VK_HOME:
      select_row(0);
      return;
    case VK_END:
      select_row(static_cast<int>(rows().size()) - 1);
      return;
    case VK_PRIOR:
      select_row(row - (page_rows() - 1));
      return;
    case VK_NEXT:
      // One row less than a page, so the old row stays in sight: with 6 rows to a page, row 2
      // leads to row 7.
      select_row(row + (page_rows() - 1));
      return;
    case VK_RIGHT:
      if (m_selected == nullptr || !m_selected->HasChildren()) return;
      if (!m_selected->Expanded()) {
        m_selected->SetExpanded(true);
      } else {
        SetSelected(m_selected->GetFirstChild());
      }
      return;
    case VK_LEFT:
      if (m_selected == nullptr) return;
      // The first press closes an open node and the next one goes to its parent; a closed
      // top-level node stays as it is.
      if (m_selected->Expanded()) {
        m_selected->SetExpanded(false);
      } else if (m_selected->Parent() != nullptr) {
        SetSelected(m_selected->Parent());
      }
      return;
    default:
      TWinControl::WMKeyDown(Message);
  }
}

// Works on characters rather than key codes, so the signs of the numeric pad and the main keys act
// alike.
void TCustomTreeView::WMChar(TMessage& Message) {
  if (m_selected == nullptr) return;
  switch (Message.WParam) {
    case u'+':
      m_selected->SetExpanded(true);
      return;
    case u'-':
      m_selected->SetExpanded(false);
      return;
    case u'*':
      m_selected->Expand(true);
      return;
    default:
      return;
  }
}

void TCustomTreeView::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  // Focus is taken before the point is examined, so a click on an empty part of the view focuses
  // it too.
  if (HandleAllocated() && !Focused()) SetFocus();
  const TPoint p = mouse_point(Message.LParam);
  const int width = ClientWidth();
  const int height = ClientHeight();
  if (p.X >= width || p.Y >= height) {
    // On a scroll bar, in the non-client area.
    const bool vertical = p.X >= width && p.Y < height;
    // A point in the corner past both edges counts as horizontal. Where no bar is shown the click
    // ends here.
    if ((m_scroll_style & (vertical ? WS_VSCROLL : WS_HSCROLL)) == 0) return;
    int range = 0;
    int page = 0;
    int position = 0;
    ScrollBarState(vertical, range, page, position);
    const int length = vertical ? height : width;
    // The click is turned into the message a real bar would send, so WMScroll applies the same
    // steps and limits.
    TMessage scroll{vertical ? WM_VSCROLL : WM_HSCROLL,
                    vcl::scroll_request_at(vertical ? p.Y : p.X, length,
                                           vcl::scroll_thumb_middle(length, range, page, position)),
                    0, 0};
    WMScroll(scroll);
    return;
  }
  TTreeNode* node = GetNodeAt(p.X, p.Y);
  if (node == nullptr) return;
  const int row = row_of(node);
  const int column = node->Level() + (m_show_root ? 1 : 0) - 1;
  const int column_left = column * m_indent - m_scroll_x;
  // The whole indent column of a node with a button toggles it, not only the button's square.
  if (m_show_buttons && node->HasChildren() && column >= 0 && p.X >= column_left &&
      p.X < column_left + m_indent) {
    // Returns without selecting the node, though closing it can still pull the selection up from
    // below.
    node->SetExpanded(!node->Expanded());
    return;
  }
  const RECT label = text_rect(node, row);
  // Only the label selects: a click to its right does nothing and keeps the current selection.
  if (p.X >= label.left && p.X < label.right) SetSelected(node);
}

// The first click of the pair has already arrived as WM_LBUTTONDOWN and selected the node. Only
// the label counts here, and toggle leaves a closed node without children unchanged.
void TCustomTreeView::WMLButtonDblClk(TMessage& Message) {
  const TPoint p = mouse_point(Message.LParam);
  TTreeNode* node = GetNodeAt(p.X, p.Y);
  if (node == nullptr) return;
  const RECT label = text_rect(node, row_of(node));
  if (p.X >= label.left && p.X < label.right) node->SetExpanded(!node->Expanded());
}
