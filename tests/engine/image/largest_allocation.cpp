/*
 * Replaces the global operator new and delete of the program it is linked into, keeping the
 * largest size requested since the last reset.
 */
#include "largest_allocation.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_largest{0};

void note(std::size_t size) {
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so a larger size noted by another thread is never overwritten.
  while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}
}  // namespace

void test_alloc::reset_largest() { g_largest.store(0); }
std::size_t test_alloc::largest() { return g_largest.load(); }

void* operator new(std::size_t size) {
  note(size);
  // malloc(0) may return null, which would look like a failure.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
