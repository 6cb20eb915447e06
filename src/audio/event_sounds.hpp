#pragma once
// Sounds of what the server reports: deaths, hits, attacks, drops landing, sales, opened windows,
// bleeding, the combo, fireworks; and the states other audio systems read (life, rain, event loop).
#include "audio_core/sound_state.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::audio {

// The sound of an item in its wire form, or the fallback.
std::string item_sound(std::span<const std::uint8_t> bytes, std::string_view fallback);
std::string voice_for_class(std::uint32_t class_kind, bool dying, Dice& dice);
// The voices of a character hurt or dying; a wolf rider has his own.
std::vector<std::string> character_voices(std::uint32_t class_kind, std::uint8_t pet_group, std::uint16_t pet_index,
                                          bool pet_present, bool dying, Dice& dice);

void event_sounds(engine::World& world);

}  // namespace orv::audio
