#pragma once
// The cash shop's plugin: the shop's resources, its systems on the world screen, the catalogue
// request on entering the world and the reset on leaving it.
#include "engine/core/app.hpp"

namespace orv::cashshop {

struct CashShopPlugin {
  void build(engine::App& app);
};

}  // namespace orv::cashshop
