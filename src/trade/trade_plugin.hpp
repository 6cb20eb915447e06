#pragma once
// Player-to-player trade, personal stores, the number box and the duel challenge box.
#include "engine/core/app.hpp"

namespace orv::trade {

// Once on leaving the world screen: logs a tracked trade's our side and resets all five records.
void trade_left_game(engine::World& world);

struct TradePlugin {
  void build(engine::App& app);
};

}  // namespace orv::trade
