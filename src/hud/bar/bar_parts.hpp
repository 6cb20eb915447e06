#pragma once
// The components of the main bar's nodes, spawned once by the main bar builder; the systems that
// keep each kind current are named beside it.
#include "engine/core/entity.hpp"
#include "inventory/potions.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::hud {

// What a gauge, a readout or a tip shows.
enum class Figure : std::uint8_t { Life = 0, Mana = 1, Ability = 2, Shield = 3, Experience = 4, Fixed = 5 };

// An orb or tube that drains from the top (bar readouts).
struct Gauge {
  Figure figure = Figure::Life;
};

// A node whose hover shows the bar's tip box (bar tips); `text` only for Figure::Fixed.
struct Tip {
  Figure figure = Figure::Life;
  std::string text;
};

// The experience fill, its glow over fresh experience, and the big tenth digit shown on phones.
struct ExpBar {};
struct ExpGlow {};
struct ExpTenthBig {};

// The five menu buttons, in the bar's order left to right.
enum class BarButtonKind : std::uint8_t { Shop = 0, Character = 1, Inventory = 2, Friend = 3, Window = 4 };
struct BarButton {
  BarButtonKind kind = BarButtonKind::Shop;
};

// A digit readout: Figure 0..4, or Figure::Fixed with `slot` 0..3 for a potion hot key's count.
// Centre x and top y on the canvas; the glyph nodes drawn for `value` while `shown`.
struct BarNumber {
  Figure figure = Figure::Life;
  std::uint8_t slot = 0;
  float x = 0.0f, y = 0.0f;
  std::vector<engine::Entity> glyphs;
  bool shown = false;
  std::uint32_t value = 0;
};

// The cooldown shade over a potion hot key's slot 0..3 is the inventory's (it shows it).
using PotionCool = inventory::PotionCool;

// The map-and-position text.
struct Readout {};
// The corner group: the arrow line, the two pet frames with their bar track and life bar, the
// raven command icon and its tip (pet panel, raven command icon).
struct ArrowLine {};
struct PetFrame {
  std::uint8_t index = 0;
};
struct PetTrack {};
struct PetBar {};
struct RavenMode {};
struct RavenModeTip {};
// The bar tips' box (its first child is the text).
struct TipBox {};
// The target strip at the top and its box, fill and text (target bar).
struct TargetName {};
struct BarPart {};

}  // namespace orv::hud
