#pragma once
// Tracks the largest single operator-new request in this test binary, so a test can show that a
// decoder refused an oversized image before allocating for it.
#include <cstddef>

namespace test_alloc {

void reset_largest();
std::size_t largest();

}  // namespace test_alloc
