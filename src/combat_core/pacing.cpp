/*
 * Paces what the hero sends. Tokens refill at the attack speed and each permitted send spends one,
 * while two recent sends without an answer stop further ones until an answer arrives or they grow
 * old.
 */
#include "combat_core/pacing.hpp"

#include "engine/log/log.hpp"

#include <algorithm>

namespace orv::combat {

float swing_interval(std::uint16_t attack_speed) {
  // Speed 0 gives 450 ms, or 0.495 s after the factor; from speed 325 up the 60 ms floor holds it
  // at 0.066 s.
  const float millis = std::max(450.0f - 1.2f * static_cast<float>(attack_speed), 60.0f);
  return millis / 1000.0f * 1.1f;
}

bool swing_throttle(Tokens& t, std::uint16_t attack_speed, float now) {
  const float interval = swing_interval(attack_speed);
  t.tokens = std::min(t.tokens + std::max(now - t.last_refill, 0.0f) / interval, 4.0f);
  t.last_refill = now;
  std::erase_if(t.unanswered, [now](float sent) { return !(now - sent < 5.0f); });
  if (t.unanswered.size() >= 2) {
    // Set once per hold, so the log line is not repeated on each refused call.
    if (!t.hold) {
      ORV_LOG(info, "orv_client::combat", "combat: {} swings or casts unanswered, holding the next", t.unanswered.size());
      t.hold = now;
    }
    return false;
  }
  if (t.tokens < 1.0f) return false;
  t.tokens -= 1.0f;
  t.unanswered.push_back(now);
  ++t.sent;
  return true;
}

void note_answer(Tokens& t, float now) {
  if (t.hold) {
    ORV_LOG(info, "orv_client::combat", "combat: answered again after {:.1f} s held, {} sent without an answer",
            now - *t.hold, t.sent);
  }
  t.hold.reset();
  t.unanswered.clear();
  t.sent = 0;
}

std::uint8_t attack_direction(std::int32_t dx, std::int32_t dy) {
  if (dy < 0) return dx < 0 ? 0 : dx == 0 ? 1 : 2;
  if (dy > 0) return dx > 0 ? 4 : dx == 0 ? 5 : 6;
  // A zero step falls to 0, the same byte as up-left.
  return dx > 0 ? 3 : dx < 0 ? 7 : 0;
}

}  // namespace orv::combat
