#pragma once
// Counts the operator-new calls of this test binary, so a test can show that a measurement
// allocates nothing.
#include <cstddef>

namespace test_alloc {

std::size_t news();

}  // namespace test_alloc
