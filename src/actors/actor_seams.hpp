#pragma once
// What the actor system asks of model assembly, animation rules, name boxes, sounds and the
// walk-grid search. Each call sits behind one function in a *_seam.cpp file with a plain
// behaviour of its own until the module that owns it is connected.
#include "actors/actor.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace orv::actors {

// ---- models (model_seam.cpp)

// A built model: whether it was made, the model file it came from, its top above the feet (0:
// unknown) and its number of actions (0: unknown).
struct BuiltModel {
  bool built = false;
  std::string model_file;
  float top = 0.0f;
  std::size_t actions = 0;
};
// The monster or NPC model of a class (its model key may differ from the class) under `actor`.
BuiltModel spawn_monster_model(engine::World& world, engine::Entity actor, std::uint16_t model_key);
// A character body from class code, stage and look under `actor`.
BuiltModel spawn_player_model_parts(engine::World& world, engine::Entity actor, std::int32_t class_code,
                                    std::uint8_t stage, const ActorLook& look, bool weapons_on_back);
// The head bone of a model file, for actors that turn their heads.
std::optional<std::size_t> model_head_bone(std::string_view model_file);
// Hangs the Velisse wings (group 12, index 0) on bone 19 of a class 700 or 701 model; false when
// nothing was hung.
bool attach_wings(engine::World& world, engine::Entity actor);
// The supply stall's box beside classes 376 and 377, turned by `yaw` radians against the actor.
void spawn_stall_box(engine::World& world, engine::Entity actor, float yaw);
// Whether a model file can be read from the game data (always, where nothing is drawn).
bool model_loads(engine::World& world, std::string_view model_file);
// "Player/player.bmd" alone, with no parts, under `actor`.
void spawn_bare_player_model(engine::World& world, engine::Entity actor);
// A character body rebuilt in place after a look change.
void rebuild_player_parts(engine::World& world, engine::Entity actor, const Actor& record);
// A class's player-like look (class code, look, scale), if it has one.
struct PlayerLikeLook {
  std::int32_t class_code = 1;
  ActorLook look{};
  float scale = 1.0f;
};
std::optional<PlayerLikeLook> npc_player_look(std::uint16_t class_number);
// The height above the ground a monster class is made at (0: on the ground).
float monster_placement(std::uint16_t class_number);
// Whether the siege war is on (class 216 is no trap then).
bool siege_war_on();

// ---- animation rules (motion_seam.cpp)

struct MotionSet {
  Motion idle, walk, run, attack, die;
};
MotionSet motion_set_on_map(std::uint16_t map, std::int32_t class_code, const ActorLook& look, bool safe,
                            bool carry);
MotionSet monster_motion_set(std::uint16_t class_number, std::string_view model_file);
// The next attack action of an actor and its speed; raises its attack count.
Motion next_attack_action(Actor& actor);
// The cast action of an actor drawn as a player.
Motion skill_cast_action(std::uint16_t skill, const Actor& actor, std::uint16_t map);

// The weapon a monster class shoots with, if it shoots (a copy of a look with the bow in place).
std::optional<ActorLook> monster_gear(std::uint16_t class_number);
// Whether the look holds a bow or crossbow (the hand's reach is 2 or more).
bool shoots_arrows(const ActorLook& look);

// ---- arrows (arrow_seam.cpp)

// An arrow queued from `shooter` at `target` with a copy of the gear it is shot with.
void shoot_arrow(engine::World& world, engine::Entity shooter, engine::Entity target, const ActorLook& gear,
                 std::uint16_t skill);
// Arrows loosed from a point along headings (radians about the vertical axis).
void loose_arrows(engine::World& world, engine::Entity shooter, glm::vec3 from, std::span<const float> headings);
// The three-arrow volley of a monster dressed as a player toward a point.
void spawn_arrow_volley(engine::World& world, engine::Entity shooter, glm::vec3 toward);
// The spirits burst of class 358.
void persona_spirits(engine::World& world, engine::Entity caster);

// ---- the shared random generator (rng_seam.cpp)

// One draw in [0, 1) of the process-wide generator the actor and effect systems share.
float shared_draw();

// ---- name boxes (name_box_seam.cpp)

void spawn_name_box(engine::World& world, engine::Entity actor, const Actor& record);

// ---- sounds (sound_seam.cpp)

// A sound file played at a map-frame point.
void sound_at(engine::World& world, std::string_view path, glm::vec3 at);
std::optional<std::string> skill_sound_path(std::uint16_t skill);

// ---- walk-grid search (path_seam.cpp)

// Tiles from `from` toward `to` on the walk grid (start excluded); leads to the reachable tile
// closest to the goal when the goal cannot be reached. A tile past the grid's end is closed.
std::deque<Tile> path_between_tiles(std::span<const std::uint8_t> attributes, Tile from, Tile to);

}  // namespace orv::actors
