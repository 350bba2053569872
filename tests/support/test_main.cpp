// main() of every test program: GoogleTest plus the per-test leak listener.
#include <gtest/gtest.h>

namespace prn::testing {
void install_leak_listener();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  prn::testing::install_leak_listener();
  return RUN_ALL_TESTS();
}
