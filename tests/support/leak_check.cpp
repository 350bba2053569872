// A test listener that fails any test which leaves more live objects than it found.
#include "tests/support/leak_check.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/gdi/gdi_testing.h"
#include "platform/kernel/kernel_testing.h"

namespace prn::testing {

namespace {

// Compares counts of live objects around each test and fails the test if any has grown. The
// listener stores every count at test start and checks it at test end, going through one shared
// list that register_leak_counter extends. That list is a function-local static, so it is built on
// first use, even by a registration during static initialisation.
struct Counter {
  std::string name;
  std::function<std::size_t()> count;
  std::size_t before = 0;
};

std::vector<Counter>& counters() {
  static std::vector<Counter> c{
      {"global memory blocks", [] { return kernel::testing::live_global_blocks(); }, 0},
      {"GDI objects", [] { return gdi::testing::live_objects_total(); }, 0}};
  return c;
}

class LeakListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    for (auto& c : counters()) c.before = c.count();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (auto& c : counters()) {
      const std::size_t after = c.count();
      // A lower count passes. The subtraction cannot wrap, because the message is built only when
      // after exceeds before.
      EXPECT_LE(after, c.before) << "test leaked " << (after - c.before) << " live " << c.name;
    }
  }
};

}  // namespace

void register_leak_counter(std::string name, std::function<std::size_t()> counter) {
  counters().push_back(Counter{std::move(name), std::move(counter), 0});
}

// GoogleTest takes ownership of the appended listener and deletes it.
void install_leak_listener() { ::testing::UnitTest::GetInstance()->listeners().Append(new LeakListener); }

}  // namespace prn::testing
