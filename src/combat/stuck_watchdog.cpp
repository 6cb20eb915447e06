// The stuck-action watchdog: an action of the hero that stops advancing, or plays far past its
// length, is jumped to its last frame, so the attacks, casts and walks waiting for it go on.
#include "player_core/hero_state.hpp"
#include "actors/motion/frame_rules.hpp"
#include "combat/combat_systems.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "shell/switches.hpp"

#include <cmath>

namespace orv::combat {
namespace {

// ORV_STUCK_FAKE, read once per run: a number of game-clock seconds; unset or unreadable is off.
std::optional<float> stuck_fake_at() { return shell::orv_stuck_fake(); }

bool capped_action(std::uint64_t action) { return (action >= 38 && action <= 156) || action == 230; }

}  // namespace

void watch_stuck_action(Watchdog& w, ActionClock& model, float now, std::optional<float> fake_at,
                        const player::Player& control) {
  const std::uint64_t keys = model.keys;
  const float last = static_cast<float>(keys) - 1.0f;
  if (!w.frozen_once && !model.hold && model.frame < last && fake_at && now >= *fake_at) {
    w.frozen_once = true;
    model.speed = 0.0f;
    ORV_LOG(info, "orv_client::combat", "combat: ORV_STUCK_FAKE froze action {} at frame {:.1f}", model.action, model.frame);
  }
  if (model.hold || model.frame >= last) {
    w.tracker.reset();
    return;
  }
  if (w.tracker && w.tracker->action == model.action && !(model.frame < w.tracker->last_frame)) {
    if (model.frame > w.tracker->last_frame) w.tracker->last_advance = now;
  } else {
    w.tracker = StuckTracker{model.action, now, model.frame, now};
  }
  w.tracker->last_frame = model.frame;

  const float elapsed = now - w.tracker->since;
  const float standing = now - w.tracker->last_advance;
  const char* reason = nullptr;
  if (standing > 1.0f && elapsed > 1.0f) {
    reason = "its frame stopped";
  } else if (std::isfinite(model.speed) && model.speed > 0.0f) {
    float expected = static_cast<float>(keys) / model.speed;
    if (capped_action(model.action)) expected = std::min(expected, 4.0f);
    if (elapsed > expected + 1.0f) reason = "played past its length";
  } else if (elapsed > 1.0f) {
    reason = "played past its length";
  }
  if (!reason) return;

  const std::string target = control.attack_target ? fmt::format("Some({})", *control.attack_target) : "None";
  ORV_LOG(info, "orv_client::combat",
          "combat: stuck action cleared after {:.1f}s ({}: action {} frame {:.1f} of {:.0f}, speed {:.2f}; target {}, path {}, "
          "dead {})",
          elapsed, reason, model.action, model.frame, static_cast<float>(keys), model.speed, target, control.path.size(),
          control.dead ? "true" : "false");
  model.frame = last;
  w.tracker.reset();
}

void stuck_action_watchdog(engine::World& world) {
  Watchdog& watchdog = world.local<Watchdog>();
  const auto* control = player::hero_state(world);
  if (!control) return;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  std::optional<engine::Entity> hero;
  for (auto [e] : world.query<>(engine::With<player::Player>{}, engine::With<assets::Animated>{})) hero = e;
  if (!hero) return;
  // Only written when the watchdog acts, so the model is not marked changed every frame.
  const assets::Animated& seen = *world.get<assets::Animated>(*hero);
  ActionClock copy{seen.action, seen.frame, seen.speed, seen.looping, actors::key_span(seen)};
  watch_stuck_action(watchdog, copy, now, stuck_fake_at(), *control);
  if (copy.frame != seen.frame || copy.speed != seen.speed) {
    assets::Animated* model = world.get_mut<assets::Animated>(*hero);
    model->frame = copy.frame;
    model->speed = copy.speed;
  }
}

}  // namespace orv::combat
