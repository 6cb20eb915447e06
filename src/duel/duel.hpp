#pragma once
// Duels: the server's duel messages kept in Fight, the score window while a duel runs and for
// 15 seconds after its result, the result box with its OK button, the duel sounds, and the
// opponent's slot in the target rules.
#include "engine/core/app.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orv::duel {

struct Fight {
  std::string ours;    // our side's character name
  std::string theirs;  // the opponent's
  std::optional<std::pair<std::string, std::string>> result;  // (winner, loser) once it ended
  bool result_up = false;  // the result came and the score window still waits to go
  float result_at = 0.0f;
  bool active = false;  // the duellists are known
  std::uint16_t their_index = 0;
  std::uint8_t our_score = 0;
  std::uint8_t their_score = 0;
  bool fighting = false;
  bool window = false;  // the score window is shown
  friend bool operator==(const Fight&, const Fight&) = default;
};

// The result box's OK button.
struct OkButton {};

// What one duel packet asks beyond the state: sounds, a notice, the result pane.
struct DuelOutcome {
  std::vector<std::string> sounds;
  bool result_notice = false;
};

// Applies one raw packet (C1 .. AA) to the fight.
void apply_duel_packet(std::span<const std::uint8_t> p, Fight& fight, std::string_view hero, float now,
                       DuelOutcome& out);

void duel_messages(engine::World& world);
void duel_opponent_target(engine::World& world);
// Closes the result box when its OK is pressed; forgets the result once its box is gone.
void duel_result_ok(engine::World& world);
void duel_score_box(engine::World& world);
void duel_result_box(engine::World& world);
// Leaving the world ends whatever duel was on: the next entry, maybe with another character,
// must not take a player of the old opponent's name for an attackable opponent.
void reset_duel(engine::World& world);

// The key of what the score window shows: changes exactly when a name, a score, whether it is
// shown, or the small-screen placement changes.
std::string score_key(const Fight& fight, bool small);

struct DuelPlugin {
  void build(engine::App& app);
};

}  // namespace orv::duel
