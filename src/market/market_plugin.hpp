#pragma once
// The Zaruv Edoraz: the market behind the Market Clerk.
#include "engine/core/app.hpp"

namespace orv::market {

struct MarketPlugin {
  void build(engine::App& app);
};

}  // namespace orv::market
