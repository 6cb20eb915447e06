#pragma once
// The look-up's hot spots of the bottom bar (the potion slots and the five buttons at its right)
// and of the two zones at the top left (the map line and the helper), key "zone".
#include "engine/core/app.hpp"
#include "inventory/inventory.hpp"
#include "ui/canvas_placement.hpp"
#include "web/under.hpp"

#include <optional>

namespace orv::wiki {

// The zone under a canvas point, if any.
std::optional<web::Spot> zone_spot_at(ui::CanvasPoint p, const inventory::Inventory& inventory);

void zone_spots(engine::World& world);

}  // namespace orv::wiki

namespace orv::wikizones {

struct WikiZonesPlugin {
  void build(engine::App& app);
};

}  // namespace orv::wikizones
