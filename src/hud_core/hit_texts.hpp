#pragma once
// The hit packets the HUD holds back until the hero's swing or spell lands (Held), and the Update
// set in which the hit texts run (the actors' deaths wait for it: an actor whose hit is still
// held is not shown dying yet).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace orv::hud {

struct HeldHit {
  std::vector<std::uint8_t> packet;  // the whole hit packet
  float arrived = 0.0f;              // frame clock (s) when it was read
  std::uint16_t object = 0;          // the object hit, top bit cleared
  bool ready = false;                // the hold on it no longer applies
  std::uint32_t launch_serial = 0;   // the hero's casts born when it was read
};

struct Held {
  std::vector<HeldHit> hits;  // in arrival order

  bool names(std::uint16_t object) const {
    return std::any_of(hits.begin(), hits.end(), [object](const HeldHit& h) { return h.object == object; });
  }
};

enum class HudStep : std::uint8_t { HitTexts };

}  // namespace orv::hud
