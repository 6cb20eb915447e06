#pragma once
// Duels: the score window while a duel runs and the result box when it ends. The duel module's
// message handling and opponent tracking join here; for now the two drawing systems and the OK
// button's handling.
#include "engine/core/app.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orv::duel {

struct Fight {
  std::string first;
  std::string second;
  std::optional<std::pair<std::string, std::string>> result;  // (winner, loser) once it ended
  std::uint8_t first_score = 0;
  std::uint8_t second_score = 0;
  bool score_shown = false;
};

// The result box's OK button.
struct OkButton {};

// Closes the result box when its OK is pressed; forgets the result once its box is gone.
void ok_button(engine::World& world);
void duel_score_box(engine::World& world);
void duel_result_box(engine::World& world);

// The key of what the score window shows: changes exactly when a name, a score, whether it is
// shown, or the small-screen placement changes.
std::string score_key(const Fight& fight, bool small);

struct DuelPlugin {
  void build(engine::App& app);
};

}  // namespace orv::duel
