// Counts the program's heap allocations (every operator new), so a test or a
// benchmark can hold a hot path to none.
#pragma once

#include <cstddef>

namespace vz::test {

std::size_t AllocationCount();

}  // namespace vz::test
