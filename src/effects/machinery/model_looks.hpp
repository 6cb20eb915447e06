#pragma once
// Small decisions of the effect model spawners: which models are shaded arrows and how large an
// item is shown when it flies or falls as an effect.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace orv::effects {

// The arrow and bow skill models: every path of at least 11 bytes that starts with
// "Skill/Arrow", and "Skill/Carow.bmd", "Skill/kcross.bmd", "Skill/LaceArrow.bmd",
// "Skill/CW_Bow_Skill.bmd" (bytes compared exactly).
bool is_arrow_model(std::string_view path);

// The arrow models and the three snowballs are drawn with shading baked into their corners,
// unless ORV_FLAT_SHADE is set (any value).
bool shaded_effect_model(std::string_view path, bool flat_shade_switch);

// The scale of an item shown as an effect when its ground pose gives none.
float item_effect_scale(std::uint8_t group, std::uint16_t index);

}  // namespace orv::effects
