/*
 * Defines Console, the state the three tabs share, and Act, the closed set of actions a click area
 * can carry. Picked choices are kept in Console as row numbers, which the lookups of
 * command_table.cpp turn back into texts. Drawing compares a fresh FieldsKey with fields_built_for
 * to decide on a rebuild, and redraw marks a changed console.
 */
#pragma once
// The game-master console's records: its one resource, the action message every click becomes,
// the click-area component, the command window's button marker and the hero's drawn-as monster.
#include "engine/core/color.hpp"
#include "player_core/gm_skin.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace orv::gm {

// One key for the pane, the painter and the text fields, so all their uses must agree on it.
inline constexpr std::string_view kPane = "gm_con";

enum class PlayerKind : std::uint8_t { Gm = 0, Real = 1, Ai = 2 };
const char* debug_name(PlayerKind kind);
const char* wire_word(PlayerKind kind);

enum class ConsoleTab : std::uint8_t { Players = 0, Commands = 1, Items = 2 };
const char* debug_name(ConsoleTab tab);
const char* tab_label(ConsoleTab tab);

struct PlayerRow {
  std::string name;
  std::string account;
  std::uint16_t level = 0;
  std::uint16_t map = 0;
  PlayerKind kind = PlayerKind::Real;
  std::uint8_t class_code = 0;
  std::uint8_t x = 0, y = 0;
  std::uint8_t pk_level = 0;
  friend bool operator==(const PlayerRow&, const PlayerRow&) = default;
};

// The item being made.
struct ItemPlan {
  // Names an item only together with group, as in act::PickItem.
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  std::uint8_t option = 0;
  std::uint8_t excellent = 0;
  std::uint8_t ancient = 0;
  std::uint8_t ancient_bonus = 0;
  std::uint8_t durability = 0;
  std::uint8_t count = 0;
  std::uint8_t luck = 0;
  std::uint8_t skill = 0;
  friend bool operator==(const ItemPlan&, const ItemPlan&) = default;
};

// What a picked item kind can take.
struct Takes {
  std::vector<std::pair<std::uint8_t, std::string>> exc;
  bool opt = false;
  bool luck = false;
  bool skill = false;
  std::vector<std::pair<std::uint8_t, std::string>> sets;
  friend bool operator==(const Takes&, const Takes&) = default;
};
std::string debug_text(const Takes& takes);

// The key the text fields were last built for; mode 2 means never built.
struct FieldsKey {
  // The pane's x0, y0, x1 and y1, compared exactly, so a moved or resized window rebuilds the
  // fields.
  std::array<float, 4> rect{};
  ConsoleTab tab = ConsoleTab::Players;
  // Both belong in the key because the chosen command decides which fields the Commands tab has.
  std::size_t group = 0, command = 0;
  // 0 is a normal build and 1 a build while server_patched is false. Closing the pane puts it back
  // to 2, so the next opening builds anew.
  std::uint8_t mode = 2;
  friend bool operator==(const FieldsKey&, const FieldsKey&) = default;
};

struct Status {
  std::string text;
  engine::Color colour;
};

struct Console {
  // Players tab
  std::vector<PlayerRow> players;
  // Unset differs from set but empty, which is a list with no players in it.
  std::optional<std::vector<PlayerRow>> incoming;
  std::string filter;
  std::optional<std::string> picked;
  std::optional<float> who_done_at;
  std::optional<float> who_asked_at;
  // Unset, true and false are three states; draw_console_frame treats unset like true.
  std::optional<bool> server_patched;
  std::uint8_t server_number = 0;
  // Commands tab
  std::size_t group = 0;
  // Row within group. command_at cuts either number to the last entry when it is too large.
  std::size_t command = 0;
  // Row number by placeholder name; a missing name means row 0. The keys are views and the map
  // does not own their text, so take them from shared_placeholder_name and not from a temporary
  // string.
  std::unordered_map<std::string_view, std::size_t> choices;
  std::optional<std::string_view> open_choice;
  // Item maker tab
  std::string search;
  std::uint32_t kind_filter = 0;
  Takes takes;
  ItemPlan plan;
  // Tells a real pick from the default plan, whose zeros would also read as group 0, index 0.
  bool has_plan = false;
  std::uint8_t target = 0;
  std::vector<ItemPlan> recent;
  // All tabs
  ConsoleTab tab = ConsoleTab::Players;
  // Unsigned: 0 minus 1 would wrap to 4294967295, so a negative act::Scroll step needs a stop at
  // 0.
  std::array<std::uint32_t, 3> scroll{};
  std::optional<Status> status;
  std::optional<std::string> pending;
  // On the clock of Time::elapsed_secs; send_console_command sets it four seconds ahead.
  float answer_until = 0.0f;
  bool redraw = false;
  FieldsKey fields_built_for;
};

