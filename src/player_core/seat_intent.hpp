#pragma once
// What the hero keeps of a clicked seat, lean spot, healing spot or throne while walking to it.
#include <cstdint>
#include <string_view>
#include <utility>

namespace orv::player {

enum class SeatKind : std::uint8_t { Sit = 0, Lean = 1, Heal = 2, Throne = 3 };

std::string_view seat_kind_name(SeatKind kind);

struct SeatIntent {
  bool has_angle = false;
  float angle = 0.0f;  // facing in degrees
  std::pair<std::int32_t, std::int32_t> tile{0, 0};
  SeatKind kind = SeatKind::Sit;
};

}  // namespace orv::player
