#pragma once
// The table-driven lights of staffs, maces, an axe and one sword: rows of glow sprites on the
// item, pulsing by the table's kind.
#include "effects/items/held_glow.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string_view>

namespace orv::effects {

enum class TipLightKind : std::uint8_t { Hand = 0, Sin = 1, Axe = 2, Thunder = 3 };

std::string_view tip_light_kind_name(TipLightKind kind);

// One row: a glow at a point of the item (in item bone `item_bone` when has_bone).
struct TipLight {
  std::uint8_t has_bone = 0;
  std::uint64_t item_bone = 0;
  std::string_view texture;
  glm::vec3 offset{0.0f};
  float size = 1.0f;
  glm::vec3 colour{1.0f};
  float chance = 1.0f;       // 1: every tick
  bool size_pulse = false;   // size grows by the kind's value
  bool colour_pulse = false; // colour times the kind's value
  std::uint8_t spin = 0;     // 0 unturned, 1 turned by the tick's angle, 2 the other way
};

struct TipLightTable {
  TipLightKind kind = TipLightKind::Hand;
  std::span<const TipLight> rows;
};

// The item's table, or an empty one.
TipLightTable tip_light_table(std::uint8_t group, std::uint16_t index);

// The kind's value at effect time t_ms; Hand draws from the shared generator.
float tip_light_pulse(TipLightKind kind, float t_ms);

// Appends the table's sprites for one tick (bone-anchored), drawing the pulse, the spin angle and
// each chancy row's draw in that order.
void light_tip_table(HeldGlowTick& tick, const GlowItem& item, const TipLightTable& table);

}  // namespace orv::effects
