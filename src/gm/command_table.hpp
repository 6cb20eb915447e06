#pragma once
// The console's commands: templates of server command text with named placeholders, in seven
// groups; the Players tab's buttons, presets and Move form; the fixed choice lists and the travel
// list; the labels and default texts of the fields.
#include "gm/console.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ui {
struct Fields;
}

namespace orv::gm {

struct CommandTemplate {
  std::string_view label, text, help;
};
struct CommandGroup {
  std::string_view name;
  std::span<const CommandTemplate> rows;
};
struct Choice {
  std::string_view value, label;
};
struct TravelMap {
  std::uint16_t map = 0;
  std::string_view name;
};
struct PlayerButton {
  std::string_view label, text;
  bool asks_first = false;
};
struct ValuePreset {
  std::string_view label, text, field;
};

std::span<const CommandGroup> command_groups();
std::span<const TravelMap> travel_maps();
std::span<const PlayerButton> player_buttons();
std::span<const ValuePreset> value_presets();
inline constexpr std::string_view kMoveTemplate = "/move {char} {map} {x?} {y?}";

// A word that is a placeholder: its name (a view into the word) and whether it is optional.
struct Placeholder {
  std::string_view name;
  bool optional = false;
};
std::optional<Placeholder> placeholder_of(std::string_view word);
std::vector<std::string_view> template_placeholders(std::string_view text);

std::optional<std::span<const Choice>> placeholder_choices(std::string_view name);
// The shared copy of a placeholder name (choices and acts keep views of it).
std::string_view shared_placeholder_name(std::string_view name);
bool is_choice_placeholder(std::string_view name);  // map or a name with a choice list
std::string_view placeholder_label(std::string_view name);
std::string_view placeholder_default(std::string_view name);
std::string travel_label(const TravelMap& row);

std::size_t chosen_row(const Console& console, std::string_view name);
std::string choice_value(const Console& console, std::string_view name);
std::map<std::string, std::string, std::less<>> choice_values(const Console& console, std::span<const std::string_view> names);

const CommandTemplate& command_at(std::size_t group, std::size_t row);
void select_command_template(std::size_t group, std::size_t row, ui::Fields& fields);

}  // namespace orv::gm
