// The speed button: a button without a window, painted by its parent, that can stay down and work in a
// group with the other speed buttons of its parent.
#pragma once

#include <memory>

#include "platform/vcl/button_glyph.h"
#include "platform/vcl/controls.h"

/// A speed button. GroupIndex 0: a plain button that springs back. Otherwise it stays down when
/// clicked and the other buttons of its parent with the same GroupIndex come up; a down button comes
/// up on a second click only with AllowAllUp. A flat button shows no frame while up and lets its
/// parent's surface show through around its glyph and caption.
class TSpeedButton : public TGraphicControl {
  VCL_DECLARE_CLASS(TSpeedButton)
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  TPicture* Glyph() const { return m_glyph.get(); }
  int NumGlyphs() const { return m_num_glyphs; }
  void SetNumGlyphs(int Value);
  bool Down() const { return m_down; }
  /// Putting a grouped button down brings the others of its group up; a button without a group cannot
  /// stay down.
  void SetDown(bool Value);
  int GroupIndex() const { return m_group_index; }
  void SetGroupIndex(int Value) { m_group_index = Value; }
  bool AllowAllUp() const { return m_allow_all_up; }
  void SetAllowAllUp(bool Value) { m_allow_all_up = Value; }
  bool Flat() const { return m_flat; }
  void SetFlat(bool Value);
  TButtonLayout Layout() const { return m_layout; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return m_margin; }
  void SetMargin(int Value);
  int Spacing() const { return m_spacing; }
  void SetSpacing(int Value);
  void Click() override;

 protected:
  void Paint() override;
  /// Fills the button's rectangle with its own colour (its parent's, unless set), so that whoever
  /// paints it off-screen gets the surface it stands on around a flat face, not whatever the bitmap
  /// held.
  void WMEraseBkgnd(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  friend struct SpeedButtonAccess;

 private:
  void glyph_changed(TObject*) { Invalidate(); }
  std::unique_ptr<TPicture> m_glyph;
  int m_num_glyphs = 1;
  bool m_down = false;
  int m_group_index = 0;
  bool m_allow_all_up = false;
  bool m_flat = false;
  TButtonLayout m_layout = blGlyphLeft;
  int m_margin = -1;
  int m_spacing = 4;
};
