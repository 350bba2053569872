// Shared by the class-library tests: leak counters for windows and a fixture that starts from an empty
// message queue and no recorded message boxes.
#pragma once

#include <gtest/gtest.h>

#include "platform/user/winuser.h"
#include "platform/vcl/forms.h"
#include "tests/support/leak_check.h"

namespace vcl_test {

// The application's own window lives for the whole program and is not a leak.
inline const bool kWindowsCounted = [] {
  prn::testing::register_leak_counter("windows", [] {
    return user::testing::live_windows() -
           (Application->HandleAllocated() && IsWindow(Application->Handle()) ? 1 : 0);
  });
  return true;
}();

class VclTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user::testing::clear_message_queue();
    user::clear_shown_message_boxes();
  }
  void TearDown() override {
    user::testing::clear_message_queue();
    user::clear_shown_message_boxes();
  }
};

}  // namespace vcl_test
