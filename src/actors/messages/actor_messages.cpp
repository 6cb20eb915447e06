// The actor system's message loop: held messages first, then this frame's in arrival order; the
// view cleared, the just-created flags and summon owners noted, and every actor forgotten on a
// map switch.
#include "actors/messages/actor_messages.hpp"

#include "actors/actor_seams.hpp"
#include "actors/messages/message_context.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "siege_war/siege_war.hpp"
#include "world/components.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>

#include <cmath>

namespace orv::actors {

// 0 is also the answer when no map is loaded; code that must tell the two apart has to test map
// itself.
std::uint16_t MessageContext::map_number() const { return map != nullptr ? map->record.map : 0; }

// Without a map the span is empty, which makes every tile unsafe in safe_tile.
std::span<const std::uint8_t> MessageContext::attributes() const {
  if (map == nullptr) return {};
  return map->terrain.attributes;
}

bool MessageContext::safe_tile(Tile t) const {
  const auto grid = attributes();
  if (t.first < 0 || t.first > 255 || t.second < 0 || t.second > 255) return false;
  // The grid is stored row by row, 256 tiles to a row: tile [3, 2] is cell 3 + 256 * 2 = 515. The
  // range test above matters because an x of 256 would otherwise read the start of the next row.
  // Bit 0 marks safe ground.
  const std::size_t at = static_cast<std::size_t>(t.first) + 256u * static_cast<std::size_t>(t.second);
  return at < grid.size() && (grid[at] & 1) != 0;
}

float MessageContext::height_at(float x, float y) const {
  // A missing or short height grid gives ground level 0 instead of a read past its end.
  if (map == nullptr || map->terrain.heights.size() < terrain::kCells) return 0.0f;
  return terrain::terrain_height_at(map->terrain, x, y);
}

// Tiles are 100 units wide and the half puts the point in the middle: tile [10, 20] is at 1050,
// 2050, with z taken from the ground there.
glm::vec3 MessageContext::tile_centre(Tile t) const {
  const float x = (static_cast<float>(t.first) + 0.5f) * 100.0f;
  const float y = (static_cast<float>(t.second) + 0.5f) * 100.0f;
  return {x, y, height_at(x, y)};
}

// Gives null for an unknown index and then leaves entity untouched, so callers should look at the
// pointer before they use the entity.
Actor* MessageContext::actor(std::uint16_t index, engine::Entity* entity) {
  const auto found = world.get_resource<Actors>() ? world.resource<Actors>().find(index) : std::nullopt;
  if (!found) return nullptr;
  if (entity != nullptr) *entity = *found;
  return world.get_mut<Actor>(*found);
}

std::optional<Tile> MessageContext::hero_tile() const {
  const auto at = world::hero_translation(world);
  if (!at) return std::nullopt;
  return tile_under(*at);
}

std::string tile_text(Tile t) { return fmt::format("[{}, {}]", t.first, t.second); }

Tile tile_under(glm::vec3 at) {
  return {orv::terrain::tile_of(at.x), orv::terrain::tile_of(at.y)};
}

void despawn_actor(engine::World& world, engine::Entity entity) {
  // A ringed player's monster skin hangs from the map root beside it and goes with it.
  std::vector<engine::Entity> skins;
  // The skins are gathered before any is despawned, so the query isn't changed while it is being
  // walked.
  for (auto [skin, of] : world.query<const SkinOf>()) {
    if (of.owner == entity) skins.push_back(skin);
  }
  for (const engine::Entity skin : skins) world.despawn(skin);
  world.despawn(entity);
}

// An unknown index is simply ignored, so create_actor can call this without asking first. The
// entry is erased before the entity goes, so the index doesn't point to a dead one.
void remove_actor(MessageContext& ctx, std::uint16_t index) {
  Actors& actors = ctx.world.resource_mut<Actors>();
  const auto found = actors.find(index);
  if (!found) return;
  actors.by_index.erase(index);
  despawn_actor(ctx.world, *found);
}

// Puts the model back on the actor's idle action, looping. The current frame isn't reset here.
void play_standing(engine::World& world, engine::Entity entity, const Actor& actor) {
  if (auto* model = world.get_mut<assets::Animated>(entity)) {
    model->action = static_cast<std::size_t>(actor.idle.action);
    model->speed = actor.idle.speed;
    model->looping = true;
    model->hold_frame = 0.0f;
  }
}

// The actor's tile changes at once in both cases; what differs is the drawn body. Under 600 units,
// six tiles, it may glide: the transform stays and a glide of 0.6 is noted. Five tiles away
// glides, exactly six snaps, and traps snap at any distance.
void snap_or_glide(MessageContext& ctx, engine::Entity entity, Actor& actor, Tile tile, bool may_glide) {
  actor.tile = tile;
  actor.path.clear();
  auto* transform = ctx.world.get_mut<engine::Transform>(entity);
  if (transform == nullptr) return;
  const glm::vec3 centre = ctx.tile_centre(tile);
  // Measured on the ground alone; a flyer's height doesn't count toward the limit.
  const float distance = std::hypot(transform->translation.x - centre.x, transform->translation.y - centre.y);
  if (may_glide && distance < 600.0f && !is_trap_class(actor, ctx.siege)) {
    actor.glide = 0.6f;
    return;
  }
  transform->translation = centre;
}

void face(engine::World& world, engine::Entity entity, float heading) {
  if (auto* transform = world.get_mut<engine::Transform>(entity)) {
    transform->rotation = glm::angleAxis(heading, glm::vec3(0.0f, 0.0f, 1.0f));
  }
}

namespace {

void clear_view(MessageContext& ctx) {
  Actors& actors = ctx.world.resource_mut<Actors>();
  ORV_LOG(info, "orv_client::actors", "actors: view cleared ({} forgotten)", actors.by_index.size());
  // The index is emptied before the entities go, so no lookup can meet a half-cleared view.
  const auto entries = std::exchange(actors.by_index, {});
  for (const auto& [index, entity] : entries) despawn_actor(ctx.world, entity);
}

// Stores the flagged indices until the matching in-view record comes, when take_just_created uses
// them up. The appearance byte is only logged.
void note_just_created(MessageContext& ctx, std::span<const std::uint8_t> raw) {
  const JustCreated flags = just_created_flags(raw);
  if (flags.player_appearance) {
    ORV_LOG(info, "orv_client::actors", "actors: C2 12 {} appearance byte 1 = {:#04x} (not read)",
            flags.player_appearance->first, flags.player_appearance->second);
    if (!flags.indices.empty()) {
      ORV_LOG(info, "orv_client::actors", "actors: player {} just made, fades in", flags.indices.front());
    }
  }
  for (const std::uint16_t index : flags.indices) ctx.state.new_indices.insert(index);
}

// Whether the message was dealt with; false asks for it to be held.
bool dispatch(MessageContext& ctx, const net::NetEvent& event, bool fresh) {
  if (const auto* raw = std::get_if<net::Raw>(&event)) {
    const auto& b = raw->bytes;
    // The view is cleared before new flags are noted. Both are done for fresh messages alone: a
    // held packet had them done a frame ago, and doing them again would wipe new actors or raise
    // used flags once more.
    if (fresh && is_teleport_packet(b)) clear_view(ctx);
    if (fresh) note_just_created(ctx, b);
    // The hero's own action counts as dealt with, so it isn't held. For others the result of act
    // decides whether the packet waits.
    if (const auto a = raw_action(b)) return a->index == kHeroIndex || act(ctx, *a);
    // The length test comes first because the fourth byte is read.
    if (fresh && b.size() >= 4 && b[0] == 0xC1 && b[2] == 0x9B) event_pose(ctx, b[3]);
    return true;
  }
  if (const auto* view = std::get_if<net::InView>(&event)) {
    create_actor(ctx, *view);
  } else if (const auto* owner = std::get_if<net::SummonOwner>(&event)) {
    ORV_LOG(info, "orv_client::actors", "actors: {} belongs to {} (C2 1F: a summon, or a Golden Cowbell's Tarn)",
            owner->index, owner->owner);
    // Kept until create_actor makes the actor with this index; a second message for the same index
    // replaces the name.
    ctx.state.summon_owners[owner->index] = owner->owner;
  } else if (const auto* gone = std::get_if<net::OutOfView>(&event)) {
    leave_view(ctx, *gone);
  } else if (std::holds_alternative<net::Respawned>(event)) {
    clear_view(ctx);
  } else if (const auto* moved = std::get_if<net::Moved>(&event)) {
    // A move with no index, or with a map named, isn't handled here and still counts as dealt
    // with.
    if (moved->who && !moved->map) return place_actor(ctx, *moved->who, Tile{moved->x, moved->y});
  } else if (const auto* walk = std::get_if<net::Walked>(&event)) {
    return walk_actor(ctx, *walk, fresh);
  } else if (const auto* swing = std::get_if<net::Swing>(&event)) {
    // Swings at anyone but the hero are passed over, and a swing isn't held.
    if (fresh && swing->target && *swing->target == kHeroIndex) attack_on_hero(ctx, *swing);
  } else if (const auto* cast = std::get_if<net::SkillUsed>(&event)) {
    return cast_on_target(ctx, *cast);
  } else if (const auto* area = std::get_if<net::AreaSkill>(&event)) {
    return cast_at_spot(ctx, *area);
  } else if (const auto* look = std::get_if<net::GearChanged>(&event)) {
    if (fresh) change_look(ctx, *look);
  }
  return true;
}

}  // namespace

void leave_view(MessageContext& ctx, const net::OutOfView& gone) {
  ORV_LOG(info, "orv_client::actors", "actors: gone {}", fmt::join(gone.indexes, ", "));
  for (const std::uint16_t index : gone.indexes) {
    engine::Entity entity;
    const Actor* actor = ctx.actor(index, &entity);
    if (actor == nullptr) continue;
    const bool summon = actor->owner.has_value();
    // Notes the time a living summon left, so that one back within 3 s doesn't fade in again.
    // Classes 700 and 701 are left out.
    if (summon && actor->class_number != 700 && actor->class_number != 701 && !actor->dying) {
      ctx.state.gone_at[index] = ctx.now;
    }
    if (look_present(actor->look)) {
      ORV_LOG(info, "orv_client::actors", "actors: player {} ({}) left our view, removed", actor->name, index);
    }
    // Must stay last in the loop: the actor pointer read above belongs to the entity removed here.
    remove_actor(ctx, index);
  }
}

void forget_actors_on_map_switch(engine::World& world) {
  bool switched = false;
  // The loop reads every switch message through, so several in one frame still clear the view
  // once.
  for (const world::MapSwitched& m : world.read<world::MapSwitched>()) {
    (void)m;
    switched = true;
  }
  if (!switched) return;
  Actors& actors = world.init_resource<Actors>();
  const auto entries = std::exchange(actors.by_index, {});
  for (const auto& [index, entity] : entries) despawn_actor(world, entity);
}

void actor_messages(engine::World& world) {
  ActorMessageState& state = world.local<ActorMessageState>();
  world.init_resource<Actors>();
  // The frame's messages are copied first: creating actors spawns entities as the loop goes.
  std::vector<net::NetEvent> fresh;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) fresh.push_back(e);
  // Held messages alone are reason enough to go on, or they would wait until the next new message.
  if (fresh.empty() && state.held_messages.empty()) return;

  const engine::Time* time = world.get_resource<engine::Time>();
  MessageContext ctx{world, state, world.get_resource<world::TerrainMap>(), time ? time->elapsed_secs : 0.0f,
                     siege_war::crown_open()};
  // The held list is emptied before either loop, so what the fresh loop adds to it is kept for the
  // next frame and not mixed with the old ones.
  const std::vector<net::NetEvent> held = std::exchange(state.held_messages, {});
  // The held messages go first, as the older ones; a held message whose actor is still missing is
  // dropped, so a message waits one frame at most.
  for (const net::NetEvent& e : held) dispatch(ctx, e, false);
  for (net::NetEvent& e : fresh) {
    // The event is moved only after dispatch has refused it, so dispatch sees it whole.
    if (!dispatch(ctx, e, true)) state.held_messages.push_back(std::move(e));
  }
}

}  // namespace orv::actors
