// The image list: images of one size kept side by side in one bitmap, drawn by index.
#pragma once

#include <memory>

#include "platform/vcl/bitmap.h"

/// An image list of Width x Height images. A form description gives its images as one bitmap strip
/// (Bitmap = 'glyphs.bmp'), cut into as many images as fit across it. Masked, the colour of an image's
/// bottom-left pixel is transparent when it is drawn.
class TImageList : public TComponent {
  VCL_DECLARE_CLASS(TImageList)
 public:
  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;

  int Width() const { return m_width; }
  /// Changing the size empties the list, as on the platform.
  void SetWidth(int Value);
  int Height() const { return m_height; }
  void SetHeight(int Value);
  bool Masked() const { return m_masked; }
  void SetMasked(bool Value) { m_masked = Value; }
  int Count() const;
  /// The strip the images are cut from; loading a picture into it replaces the images.
  TPicture* Bitmap() const { return m_strip.get(); }

  /// Appends the images the bitmap holds side by side; returns the index of the first, -1 for none.
  int Add(const TBitmap& Images);
  void Clear();
  /// Draws image Index with its top-left corner at (X, Y); disabled, embossed in the 3-D colours.
  /// An index out of range draws nothing.
  void Draw(HDC DC, int X, int Y, int Index, bool Enabled = true) const;
  /// Copies image Index into Image (sized to it); false out of range.
  bool GetBitmap(int Index, TBitmap& Image) const;
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }

 private:
  void strip_changed(TObject*);
  int m_width = 16;
  int m_height = 16;
  bool m_masked = true;
  std::unique_ptr<TPicture> m_strip;
  std::unique_ptr<TBitmap> m_images;  // Count images across, each Width wide
  TNotifyEvent m_on_change;
};
