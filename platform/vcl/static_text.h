// The static text: a label with a window of its own, and a border.
#pragma once

#include "platform/vcl/stdctrls.h"

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

/// A text in a window of its own. Its window always has a one-pixel frame: a black line (single), a
/// sunken line (sunken), or the control's own colour (none); the text starts at the client area's
/// corner, one pixel inside the window.
class TCustomStaticText : public TWinControl {
  VCL_DECLARE_CLASS(TCustomStaticText)
 public:
  explicit TCustomStaticText(TComponent* AOwner);
  TStaticBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TStaticBorderStyle Value);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment Value);
  bool AutoSize() const { return m_auto_size; }
  void SetAutoSize(bool Value);
  void SetCaption(const String& Value) override;
  void PaintNonClient(HDC DC) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void FontChanged() override;
  void adjust_bounds();

 private:
  TStaticBorderStyle m_border_style = sbsNone;
  TAlignment m_alignment = taLeftJustify;
  bool m_auto_size = true;
};

class TStaticText : public TCustomStaticText {
  VCL_DECLARE_CLASS(TStaticText)
 public:
  using TCustomStaticText::TCustomStaticText;
};
