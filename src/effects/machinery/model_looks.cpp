/*
 * Decides from exact paths and item numbers how an effect model is drawn; the shading test builds
 * on the arrow test.
 */
#include "effects/machinery/model_looks.hpp"

namespace orv::effects {

bool is_arrow_model(std::string_view path) {
  if (path.size() >= 11 && path.substr(0, 11) == "Skill/Arrow") return true;
  return path == "Skill/Carow.bmd" || path == "Skill/kcross.bmd" || path == "Skill/LaceArrow.bmd" ||
         path == "Skill/CW_Bow_Skill.bmd";
}

bool shaded_effect_model(std::string_view path, bool flat_shade_switch) {
  // The switch wins over every path, so arrows stay unshaded too.
  if (flat_shade_switch) return false;
  return is_arrow_model(path) || path == "Skill/Snow01.bmd" || path == "Skill/Snow02.bmd" ||
         path == "Skill/Snow03.bmd";
}

float item_effect_scale(std::uint8_t group, std::uint16_t index) {
  switch (group) {
    case 3:
    case 4: return 0.7f;
    // The split falls at 14: index 13 gives 0.7, index 14 gives 0.8.
    case 5: return index < 14 ? 0.7f : 0.8f;
    case 12: return index == 3 ? 0.5f : 0.8f;
    case 14: return index == 21 ? 0.5f : index == 1 ? 1.0f : 0.8f;
    case 15: return index == 0 ? 0.7f : 0.8f;
    default: return 0.8f;
  }
}

}  // namespace orv::effects
