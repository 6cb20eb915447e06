#pragma once
// The walk-grid search's open list as a two-level bucket queue. An entry is (f, rest) and entries
// leave in ascending (f, rest) order, where rest packs g in its top 32 bits and the search's
// further tie-breaks below. It relies on what the search guarantees: its estimate is consistent
// and no step costs more than 171, so every pushed entry is larger than the last one taken, its f
// is at most 312 above the f of the last one taken. The f values ahead then fit a ring of unsorted
// runs, one per f, each sorted once when its f comes up. Entries pushed at the current f go into a
// sorted run of their own from the back: their g is at least 100 above the last one taken and at
// most 171 above, so they pass over few keys. Most pushes are a plain append and most takes a read.
// Runs keep their storage between searches.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace orv::player {

inline constexpr std::uint32_t kOpenRingF = 512;  // more than 312

struct PathOpenRun {
  std::unique_ptr<std::uint64_t[]> keys;
  std::uint32_t size = 0;
  std::uint32_t capacity = 0;
};

// The sorted runs are read from their head: the keys before it are taken.
struct PathOpenList {
  std::array<PathOpenRun, kOpenRingF> ahead;  // f above the current one, by f % 512, unsorted
  PathOpenRun current;                         // the current f's entries pushed before it came up
  std::uint32_t current_head = 0;
  PathOpenRun now;  // the current f's entries pushed since
  std::uint32_t now_head = 0;
  std::uint32_t f = 0;  // the current f
};

// Empties the list for a search whose first entry, at `f`, is taken outside it.
void open_list_reset(PathOpenList& open, std::uint32_t f);
// Between searches (it drops what the list holds): frees the runs' storage when together they have
// room for more than `keys` entries, so one flood of the whole grid does not keep its memory for
// the thread's life.
void open_list_trim(PathOpenList& open, std::size_t keys);

void open_run_grow(PathOpenRun& run);
// The pushes at the current f; an f outside the ring ends the program: the search is broken.
void open_list_push_current(PathOpenList& open, std::uint32_t f_ahead, std::uint64_t rest);
// Moves to the next f ahead that has entries; false when there is none.
bool open_list_next_f(PathOpenList& open);

inline void open_list_push(PathOpenList& open, std::uint32_t f, std::uint64_t rest) {
  const std::uint32_t f_ahead = f - open.f;
  if (f_ahead - 1 >= kOpenRingF - 1) {
    open_list_push_current(open, f_ahead, rest);
    return;
  }
  PathOpenRun& run = open.ahead[f % kOpenRingF];
  if (run.size == run.capacity) open_run_grow(run);
  run.keys[run.size++] = rest;
}

// Takes the smallest entry; false when the list is empty.
inline bool open_list_pop(PathOpenList& open, std::uint32_t& f, std::uint64_t& rest) {
  for (;;) {
    const bool has_current = open.current_head < open.current.size;
    if (open.now_head < open.now.size) {
      const std::uint64_t key = open.now.keys[open.now_head];
      if (!has_current || key < open.current.keys[open.current_head]) {
        rest = key;
        if (++open.now_head == open.now.size) open.now_head = open.now.size = 0;
        f = open.f;
        return true;
      }
    } else if (!has_current) {
      if (!open_list_next_f(open)) return false;
      continue;
    }
    rest = open.current.keys[open.current_head++];
    f = open.f;
    return true;
  }
}

}  // namespace orv::player
