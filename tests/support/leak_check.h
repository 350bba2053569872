// Per-test leak checks: counters of live objects that must not grow across one test.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace prn::testing {

/// Registers a counter of live objects; after every test the count must be back where it started.
/// Layers register theirs (the kernel's live blocks are registered already).
void register_leak_counter(std::string name, std::function<std::size_t()> counter);

}  // namespace prn::testing
