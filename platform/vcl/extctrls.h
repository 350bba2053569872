// Extra controls: panels with bevels and images.
#pragma once

#include "platform/vcl/bitmap.h"
#include "platform/vcl/stdctrls.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

/// A panel: outer bevel, a border of the panel's colour BorderWidth deep, inner bevel, then the face
/// with the caption centred.
class TPanel : public TCustomControl {
  VCL_DECLARE_CLASS(TPanel)
 public:
  explicit TPanel(TComponent* AOwner);
  TPanelBevel BevelInner() const { return m_bevel_inner; }
  void SetBevelInner(TPanelBevel Value);
  TPanelBevel BevelOuter() const { return m_bevel_outer; }
  void SetBevelOuter(TPanelBevel Value);
  int BevelWidth() const { return m_bevel_width; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return m_border_width; }
  void SetBorderWidth(int Value);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment Value);

 protected:
  void Paint() override;

 private:
  TPanelBevel m_bevel_inner = bvNone;
  TPanelBevel m_bevel_outer = bvRaised;
  int m_bevel_width = 1;
  int m_border_width = 0;
  TAlignment m_alignment = taCenter;
};

/// An image without a window: draws its picture at its top-left corner, centred, or stretched over its
/// whole area (aspect ratio not kept).
class TImage : public TGraphicControl {
  VCL_DECLARE_CLASS(TImage)
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() const { return m_picture.get(); }
  bool Stretch() const { return m_stretch; }
  void SetStretch(bool Value);
  bool Center() const { return m_center; }
  void SetCenter(bool Value);

 protected:
  void Paint() override;

 private:
  void picture_changed(TObject*) { Invalidate(); }
  std::unique_ptr<TPicture> m_picture;
  bool m_stretch = false;
  bool m_center = false;
};
