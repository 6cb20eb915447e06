#pragma once
// Position marks of named players, as the map view and the pings show them: only the hero's own
// and those of listed members are kept.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::assets {

struct PositionMark {
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  std::uint32_t time_stamp = 0;
  std::uint16_t map = 0;
  std::uint8_t flag = 0;
};

struct ListedMark {
  PositionMark mark;
  std::size_t member = 0;  // the first member of that name; 0 when only the own name matches
};

// The mark when its name is the hero's own or a member's (compared byte for byte), else nothing.
std::optional<ListedMark> name_listed_mark(std::span<const std::string> member_names, std::string_view own_name,
                                           const PositionMark& mark);

}  // namespace orv::assets
