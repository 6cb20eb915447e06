#pragma once
// The fan's six keys and five chat rows, in the order they are shown.
#include "engine/input/keys.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::fan {

enum class FanKey : std::uint8_t { Map = 0, Look = 1, Party = 2, Trade = 3, Command = 4, Global = 5 };
enum class ChatRow : std::uint8_t { Normal = 0, Party = 1, Guild = 2, Whisper = 3, Global = 4 };

struct FanKeyEntry {
  std::string_view label;
  std::string_view picture;
  FanKey action;
  std::optional<engine::KeyCode> emulated;  // the key pressed for the player
};
inline constexpr std::array<FanKeyEntry, 6> kFanKeys{{
    {"Map", "map", FanKey::Map, engine::KeyCode::Tab},
    {"Wiki lookup", "wiki", FanKey::Look, std::nullopt},
    {"Command", "command", FanKey::Command, engine::KeyCode::KeyD},
    {"Party", "party", FanKey::Party, std::nullopt},
    {"Trade", "trade", FanKey::Trade, std::nullopt},
    {"Global chat", "chatw", FanKey::Global, std::nullopt},
}};

struct ChatRowEntry {
  std::string_view label;
  ChatRow channel;
  std::uint8_t r, g, b;
};
inline constexpr std::array<ChatRowEntry, 5> kChatRows{{
    {"Global chat", ChatRow::Global, 255, 150, 255},
    {"Whisper", ChatRow::Whisper, 255, 200, 50},
    {"Guild", ChatRow::Guild, 0, 255, 150},
    {"Party", ChatRow::Party, 0, 200, 255},
    {"Normal", ChatRow::Normal, 230, 230, 230},
}};

// The variants' names, as the log lines write them.
std::string_view fan_key_name(FanKey key);
std::string_view chat_row_name(ChatRow row);

}  // namespace orv::fan
