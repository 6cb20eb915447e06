#pragma once
// Small rules about monsters and NPCs drawn with a character's or their own model: the classes
// that wear player gear, the head-turn bone of a model, the look kind of a monster.
#include "actors/actor.hpp"
#include "actors/looks/gear_look.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::actors {

// Classes 15, 29, 47, 52, 54 and 151: their two held items in the hands, the rest empty.
std::optional<GearLook> monster_gear(std::uint16_t class_number);

// The bone a model turns its head with: 20 for "Player/player.bmd", a table for the numbered
// monster models 1 to 73 (file name compared without case), none otherwise.
std::optional<std::size_t> model_bone_by_path(std::string_view model_path);

// 0, 1 or 2 for a few monster classes without a character class; 255 for every other actor.
std::uint8_t monster_look_kind(const Actor& actor);

}  // namespace orv::actors
