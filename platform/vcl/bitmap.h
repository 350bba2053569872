// Pictures: TGraphic, TBitmap (a DIB section loaded from BMP files, with its own canvas) and TPicture.
#pragma once

#include <memory>

#include "platform/gdi/gdi_guards.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/streams.h"

/// Something that draws itself into a rectangle of a canvas.
class TGraphic : public TPersistent {
  VCL_DECLARE_CLASS(TGraphic)
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  /// Draws the whole graphic stretched into Rect of the canvas's DC.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  virtual void LoadFromStream(TStream& Stream) = 0;
  /// Raises EFOpenError for a file that cannot be opened and EInvalidGraphic for one that is not valid.
  void LoadFromFile(const String& FileName);
};

/// A 32-bit DIB section with a memory DC for its canvas.
class TBitmap : public TGraphic {
  VCL_DECLARE_CLASS(TBitmap)
 public:
  TBitmap();
  ~TBitmap() override;
  void Assign(const TPersistent* Source) override;

  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  bool Empty() const override { return !m_handle; }
  /// Resizes to a white bitmap of that size (an empty one for 0 or less).
  void SetSize(int Width, int Height);
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  /// Reads a BMP file image (file header first) in any of the platform's formats. Sizes and offsets
  /// are checked against the data before anything is allocated; raises EInvalidGraphic when they do
  /// not fit and EReadError when the stream ends early.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) const;

  HBITMAP Handle() const { return m_handle.get(); }
  /// Top-down 32-bit pixels (blue, green, red, 0), Width * 4 bytes a row; nil when empty.
  const std::uint32_t* Pixels() const { return m_bits; }
  TCanvas* Canvas();

 private:
  void release();
  int m_width = 0;
  int m_height = 0;
  gdi::OwnedObject<HBITMAP> m_handle;
  std::uint32_t* m_bits = nullptr;
  std::unique_ptr<TCanvas> m_canvas;
  gdi::MemoryDC m_memory;  // the canvas's DC, made on demand; holds m_handle borrowed
};

/// Holds one graphic; Bitmap creates an empty bitmap when there is none.
class TPicture : public TPersistent {
  VCL_DECLARE_CLASS(TPicture)
 public:
  TPicture();
  ~TPicture() override;
  void Assign(const TPersistent* Source) override;

  TGraphic* Graphic() const { return m_graphic.get(); }
  TBitmap* Bitmap();
  int Width() const { return m_graphic ? m_graphic->Width() : 0; }
  int Height() const { return m_graphic ? m_graphic->Height() : 0; }
  /// Loads a BMP file; raises as TBitmap::LoadFromFile and keeps the old picture then.
  void LoadFromFile(const String& FileName);
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Event) { m_on_change = Event; }

 private:
  std::unique_ptr<TGraphic> m_graphic;
  TNotifyEvent m_on_change;
};
