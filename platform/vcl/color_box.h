// Colour boxes: TColorBox, a drop-down list of colours, each shown as a swatch with its name.
#pragma once

#include "platform/vcl/combo_box.h"

enum TColorBoxStyleItem {
  cbStandardColors,
  cbExtendedColors,
  cbSystemColors,
  cbIncludeNone,
  cbIncludeDefault,
  cbCustomColor,
  cbPrettyNames
};
using TColorBoxStyle = TSet<TColorBoxStyleItem>;

/// A drop-down list of colours: the 16 standard ones, the 4 extended ones and the system colours as its
/// Style asks, named as the platform names them ("clRed", or "Red" with cbPrettyNames). Selected is the
/// colour of the selected item; a form description sets it as `Selected = clRed`.
class TColorBox : public TCustomComboBox {
  VCL_DECLARE_CLASS(TColorBox)
 public:
  explicit TColorBox(TComponent* AOwner);

  TColorBoxStyle ColorStyle() const { return m_color_style; }
  void SetColorStyle(TColorBoxStyle Value);
  TColor Selected() const;
  void SetSelected(TColor Value);
  TColor Colors(int Index) const { return static_cast<TColor>(Items()->Data(Index)); }

 protected:
  void DrawItem(HDC DC, int Index, const TRect& Rect, bool Selected) override;

 private:
  void populate();
  TColorBoxStyle m_color_style{cbStandardColors, cbExtendedColors, cbSystemColors};
};
