/*
 * Moves the hero's charge between idle, held by a slot and held by the mouse, by writing two flags
 * in the shared Skills resource. Starting sets the flags, sends the start packet and freezes the
 * hero in the charging pose. Both releases meet in one helper that clears the flags, plays the
 * release pose and sets the cast hold, and the mouse's release also picks a target and sends a
 * packet first. Death clears the flags and does nothing else to the hero.
 */
#include "skills/casting/charge.hpp"

#include "actors/looks/animation_rules.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/hovered.hpp"
#include "combat_core/pk_states.hpp"
#include "combat_core/targeting.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "skills/casting/cast_rules.hpp"
#include "skills/casting/cast_world.hpp"
#include "skills/casting/cursor_targeting.hpp"

namespace orv::skills {
namespace {


// Without a server resource nothing is sent and nobody is told; the callers still change the flags
// and the pose.
void send_charge_packet(engine::World& world, std::uint16_t skill, std::uint16_t target) {
  if (const auto* server = world.get_resource<net::Server>()) net::send_skill_on_target(*server, skill, target);
}

std::pair<std::uint16_t, std::uint16_t> speeds(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? std::pair{stats->attack_speed, stats->magic_speed} : std::pair<std::uint16_t, std::uint16_t>{0, 0};
}

// Takes a pose on the hero's model, when the hero has one.
template <typename Pose>
void pose_hero(engine::World& world, Pose pose) {
  const auto hero = hero_entity(world);
  if (!hero) return;
  if (auto* model = world.get_mut<assets::Animated>(*hero)) pose(*model);
}

// The common end of both releases. It sends no packet itself, so the server's release can use it
// without answering the server; the mouse's release sends its packet before calling it.
void release_with_pose(engine::World& world) {
  auto& skills = world.resource_mut<Skills>();
  skills.nova_charging = false;
  skills.nova_by_slot = false;
  const auto [as, ms] = speeds(world);
  pose_hero(world, [&, as = as, ms = ms](assets::Animated& m) { take_release_pose(m, as, ms); });
  if (auto* hero = player::hero_state(world)) hero->cast_hold = kReleaseHold;
}

// A release goes at the actor when the target rule lets us attack it, else at the hero.
std::uint16_t release_target(engine::World& world, const actors::Actor* actor) {
  const auto* hero = player::hero_state(world);
  if (!actor || !hero) return kHeroTarget;
  static const combat::PkStates kNone{};
  static const engine::ButtonInput<engine::KeyCode> kNoKeys{};
  const auto* pk = world.get_resource<combat::PkStates>();
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const auto grid = map_grid(world);
  const AttackContext context{pk ? *pk : kNone, TargetGround{grid.map, grid.attributes}, hero->tile.first, hero->tile.second};
  return attack_rule_ctrl(keys ? *keys : kNoKeys, *actor, context) ? actor->index : kHeroTarget;
}

}  // namespace

ChargeState charge_state(const Skills& skills) {
  // nova_by_slot means something only while nova_charging is set, so this flag has to be tested
  // first.
  if (!skills.nova_charging) return ChargeState::Idle;
  return skills.nova_by_slot ? ChargeState::BySlot : ChargeState::ByMouse;
}

bool charge_start_allowed(const ChargeStartFacts& f) {
  if (!f.alive || f.on_safe_tile) return false;
  // The comparison is strict: after a teleport at 10.0 a start at 11.9 is refused and one at 12.0
  // passes. With no teleport recorded there is no wait.
  if (f.teleport_at && *f.teleport_at + 2.0 > f.now) return false;
  return f.mana >= kChargeMana;
}

void take_charging_pose(assets::Animated& model, std::uint16_t attack_speed, std::uint16_t magic_speed) {
  // Only a known speed is halved, so 12.5 would play at 6.25; the fallback is already the final
  // value.
  const auto speed = actors::action_speed(kChargingAction, attack_speed, magic_speed);
  // Held still on its first frame until the release (or any other action) replaces it.
  play_cast_action(model, kChargingAction, speed ? *speed * 0.5f : 6.25f);
  // Copies the model's current action, so it has to come after play_cast_action.
  model.held_still = model.action;
}

void take_release_pose(assets::Animated& model, std::uint16_t attack_speed, std::uint16_t magic_speed) {
  const auto speed = actors::action_speed(kReleaseAction, attack_speed, magic_speed);
  play_cast_action(model, kReleaseAction, speed.value_or(7.5000005f));
}

// Gaps in the world mostly refuse the start: no hero gives alive = false, and no Stats leaves mana
// at 0, below the 50 needed. Missing Skills only means no teleport wait.
ChargeStartFacts charge_start_facts(engine::World& world) {
  ChargeStartFacts f;
  const auto* hero = player::hero_state(world);
  const auto grid = map_grid(world);
  f.alive = hero != nullptr && !hero->dead;
  f.on_safe_tile = hero != nullptr && combat::safe_tile_at(grid.attributes, hero->tile.first, hero->tile.second);
  if (const auto* skills = world.get_resource<Skills>()) f.teleport_at = skills->teleport_at;
  f.now = clock_now(world);
  if (const auto* stats = world.get_resource<canvas::Stats>()) f.mana = stats->mana;
  return f;
}

bool drop_charge_on_death(engine::World& world) {
  const auto* skills = world.get_resource<Skills>();
  const auto* hero = player::hero_state(world);
  // A missing hero is not a dead one: the charge then stays. Since the flags are cleared below, a
  // second call for the same death returns false.
  if (skills == nullptr || !skills->nova_charging || hero == nullptr || !hero->dead) return false;
  auto& s = world.resource_mut<Skills>();
  s.nova_charging = false;
  s.nova_by_slot = false;
  ORV_LOG(info, kLog, "skills: nova dropped, we died");
  return true;
}

bool release_charge_by_mouse(engine::World& world, bool right_held) {
  const auto* skills = world.get_resource<Skills>();
  // Only a mouse charge ends here. A slot's charge is held with the right button up, so without
  // the ByMouse test it would be let go on the next call.
  if (skills == nullptr || charge_state(*skills) != ChargeState::ByMouse || right_held) return false;
  // The hovered entity may be gone by now; actor_component then gives null, and release_target
  // turns null into the hero's own target number.
  const auto* hovered = world.get_resource<combat::Hovered>();
  const std::uint16_t target =
      release_target(world, hovered && hovered->entity ? actor_component(world, *hovered->entity) : nullptr);
  send_charge_packet(world, kChargeReleaseSkill, target);
  ORV_LOG(info, kLog, "skills: nova let go at {}", target);
  release_with_pose(world);
  return true;
}

bool start_charge_by_mouse(engine::World& world) {
  const auto* skills = world.get_resource<Skills>();
  // A slot's charge blocks this too, so a right press can't turn it into a mouse charge.
  if (skills == nullptr || skills->nova_charging) return false;
  if (!charge_start_allowed(charge_start_facts(world))) return false;
  auto& s = world.resource_mut<Skills>();
  s.nova_charging = true;
  s.nova_by_slot = false;
  send_charge_packet(world, kChargeStartSkill, kHeroTarget);
  ORV_LOG(info, kLog, "skills: nova charging");
  const auto [as, ms] = speeds(world);
  pose_hero(world, [&, as = as, ms = ms](assets::Animated& m) { take_charging_pose(m, as, ms); });
  return true;
}

// Checks neither the state nor the start rules, so the caller must have done both. Setting
// nova_by_slot is what keeps release_charge_by_mouse from ending this charge.
void start_charge_by_slot(engine::World& world) {
  auto& s = world.resource_mut<Skills>();
  s.nova_charging = true;
  s.nova_by_slot = true;
  send_charge_packet(world, kChargeStartSkill, kHeroTarget);
  ORV_LOG(info, kLog, "skills: nova charging (a slot's: the server or the slot's next tap lets it go)");
  const auto [as, ms] = speeds(world);
  pose_hero(world, [&, as = as, ms = ms](assets::Animated& m) { take_charging_pose(m, as, ms); });
}

void release_charge_by_server(engine::World& world) {
  release_with_pose(world);
  // The log shows the action the model really has after the pose was taken, and the release action
  // when there is no hero or model to read.
  std::uint64_t action = kReleaseAction;
  if (const auto hero = hero_entity(world)) {
    if (const auto* model = world.get<assets::Animated>(*hero)) action = model->action;
  }
  ORV_LOG(info, kLog, "skills: nova let go by the server (full charge or out of mana), action {}", action);
}

}  // namespace orv::skills
