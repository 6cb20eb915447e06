#pragma once
// The walk-grid search's open list as a two-level bucket queue. An entry is (f, rest) and entries
// leave in ascending (f, rest) order, where rest packs g in its top 32 bits and the search's
// further tie-breaks below. It relies on what the search guarantees: its estimate is consistent
// and no step costs more than 171, so every pushed entry is larger than the last one taken, its f
// is at most 312 above the f of the last one taken, and when the f is the same its g is at most
// 171 above. The f values ahead then fit a ring of lists, one per f, each sorted once when its f
// comes up; the entries pushed for the current f fit a second ring, one list per g. Pushes are an
// append; taking is a short bitmap scan and a read. Lists keep their storage between searches.
#include <array>
#include <cstdint>
#include <vector>

namespace orv::player {

inline constexpr std::uint32_t kOpenRingF = 512;  // more than 312
inline constexpr std::uint32_t kOpenRingG = 256;  // more than 171

struct PathOpenGList {
  std::vector<std::uint64_t> keys;
  std::uint32_t head = 0;  // keys before it are taken
  bool sorted = false;     // sorted once it holds the least g; later pushes are put in order
};

struct PathOpenList {
  std::array<std::vector<std::uint64_t>, kOpenRingF> ahead;  // f above the current one, by f % 512
  std::array<std::uint64_t, kOpenRingF / 64> ahead_filled{};
  std::vector<std::uint64_t> current;  // pushed before their f came up: sorted, read from head
  std::size_t current_head = 0;
  std::array<PathOpenGList, kOpenRingG> by_g;  // pushed at the current f, by g % 256
  std::array<std::uint64_t, kOpenRingG / 64> by_g_filled{};
  std::uint32_t f = 0;  // the current f
  std::uint32_t g = 0;  // the g of the last entry taken
};

// Empties the list for a search whose first entry (f, g) is taken outside it.
void open_list_reset(PathOpenList& open, std::uint32_t f, std::uint32_t g);
// An entry outside the guarantees above ends the program: the search itself is broken.
void open_list_push(PathOpenList& open, std::uint32_t f, std::uint64_t rest);
// Takes the smallest entry; false when the list is empty.
bool open_list_pop(PathOpenList& open, std::uint32_t& f, std::uint64_t& rest);

}  // namespace orv::player
