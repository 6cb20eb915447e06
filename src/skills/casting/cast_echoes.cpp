// The server's answers about the hero's own casts.
#include "actors/looks/animation_rules.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "combat/combat_systems.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "effects_core/shared_rng.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "skills/casting/cast_rules.hpp"
#include "skills/casting/cast_world.hpp"
#include "skills/casting/casting.hpp"
#include "skills/casting/charge.hpp"

#include <variant>
#include <vector>

namespace orv::skills {
namespace {


// Skills 19..23 echoed: the cast action chosen again, restarted when it changed.
void echo_cast_action(engine::World& world, std::uint16_t skill) {
  const auto hero_e = hero_entity(world);
  if (!hero_e) return;
  // The lookup needs no null check, because hero_entity finds the hero by this very component.
  const auto* hero = world.get<player::Player>(*hero_e);
  const auto* stats = world.get_resource<canvas::Stats>();
  // The echo passes 0 where the cast itself passes the map number, and both speeds are 0 without
  // stats. The call is handed the shared generator, so the action has to be compared with the one
  // already playing.
  const actors::ActionPair cast =
      actors::skill_cast_action(skill, hero->class_code, combat::hero_gear(*hero), hero->in_safe_zone,
                                stats ? stats->attack_speed : 0, stats ? stats->magic_speed : 0, 0, &effects::shared_rng_draw);
  bool restarted = false;
  const auto* model = world.get<assets::Animated>(*hero_e);
  // An action that already matches keeps its current frame. Restarting it would throw the hero
  // back to the first frame when the answer arrives in the middle of the swing.
  if (model && model->action != cast.action) {
    play_cast_action(*world.get_mut<assets::Animated>(*hero_e), cast.action, cast.speed);
    restarted = true;
  }
  ORV_LOG(info, kLog, "skills: cast {} action {} (echo{})", skill, cast.action, restarted ? ", restarted" : "");
}

}  // namespace

void cast_echoes(engine::World& world) {
  // The wanted events are copied out first, because the handling below writes messages and changes
  // components and resources of the same world.
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    if (std::holds_alternative<net::SkillUsed>(e) || std::holds_alternative<net::Moved>(e)) events.push_back(e);
  }
  // The later resource calls for Skills rely on this check.
  if (world.get_resource<Skills>() == nullptr) return;
  for (const net::NetEvent& e : events) {
    if (const auto* used = std::get_if<net::SkillUsed>(&e)) {
      // Casts of other actors are passed over; the hero goes by index 512 here.
      if (used->caster != kHeroTarget) continue;
      if (used->skill >= 19 && used->skill <= 23) {
        echo_cast_action(world, used->skill);
      } else if (used->skill == kChargeReleaseSkill && world.resource<Skills>().nova_charging) {
        // The release echo counts only while a charge is running, so a repeated one does not
        // release twice once the charging flag is down.
        release_charge_by_server(world);
      } else if (used->skill == kChargeStartSkill) {
        glm::vec3 at{0.0f};
        // Without a hero or a transform the sound is placed at the origin.
        if (const auto hero = hero_entity(world)) {
          if (const auto* t = world.get<engine::Transform>(*hero)) at = t->translation;
        }
        world.write(audio::SfxAt{"Sound/eHellFire2_1.wav", at});
      }
    } else if (const auto* moved = std::get_if<net::Moved>(&e)) {
      // The hero's position packet (not the teleport's answer, which carries the map): a push.
      if (moved->who || moved->map) continue;
      // Until this time cast_skill accepts a hero who is off the centre of his tile, so a push
      // does not hold a cast back.
      world.resource_mut<Skills>().sliding_until = clock_now(world) + kSlideWindow;
      // The action is looked up for the log line only.
      std::uint64_t action = 0;
      if (const auto hero = hero_entity(world)) {
        if (const auto* m = world.get<assets::Animated>(*hero)) action = m->action;
      }
      ORV_LOG(info, kLog, "skills: pushed to [{}, {}] in action {}", moved->x, moved->y, action);
    }
  }
}

}  // namespace orv::skills
