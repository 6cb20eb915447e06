#include "player_core/path_open_list.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace orv::player {

namespace {

// The distance from `from` to the first set bit at or after `from + skip`, going round a ring of
// `Words * 64` bits; the ring's size when none is set.
template <std::size_t Words>
std::uint32_t ring_distance(const std::array<std::uint64_t, Words>& bits, std::uint32_t from, std::uint32_t skip) {
  constexpr std::uint32_t size = Words * 64;
  std::uint32_t d = skip;
  while (d < size) {
    const std::uint32_t at = (from + d) % size;
    const std::uint64_t word = bits[at / 64] >> (at % 64);
    if (word != 0) return std::min(size, d + static_cast<std::uint32_t>(std::countr_zero(word)));
    d += 64 - at % 64;
  }
  return size;
}

template <std::size_t Words>
void set_bit(std::array<std::uint64_t, Words>& bits, std::uint32_t at) {
  bits[at / 64] |= std::uint64_t{1} << (at % 64);
}

template <std::size_t Words>
void clear_bit(std::array<std::uint64_t, Words>& bits, std::uint32_t at) {
  bits[at / 64] &= ~(std::uint64_t{1} << (at % 64));
}

void clear_g_list(PathOpenGList& list) {
  list.keys.clear();
  list.head = 0;
  list.sorted = false;
}

}  // namespace

void open_list_reset(PathOpenList& open, std::uint32_t f, std::uint32_t g) {
  for (std::size_t w = 0; w < open.ahead_filled.size(); ++w) {
    for (std::uint64_t bits = open.ahead_filled[w]; bits != 0; bits &= bits - 1) {
      open.ahead[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))].clear();
    }
    open.ahead_filled[w] = 0;
  }
  for (std::size_t w = 0; w < open.by_g_filled.size(); ++w) {
    for (std::uint64_t bits = open.by_g_filled[w]; bits != 0; bits &= bits - 1) {
      clear_g_list(open.by_g[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
    }
    open.by_g_filled[w] = 0;
  }
  open.current.clear();
  open.current_head = 0;
  open.f = f;
  open.g = g;
}

void open_list_push(PathOpenList& open, std::uint32_t f, std::uint64_t rest) {
  const std::uint32_t f_ahead = f - open.f;
  if (f_ahead >= kOpenRingF) std::abort();
  if (f_ahead != 0) {
    const std::uint32_t at = f % kOpenRingF;
    open.ahead[at].push_back(rest);
    set_bit(open.ahead_filled, at);
    return;
  }
  const auto g = static_cast<std::uint32_t>(rest >> 32);
  if (g - open.g >= kOpenRingG) std::abort();
  const std::uint32_t at = g % kOpenRingG;
  PathOpenGList& list = open.by_g[at];
  if (list.sorted) {
    list.keys.insert(std::upper_bound(list.keys.begin() + list.head, list.keys.end(), rest), rest);
  } else {
    list.keys.push_back(rest);
  }
  set_bit(open.by_g_filled, at);
}

bool open_list_pop(PathOpenList& open, std::uint32_t& f, std::uint64_t& rest) {
  for (;;) {
    PathOpenGList* by_g = nullptr;
    const std::uint32_t g_distance = ring_distance(open.by_g_filled, open.g % kOpenRingG, 0);
    if (g_distance < kOpenRingG) {
      by_g = &open.by_g[(open.g + g_distance) % kOpenRingG];
      if (!by_g->sorted) {
        std::sort(by_g->keys.begin(), by_g->keys.end());
        by_g->sorted = true;
      }
    }
    const bool from_current = open.current_head < open.current.size();
    if (by_g == nullptr && !from_current) {
      const std::uint32_t f_distance = ring_distance(open.ahead_filled, open.f % kOpenRingF, 1);
      if (f_distance >= kOpenRingF) return false;
      open.f += f_distance;
      const std::uint32_t at = open.f % kOpenRingF;
      open.current.swap(open.ahead[at]);
      open.ahead[at].clear();
      clear_bit(open.ahead_filled, at);
      std::sort(open.current.begin(), open.current.end());
      open.current_head = 0;
      continue;
    }
    if (from_current && (by_g == nullptr || open.current[open.current_head] < by_g->keys[by_g->head])) {
      rest = open.current[open.current_head++];
    } else {
      rest = by_g->keys[by_g->head++];
      if (by_g->head == by_g->keys.size()) {
        clear_g_list(*by_g);
        clear_bit(open.by_g_filled, (open.g + g_distance) % kOpenRingG);
      }
    }
    open.g = static_cast<std::uint32_t>(rest >> 32);
    f = open.f;
    return true;
  }
}

}  // namespace orv::player
