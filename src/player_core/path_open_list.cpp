/*
 * A priority queue for a path search, ordered by f and then by key. Keys for a larger f wait in a
 * ring of runs, one slot per f modulo kOpenRingF, and a run is sorted only when its f is reached.
 * Keys that arrive for the f in progress go into `now`, which is kept sorted on insertion.
 */
#include "player_core/path_open_list.hpp"

#include <algorithm>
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

void open_list_reset(PathOpenList& open, std::uint32_t f) {
  for (PathOpenRun& run : open.ahead) run.size = 0;
  open.current.size = 0;
  open.current_head = 0;
  open.now.size = 0;
  open.now_head = 0;
  open.f = f;
}

void open_list_trim(PathOpenList& open, std::size_t keys) {
  std::size_t room = open.current.capacity + open.now.capacity;
  for (const PathOpenRun& run : open.ahead) room += run.capacity;
  // All or nothing: above the limit every run is freed along with its keys, so trim only when no
  // search still needs them.
  if (room <= keys) return;
  auto release = [](PathOpenRun& run) { run = PathOpenRun{}; };
  for (PathOpenRun& run : open.ahead) release(run);
  release(open.current);
  release(open.now);
  open.current_head = 0;
  open.now_head = 0;
}

void open_list_push_current(PathOpenList& open, std::uint32_t f_ahead, std::uint64_t rest) {
  if (f_ahead != 0) std::abort();
  PathOpenRun& run = open.now;
  if (run.size == run.capacity) open_run_grow(run);
  std::uint64_t* const keys = run.keys.get();
  std::uint32_t i = run.size;
  // Larger keys shift up to make room: 8 put into 3, 7, 9 moves only the 9. Keys before now_head
  // stay where they are.
  for (; i > open.now_head && keys[i - 1] > rest; --i) keys[i] = keys[i - 1];
  keys[i] = rest;
  ++run.size;
}

bool open_list_next_f(PathOpenList& open) {
  // Stopping short of the ring size keeps the scan off the slot of the present f.
  for (std::uint32_t d = 1; d < kOpenRingF; ++d) {
    PathOpenRun& run = open.ahead[(open.f + d) % kOpenRingF];
    if (run.size == 0) continue;
    open.f += d;
    PathOpenRun& current = open.current;
    // Swapping buffers avoids a copy and leaves the old one in the ring for reuse. Keys still in
    // `current` are dropped, so it must be used up first.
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
