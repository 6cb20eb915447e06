#pragma once
// The attack pacing the hero's swings and the skill casts share, the swings the server never
// answered, the ammunition clocks and the hits that landed (the arrows wait for them). Times are
// on the game clock, seconds since start.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::combat {

struct Tokens {
  std::vector<float> unanswered;  // send times of swings and casts not yet answered
  std::optional<float> hold;      // present while sending is held: when the hold began
  float tokens = 3.0f;            // available sends, 0..4
  float last_refill = 0.0f;
  std::uint32_t sent = 0;         // sends since the last answer
};

struct Stuck {
  std::unordered_map<std::uint16_t, std::uint32_t> unanswered_swings;  // target index -> swings
  std::unordered_map<std::uint16_t, float> barred;                     // target index -> barred until
};

struct Quiver {
  float last_reload = 0.0f;
  float last_refusal = 0.0f;
};

struct Landed {
  std::vector<std::pair<std::uint16_t, float>> hits;  // (struck index, when)
  std::vector<float> answers;                          // when the server answered
};

// Seconds one token takes to come back at the attack speed.
float swing_interval(std::uint16_t attack_speed);

// Whether a swing or cast may be sent now; on yes the send is counted.
bool swing_throttle(Tokens& tokens, std::uint16_t attack_speed, float now);

// An answer from the server: the hold ends and the unanswered sends are forgotten.
void note_answer(Tokens& tokens, float now);

// The attack packet's direction byte for the step (dx, dy) from the hero to the target.
std::uint8_t attack_direction(std::int32_t dx, std::int32_t dy);

}  // namespace orv::combat
