/*
 * Chooses the sound file for casting a skill and for swinging a weapon. Both functions are plain
 * lookups that return views of string literals, so a result stays valid for the whole run. They
 * differ when nothing specific fits: a skill falls back to a general sound, while a swing with
 * both hands empty gives no sound.
 */
#include "skills_core/swing_sound.hpp"

namespace orv::skills {

std::string_view skill_sound_path(std::uint16_t skill) {
  // Returns before the switch, so a case added there for 26..37 would not be reached.
  if (skill >= 26 && skill <= 37) return "Sound/sKnightDefense.wav";
  switch (skill) {
    case 1: return "Sound/pHeartBeat.wav";
    case 2: case 4: return "Sound/eMeteorite.wav";
    case 3: return "Sound/eThunder.wav";
    case 5: return "Sound/sFlame.wav";
    case 7: return "Sound/sIce.wav";
    case 8: return "Sound/sTornado.wav";
    case 9: return "Sound/sEvil.wav";
    case 10: return "Sound/sHellFire.wav";
    case 12: return "Sound/sAquaFlash.wav";
    case 15: return "Sound/eTelekinesis.wav";
    case 16: return "Sound/eSoulBarrier.wav";
    case 18: return "Sound/sKnightDefense.wav";
    case 19: case 20: case 43: case 60: case 66: return "Sound/sKnightSkill1.wav";
    case 21: return "Sound/sKnightSkill2.wav";
    case 22: case 49: case 55: case 56: return "Sound/sKnightSkill3.wav";
    case 23: case 41: return "Sound/sKnightSkill4.wav";
    case 24: return "Sound/eBow.wav";
    case 38: return "Sound/eBlastPoison_1.wav";
    case 39: return "Sound/eSuddenIce_1.wav";
    case 40: return "Sound/eHellFire2_2.wav";
    case 42: return "Sound/eRageBlow_1.wav";
    case 47: return "Sound/eRidingSpear.wav";
    case 48: return "Sound/eSwellLife.wav";
    case 51: return "Sound/eIceArrow.wav";
    case 52: return "Sound/ePiercing.wav";
    case 58: return "Sound/eHellFire2_1.wav";
    case 61: case 74: return "Sound/eFirebust.wav";
    case 62: return "Sound/sDarkEarthQuake.wav";
    case 63: return "Sound/eSummon.wav";
    case 64: return "Sound/sDarkCritical.wav";
    case 65: return "Sound/sDarkElecSpike.wav";
    case 76: return "Sound/pWskill.wav";
    case 77: return "Sound/infinityArrow.wav";
    case 78: return "Sound/Ostranne_firescream.wav";
    default: return "Sound/sMagic.wav";
  }
}

std::optional<std::string_view> swing_sound_for(HandItem right, HandItem left, float r) {
  // An r of exactly 0.5 takes the second sound.
  const std::string_view plain = r < 0.5f ? "Sound/eSwingWeapon1.wav" : "Sound/eSwingWeapon2.wav";
  if (left.empty && right.empty) return std::nullopt;
  // A group 4 item with index 7 in the left hand falls through: the right hand then decides, or
  // the plain swing if that is empty.
  if (!left.empty && left.group == 4 && left.index != 7) return "Sound/eBow.wav";
  if (!left.empty && right.empty) return plain;
  // The right hand is known to hold something here, since both returns for an empty one come
  // earlier. That matters because an empty HandItem defaults to group 0, index 0, which would
  // otherwise be read as an item.
  if ((right.group == 0 && right.index == 10) || (right.group == 3 && right.index == 0)) return "Sound/eSwingLightSword.wav";
  // Index 15 of group 4 is left out and ends at the plain swing.
  if (right.group == 4 && right.index != 15) return "Sound/eCrossbow.wav";
  return plain;
}

}  // namespace orv::skills
