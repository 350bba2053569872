// TDBNavigator: a row of buttons that move through a data source's records and edit them.
#pragma once

#include <memory>

#include "platform/vcl/controls.h"
#include "platform/vcl/db_source.h"

enum TNavigateBtn {
  nbFirst,
  nbPrior,
  nbNext,
  nbLast,
  nbInsert,
  nbDelete,
  nbEdit,
  nbPost,
  nbCancel,
  nbRefresh
};
using TButtonSet = TSet<TNavigateBtn>;

using TNavClickEvent = TEvent<TObject*, TNavigateBtn>;

/// The visible buttons side by side, sharing the width, each a raised button face with its glyph
/// drawn in code (greyed while the button cannot act): first, prior, next and last move the cursor
/// (enabled unless at that end), insert adds a record, delete deletes the current one (asking first
/// with ConfirmDelete), edit starts editing, post and cancel end it (enabled only while editing),
/// refresh reads the dataset again, keeping the record number. A click acts, then runs OnClick.
class TDBNavigator : public TCustomControl {
  VCL_DECLARE_CLASS(TDBNavigator)
 public:
  explicit TDBNavigator(TComponent* AOwner);
  ~TDBNavigator() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TButtonSet VisibleButtons() const { return m_visible; }
  void SetVisibleButtons(TButtonSet Value);
  bool ConfirmDelete() const { return m_confirm_delete; }
  void SetConfirmDelete(bool Value) { m_confirm_delete = Value; }
  /// Whether a button would act now.
  bool ButtonEnabled(TNavigateBtn Button) const;
  /// The button's rectangle in client coordinates; empty for a hidden one.
  TRect ButtonRect(TNavigateBtn Button) const;
  /// Acts as a click on the button does (when it is enabled).
  void BtnClick(TNavigateBtn Button);
  const TNavClickEvent& OnClick() const { return m_on_click; }
  void SetOnClick(const TNavClickEvent& Value) { m_on_click = Value; }

 protected:
  void Paint() override;
  void NavMouseDown(TMessage& Message);
  void NavMouseMove(TMessage& Message);
  void NavMouseUp(TMessage& Message);
  friend struct NavigatorAccess;

 private:
  class Link;
  int button_at(const TPoint& p) const;
  void draw_glyph(HDC dc, TNavigateBtn button, const TRect& r, bool enabled) const;
  std::unique_ptr<Link> m_link;
  TButtonSet m_visible{nbFirst,  nbPrior, nbNext, nbLast,   nbInsert,
                       nbDelete, nbEdit,  nbPost, nbCancel, nbRefresh};
  bool m_confirm_delete = true;
  int m_pressed = -1;         // the button the mouse went down on
  bool m_pressed_in = false;  // and whether it is over it now
  TNavClickEvent m_on_click;
};
