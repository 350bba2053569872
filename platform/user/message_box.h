// Message boxes, shown through a replaceable presenter: headless they are recorded and answered OK.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/wintypes.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_TASKMODAL = 0x00002000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

namespace user {

/// One message box as shown: owner, texts in UTF-8, and the style flags.
struct MessageBoxRecord {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
};

/// Shows a box and returns the button chosen. The default presenter records the box and answers IDOK.
using MessageBoxPresenter = std::function<int(const MessageBoxRecord&)>;

/// Replaces the presenter; returns the previous one. An empty function restores the default.
MessageBoxPresenter set_message_box_presenter(MessageBoxPresenter presenter);

/// Shows a box through the current presenter and returns its answer (MessageBoxW/A end here).
int present_message_box(const MessageBoxRecord& box);

/// A presenter for command-line programs: prints "caption: text" to stderr and answers IDOK.
MessageBoxPresenter stderr_message_box_presenter();

/// Every box shown through the default presenter, oldest first.
const std::vector<MessageBoxRecord>& shown_message_boxes();
void clear_shown_message_boxes();

}  // namespace user
