// The cool bar: bands (TCoolBand) in rows, each with a gripper, a caption and a control of its own.
#pragma once

#include "platform/vcl/collection.h"
#include "platform/vcl/comctrls_toolbar.h"
#include "platform/vcl/forms.h"

/// A band of a cool bar: it holds Control (sized to the band's room), shows Text before it, and starts
/// a new row with Break. The last band of a row takes the rest of the row.
class TCoolBand : public TCollectionItem {
  VCL_DECLARE_CLASS(TCoolBand)
 public:
  explicit TCoolBand(TCollection* Collection) : TCollectionItem(Collection) {}
  TWinControl* Control() const { return m_control; }
  void SetControl(TWinControl* Value);
  const String& Text() const { return m_text; }
  void SetText(const String& Value);
  int Width() const { return m_width; }
  void SetWidth(int Value);
  int MinHeight() const { return m_min_height; }
  void SetMinHeight(int Value);
  bool Break() const { return m_break; }
  void SetBreak(bool Value);
  bool Visible() const { return m_visible; }
  void SetVisible(bool Value);

 private:
  TWinControl* m_control = nullptr;
  String m_text;
  int m_width = 100;
  int m_min_height = 25;
  bool m_break = true;
  bool m_visible = true;
};

using TCoolBands = TTypedCollection<TCoolBand>;

/// A cool bar: its bands in rows from the top, each framed by an etched line (BandBorderStyle) with a
/// gripper at its left end. Without edges by default: the form printer places the controls of a tool
/// window inside its edges.
class TCoolBar : public TToolWindow {
  VCL_DECLARE_CLASS(TCoolBar)
 public:
  explicit TCoolBar(TComponent* AOwner);
  ~TCoolBar() override;
  TCoolBands* Bands() const { return m_bands.get(); }
  TBorderStyle BandBorderStyle() const { return m_band_border_style; }
  void SetBandBorderStyle(TBorderStyle Value);
  /// Sizes and places the bands and their controls again.
  void ArrangeBands();
  /// A band's rectangle in client coordinates, empty for a hidden one.
  TRect BandRect(int Index) const;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void PaintWindow(HDC DC) override;

 private:
  void bands_changed(TObject*) { ArrangeBands(); }
  std::vector<RECT> band_rects() const;
  int content_left(int index) const;
  std::unique_ptr<TCoolBands> m_bands;
  TBorderStyle m_band_border_style = bsSingle;
  bool m_arranging = false;
};
