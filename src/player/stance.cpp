/*
 * Picks the looping action and speed the hero's model plays. hero_stances derives the stand, walk
 * and run pairs from gear, class and map; choose_stance selects one each frame and applies it only
 * when the playing action gives way. A one-shot action is known by looping being false, and
 * switching to a stance turns looping back on.
 */
#include "player/stance.hpp"

#include "actors/looks/animation_rules.hpp"
#include "engine/log/log.hpp"
#include "player/hero_access.hpp"

namespace orv::player {
namespace {

bool event_map(std::uint16_t m) { return (m >= 11 && m <= 23) || m == 52 || m == 53; }

void switch_to(assets::Animated& model, StancePair pair) {
  // The frame restarts only when the action changes, so setting the same stance every frame does
  // not freeze it at frame 0. The blend must be stored before action and frame are overwritten.
  if (model.action != pair.action) {
    model.blend = assets::ActionBlend{model.action, model.frame};
    model.action = pair.action;
    model.frame = 0.0f;
    model.hold_frame = 0.0f;
  }
  model.speed = pair.speed;
  model.looping = true;
}

}  // namespace

Stances hero_stances(const Player& hero, std::uint16_t map) {
  actors::GearLook gear;
  for (std::size_t i = 0; i < gear.slots.size(); ++i) {
    const WornSlot& w = hero.worn[i];
    gear.slots[i] = actors::GearSlot{w.index, w.group, w.level, w.spare, w.state};
  }
  const bool town = hero.in_safe_zone && !event_map(map);
  const actors::MotionSet set = actors::motion_set_on_map(map, hero.class_code, gear, hero.in_safe_zone, town);
  return Stances{{set.idle.action, set.idle.speed}, {set.walk.action, set.walk.speed}, {set.run.action, set.run.speed}};
}

void set_stance(assets::Animated& model, StancePair pair) { switch_to(model, pair); }

void choose_stance(assets::Animated& model, const Player& hero, std::uint16_t map, bool moved, bool run,
                   bool idle_turn_allowed) {
  const Stances s = hero_stances(hero, map);
  const StancePair pair = moved ? (run ? s.run : s.walk) : s.stand;
  // A dead or posing hero keeps its action, so the pose has to be reset before a stance can
  // return.
  if (hero.dead || hero.pose) return;
  bool gives_way;
  // A looping action gives way at once, except action 72 while the idle turn is not allowed. A
  // one-shot action gives way to movement, or on its last frame unless it is action 72.
  if (model.looping) gives_way = !(model.action == 72 && !idle_turn_allowed);
  else gives_way = moved || (model.action != 72 && at_last_frame(model));
  if (!gives_way) return;
  if (model.action >= 38 && model.action <= 156 && model.action != pair.action) {
    // Only for the log: frame 12 at speed 8 reads 1.5 s, and a speed of zero reads 0 instead of
    // dividing.
    const float seconds = model.speed > 0.0f ? model.frame / model.speed : 0.0f;
    if (hero.glide > 0.0f) {
      ORV_LOG(info, "orv_client::player",
              "player: action {} ended at frame {:.1f} of {:.0f} at {:.3f} s, stance {} starts in the slide (glide {:.2f} s left)",
              model.action, model.frame, key_count(model), seconds, pair.action, hero.glide);
    } else {
      ORV_LOG(info, "orv_client::player", "player: action {} ended at frame {:.1f} of {:.0f} at {:.3f} s, stance {} starts",
              model.action, model.frame, key_count(model), seconds, pair.action);
    }
  }
  if (pair.action != model.action) {
    if (!hero.in_safe_zone && (map == 7 || (map >= 24 && map <= 29) || map == 36)) {
      ORV_LOG(info, "orv_client::player", "player: stance {} (Oshkara swim)", pair.action);
    }
    if (pair.action >= 142 && pair.action <= 144) {
      ORV_LOG(info, "orv_client::player", "player: stance {} (the halvander's blade: two-hand-two)", pair.action);
    }
  }
  switch_to(model, pair);
}

void start_castle_rush(assets::Animated& model) {
  model.blend = assets::ActionBlend{model.action, model.frame};
  model.action = 228;
  model.frame = 0.0f;
  model.speed = 8.0f;
  // Not looping, so choose_stance leaves the rush alone until the hero moves or the last frame is
  // reached.
  model.looping = false;
  ORV_LOG(info, "orv_client::player", "player: the castle opens, rush");
}

void end_action_at_map_change(assets::Animated& model, const Player& hero, std::uint16_t map) {
  if (model.looping || at_last_frame(model)) return;
  const StancePair stand = hero_stances(hero, map).stand;
  const auto old = model.action;
  switch_to(model, stand);
  ORV_LOG(info, "orv_client::player", "player: action {} under way at the map change ends, stance {}", old, stand.action);
}

}  // namespace orv::player
