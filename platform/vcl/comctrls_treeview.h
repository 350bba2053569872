// The tree view: nodes in a hierarchy (TTreeNode, TTreeNodes), shown one per row with indentation,
// dotted lines, expand buttons and images, expanded and collapsed by the mouse and the keyboard.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"

class TCustomTreeView;
class TTreeNodes;

/// One node: a text with optional images and child nodes. Nodes belong to their tree's TTreeNodes and
/// are destroyed by Delete or with the tree.
class TTreeNode : public TPersistent {
  VCL_DECLARE_CLASS(TTreeNode)
 public:
  TTreeNode(TTreeNodes* Owner, TTreeNode* Parent);
  ~TTreeNode() override;

  const String& Text() const { return m_text; }
  void SetText(const String& Value);
  int ImageIndex() const { return m_image_index; }
  void SetImageIndex(int Value);
  /// The image shown while the node is selected; -1 shows ImageIndex.
  int SelectedIndex() const { return m_selected_index; }
  void SetSelectedIndex(int Value);
  void* Data() const { return m_data; }
  void SetData(void* Value) { m_data = Value; }

  TTreeNode* Parent() const { return m_parent; }
  TTreeNodes* Owner() const { return m_owner; }
  TCustomTreeView* TreeView() const;
  /// The depth: 0 for a top-level node.
  int Level() const;
  int Count() const { return static_cast<int>(m_children.size()); }
  /// The child at Index; raises EListError out of range.
  TTreeNode* Item(int Index) const;
  bool HasChildren() const { return !m_children.empty(); }
  /// The node's place among its siblings.
  int Index() const;
  TTreeNode* GetFirstChild() const { return m_children.empty() ? nullptr : m_children.front().get(); }
  TTreeNode* GetLastChild() const { return m_children.empty() ? nullptr : m_children.back().get(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  /// The next node in the order of the whole tree (children before the next sibling), or nil.
  TTreeNode* GetNext() const;

  bool Expanded() const { return m_expanded; }
  /// Expanding asks the tree's OnExpanding (and collapsing its OnCollapsing), which may refuse; a node
  /// without children does not change.
  void SetExpanded(bool Value);
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  bool Selected() const;
  void SetSelected(bool Value);
  /// Whether every ancestor is expanded, so that the node has a row.
  bool IsVisible() const;
  /// Expands the ancestors and scrolls the node into view.
  void MakeVisible();
  void Delete();

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  TTreeNodes* m_owner;
  TTreeNode* m_parent;
  String m_text;
  int m_image_index = -1;
  int m_selected_index = -1;
  void* m_data = nullptr;
  bool m_expanded = false;
  std::vector<std::unique_ptr<TTreeNode>> m_children;
};

/// The nodes of a tree view. Items and Count walk the whole tree in order (children before the next
/// sibling). A form description gives the nodes as a text (Items.Text): one node per line, each line's
/// leading tabs or spaces its depth, one per level.
class TTreeNodes : public TPersistent {
  VCL_DECLARE_CLASS(TTreeNodes)
 public:
  explicit TTreeNodes(TCustomTreeView* Owner);
  ~TTreeNodes() override;

  TCustomTreeView* Owner() const { return m_owner; }
  int Count() const;
  /// The node at Index in the order of the whole tree; raises EListError out of range.
  TTreeNode* Item(int Index) const;
  TTreeNode* GetFirstNode() const { return m_roots.empty() ? nullptr : m_roots.front().get(); }

  /// A new last sibling of Node (a new last top-level node for nil).
  TTreeNode* Add(TTreeNode* Sibling, const String& S);
  /// A new first sibling of Node (a new first top-level node for nil).
  TTreeNode* AddFirst(TTreeNode* Sibling, const String& S);
  /// A new last child of Parent (a top-level node for nil).
  TTreeNode* AddChild(TTreeNode* Parent, const String& S);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const String& S);
  /// A new node just before Sibling (at the end of the top level for nil).
  TTreeNode* Insert(TTreeNode* Sibling, const String& S);
  void Delete(TTreeNode* Node);
  void Clear();
  void BeginUpdate() { ++m_updating; }
  void EndUpdate();

  /// The nodes as text, one per line, indented by one tab per level.
  String Text() const;
  /// Replaces the nodes with those of a text; a line more than one level deeper than the line before
  /// it counts as one level deeper. Empty lines are skipped.
  void SetText(const String& Value);

 private:
  friend class TTreeNode;
  std::vector<std::unique_ptr<TTreeNode>>& siblings_of(TTreeNode* parent);
  TTreeNode* insert_at(TTreeNode* parent, std::size_t index, const String& s);
  void changed();
  TCustomTreeView* m_owner;
  std::vector<std::unique_ptr<TTreeNode>> m_roots;
  int m_updating = 0;
};

using TTVChangedEvent = TEvent<TObject*, TTreeNode*>;
/// Asked before a change; clearing Allow refuses it.
using TTVChangingEvent = TEvent<TObject*, TTreeNode*, bool*>;
using TTVExpandingEvent = TEvent<TObject*, TTreeNode*, bool*>;
using TTVExpandedEvent = TEvent<TObject*, TTreeNode*>;

/// The tree view: one row per visible node, indented by Indent per level, with dotted lines joining
/// the nodes (ShowLines), plus and minus buttons on nodes with children (ShowButtons), and lines and
/// buttons also at the top level (ShowRoot). The selected node is highlighted (also without the focus
/// unless HideSelection). Keys: Up, Down, Home, End, Page Up and Down select; Right expands or goes to
/// the first child, Left collapses or goes to the parent; '+', '-' and '*' expand, collapse and expand
/// everything below. The mouse selects a node by its label and toggles it by its button or a double
/// click. The view scrolls by rows vertically and by pixels horizontally.
class TCustomTreeView : public TWinControl {
  VCL_DECLARE_CLASS(TCustomTreeView)
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;

