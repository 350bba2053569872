// Message boxes through a replaceable presenter; the default one records the box and answers OK.
#include "platform/user/message_box.h"

#include <cstdio>
#include <utility>

#include "platform/kernel/unicode.h"

namespace user {

namespace {

std::vector<MessageBoxRecord>& shown() {
  static std::vector<MessageBoxRecord> boxes;
  return boxes;
}

int record_box(const MessageBoxRecord& box) {
  shown().push_back(box);
  return IDOK;
}

MessageBoxPresenter& presenter() {
  static MessageBoxPresenter p = record_box;
  return p;
}

}  // namespace

MessageBoxPresenter set_message_box_presenter(MessageBoxPresenter p) {
  if (!p) p = record_box;
  return std::exchange(presenter(), std::move(p));
}

int present_message_box(const MessageBoxRecord& box) {
  // A copy, so that a presenter may replace itself while it runs.
  const MessageBoxPresenter p = presenter();
  return p(box);
}

MessageBoxPresenter stderr_message_box_presenter() {
  return [](const MessageBoxRecord& box) {
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    return IDOK;
  };
}

const std::vector<MessageBoxRecord>& shown_message_boxes() { return shown(); }

void clear_shown_message_boxes() { shown().clear(); }

}  // namespace user

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  user::MessageBoxRecord box;
  box.owner = hWnd;
  box.text = lpText ? kernel::to_utf8(lpText) : std::string();
  // As on the platform, a missing caption reads "Error".
  box.caption = lpCaption ? kernel::to_utf8(lpCaption) : std::string("Error");
  box.type = uType;
  return user::present_message_box(box);
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  user::MessageBoxRecord box;
  box.owner = hWnd;
  box.text = lpText ? lpText : "";
  box.caption = lpCaption ? lpCaption : "Error";
  box.type = uType;
  return user::present_message_box(box);
}
