// Memos: TCustomMemo, a multi-line edit whose text is also a list of lines, and TMemo.
#pragma once

#include <memory>

#include "platform/vcl/edit.h"
#include "platform/vcl/string_list.h"

/// A multi-line edit. Lines is its text as a string list (changing either changes the other); the text
/// wraps at the format rectangle's width when WordWrap is on (the default), and otherwise scrolls
/// sideways. Return breaks the line when WantReturns is on (the default), Tab types a tab when WantTabs
/// is on.
class TCustomMemo : public TCustomEdit {
  VCL_DECLARE_CLASS(TCustomMemo)
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  TStrings* Lines() const;
  bool WordWrap() const { return m_word_wrap; }
  void SetWordWrap(bool Value);
  TScrollStyle ScrollBars() const { return m_scroll_bars; }
  void SetScrollBars(TScrollStyle Value);
  bool WantReturns() const override { return m_want_returns; }
  void SetWantReturns(bool Value) { m_want_returns = Value; }
  bool WantTabs() const override { return m_want_tabs; }
  void SetWantTabs(bool Value) { m_want_tabs = Value; }

 protected:
  bool MultiLine() const override { return true; }
  int WrapWidth() const override;
  TScrollStyle ScrollBarsShown() const override { return m_scroll_bars; }

 private:
  std::unique_ptr<TStrings> m_lines;
  bool m_word_wrap = true;
  TScrollStyle m_scroll_bars = ssNone;
  bool m_want_returns = true;
  bool m_want_tabs = false;
};

class TMemo : public TCustomMemo {
  VCL_DECLARE_CLASS(TMemo)
 public:
  using TCustomMemo::TCustomMemo;
};
