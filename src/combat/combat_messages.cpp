// The server's messages that matter to combat: hits (the pacing's answers, the arrows' landings,
// the flinches), the hero's own cast reports, the hero's death and the three messages after which
// the hero lives again; the unanswered swings are forgotten on every map switch.
#include "player_core/hero_state.hpp"
#include "actors/looks/animation_rules.hpp"
#include "actors/motion/frame_rules.hpp"
#include "combat/combat_systems.hpp"
#include "combat_core/targeting.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "shell/switches.hpp"
#include "world/world_state.hpp"

#include <cmath>
#include <string>

namespace orv::combat {
namespace {

// Old entries are removed when the next hit is noted: one from 10.0 s goes with a hit at 12.0 s
// but stays with one at 11.9 s. Between hits the lists can therefore hold older entries.
constexpr float kLandedSeconds = 2.0f;

// ORV_STALL, read once per run: unset or unreadable means no stall.
std::optional<std::pair<float, float>> stall_window() { return shell::orv_stall(); }

bool castle_or_event_plain_map(std::uint16_t map) { return (map >= 11 && map <= 23) || map == 52 || map == 53; }

std::optional<engine::Entity> hero_entity(engine::World& world) {
  for (auto [e] : world.query<>(engine::With<player::Player>{})) return e;
  return std::nullopt;
}

// Runs for each hit on someone else, whatever its damage: a blow for 0 still proves that the
// server answers, so the count towards the bar starts over.
void note_hit_on_other(engine::World& world, std::uint16_t struck, float now) {
  world.resource_mut<Stuck>().unanswered_swings.erase(struck);
  Landed& landed = world.resource_mut<Landed>();
  std::erase_if(landed.hits, [now](const auto& hit) { return now - hit.second >= kLandedSeconds; });
  std::erase_if(landed.answers, [now](float t) { return now - t >= kLandedSeconds; });
  landed.hits.emplace_back(struck, now);
  landed.answers.push_back(now);
}

// The window includes its start and excludes its end: with 10 to 20, an answer at 10.0 is withheld
// and one at 20.0 counts. Only the pacing is starved; the hit's other effects still happen.
void answer(engine::World& world, float now) {
  if (const auto window = stall_window(); window && window->first <= now && now < window->second) return;
  note_answer(world.resource_mut<Tokens>(), now);
}

// Does nothing for a living hero, so an ordinary map change leaves its action alone. For a dead
// one it ends the death pose by putting the model into the idle action of the new map.
void enter_world_alive(engine::World& world, player::Player& c, std::uint16_t map) {
  if (!c.dead) return;
  ORV_LOG(info, "orv_client::combat", "combat: entered the world, no longer dead");
  c.dead = false;
  const auto hero = hero_entity(world);
  assets::Animated* model = hero ? world.get_mut<assets::Animated>(*hero) : nullptr;
  if (!model) return;
  const bool plain = c.in_safe_zone && !castle_or_event_plain_map(map);
  const actors::MotionSet set = actors::motion_set_on_map(map, c.class_code, hero_gear(c), c.in_safe_zone, plain);
  // A model already in the idle action keeps its frame instead of jumping back to the start.
  if (model->action != set.idle.action) {
    model->blend = assets::ActionBlend{model->action, model->frame};
    model->action = static_cast<std::size_t>(set.idle.action);
    model->frame = 0.0f;
  }
  model->speed = set.idle.speed;
  // Death left the model on a one-shot action. Looping again lets the idle repeat and frees
  // pursue_attack from waiting for a last frame.
  model->looping = true;
}

void hero_died(engine::World& world, player::Player& c) {
  ORV_LOG(info, "orv_client::combat", "we died");
  // Set before the model is looked up, so the death counts even when the hero has no model to
  // animate.
  c.dead = true;
  player::forget_walk_and_intents(c);  // a seat walked to before the death is not taken after it
  const auto hero = hero_entity(world);
  assets::Animated* model = hero ? world.get_mut<assets::Animated>(*hero) : nullptr;
  if (!model) return;
  // A repeated death report does not restart the fall; it only sets the speed and flags again.
  if (model->action != 231) {
    model->blend = assets::ActionBlend{model->action, model->frame};
    model->action = 231;
    model->frame = 0.0f;
  }
  model->speed = 11.25f;
  model->looping = false;
  model->hold_frame = 0.0f;
}

// Logs every hit, then starts the flinch of whoever was struck. A hit without a target is one on
// the hero.
void hit(engine::World& world, player::Player& c, const net::Hit& h) {
  const bool on_hero = !h.target || *h.target == kHeroIndex;
  const std::uint16_t struck = h.target.value_or(kHeroIndex);
  const auto* registry = world.get_resource<actors::Actors>();
  const auto entity = on_hero || !registry ? std::nullopt : registry->find(struck);
  const actors::Actor* actor = entity ? world.get<actors::Actor>(*entity) : nullptr;
  std::string at;
  if (actor) {
    const float dx = static_cast<float>(actor->tile.first - c.tile.first);
    const float dy = static_cast<float>(actor->tile.second - c.tile.second);
    at = fmt::format(" at {:.1f} tiles", std::sqrt(dx * dx + dy * dy));
  }
  ORV_LOG(info, "orv_client::combat", "combat: hit {} for {} (kind {}){}", on_hero ? std::string("us") : std::to_string(struck),
          h.damage, h.kind, at);

  if (on_hero) {
    // Neither a dead hero nor a hit for 0 starts a flinch, so the death action is not overwritten
    // by a late hit.
    if (c.dead || h.damage == 0) return;
    const auto hero = hero_entity(world);
    assets::Animated* model = hero ? world.get_mut<assets::Animated>(*hero) : nullptr;
    if (!model) return;
    if (const auto reaction = player_hit_reaction(hero_gear(c), c.in_safe_zone, model->action)) {
      start_reaction(*model, {reaction->action, 10.0f});
    }
    return;
  }
  // `actor` is only set when the entity was found, so the entity may be dereferenced below this
  // test.
  if (!actor || actor->dying || h.extra == 0 || h.damage == 0) return;
  assets::Animated* model = world.get_mut<assets::Animated>(*entity);
  if (!model) return;
  // A player-like look decides by gear, safe tile and current action; any other look decides by
  // monster class and current action.
  const auto reaction = actors::look_present(actor->look)
                            ? player_hit_reaction(actors::gear_of(actor->look), actor->on_safe_tile, model->action)
                            : monster_hit_reaction(*actor, model->action);
  if (reaction) start_reaction(*model, *reaction);
}

}  // namespace

// Actions 66, 67 and 72 are never interrupted, so they are tested first. After that, a safe tile
// or a pet slot that is empty or not of group 13 gives the common flinch 230, whatever the hands
// hold.
std::optional<Reaction> player_hit_reaction(const actors::GearLook& gear, bool safe, std::uint64_t current) {
  if (current == 66 || current == 67 || current == 72) return std::nullopt;
  const actors::GearSlot& pet = gear[actors::kPet];
  if (!pet.present() || pet.group != 13 || safe) return Reaction{230, 10.0f};
  if (pet.index == 2 || pet.index == 3 || pet.index == 4) return std::nullopt;
  // Here the hands choose the action: both empty 106, both filled 107, only the right filled 108,
  // only the left filled 109.
  if (pet.index == 37) {
    const bool right = gear[actors::kRightHand].present();
    const bool left = gear[actors::kLeftHand].present();
    if (!right && !left) return Reaction{106, 10.0f};
    if (!right) return Reaction{109, 10.0f};
    if (!left) return Reaction{108, 10.0f};
    return Reaction{107, 10.0f};
  }
  return Reaction{230, 10.0f};
}

// The player look is tested first and gives 230 even if the class number is listed below. Classes
// 760 and 761 are shielded only during actions 7 to 9; in action 10 they flinch with action 5 like
// the rest.
std::optional<Reaction> monster_hit_reaction(const actors::Actor& actor, std::uint64_t current) {
  if (actor.player_look) return Reaction{230, 10.0f};
  if (current == 3 || current == 4) return std::nullopt;
  if (actor.is_monster() && actor.class_number == 275) return std::nullopt;
  if (actor.is_monster() && (actor.class_number == 760 || actor.class_number == 761) && current >= 7 && current <= 9)
    return std::nullopt;
  return Reaction{5, 12.5f};
}

void start_reaction(assets::Animated& model, Reaction reaction) {
  // With a span of 8 the last frame is 7: the same flinch at frame 5 plays on, while one that has
  // reached 7 starts over. Rapid hits therefore do not hold the model at frame 0.
  const float last = static_cast<float>(actors::key_span(model)) - 1.0f;
  if (model.action == reaction.action && !model.looping && model.frame < last) return;  // still playing
  model.blend = assets::ActionBlend{model.action, model.frame};
  model.action = static_cast<std::size_t>(reaction.action);
  model.frame = 0.0f;
  model.speed = reaction.speed;
  model.looping = false;
  model.hold_frame = 0.0f;
}

void combat_messages(engine::World& world) {
  auto switches = world.read<world::MapSwitched>();
  // Counts and bars are keyed by network index, which says nothing about the actors of the next
  // map. They are emptied before this call's events are applied.
  if (!switches.empty()) {
    switches.clear();
    Stuck& stuck = world.resource_mut<Stuck>();
    stuck.unanswered_swings.clear();
    stuck.barred.clear();
  }
  // The previous life report this system saw: the hero lives again when a report of life follows
  // one of none, whichever of this system and the display reads the report first.
  std::optional<std::uint32_t>& last_life = world.local<std::optional<std::uint32_t>>();
  player::Player* c = player::hero_state(world);
  const engine::Time* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  auto events = world.read<net::NetEvent>();
  // Without a hero the waiting events are dropped, not saved for a hero that appears later, and
  // the last life report stays as it was.
  if (!c) {
    events.clear();
    return;
  }
  for (const net::NetEvent& event : events) {
    if (const auto* h = std::get_if<net::Hit>(&event)) {
      const bool on_other = h->target && *h->target != kHeroIndex;
      // The count and the pacing are updated before the flinch, so they do not depend on the
      // struck actor being known or drawn. A hit on the hero answers nothing.
      if (on_other) {
        note_hit_on_other(world, *h->target, now);
        answer(world, now);
      }
      hit(world, *c, *h);
    } else if (const auto* cast = std::get_if<net::SkillUsed>(&event)) {
      if (cast->caster == kHeroIndex) answer(world, now);
    } else if (const auto* area = std::get_if<net::AreaSkill>(&event)) {
      if (area->caster == kHeroIndex) answer(world, now);
    } else if (const auto* entered = std::get_if<net::EnteredWorld>(&event)) {
      enter_world_alive(world, *c, entered->map);
    } else if (const auto* killed = std::get_if<net::Killed>(&event)) {
      // A kill without a victim means the hero, just as a hit without a target does.
      if (!killed->victim || *killed->victim == kHeroIndex) hero_died(world, *c);
    } else if (const auto* vitals = std::get_if<net::Vitals>(&event)) {
      // Life 0 followed by 60 revives the hero; 60 followed by 40 changes nothing, and neither
      // does the first report, which has no predecessor. Only the flag is cleared here, not the
      // model's action.
      if (vitals->life != 0 && last_life && *last_life == 0) c->dead = false;
      last_life = vitals->life;
    } else if (const auto* respawned = std::get_if<net::Respawned>(&event)) {
      ORV_LOG(info, "orv_client::combat", "respawned on map {} at {},{}", respawned->map, respawned->x, respawned->y);
      c->dead = false;
    }
  }
}

}  // namespace orv::combat
