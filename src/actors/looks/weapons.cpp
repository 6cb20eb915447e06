/*
 * Keeps the weapons of actors drawn as players in the right place: on the back or in the hand, and
 * out of sight during a throw. One pass compares the stored carry flags with the tile and action,
 * and asks for a rebuild where they differ. The other arms a per-actor flag from skill events,
 * then counts clock ticks down against the animation. Both gather their changes while querying and
 * apply them after the loop.
 */
#include "actors/log_target.hpp"
#include "actors/looks/character_model.hpp"
// Weapons carried on the back in safe zones and on event poses, and the weapon hidden while it is
// thrown.
#include "actors/motion/frame_rules.hpp"
#include "actors/messages/actor_bodies.hpp"
#include "actors/looks/animation_rules.hpp"
#include "actors/motion/frame_systems.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "world/terrain/terrain_map.hpp"

#include <vector>

namespace orv::actors {
namespace {

constexpr std::uint16_t kThrowSkill = 41;
constexpr std::uint32_t kThrowTicks = 15;

}  // namespace

void carry_weapons(engine::World& world) {
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  if (!map) return;
  const std::uint16_t map_no = map_number(map);
  std::vector<engine::Entity> rebuilds;
  for (auto [entity, actor, model] : world.query<const Actor, const assets::Animated>()) {
    if (actor.dying || !drawn_as_player(actor)) continue;
    const bool safe = safe_tile(map, actor.tile);
    const bool on_back = weapons_on_back(safe, model.action, map_no);
    if (safe != actor.on_safe_tile || on_back != actor.weapons_on_back) rebuilds.push_back(entity);
  }
  // A rebuild changes entities through the same world, so it waits until the query is finished and
  // looks the actor up again.
  for (engine::Entity e : rebuilds) {
    if (Actor* actor = world.get_mut<Actor>(e)) rebuild_actor_body(world, map, e, *actor);
  }
}

void hide_weapons(engine::World& world) {
  const Actors& actors = world.resource<Actors>();
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    std::uint16_t skill = 0, caster = 0;
    if (const auto* cast = std::get_if<net::SkillUsed>(&event)) {
      skill = cast->skill;
      caster = cast->caster;
    } else if (const auto* area = std::get_if<net::AreaSkill>(&event)) {
      skill = area->skill;
      caster = area->caster;
    } else {
      continue;
    }
    const auto entity = actors.find(caster);
    if (!entity) continue;
    // Any other skill by the same caster disarms the flag, so action 65 alone does not start the
    // countdown.
    if (WeaponHide* hide = world.get_mut<WeaponHide>(*entity)) hide->armed = skill == kThrowSkill;
  }

  const effects::Clock* clock = world.get_resource<effects::Clock>();
  const std::uint32_t ticks = clock ? clock->ticks_due : 0;
  struct Show {
    engine::Entity entity;
    bool show;
  };
  std::vector<Show> shows;
  for (auto [entity, actor, model, hide] : world.query<const Actor, const assets::Animated, WeaponHide>()) {
    if (!drawn_as_player(actor)) continue;
    const std::uint64_t a = model.action;
    const float frame = model.frame;
    bool hidden = false;
    if (a == 65 && hide.armed) {
      // With 2 ticks due per pass, reaching frame 5 sets 15, hides the weapon and leaves 13; six
      // more passes hide it, and the next, with 1 left, shows it.
      if (frame >= 5.0f) {
        hide.armed = false;
        hide.countdown = kThrowTicks;
      }
      hidden = hide.countdown > ticks;
      hide.countdown = hide.countdown > ticks ? hide.countdown - ticks : 0;
    } else {
      hidden = hide.countdown > ticks;
      hide.countdown = hide.countdown > ticks ? hide.countdown - ticks : 0;
      // The first frames of action 66 stay hidden even after the countdown has run out.
      if (!hidden) hidden = a == 66 && frame <= 4.0f;
    }
    const bool changed = hidden != hide.hidden;
    if (changed) {
      hide.hidden = hidden;
      ORV_LOG(info, kLog, "actors: {} weapon[0] {} (action {} frame {:.1f})", actor.index, hidden ? "hidden" : "shown",
              a, frame);
    }
    // Hiding is repeated on each pass, so meshes swapped in meanwhile are hidden too; showing is
    // done once, on the change.
    if (hidden || changed) shows.push_back({entity, !hidden});
  }
  for (const Show& s : shows) {
    // Only the hidden flags of the model's mesh entities change: the model record stays put.
    if (const auto* model = world.get<assets::Animated>(s.entity)) show_right_hand_item(world, *model, s.show);
  }
}

}  // namespace orv::actors
