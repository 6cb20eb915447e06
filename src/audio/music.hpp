#pragma once
// Music by screen, map and tile: one looping track, or the ship-reached map's mix of variants
// played once each with fades, silences and a hysteresis at zone borders.
#include "audio_core/sound_state.hpp"
#include "engine/core/world.hpp"

#include <optional>
#include <string_view>

namespace orv::audio {

// What a map wants at the hero's tile: the file (none outside a town's safe zone), the family of
// files that may go on playing there, and whether the map stops music altogether.
struct MapMusic {
  std::optional<std::string_view> wanted;
  std::vector<std::string_view> family;
  bool stops = false;
};
// siege: the castle siege's battle is on; fortress: the fortress event's phase.
MapMusic map_music(std::uint16_t map, std::int32_t x, std::int32_t y, bool safe, bool pub_floor, bool siege,
                   std::uint8_t fortress);

// Starts a one-pass stream of `file` into the record at volume 0 (its length from the file's
// header, capped by ORV_MUSIC_MAX for music); false when the file cannot be loaded.
bool start_stream(engine::World& world, std::string_view file, MixStream& stream);

void choose_music(engine::World& world);

}  // namespace orv::audio
