// The tabbed notebook: a page control whose pages (TTabPage) are named by their captions.
#pragma once

#include "platform/vcl/comctrls_tabs.h"

/// A page of a tabbed notebook.
class TTabPage : public TTabSheet {
  VCL_DECLARE_CLASS(TTabPage)
 public:
  using TTabSheet::TTabSheet;
};

/// A tabbed notebook: a page control of TTabPage pages, chosen by index (PageIndex) or by caption
/// (ActivePage); the tabs' captions are drawn in TabFont. Its tabs stand in one row, scrolled by arrows
/// when they do not fit.
class TTabbedNotebook : public TPageControl {
  VCL_DECLARE_CLASS(TTabbedNotebook)
 public:
  explicit TTabbedNotebook(TComponent* AOwner);
  ~TTabbedNotebook() override;
  int PageIndex() const { return ActivePageIndex(); }
  void SetPageIndex(int Value) { SetActivePageIndex(Value); }
  /// The caption of the active page; setting it shows the first page of that caption (none: no change).
  String ActivePageCaption() const;
  void SetActivePageCaption(const String& Value);
  TFont* TabFont() const { return m_tab_font.get(); }

 protected:
  const TFont* TabCaptionFont() const override { return m_tab_font.get(); }

 private:
  void tab_font_changed(TObject*) { TabsChanged(); }
  std::unique_ptr<TFont> m_tab_font;
};
