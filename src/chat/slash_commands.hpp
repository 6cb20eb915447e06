#pragma once
// Every line the player sends passes through the said-line interpreter: whispers, macro
// definitions, the client's slash commands (trade, party, guild and duel requests on the player
// in front of the hero, the personal store, the Move-list warp, the chat filter, whisper
// blocking), the item help by "/name", gestures, and everything else to the server.
#include "engine/core/world.hpp"
#include "ui/social.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chat {

inline constexpr std::size_t kSaidTextCap = 60;

struct SlashRow {
  std::vector<std::uint32_t> texts;  // command words of the game's text table
  std::vector<std::string_view> aliases;
  std::uint8_t code = 0;
  std::uint8_t argument = 0;
};
const std::vector<SlashRow>& slash_commands();

struct GestureRow {
  std::vector<std::string_view> aliases;
  std::vector<std::uint32_t> texts;
  std::uint64_t action = 0;
  std::uint8_t code = 0;
};
const std::vector<GestureRow>& gesture_words();

// The first row whose word (a game text starting with "/", lowered, or an alias) the lowered line
// equals or starts with followed by one space, with the rest of the line after the word, trimmed.
struct SlashMatch {
  const SlashRow* row = nullptr;
  std::string argument;
};
std::optional<SlashMatch> match_slash_command(std::string_view line);

// The first gesture row with a word anywhere in the line.
const GestureRow* gesture_in(std::string_view line);

// The gesture direction 0..7 of a heading in degrees.
std::uint8_t gesture_direction(float yaw_degrees);

// The text after "/reset" when `asked` and the line's first word is "/reset" (any case).
std::optional<std::string> level_reset_notice(std::string_view line, bool asked);

struct ItemKindFound {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  std::string name;
};
// "/name" of an item kind with a model, a definition of that name (ASCII case ignored) and its
// content switched on.
std::optional<ItemKindFound> item_by_slash_name(std::string_view line);

// The player a social command aims at (hovered within a tile, else facing the hero within a
// tile); writes the Social message `make` builds and returns the name.
std::optional<std::string> social_target(engine::World& world, std::string_view line,
                                         const std::function<ui::Social(std::uint16_t index, const std::string& name)>& make);

void said_line_interpreter(engine::World& world);

}  // namespace orv::chat
