// Tabs: TCustomTabControl (one row of tabs over a raised body, scroll arrows when the tabs overflow),
// TTabControl with its tabs from a string list, TPageControl with one TTabSheet per tab.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/view_strings.h"

class TUpDown;

/// Asked before the selected tab changes; clearing AllowChange keeps it.
using TTabChangingEvent = TEvent<TObject*, bool*>;

/// A tab control: the tabs in one row along the top, the selected one raised above the others and
/// joined to the body below. When the tabs do not fit, a pair of arrows (an msctls_updown32 child
/// window) at the row's right end scrolls them. A click on a tab selects it; with the focus, Left and
/// Right select the neighbouring tab, and Ctrl+Tab (Ctrl+Shift+Tab) the next (previous), wrapping.
/// Changing the selection asks OnChanging, then runs OnChange.
class TCustomTabControl : public TWinControl {
  VCL_DECLARE_CLASS(TCustomTabControl)
 public:
  explicit TCustomTabControl(TComponent* AOwner);
  ~TCustomTabControl() override;

  /// The selected tab, -1 for none.
  int TabIndex() const { return m_tab_index; }
  /// Selects a tab without asking OnChanging; an index out of range selects none.
  void SetTabIndex(int Value);
  /// The height of the tab row; 0 takes it from the font.
  int TabHeight() const { return m_tab_height; }
  void SetTabHeight(int Value);
  /// The width of every tab; 0 fits each tab to its caption.
  int TabWidth() const { return m_tab_width; }
  void SetTabWidth(int Value);
  /// The body's inside, where pages and the controls on it go.
  TRect DisplayRect() const;
  /// The tab at a client point, -1 for none.
  int IndexOfTabAt(int X, int Y) const;
  /// A tab's rectangle as it is drawn unselected; empty while it is scrolled out of view.
  TRect TabRect(int Index) const;
  /// The first tab shown while the tabs are scrolled.
  int FirstVisibleTab() const { return m_first_visible; }
  void ScrollTabs(int FirstVisible);

  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }
  const TTabChangingEvent& OnChanging() const { return m_on_changing; }
  void SetOnChanging(const TTabChangingEvent& Value) { m_on_changing = Value; }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  virtual int TabCount() const = 0;
  virtual String TabCaption(int Index) const = 0;
  /// Whether the selection may change (OnChanging); TabChanged then tells of the new one.
  virtual bool CanChange();
  virtual void TabChanged();
  /// The font of the tabs' captions.
  virtual const TFont* TabCaptionFont() const { return Font(); }
  /// Selects a tab as the user does: asks CanChange, then TabChanged and OnChange.
  void SelectTab(int Index);
  /// The tabs or their captions changed: lays out again.
  void TabsChanged();
  void PaintWindow(HDC DC) override;
  void FontChanged() override;
  void CreateHandleDone() override;
  void WMLButtonDown(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMHScroll(TMessage& Message);
  void WMPrint(TMessage& Message);
  friend struct TabControlAccess;

 private:
  int row_height() const;
  int tab_width(int index) const;
  int overflow_first_limit() const;
  bool overflows() const;
  RECT arrows_rect() const;
  void update_arrows();
  void paint_tab(HDC dc, int index, const RECT& r, bool selected);

  int m_tab_index = -1;
  int m_tab_height = 0;
  int m_tab_width = 0;
  int m_first_visible = 0;
  TUpDown* m_arrows = nullptr;  // owned as a component; its window is a child of ours
  TNotifyEvent m_on_change;
  TTabChangingEvent m_on_changing;
};

/// A tab control whose tabs are the strings of Tabs; the controls on it stay whatever tab is selected.
class TTabControl : public TCustomTabControl {
  VCL_DECLARE_CLASS(TTabControl)
 public:
  explicit TTabControl(TComponent* AOwner);
  ~TTabControl() override;
  TViewStrings* Tabs() const { return m_tabs.get(); }

 protected:
  int TabCount() const override { return m_tabs->Count(); }
  String TabCaption(int Index) const override { return m_tabs->Strings(Index); }

 private:
  void tabs_changed(TObject*);
  std::unique_ptr<TViewStrings> m_tabs;
};

class TPageControl;

/// A page of a page control: shown while its tab is selected, filling the page control's body.
class TTabSheet : public TWinControl {
  VCL_DECLARE_CLASS(TTabSheet)
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return m_page_control; }
  /// Moves the sheet onto a page control (the last page), or off any with nil.
  void SetPageControl(TPageControl* Value);
  /// The sheet's place among its page control's pages.
  int PageIndex() const;
  void SetPageIndex(int Value);
  /// A sheet without a visible tab is never shown.
  bool TabVisible() const { return m_tab_visible; }
  void SetTabVisible(bool Value);
  /// The sheet's tab among the visible ones, -1 when it has none.
  int TabIndex() const;
  void SetParent(TWinControl* AParent) override;
  void SetCaption(const String& Value) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 private:
  friend class TPageControl;
  TPageControl* m_page_control = nullptr;
  bool m_tab_visible = true;
};

/// A tab control with a page (TTabSheet) per tab; only the active page shows. The first page becomes
/// the active one unless ActivePage names another.
class TPageControl : public TCustomTabControl {
  VCL_DECLARE_CLASS(TPageControl)
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  /// The page at Index; raises EListError out of range.
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return m_active; }
  /// Shows the page (nil shows none); a page of another control or without a visible tab is refused
  /// with EInvalidOperation.
  void SetActivePage(TTabSheet* Value);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  /// The next (or previous) page with a visible tab after Current, wrapping; nil when there is none.
  TTabSheet* FindNextPage(TTabSheet* Current, bool GoForward) const;
  void SelectNextPage(bool GoForward);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  int TabCount() const override;
  String TabCaption(int Index) const override;
  void TabChanged() override;

 private:
  friend class TTabSheet;
  void insert_page(TTabSheet* page);
  void remove_page(TTabSheet* page);
  TTabSheet* page_of_tab(int tab) const;
  void place_pages();
  std::vector<TTabSheet*> m_pages;
  TTabSheet* m_active = nullptr;
  int m_wanted_index = -1;  // an index a description gave before its pages were read
};
