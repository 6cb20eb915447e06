/*
 * Picks the sound by tests in order of precedence: empty hands give none, a group 4 item in the
 * left hand (except index 7) outranks the right hand, and the plain swings are the fallback.
 */
#include "skills/swing_sound.hpp"

namespace orv::skills {

std::optional<std::string_view> swing_sound_for(HandItem right, HandItem left, float r) {
  const std::string_view plain = r < 0.5f ? "Sound/eSwingWeapon1.wav" : "Sound/eSwingWeapon2.wav";
  if (left.empty && right.empty) return std::nullopt;
  if (!left.empty && left.group == 4 && left.index != 7) return "Sound/eBow.wav";
  if (!left.empty && right.empty) return plain;
  if ((right.group == 0 && right.index == 10) || (right.group == 3 && right.index == 0)) return "Sound/eSwingLightSword.wav";
  if (right.group == 4 && right.index != 15) return "Sound/eCrossbow.wav";
  return plain;
}

}  // namespace orv::skills
