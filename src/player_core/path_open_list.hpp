#pragma once
// The walk-grid search's open list as a two-level bucket queue. An entry is (f, rest) and entries
// leave in ascending (f, rest) order, where rest packs g in its top 32 bits and the search's
// further tie-breaks below. It relies on what the search guarantees: its estimate is consistent
// and no step costs more than 171, so every pushed entry is larger than the last one taken, its f
// is at most 312 above the f of the last one taken, and when the f is the same its g is at most
// 171 above. The f values ahead then fit a ring of unsorted runs, one per f, each sorted once when
// its f comes up; the entries pushed for the current f fit a second ring, one sorted run per g.
// Most pushes are a plain append and most takes a read. Runs keep their storage between searches.
#include <array>
#include <cstdint>
#include <memory>

namespace orv::player {

inline constexpr std::uint32_t kOpenRingF = 512;  // more than 312
inline constexpr std::uint32_t kOpenRingG = 256;  // more than 171
inline constexpr std::uint32_t kNoLeastG = 0xffffffffu;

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
  std::array<PathOpenRun, kOpenRingG> by_g;  // the current f's entries pushed since, by g % 256
  std::array<std::uint32_t, kOpenRingG> by_g_head{};
  std::array<std::uint64_t, kOpenRingG / 64> by_g_filled{};
  std::uint32_t f = 0;                // the current f
  std::uint32_t g = 0;                // the g of the last entry taken
  std::uint32_t least_g = kNoLeastG;  // the least g in by_g, kNoLeastG when it is empty
};

// Empties the list for a search whose first entry (f, g) is taken outside it.
void open_list_reset(PathOpenList& open, std::uint32_t f, std::uint32_t g);

void open_run_grow(PathOpenRun& run);
// The pushes at the current f; an f outside the ring ends the program: the search is broken.
void open_list_push_current(PathOpenList& open, std::uint32_t f_ahead, std::uint64_t rest);
// Empties the by_g run that was taken to its end and finds the next least g.
void open_list_next_g(PathOpenList& open);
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
    if (open.least_g != kNoLeastG) {
      const std::uint32_t at = open.least_g % kOpenRingG;
      std::uint32_t& head = open.by_g_head[at];
      const std::uint64_t key = open.by_g[at].keys[head];
      if (!has_current || key < open.current.keys[open.current_head]) {
        rest = key;
        if (++head == open.by_g[at].size) open_list_next_g(open);
        open.g = static_cast<std::uint32_t>(rest >> 32);
        f = open.f;
        return true;
      }
    } else if (!has_current) {
      if (!open_list_next_f(open)) return false;
      continue;
    }
    rest = open.current.keys[open.current_head++];
    open.g = static_cast<std::uint32_t>(rest >> 32);
    f = open.f;
    return true;
  }
}

}  // namespace orv::player
