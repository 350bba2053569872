// Actions and action lists: what a menu item, a button and a tool button share (caption, enabled and
// checked state, image, shortcut, handler), kept in one place.
#pragma once

#include <vector>

#include "platform/vcl/classes.h"

class TActionList;

/// An action. Execute runs OnExecute and answers whether there was a handler.
class TAction : public TComponent {
  VCL_DECLARE_CLASS(TAction)
 public:
  explicit TAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TAction() override;

  const String& Caption() const { return m_caption; }
  void SetCaption(const String& Value) { m_caption = Value; }
  const String& Category() const { return m_category; }
  void SetCategory(const String& Value) { m_category = Value; }
  const String& Hint() const { return m_hint; }
  void SetHint(const String& Value) { m_hint = Value; }
  bool Checked() const { return m_checked; }
  void SetChecked(bool Value) { m_checked = Value; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool Value) { m_enabled = Value; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool Value) { m_visible = Value; }
  int ImageIndex() const { return m_image_index; }
  void SetImageIndex(int Value) { m_image_index = Value; }
  /// A key with its modifier bits (scShift, scCtrl, scAlt), 0 for none.
  int ShortCut() const { return m_shortcut; }
  void SetShortCut(int Value) { m_shortcut = Value; }
  const TNotifyEvent& OnExecute() const { return m_on_execute; }
  void SetOnExecute(const TNotifyEvent& Value) { m_on_execute = Value; }

  /// Runs OnExecute when the action is enabled and has one; true when it ran.
  bool Execute();
  TActionList* ActionList() const { return m_list; }
  /// Puts the action into List (nil: into none), taking it out of the list it was in.
  void SetActionList(TActionList* List);

 private:
  friend class TActionList;
  String m_caption;
  String m_category;
  String m_hint;
  bool m_checked = false;
  bool m_enabled = true;
  bool m_visible = true;
  int m_image_index = -1;
  int m_shortcut = 0;
  TNotifyEvent m_on_execute;
  TActionList* m_list = nullptr;
};

/// The actions of a form, in the order they were put in.
class TActionList : public TComponent {
  VCL_DECLARE_CLASS(TActionList)
 public:
  explicit TActionList(TComponent* AOwner) : TComponent(AOwner) {}
  ~TActionList() override;
  int ActionCount() const { return static_cast<int>(m_actions.size()); }
  /// The action at Index; raises EListError out of range.
  TAction* Actions(int Index) const;

 private:
  friend class TAction;
  std::vector<TAction*> m_actions;
};
