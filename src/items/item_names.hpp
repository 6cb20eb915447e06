#pragma once
// Item names as every window, label and chat link shows them: the plain name, the name with its
// level and the colour it is drawn in, and the option words of bag and ground labels.
//
// Besides the compiled-in tables, names read the ancient set tables, the numbered game texts (as
// they stand, and spaced as item names show them) and the skill names. The texts belong to other
// parts of the client and are installed here as plain functions (set_game_text_source,
// set_spaced_text_source, set_skill_name_source); until then they give empty texts.
#include "items/item.hpp"
#include "items/item_sets.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::items {

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

struct ColouredName {
  std::string text;
  Rgb8 colour;
};

using GameTextSource = std::string (*)(std::uint32_t number);
using SkillNameSource = std::string (*)(std::uint16_t skill);
void set_game_text_source(GameTextSource source);
void set_spaced_text_source(GameTextSource source);
void set_skill_name_source(SkillNameSource source);

// What naming reads besides the compiled-in tables.
struct NameSources {
  const ItemSets* sets = nullptr;  // nothing: no kind is part of a set
  GameTextSource game_text = nullptr;
  SkillNameSource skill_name = nullptr;
  GameTextSource spaced_text = nullptr;  // a game text as item names show it
};
// The process-wide set tables and the installed text sources.
NameSources installed_name_sources();

// The name built from level-dependent texts for the special kinds; nothing for other kinds and
// for levels those kinds do not name. `base` is the kind's plain name.
std::optional<std::string> special_item_name(const Item& item, std::string_view base, const NameSources& sources);
std::optional<std::string> special_item_name(const Item& item, std::string_view base);

// The fixed colour of some jewels, boxes and event kinds.
std::optional<Rgb8> special_item_colour(std::uint8_t group, std::uint16_t index);

// The plain name: the special name, else the definition's name with an ancient copy's set name
// in front ("Item 12/73" for a kind without a named definition).
std::string item_name(const Item& item, const NameSources& sources);
std::string item_name(const Item& item);

// The name with " +level" (unless the kind never shows one) and the colour it is drawn in.
ColouredName item_display_name(const Item& item, const NameSources& sources);
ColouredName item_display_name(const Item& item);

// The display name with " +Skill", " +Option" and " +Luck" as they apply, except for kinds with
// a fixed colour.
ColouredName item_name_suffixes(const Item& item, const NameSources& sources);
ColouredName item_name_suffixes(const Item& item);

}  // namespace orv::items
