#pragma once
// Least form of the HUD's hit texts: the list of hit numbers being shown over actors, each naming
// its actor's network index, and the Update set in which the hit-text system fills it (the actors'
// death system runs after it). The hit-text system itself comes with the HUD's drawing.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace orv::hud {

struct HitText {
  std::uint16_t index = 0;  // the actor the number belongs to
};

struct Held {
  std::vector<HitText> texts;

  bool names(std::uint16_t index) const {
    return std::any_of(texts.begin(), texts.end(), [index](const HitText& t) { return t.index == index; });
  }
};

enum class HudStep : std::uint8_t { HitTexts };

}  // namespace orv::hud
