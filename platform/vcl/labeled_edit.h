// Labelled edits: TLabeledEdit, an edit with a label of its own kept beside it.
#pragma once

#include "platform/vcl/edit.h"
#include "platform/vcl/stdctrls.h"

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

class TLabeledEdit;

/// The label of a labelled edit: a label on the edit's parent that the edit places.
class TBoundLabel : public TLabel {
  VCL_DECLARE_CLASS(TBoundLabel)
 public:
  TBoundLabel(TLabeledEdit* Edit);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void ChangeScale(int M, int D) override;

 private:
  TLabeledEdit* m_edit;
};

/// An edit with EditLabel beside it: above by default, LabelSpacing pixels away; the label follows the
/// edit's parent, bounds, visibility and enabled state. Form descriptions set it as
/// `EditLabel.Caption = 'Name'`.
class TLabeledEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TLabeledEdit)
 public:
  explicit TLabeledEdit(TComponent* AOwner);

  TBoundLabel* EditLabel() const { return m_label; }
  TLabelPosition LabelPosition() const { return m_position; }
  void SetLabelPosition(TLabelPosition Value);
  int LabelSpacing() const { return m_spacing; }
  void SetLabelSpacing(int Value);

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;
  void SetVisible(bool Value) override;
  void SetEnabled(bool Value) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TBoundLabel;
  void place_label();
  TBoundLabel* m_label = nullptr;
  TLabelPosition m_position = lpAbove;
  int m_spacing = 3;
  bool m_placing = false;
};
