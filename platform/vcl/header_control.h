// The header control: a row of button-like sections with captions, whose widths the mouse changes, as
// above the columns of a list.
#pragma once

#include "platform/vcl/collection.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/stdctrls.h"

/// One section: its caption, width in pixels (kept within MinWidth and MaxWidth), alignment, and
/// whether a click on it is a click (AllowClick).
class THeaderSection : public TCollectionItem {
  VCL_DECLARE_CLASS(THeaderSection)
 public:
  using TCollectionItem::TCollectionItem;
  const String& Text() const { return m_text; }
  void SetText(const String& Value);
  int Width() const { return m_width; }
  void SetWidth(int Value);
  int MinWidth() const { return m_min_width; }
  void SetMinWidth(int Value);
  int MaxWidth() const { return m_max_width; }
  void SetMaxWidth(int Value);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment Value);
  bool AllowClick() const { return m_allow_click; }
  void SetAllowClick(bool Value) { m_allow_click = Value; }

 private:
  String m_text;
  int m_width = 50;
  int m_min_width = 0;
  int m_max_width = 10000;
  TAlignment m_alignment = taLeftJustify;
  bool m_allow_click = true;
};

using THeaderSections = TTypedCollection<THeaderSection>;

/// A header. Sections stand side by side from the left; the room after the last is empty face. A
/// click on a section that allows it presses it and runs OnSectionClick with it as ClickedSection; the
/// mouse dragged from within three pixels of a section's right edge changes its width, and
/// OnSectionResize runs. Answers HDM_GETITEMCOUNT and HDM_GETITEMRECT.
class THeaderControl : public TWinControl {
  VCL_DECLARE_CLASS(THeaderControl)
 public:
  explicit THeaderControl(TComponent* AOwner);
  ~THeaderControl() override;
  THeaderSections* Sections() const { return m_sections.get(); }
  /// The section of the last click, or nil.
  THeaderSection* ClickedSection() const { return m_clicked; }
  const TNotifyEvent& OnSectionClick() const { return m_on_section_click; }
  void SetOnSectionClick(const TNotifyEvent& Value) { m_on_section_click = Value; }
  const TNotifyEvent& OnSectionResize() const { return m_on_section_resize; }
  void SetOnSectionResize(const TNotifyEvent& Value) { m_on_section_resize = Value; }
  RECT SectionRect(int Index) const;

 protected:
  void PaintWindow(HDC DC) override;
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void HDMessage(TMessage& Message);
  friend struct HeaderControlAccess;

 private:
  void sections_changed(TObject*) { Invalidate(); }
  std::unique_ptr<THeaderSections> m_sections;
  THeaderSection* m_clicked = nullptr;
  int m_pressed = -1;   // the section held down
  int m_resizing = -1;  // the section whose edge is dragged
  int m_resize_from = 0;
  int m_resize_width = 0;
  TNotifyEvent m_on_section_click;
  TNotifyEvent m_on_section_resize;
};
