#pragma once
// The command window's resources, messages and node components.
#include "cmdwin/commands.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orv::cmdwin {

inline constexpr std::string_view kPane = "command";
inline constexpr std::string_view kCommandCursor = "Cursorid.OZT";
inline constexpr float kWindowWidth = 190.0f;
inline constexpr float kWindowHeight = 429.0f;

using Tile = std::pair<std::int32_t, std::int32_t>;

// The open page, 0..2.
struct Page {
  std::uint64_t page = 0;
  friend bool operator==(const Page&, const Page&) = default;
};

// The command waiting for a player; one armed from the fan survives the window closing.
struct Armed {
  bool active = false;
  CommandKind command = CommandKind::Trade;
  bool from_fan = false;
  friend bool operator==(const Armed&, const Armed&) = default;
};

// A command sent from a menu waiting for the hero to walk up to its target.
struct Walking {
  bool active = false;
  CommandKind command = CommandKind::Trade;
  std::uint16_t target = 0;
  friend bool operator==(const Walking&, const Walking&) = default;
};

// The hero walking after a character: named by the Follow command, nameless for a walk-first.
struct Following {
  std::optional<std::string> name;
  std::optional<Tile> last_given;  // the walk destination the follow last gave the hero
  bool active = false;
  std::uint16_t target = 0;
  float next_path_at = 0.0f;  // elapsed seconds
  friend bool operator==(const Following&, const Following&) = default;
};

// Message: arm a command from the fan quick menu.
struct Arm {
  CommandKind command = CommandKind::Trade;
};

// Message: a command on a known player, from a menu (the player card, the touch menu).
struct Command {
  CommandKind command = CommandKind::Trade;
  std::uint16_t target = 0;
};

// Components of the window's parts.
struct PageTab {
  std::uint64_t page = 0;
};
struct CmdButton {
  CommandKind command = CommandKind::Trade;
};
struct ChatButton {};
struct RulesButton {};
struct CommandsButton {};
// Marks the window's close button, for its tip.
struct CloseButton {};
// The Wiki and Look up buttons carry web::WikiButton and web::LookUpButton; the game-master
// console button carries gm::ConsoleButton.
// The box that follows the pointer while a command is armed, and its name line.
struct TagBox {};
struct TagName {};
// The tip over the close button.
struct CloseTip {};

}  // namespace orv::cmdwin
