#pragma once
// The account's characters on the select stage: one model per character in a row of five slots,
// name plates over them, the slot lighting that follows the pick, and the aurora ring under the
// picked character in the enhanced look.
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "net/events.hpp"

#include <glm/vec3.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::login {

// A name plate over the character of a slot.
struct Plate {
  std::size_t slot = 0;
  engine::Entity model;  // the slot root the plate follows
};
// The glow ring under the picked character.
struct Aurora {};

// Builds a player character's model (body, gear, weapons, wings) under `holder` and returns its
// animation state in the standing action (the select stage and the ship's deck). The program
// installs the actors' builder at start-up; without one (tests, tools) the slots stand empty and
// only their plates show.
using BuildCharacterModel = std::optional<assets::Animated> (*)(assets::AssetContext& ctx, engine::Commands& commands,
                                                                 engine::Entity holder,
                                                                 const net::CharacterEntry& character);
struct CharacterModels {
  BuildCharacterModel build = nullptr;
};

// Slot i of the row in stage coordinates (z = 0 the stage level): x = 176 + 140 (i - 2), y = 200.
glm::vec3 slot_position(std::size_t slot);
// How far a character is raised by what it rides: 30 on item 13/3, else 0.
float mount_lift(const net::CharacterEntry& character);
// Whether the worn companion is a mount (item group 13, index 2, 3, 4 or 37).
bool rides(const net::CharacterEntry& character);
// "Kaelith" ... "Ostrane" for class codes 1..5, empty otherwise.
std::string_view slot_class_text(std::uint32_t class_code);
// The plate's three lines: name; class and level; the commoner title.
std::string plate_text(const net::CharacterEntry& character);

// The light a slot's model is brought to.
struct SlotLightInput {
  bool picked = false;      // a character is picked
  bool selected = false;    // ... and it stands in this slot
  bool enhanced = false;
  float t = 0.0f;           // elapsed seconds
};
float slot_light_target(const SlotLightInput& in);

// Whether the aurora shows: enhanced, a character picked, no window or dialog over the stage, and
// the selected slot among the characters shown.
bool aurora_shown(bool enhanced, bool picked, bool covered, std::size_t selected_slot, std::size_t characters);

// Each frame on the select screen.
void show_select_characters(engine::World& world);
void show_aurora(engine::World& world);
// Keeps each plate over its model (after the camera has moved, before the UI is laid out).
void place_plates(engine::World& world);

}  // namespace orv::login
