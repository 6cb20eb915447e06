#include "player_core/path_open_list.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace orv::player {

namespace {

// Most runs hold a handful of keys, where std::sort's set-up outweighs the sorting.
void sort_keys(std::uint64_t* begin, std::uint64_t* end) {
  if (end - begin > 16) {
    std::sort(begin, end);
    return;
  }
  for (std::uint64_t* i = begin + (begin != end); i < end; ++i) {
    const std::uint64_t key = *i;
    std::uint64_t* j = i;
    for (; j > begin && *(j - 1) > key; --j) *j = *(j - 1);
    *j = key;
  }
}

}  // namespace

void open_run_grow(PathOpenRun& run) {
  const std::uint32_t capacity = std::max<std::uint32_t>(32, run.capacity * 2);
  auto keys = std::make_unique<std::uint64_t[]>(capacity);
  std::copy(run.keys.get(), run.keys.get() + run.size, keys.get());
  run.keys = std::move(keys);
  run.capacity = capacity;
}

void open_list_reset(PathOpenList& open, std::uint32_t f, std::uint32_t g) {
  for (PathOpenRun& run : open.ahead) run.size = 0;
  for (std::size_t w = 0; w < open.by_g_filled.size(); ++w) {
    for (std::uint64_t bits = open.by_g_filled[w]; bits != 0; bits &= bits - 1) {
      const std::size_t at = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      open.by_g[at].size = 0;
      open.by_g_head[at] = 0;
    }
    open.by_g_filled[w] = 0;
  }
  open.current.size = 0;
  open.current_head = 0;
  open.f = f;
  open.g = g;
  open.least_g = kNoLeastG;
}

void open_list_push_current(PathOpenList& open, std::uint32_t f_ahead, std::uint64_t rest) {
  const auto g = static_cast<std::uint32_t>(rest >> 32);
  if (f_ahead != 0 || g - open.g >= kOpenRingG) std::abort();
  const std::uint32_t at = g % kOpenRingG;
  PathOpenRun& run = open.by_g[at];
  if (run.size == run.capacity) open_run_grow(run);
  // Kept sorted: an insertion from the back, as the run is short.
  std::uint64_t* const keys = run.keys.get();
  std::uint32_t i = run.size;
  for (; i > open.by_g_head[at] && keys[i - 1] > rest; --i) keys[i] = keys[i - 1];
  keys[i] = rest;
  ++run.size;
  open.by_g_filled[at / 64] |= std::uint64_t{1} << (at % 64);
  open.least_g = std::min(open.least_g, g);
}

void open_list_next_g(PathOpenList& open) {
  const std::uint32_t from = open.least_g % kOpenRingG;
  open.by_g[from].size = 0;
  open.by_g_head[from] = 0;
  open.by_g_filled[from / 64] &= ~(std::uint64_t{1} << (from % 64));
  // Every g left is above this one and less than a ring's width above it.
  for (std::uint32_t d = 1; d < kOpenRingG;) {
    const std::uint32_t at = (from + d) % kOpenRingG;
    const std::uint64_t word = open.by_g_filled[at / 64] >> (at % 64);
    if (word != 0) {
      d += static_cast<std::uint32_t>(std::countr_zero(word));
      if (d >= kOpenRingG) break;
      open.least_g += d;
      return;
    }
    d += 64 - at % 64;
  }
  open.least_g = kNoLeastG;
}

bool open_list_next_f(PathOpenList& open) {
  for (std::uint32_t d = 1; d < kOpenRingF; ++d) {
    PathOpenRun& run = open.ahead[(open.f + d) % kOpenRingF];
    if (run.size == 0) continue;
    open.f += d;
    PathOpenRun& current = open.current;
    std::swap(current.keys, run.keys);
    std::swap(current.capacity, run.capacity);
    current.size = run.size;
    open.current_head = 0;
    run.size = 0;
    sort_keys(current.keys.get(), current.keys.get() + current.size);
    return true;
  }
  return false;
}

}  // namespace orv::player
