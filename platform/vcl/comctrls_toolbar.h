// Tool windows: TToolWindow with its edges, TToolBar with a row of TToolButton (glyphs from an image
// list, check buttons in groups, separators and dividers).
#pragma once

#include "platform/vcl/controls.h"

class TImageList;

enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;
enum TEdgeStyle { esNone, esRaised, esLowered };

/// A windowed control framed by 3-D edges on the sides EdgeBorders names: EdgeOuter, then EdgeInner,
/// each one pixel deep (flat and dark without Ctl3D). The edges are painted with the face, inside the
/// window; what the control lays out goes inside them.
class TToolWindow : public TWinControl {
  VCL_DECLARE_CLASS(TToolWindow)
 public:
  explicit TToolWindow(TComponent* AOwner);
  TEdgeBorders EdgeBorders() const { return m_edge_borders; }
  void SetEdgeBorders(TEdgeBorders Value);
  TEdgeStyle EdgeInner() const { return m_edge_inner; }
  void SetEdgeInner(TEdgeStyle Value);
  TEdgeStyle EdgeOuter() const { return m_edge_outer; }
  void SetEdgeOuter(TEdgeStyle Value);
  bool Ctl3D() const { return m_ctl3d; }
  void SetCtl3D(bool Value);

  /// The part inside the edges.
  TRect InteriorRect() const;

 protected:
  /// Paints the edges and the background; PaintWindow of a derived class paints on top.
  void PaintWindow(HDC DC) override;
  void WMPrint(TMessage& Message);
  friend struct ToolWindowAccess;

 private:
  void edges_changed();
  /// DrawEdge's edge and flags for the edges.
  UINT edge_kind() const;
  UINT edge_flags() const;
  RECT edge_insets() const;
  TEdgeBorders m_edge_borders{ebTop};
  TEdgeStyle m_edge_inner = esRaised;
  TEdgeStyle m_edge_outer = esLowered;
  bool m_ctl3d = true;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolBar;

/// A button of a tool bar: its glyph from the tool bar's image list (and its caption below with
/// ShowCaptions). A check button stays down when clicked; grouped check buttons next to each other
/// are down one at a time. Separators leave a gap, dividers draw an etched line in it.
class TToolButton : public TGraphicControl {
  VCL_DECLARE_CLASS(TToolButton)
 public:
  explicit TToolButton(TComponent* AOwner);
  TToolButtonStyle Style() const { return m_style; }
  void SetStyle(TToolButtonStyle Value);
  int ImageIndex() const { return m_image_index; }
  void SetImageIndex(int Value);
  bool Down() const { return m_down; }
  void SetDown(bool Value);
  bool Grouped() const { return m_grouped; }
  void SetGrouped(bool Value) { m_grouped = Value; }
  bool AllowAllUp() const { return m_allow_all_up; }
  void SetAllowAllUp(bool Value) { m_allow_all_up = Value; }
  TToolBar* ToolBar() const;
  /// Its place in the tool bar's row.
  int Index() const;
  void Click() override;
  void SetParent(TWinControl* AParent) override;
  void SetCaption(const String& Value) override;

 protected:
  void Paint() override;
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  friend struct ToolButtonAccess;

 private:
  TToolButtonStyle m_style = tbsButton;
  int m_image_index = -1;
  bool m_down = false;
  bool m_grouped = false;
  bool m_allow_all_up = false;
  bool m_pressed = false;
};

/// A tool bar: its buttons in one row from Indent on, each ButtonWidth x ButtonHeight (separators as
/// wide as they are), in the order of their Left; it lays them out again when they change.
class TToolBar : public TToolWindow {
  VCL_DECLARE_CLASS(TToolBar)
 public:
  explicit TToolBar(TComponent* AOwner);
  int ButtonWidth() const { return m_button_width; }
  void SetButtonWidth(int Value);
  int ButtonHeight() const { return m_button_height; }
  void SetButtonHeight(int Value);
  int Indent() const { return m_indent; }
  void SetIndent(int Value);
  bool Flat() const { return m_flat; }
  void SetFlat(bool Value);
  bool ShowCaptions() const { return m_show_captions; }
  void SetShowCaptions(bool Value);
  /// The glyphs, drawn by each button's ImageIndex; the tool bar does not own them, and a program that
  /// frees them first sets Images to nil.
  TImageList* Images() const { return m_images; }
  void SetImages(TImageList* Value);
  int ButtonCount() const;
  /// The button at Index in the row; raises EListError out of range.
  TToolButton* Buttons(int Index) const;
  /// Places the buttons in a row again.
  void ArrangeButtons();

 private:
  std::vector<TToolButton*> buttons() const;
  int m_button_width = 23;
  int m_button_height = 22;
  int m_indent = 0;
  bool m_flat = false;
  bool m_show_captions = false;
  bool m_arranging = false;
  TImageList* m_images = nullptr;
};
