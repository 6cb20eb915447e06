#pragma once
// Gear wear warnings (place 31 of the start-up order): a small icon per worn piece at or below half
// its durability at the right of the screen, tinted as it wears down, with a tip naming the item
// and its durability and a wiki hot spot on durability and repair.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/app.hpp"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::endurance {

// Icon slot i shows the i-th warning of the frame.
struct Piece {
  std::uint8_t slot = 0;
};
struct PieceImage {};
// The tint layer of an icon: 0 the whole icon, 1 its left half, 2 its right half.
struct PieceTint {
  std::uint8_t layer = 0;
};
struct Tip {};
struct TipText {};

// The ten icon pictures (weapon, shield, cap, upper, lower, gloves, boots, wing, necklace, ring).
struct PieceIcons {
  std::vector<std::pair<std::string_view, engine::Handle<engine::Image>>> icons;
};

void spawn_endurance_pieces(engine::World& world);
void update_endurance_pieces(engine::World& world);

struct EndurancePlugin {
  void build(engine::App& app);
};

}  // namespace orv::endurance
