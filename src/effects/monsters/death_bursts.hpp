#pragma once
// Monsters that break apart when they fall: into bones, into rocks, or into rocks in the
// monster's own icy texture with ice shards and cold smoke, each with its breaking sound. On the
// Zaldrin Castle maps every fallen actor gets the castle's own death burst instead.
#include "effects/machinery/context.hpp"
#include "effects/machinery/spawn.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// The look kind of a breaking monster (`monster_look_kind`); 255 means it does not break.
enum class BreakKind : std::uint8_t { Bones = 0, Stones = 1, Ice = 2 };
std::string_view break_kind_name(BreakKind kind);

// True on the Zaldrin Castle maps (18 to 23 and 53).
bool zaldrin_castle_map(std::uint16_t map);

// The look of the rocks an icy monster breaks into: the texture beside its model with a cold
// tint. Nothing for other kinds, or for a class the monster table lacks.
std::optional<Retexture> break_retexture(BreakKind kind, std::uint16_t class_number);

// The pieces, shards, smoke and sound of one monster of class `class_number` breaking at `at`;
// returns the number of pieces (11 or 16).
std::uint32_t burst_monster(FxContext& ctx, BreakKind kind, std::uint16_t class_number, glm::vec3 at);

// System: one burst for every Fell message, whatever the effect clock says.
void burst_fallen_monsters(engine::World& world);

void add_death_burst_systems(engine::App& app);

}  // namespace orv::effects
