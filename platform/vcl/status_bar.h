// The status bar: a row of sunken panels with texts along the bottom of a form, or one simple text.
#pragma once

#include "platform/vcl/collection.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/stdctrls.h"

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
enum TStatusPanelStyle { psText, psOwnerDraw };

/// One panel: its text, width in pixels, alignment and bevel.
class TStatusPanel : public TCollectionItem {
  VCL_DECLARE_CLASS(TStatusPanel)
 public:
  using TCollectionItem::TCollectionItem;
  const String& Text() const { return m_text; }
  void SetText(const String& Value);
  int Width() const { return m_width; }
  void SetWidth(int Value);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment Value);
  TStatusPanelBevel Bevel() const { return m_bevel; }
  void SetBevel(TStatusPanelBevel Value);
  TStatusPanelStyle Style() const { return m_style; }
  void SetStyle(TStatusPanelStyle Value);

 private:
  String m_text;
  int m_width = 50;
  TAlignment m_alignment = taLeftJustify;
  TStatusPanelBevel m_bevel = pbLowered;
  TStatusPanelStyle m_style = psText;
};

using TStatusPanels = TTypedCollection<TStatusPanel>;

/// A status bar. Its panels stand side by side from the left, each as wide as it says and two pixels
/// apart; the last one takes the rest of the bar. With SimplePanel it shows SimpleText in one panel
/// across the whole bar instead. SizeGrip draws the grip in the bottom-right corner. Answers
/// SB_SETTEXTW, SB_SIMPLE and SB_GETPARTS.
class TStatusBar : public TWinControl {
  VCL_DECLARE_CLASS(TStatusBar)
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  TStatusPanels* Panels() const { return m_panels.get(); }
  bool SimplePanel() const { return m_simple_panel; }
  void SetSimplePanel(bool Value);
  const String& SimpleText() const { return m_simple_text; }
  void SetSimpleText(const String& Value);
  bool SizeGrip() const { return m_size_grip; }
  void SetSizeGrip(bool Value);
  /// The rectangle of panel Index (the simple panel: -1) in client coordinates.
  RECT PanelRect(int Index) const;

 protected:
  void PaintWindow(HDC DC) override;
  void SBMessage(TMessage& Message);
  friend struct StatusBarAccess;

 private:
  void panels_changed(TObject*) { Invalidate(); }
  void draw_panel(HDC dc, RECT r, const String& text, TAlignment alignment, TStatusPanelBevel bevel) const;
  std::unique_ptr<TStatusPanels> m_panels;
  bool m_simple_panel = false;
  String m_simple_text;
  bool m_size_grip = true;
};
