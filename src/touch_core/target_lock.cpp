/*
 * Turns a finished Target gesture into changes of the lock and players mode held in Fingers, and
 * feeds that lock back into target choice. target_rules builds the rules that keep_lock tests the
 * lock against. preferred_target then passes the lock on unchecked, so keep_lock has to run before
 * it each frame.
 */
#include "touch_core/target_lock.hpp"

#include <glm/geometric.hpp>

#include <algorithm>

namespace orv::touch {

TargetEnd end_target_finger(Fingers& f, glm::vec2 p, bool cancelled, std::optional<std::uint16_t> found) {
  const glm::vec2 start = f.target_start;
  // Cleared before the cancel test, so a cancelled finger also gives up the button and its
  // preview.
  f.target_finger.reset();
  f.preview_found = false;
  if (cancelled) return TargetEnd::Nothing;
  if (glm::distance(p, start) > kFlickSlop) {
    if (found) {
      if (f.lock && f.lock_player == *found) return TargetEnd::Nothing;
      f.lock = true;
      f.lock_player = *found;
      return TargetEnd::Locked;
    }
    if (!f.lock) return TargetEnd::Nothing;
    f.lock = false;
    return TargetEnd::LetGo;
  }
  // A tap under a lock only drops the lock; it takes another tap to change players mode.
  if (f.lock) {
    f.lock = false;
    return TargetEnd::LetGo;
  }
  f.players_mode = f.players_mode == 1 ? 0 : 1;
  f.key_queue.push_back({engine::KeyCode::ControlLeft,
                         f.players_mode == 1 ? engine::ButtonState::Pressed : engine::ButtonState::Released});
  return f.players_mode == 1 ? TargetEnd::PlayersOn : TargetEnd::PlayersOff;
}

TargetRules target_rules(const Fingers& f, std::optional<std::uint16_t> opponent) { return {f.players_mode == 1, opponent}; }

bool keep_lock(Fingers& f, std::span<const TargetCandidate> candidates, const TargetRules& rules) {
  if (!f.lock) return false;
  if (std::ranges::any_of(candidates, [&](const TargetCandidate& c) {
        return c.id == f.lock_player && c.on_screen && target_eligible(c, rules);
      }))
    return true;
  f.lock = false;
  return false;
}

std::optional<std::uint16_t> preferred_target(const Fingers& f, std::span<const TargetCandidate> candidates,
                                              std::optional<glm::vec3> hero, const TargetRules& rules) {
  return pick_target(candidates, hero, rules, f.lock ? std::optional(f.lock_player) : std::nullopt);
}

}  // namespace orv::touch
