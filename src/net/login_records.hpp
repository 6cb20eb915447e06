#pragma once
// The reader of one entry of the character list the game server sends during login. A damaged
// entry gives nothing and is skipped by the caller. (The web front's news lines are read by
// web::parse_news_line.)
#include "net/events.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv::net {

struct CharacterRecord {
  std::string name;
  std::uint32_t class_kind = 0;   // (class code >> 2) + 1 below code 20, else 2
  Gear gear{};               // all slots empty for short entries
  std::uint16_t level = 0;
  std::uint8_t stage = 0;         // 1, 2 or 3
  std::uint8_t class_index = 0;   // class code >> 2
  friend bool operator==(const CharacterRecord&, const CharacterRecord&) = default;
};

inline constexpr std::size_t kCharacterListHead = 8;
inline constexpr std::size_t kShortCharacterEntry = 34;
inline constexpr std::size_t kFullCharacterEntry = 44;

// Entry `index` of a character-list packet whose entries are `entry_size` bytes each, after the
// 8-byte head; nothing when the size is below 16 or the entry is not wholly in the packet.
std::optional<CharacterRecord> read_character_entry(std::span<const std::uint8_t> packet, std::size_t entry_size,
                                                   std::size_t index);

}  // namespace orv::net
