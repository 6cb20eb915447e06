// Deaths: the server's death message waits for the actor's last hit numbers, then the death
// action (or the break-apart) plays; the corpse fades, sinks and is taken away.
#include "actors/motion/frame_rules.hpp"
#include "actors/log_target.hpp"
#include "actors/looks/monster_looks.hpp"
#include "actors/motion/frame_systems.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "hud_core/hit_texts.hpp"
#include "net/events.hpp"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace orv::actors {
namespace {

// Limits the wait in seconds, so that hit numbers that stay held cannot put off a death for good.
constexpr float kLongestWait = 2.0f;
constexpr std::uint8_t kNoSpecialLook = 255;

// Keeps the index and not the entity, because the actor may leave while its death waits; it is
// looked up again when the death is due.
struct PendingDeath {
  std::uint16_t index = 0;
  float at = 0.0f;  // when the death message came
};

std::uint16_t class_or_zero(const Actor& actor) { return actor.is_monster() ? actor.class_number : 0; }

}  // namespace

// Works in two stages: new deaths are marked and queued, then those whose wait is over are played.
// The queue belongs to this system and lasts from run to run.
void play_deaths(engine::World& world) {
  std::vector<PendingDeath>& pending = world.local<std::vector<PendingDeath>>();
  const float now = world.resource<engine::Time>().elapsed_secs;
  const Actors& actors = world.resource<Actors>();

  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto* killed = std::get_if<net::Killed>(&event);
    if (!killed || !killed->victim) continue;
    const auto entity = actors.find(*killed->victim);
    if (!entity || !world.has<assets::Animated>(*entity)) continue;
    Actor* actor = world.get_mut<Actor>(*entity);
    // A second death message must not send a falling corpse back to waiting.
    if (!actor || actor->dying) continue;
    actor->dying = true;
    actor->path.clear();
    // Minus infinity means that the death still waits. sink_corpses skips times that are not
    // finite, so the corpse does not age until play_deaths sets 0.
    actor->dead_time = -std::numeric_limits<float>::infinity();
    pending.push_back({*killed->victim, now});
  }
  if (pending.empty()) return;

  const hud::Held* held = world.get_resource<hud::Held>();
  std::vector<PendingDeath> due;
  // The test also collects what it removes. A death from second 10.0 whose index is still held
  // stays until 12.0 at the latest; without a held number it is due in the same run.
  std::erase_if(pending, [&](const PendingDeath& death) {
    if (held && held->names(death.index) && now - death.at < kLongestWait) return false;
    due.push_back(death);
    return true;
  });

  auto cmd = world.commands();
  for (const PendingDeath& death : due) {
    const auto entity = actors.find(death.index);
    if (!entity) continue;  // gone meanwhile
    assets::Animated* model = world.get_mut<assets::Animated>(*entity);
    Actor* actor = world.get_mut<Actor>(*entity);
    if (!model || !actor) continue;
    ORV_LOG(info, kLog, "actors: {} dies after {:.2f}s", death.index, now - death.at);
    actor->dead_time = 0.0f;
    const std::uint8_t look = monster_look_kind(*actor);
    if (look == kNoSpecialLook) {
      start_action(*model, actor->die.action, actor->die.speed, false);
      ORV_LOG(info, kLog, "actors: {} (monster {}) plays its die action {} at {}", death.index, class_or_zero(*actor),
              actor->die.action, actor->die.speed);
    } else {
      // A monster with a special look gets a fade in place of its die action.
      cmd.entity(*entity).insert(assets::Fade{0.0f, 0.0f, 1.25f});
      ORV_LOG(info, kLog, "actors: {} (monster {}) breaks apart ({})", death.index, class_or_zero(*actor), look);
    }
    world.write(Fell{death.index});
  }
}

// Ages each corpse from 0. A plain one fades and sinks after 2 seconds and is removed after 4,
// about 20 units down; one that breaks apart is removed after 0.3.
void sink_corpses(engine::World& world) {
  const float dt = world.resource<engine::Time>().delta_secs;
  std::vector<std::pair<engine::Entity, std::uint16_t>> gone;
  auto cmd = world.commands();
  for (auto [entity, actor, place] : world.query<Actor, engine::Transform>()) {
    if (!actor.dying || !std::isfinite(actor.dead_time)) continue;  // alive, or the death still waits
    const float old = actor.dead_time;
    actor.dead_time += dt;
    const bool plain = monster_look_kind(actor) == kNoSpecialLook;
    // Comparing the old and new time makes the fade start exactly once, whatever the frame length:
    // 1.99 to 2.01 starts it, 2.01 to 2.03 does not.
    if (old <= 2.0f && actor.dead_time > 2.0f && plain) {
      cmd.entity(entity).insert(assets::Fade{1.0f, 0.0f, 0.5f});
      ORV_LOG(info, kLog, "actors: {} corpse fades out", actor.index);
    }
    if (actor.dead_time > 2.0f) place.translation.z -= 10.0f * dt;
    if (actor.dead_time > (plain ? 4.0f : 0.3f)) gone.emplace_back(entity, actor.index);
  }
  if (gone.empty()) return;
  Actors& actors = world.resource_mut<Actors>();
  // Removal waits until the query loop has ended. The index may by now belong to a new actor,
  // whose entry must stay.
  for (auto [entity, index] : gone) {
    // The registry entry goes first, and only when it still names this corpse.
    if (const auto listed = actors.find(index); listed && *listed == entity) actors.by_index.erase(index);
    cmd.entity(entity).despawn();
  }
}

}  // namespace orv::actors
