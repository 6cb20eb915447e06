#pragma once
// The HUD's shared records: the interface pictures several HUD parts draw from, the two messages
// the HUD writes for the trackers and sounds, the monsters' last known health, where the Night
// Raven's frame stands, and the experience a level needs.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace orv::hud {

// The content tier from which the shield (SD) is part of the game: its gauge, tips and hit numbers.
inline constexpr std::uint8_t kShieldContentTier = 11;

// Loaded once by the main bar builder, in this order: the floating numbers' digit sheet
// ("FontTest.OZT"), the readouts' number picture ("newui_number1.OZT"), the two status-icon
// sheets ("newui_statusicon.OZJ", "newui_statusicon2.OZJ"), the red and the green orb.
struct Sheets {
  std::array<engine::Handle<engine::Image>, 6> images{};
};

// One pelk pick-up.
struct Looted {
  std::uint32_t amount = 0;
};

// One hit landed: whether the target is not the hero, its object id, damage plus shield damage.
struct Struck {
  bool not_hero = false;
  std::uint16_t target = 0;
  std::uint32_t damage = 0;
};

// Monster object id (top bit cleared) -> last announced health on a 0..250 scale (250 full).
struct TargetHealth {
  std::unordered_map<std::uint16_t, std::uint8_t> health;
};

// Whether a Night Raven line is shown in the pet panel, and its frame's canvas rectangle.
struct RavenFrame {
  bool shown = false;
  float left = 0, top = 0, right = 0, bottom = 0;

  bool operator==(const RavenFrame&) const = default;
};

// Experience needed to reach level n: 10 n^2 (n + 9), plus (n - 255)^2 (1000 n - 246000) from
// level 256 on, in unsigned 64-bit arithmetic.
constexpr std::uint64_t exp_for_level(std::uint32_t n) {
  const std::uint64_t l = n;
  std::uint64_t exp = 10 * l * l * (l + 9);
  if (l >= 256) exp += (l - 255) * (l - 255) * (1000 * l - 246000);
  return exp;
}

static_assert(exp_for_level(0) == 0 && exp_for_level(1) == 100);

}  // namespace orv::hud
