#pragma once
// The pet module's systems, the pet window's button components and the window's shown values.
#include "engine/core/world.hpp"
#include "item_info/equipment.hpp"
#include "pet/pets.hpp"

#include <cstdint>
#include <optional>

namespace orv::pet {

// The pet window's tab images (0 the horse, 1 the raven) and raven order buttons (0..3).
struct Tab {
  std::uint64_t index = 0;
};
struct Command {
  std::uint8_t number = 0;
};

bool zaldrin_castle_map(std::uint16_t map);

// The figures the window shows for the current tab's pet.
struct ShownValues {
  std::uint32_t min_damage = 0, max_damage = 0, attack_rate = 0, attack_speed = 0;
  std::uint64_t experience_needed = 0;
  friend bool operator==(const ShownValues&, const ShownValues&) = default;
};
struct HeroFigures {
  std::uint16_t strength = 0, command = 0;
  std::uint16_t horse_skill_damage = 0;  // skill 62's damage value, 0 without it
  std::uint32_t weapon_bonus = 0;        // the raven's bonus from the weapon in slot 0
};
ShownValues pet_shown_values(std::uint64_t tab, std::uint8_t level, const HeroFigures& hero);
// The raven's damage bonus from the weapon: 0 without a weapon, a definition or a power figure.
std::uint32_t raven_weapon_bonus(const std::optional<items::Item>& weapon, item_info::ItemDefLookup lookup);

// Input group, before the hero's input set.
void pick_raven_command_by_key(engine::World& world);
void send_raven_command_on_click(engine::World& world);
void send_skill_bar_raven_command(engine::World& world);

// World group, in this order.
void read_pet_answers(engine::World& world);
void close_pet_window_with_character_window(engine::World& world);
void watch_worn_pets(engine::World& world);
void pick_pet_tab(engine::World& world);
void pick_raven_command_in_window(engine::World& world);
void draw_pet_window(engine::World& world);

}  // namespace orv::pet
