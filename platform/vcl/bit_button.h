// The bitmap button: a push button with a glyph beside its caption, and kinds with a glyph, caption
// and modal result of their own.
#pragma once

#include <memory>

#include "platform/vcl/button_glyph.h"
#include "platform/vcl/stdctrls.h"

enum TBitBtnKind {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};

/// A push button with a glyph. A kind other than bkCustom brings its own glyph (unless Glyph is set),
/// its caption and its modal result (bkClose closes the form instead).
class TBitBtn : public TButton {
  VCL_DECLARE_CLASS(TBitBtn)
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;

  TPicture* Glyph() const { return m_glyph.get(); }
  int NumGlyphs() const { return m_num_glyphs; }
  void SetNumGlyphs(int Value);
  TBitBtnKind Kind() const { return m_kind; }
  /// Sets the kind's caption and modal result too, as choosing it in a designer does.
  void SetKind(TBitBtnKind Value);
  TButtonLayout Layout() const { return m_layout; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return m_margin; }
  void SetMargin(int Value);
  int Spacing() const { return m_spacing; }
  void SetSpacing(int Value);
  void Click() override;

 protected:
  void PaintWindow(HDC DC) override;

 private:
  void glyph_changed(TObject*) { Invalidate(); }
  /// The glyph shown: the picture's, or the kind's own.
  const TBitmap* shown_glyph();
  std::unique_ptr<TPicture> m_glyph;
  std::unique_ptr<TBitmap> m_kind_glyph;
  int m_num_glyphs = 1;
  TBitBtnKind m_kind = bkCustom;
  TButtonLayout m_layout = blGlyphLeft;
  int m_margin = -1;
  int m_spacing = 4;
};
