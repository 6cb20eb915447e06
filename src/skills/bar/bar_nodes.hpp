#pragma once
// The components that mark the skill bar's and the skill list's nodes, so the systems that spawn,
// draw, press and shade them find each other's nodes.
#include <cstdint>

namespace orv::skills {

struct HotPage {};     // the second page's backdrop
struct HotBox {};      // the frame around the current skill's slot
struct HotSlot {       // a slot's button
  std::uint8_t slot = 0;
};
struct HotIcon {
  std::uint8_t slot = 0;
};
struct HotDigit {
  std::uint8_t index = 0;  // 0..9 the slots' keys, 10 the current-skill box
};
struct Cool {          // a cooldown shade
  std::int16_t slot = 0;  // bar slot 0..9, -1 the current-skill box, -2 a list entry (with ListedButton)
  float left = 0.0f, top = 0.0f, scale = 1.0f;  // a list entry's icon: canvas left and top, entry scale
};
struct CurrentBox {};  // the current-skill box's button
struct SkillIcon {};   // the current skill's icon in the box
struct SkillTip {};    // the skill tooltip box
struct Ghost {};       // the dragged skill's icon

// A skill list entry's button, with its skill number.
struct ListedButton {
  std::uint16_t skill = 0;
};
// A raven command entry's button, with the command 0..3.
struct ListedCommand {
  std::uint8_t command = 0;
};

}  // namespace orv::skills
