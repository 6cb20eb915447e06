#pragma once
// The Brennisk fortress event (map 34): the server's BD answers kept in brennisk::Brennisk, the
// state request on arrival, the altar contracts, the combination machine's bonus and the fortress
// walk map that follows the occupation.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

#include "orv/tables/data_tables.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv::brennisk {

inline constexpr std::string_view kAltarQuestion = "brennisk_altar";

// "D", "C", "B", "A", "S" for ranks 0..4, "?" for any other.
std::string_view rank_letter(std::uint8_t rank);

// The walk-map file for an occupation byte.
std::string_view walk_map_file(std::uint8_t occupation);

void update_brennisk(engine::World& world);          // arrival and the BD answers
void click_altars(engine::World& world);             // AltarClick: the question or its refusal box
void answer_altars(engine::World& world);            // the question's answer: C1 06 BD 03
void keep_contract(engine::World& world);            // the hero kneels while the contract holds
void ask_machine_bonus(engine::World& world);        // C1 04 BD 09 when the combination machine opens
void apply_fortress_walk_map(engine::World& world);  // the occupation's walk map on map 34
void hide_veiled_monsters(engine::World& world);     // monsters under effect 27 vanish on map 34
void show_statue_barrier(engine::World& world);      // the statue's barrier follows the shield
void play_monster_skills(engine::World& world);      // C1 69: the monster turns and plays the skill's action

// The barrier's colour for a shield share at a time (seconds): red when low, pulsing below 11.
glm::vec3 barrier_colour(std::int32_t shield, float now);

// A monster's use of a skill on a target (C1 69).
struct MonsterSkillUse {
  std::uint16_t skill = 0;
  std::uint16_t monster = 0;
  std::uint16_t target = 0;
};
std::optional<MonsterSkillUse> parse_monster_skill(std::span<const std::uint8_t> packet);

// The action a monster plays for the skill at a place in its class's skill list.
std::size_t skill_action(std::size_t position);

// The monster classes' skill lists ("Local/MonsterSkill.bmd"), read on the first skill use unless
// already given.
struct MonsterSkills {
  tables::MonsterSkillTable table;
};

struct BrenniskPlugin {
  void build(engine::App& app);
};

}  // namespace orv::brennisk