  TTreeNodes* Items() const { return m_items.get(); }
  TTreeNode* Selected() const { return m_selected; }
  /// Selecting asks OnChanging, which may refuse; then the node is made visible and OnChange runs.
  void SetSelected(TTreeNode* Value);
  /// The first node whose row is shown at the top.
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* Value);
  bool ShowLines() const { return m_show_lines; }
  void SetShowLines(bool Value);
  bool ShowButtons() const { return m_show_buttons; }
  void SetShowButtons(bool Value);
  bool ShowRoot() const { return m_show_root; }
  void SetShowRoot(bool Value);
  bool HideSelection() const { return m_hide_selection; }
  void SetHideSelection(bool Value);
  int Indent() const { return m_indent; }
  void SetIndent(int Value);
  bool ReadOnly() const { return m_read_only; }
  void SetReadOnly(bool Value) { m_read_only = Value; }
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle Value);
  void FullExpand();
  void FullCollapse();

  /// The node whose row holds the client point, or nil.
  TTreeNode* GetNodeAt(int X, int Y) const;
  /// The height of a row.
  int ItemHeight() const;

  const TTVChangedEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TTVChangedEvent& Value) { m_on_change = Value; }
  const TTVChangingEvent& OnChanging() const { return m_on_changing; }
  void SetOnChanging(const TTVChangingEvent& Value) { m_on_changing = Value; }
  const TTVExpandingEvent& OnExpanding() const { return m_on_expanding; }
  void SetOnExpanding(const TTVExpandingEvent& Value) { m_on_expanding = Value; }
  const TTVExpandingEvent& OnCollapsing() const { return m_on_collapsing; }
  void SetOnCollapsing(const TTVExpandingEvent& Value) { m_on_collapsing = Value; }
  const TTVExpandedEvent& OnExpanded() const { return m_on_expanded; }
  void SetOnExpanded(const TTVExpandedEvent& Value) { m_on_expanded = Value; }
  const TTVExpandedEvent& OnCollapsed() const { return m_on_collapsed; }
  void SetOnCollapsed(const TTVExpandedEvent& Value) { m_on_collapsed = Value; }

  bool ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void PaintWindow(HDC DC) override;
  void FontChanged() override;
  void WMKeyDown(TMessage& Message);
  void WMChar(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void WMMouseWheel(TMessage& Message);
  void WMScroll(TMessage& Message);
  friend struct TreeViewAccess;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  /// The nodes that have rows, in order.
  std::vector<TTreeNode*> rows() const;
  int row_of(const TTreeNode* node) const;
  /// Where a node's label (image, then text) starts, in content pixels.
  int label_left(const TTreeNode* node) const;
  RECT text_rect(const TTreeNode* node, int row) const;
  RECT button_rect(const TTreeNode* node, int row) const;
  int content_width() const;
  int page_rows() const;
  void nodes_changed();
  void node_deleting(TTreeNode* node);
  bool toggle(TTreeNode* node, bool expand);
  void scroll_rows_to(int top);
  void scroll_into_view(const TTreeNode* node);
  void update_scroll_bars();
  void select_row(int row);
  void paint_row(HDC dc, TTreeNode* node, int row, int y);
  void paint_lines(HDC dc, TTreeNode* node, int y);

  std::unique_ptr<TTreeNodes> m_items;
  TTreeNode* m_selected = nullptr;
  int m_top_row = 0;
  int m_scroll_x = 0;
  bool m_show_lines = true;
  bool m_show_buttons = true;
  bool m_show_root = true;
  bool m_hide_selection = true;
  bool m_read_only = false;
  int m_indent = 19;
  TBorderStyle m_border_style = bsSingle;
  DWORD m_scroll_style = 0;
  TTVChangedEvent m_on_change;
  TTVChangingEvent m_on_changing;
  TTVExpandingEvent m_on_expanding;
  TTVExpandingEvent m_on_collapsing;
  TTVExpandedEvent m_on_expanded;
  TTVExpandedEvent m_on_collapsed;
};

/// The tree view of form descriptions.
class TTreeView : public TCustomTreeView {
  VCL_DECLARE_CLASS(TTreeView)
 public:
  using TCustomTreeView::TCustomTreeView;
};