void set_console_status(Console& console, std::string_view text, engine::Color colour);

// Console colours (components / 255).
inline constexpr engine::Color rgb(int r, int g, int b, int a = 255) {
  // rgb(255, 90, 60) gives about 1.0, 0.353, 0.235 and alpha 1.0. Nothing clamps, so keep
  // components from 0 to 255.
  return engine::Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                       static_cast<float>(a) / 255.0f};
}
inline constexpr engine::Color kSentColour = rgb(230, 220, 200);
inline constexpr engine::Color kErrorColour = rgb(255, 90, 60);

namespace act {
// An action without data is an empty struct: its type alone tells it apart, and two of the same
// type are equal. Each act defines == because comparing two Act variants needs it of every
// alternative.
struct Toggle { friend bool operator==(const Toggle&, const Toggle&) = default; };
struct Tab { std::uint32_t index = 0; friend bool operator==(const Tab&, const Tab&) = default; };
struct Refresh { friend bool operator==(const Refresh&, const Refresh&) = default; };
// Owns the name, so the act still means the same player after the list is replaced or reordered.
struct PickPlayer { std::string name; friend bool operator==(const PickPlayer&, const PickPlayer&) = default; };
struct PlayerAction { std::uint32_t row = 0; friend bool operator==(const PlayerAction&, const PlayerAction&) = default; };
struct PlayerPreset { std::uint32_t row = 0; friend bool operator==(const PlayerPreset&, const PlayerPreset&) = default; };
struct MovePlayer { friend bool operator==(const MovePlayer&, const MovePlayer&) = default; };
struct Scroll { std::int32_t by = 0; std::uint32_t list = 0; friend bool operator==(const Scroll&, const Scroll&) = default; };
struct Group { std::uint32_t index = 0; friend bool operator==(const Group&, const Group&) = default; };
struct Command { std::uint32_t index = 0; friend bool operator==(const Command&, const Command&) = default; };
struct SendCommand { friend bool operator==(const SendCommand&, const SendCommand&) = default; };
// Does not own name: the view needs storage that outlives the act, such as shared_placeholder_name
// returns.
struct OpenChoice { std::string_view name; friend bool operator==(const OpenChoice&, const OpenChoice&) = default; };
struct Choose { std::uint32_t row = 0; std::string_view name; friend bool operator==(const Choose&, const Choose&) = default; };
struct PickItem { std::uint8_t group = 0; std::uint16_t index = 0; friend bool operator==(const PickItem&, const PickItem&) = default; };
struct KindStep { std::int32_t by = 0; friend bool operator==(const KindStep&, const KindStep&) = default; };
struct LevelStep { std::int32_t by = 0; friend bool operator==(const LevelStep&, const LevelStep&) = default; };
struct OptionStep { std::int32_t by = 0; friend bool operator==(const OptionStep&, const OptionStep&) = default; };
struct ToggleLuck { friend bool operator==(const ToggleLuck&, const ToggleLuck&) = default; };
struct ToggleSkill { friend bool operator==(const ToggleSkill&, const ToggleSkill&) = default; };
struct ToggleExcellent { std::uint8_t bit = 0; friend bool operator==(const ToggleExcellent&, const ToggleExcellent&) = default; };
struct NextAncient { friend bool operator==(const NextAncient&, const NextAncient&) = default; };
struct AncientBonus { friend bool operator==(const AncientBonus&, const AncientBonus&) = default; };
struct Target { std::uint8_t who = 0; friend bool operator==(const Target&, const Target&) = default; };
struct Create { friend bool operator==(const Create&, const Create&) = default; };
struct PickRecent { std::size_t index = 0; friend bool operator==(const PickRecent&, const PickRecent&) = default; };
}  // namespace act

// One console action; the variant's order is its tag.
using Act = std::variant<act::Toggle, act::Tab, act::Refresh, act::PickPlayer, act::PlayerAction, act::PlayerPreset,
                         act::MovePlayer, act::Scroll, act::Group, act::Command, act::SendCommand, act::OpenChoice,
                         act::Choose, act::PickItem, act::KindStep, act::LevelStep, act::OptionStep, act::ToggleLuck,
                         act::ToggleSkill, act::ToggleExcellent, act::NextAncient, act::AncientBonus, act::Target,
                         act::Create, act::PickRecent>;

// A click area of the console body: pressing it writes its act.
struct Hit {
  // A Hit made without an act holds act::Toggle, the first alternative, so set it explicitly.
  Act act;
};
// The command window's console button.
struct ConsoleButton {};


}  // namespace orv::gm
