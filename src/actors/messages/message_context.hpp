#pragma once
// What the handlers of the actor system share within one run of it.
#include "actors/actor.hpp"
#include "actors/messages/actor_messages.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/entity.hpp"
#include "net/events.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {
class World;
}
namespace orv::world {
struct TerrainMap;
}

namespace orv::actors {

struct MessageContext {
  engine::World& world;
  ActorMessageState& state;
  const world::TerrainMap* map = nullptr;  // none between maps
  float now = 0.0f;                        // seconds since start
  bool siege = false;

  std::uint16_t map_number() const;
  std::span<const std::uint8_t> attributes() const;
  bool safe_tile(Tile t) const;
  float height_at(float x, float y) const;
  glm::vec3 tile_centre(Tile t) const;  // map frame: x, y on the ground, height third
  Actor* actor(std::uint16_t index, engine::Entity* entity = nullptr);
  std::optional<Tile> hero_tile() const;
};

// "[x, y]"
std::string tile_text(Tile t);
Tile tile_under(glm::vec3 at);

// Despawns an actor's entity with everything under it and its monster skin.
void despawn_actor(engine::World& world, engine::Entity entity);
// Removes an actor: its registry entry first, then its entity with everything under it.
void remove_actor(MessageContext& ctx, std::uint16_t index);

void play_standing(engine::World& world, engine::Entity entity, const Actor& actor);

// Takes a tile at once: with a short glide when it is near and the actor may glide, else snapped.
void snap_or_glide(MessageContext& ctx, engine::Entity entity, Actor& actor, Tile tile, bool may_glide);
void face(engine::World& world, engine::Entity entity, float heading);

// Creation and leaving view.
void create_actor(MessageContext& ctx, const net::InView& view);
void leave_view(MessageContext& ctx, const net::OutOfView& gone);

// Walks, positions, actions, casts and looks. False: the actor is not there yet.
bool place_actor(MessageContext& ctx, std::uint16_t index, Tile tile);
bool walk_actor(MessageContext& ctx, const net::Walked& walk, bool fresh);
void attack_on_hero(MessageContext& ctx, const net::Swing& swing);
bool act(MessageContext& ctx, const RawAction& action);
bool cast_on_target(MessageContext& ctx, const net::SkillUsed& cast);
bool cast_at_spot(MessageContext& ctx, const net::AreaSkill& cast);
void change_look(MessageContext& ctx, const net::GearChanged& change);
void event_pose(MessageContext& ctx, std::uint8_t byte3);

}  // namespace orv::actors
