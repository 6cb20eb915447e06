#pragma once
// The bodies the actor messages build, on model assembly: a monster's or NPC's own model (with the
// Velisse wings where asked), a character from its look, the bare body under a ring monster's
// skin, the supply stall's box, and a character rebuilt after a look change; each with the model
// top its name box stands on. Without the renderer's stores (tools, tests) nothing is drawn and
// the actor still counts as built.
#include "actors/actor.hpp"
#include "actors/looks/animation_rules.hpp"
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace orv::world {
struct TerrainMap;
}

namespace orv::actors {

struct MessageContext;

// A built body: whether it was made, the model file it came from, its highest posed point above
// the feet (0: unknown), its number of actions (0: unknown) and whether wings were hung on it.
struct BuiltModel {
  bool built = false;
  std::string model_file;
  float top = 0.0f;
  std::size_t actions = 0;
  bool wings = false;
};

// Takes a motion set into the actor's record; a player's set dies with action 231 at 11.25.
void take_motion_set(Actor& actor, const MotionSet& set, bool player_form);

// The model of monster key `model_key` under `actor`; with `velisse_wings` the wings of group 12,
// index 0 hang on its bone 19 as one more part.
BuiltModel build_monster_body(engine::World& world, engine::Entity actor, std::uint16_t model_key,
                              bool velisse_wings = false);
// A character body from class code, stage and look under `actor`.
BuiltModel build_player_body(engine::World& world, engine::Entity actor, std::int32_t class_code, std::uint8_t stage,
                             const ActorLook& look, bool weapons_on_back);
// "Player/player.bmd" alone, with no parts, under `actor`.
void build_bare_player_body(engine::World& world, engine::Entity actor);
// Whether a model file can be read from the game data (always, where nothing is drawn).
bool model_loads(engine::World& world, std::string_view model_file);
// The supply stall's box beside classes 376 and 377, turned by `yaw` radians against the actor and
// lit by `light`, the ground's light where it stands.
void spawn_stall_box(engine::World& world, engine::Entity actor, float yaw, glm::vec3 light);
// The body and motion set of an actor drawn as a player after a look change or a change of its
// safe bit or carry state, on the current map (none between maps): the weapons go on the back or
// into the hands as the safe bit and action choose.
void rebuild_actor_body(engine::World& world, const world::TerrainMap* map, engine::Entity entity, Actor& actor);
void rebuild_actor_body(MessageContext& ctx, engine::Entity entity, Actor& actor);

}  // namespace orv::actors
