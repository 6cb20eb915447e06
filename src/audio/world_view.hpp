#pragma once
// What the audio systems read of the world: the hero, the current map's terrain, the options.
#include "audio_core/sound_state.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace orv::audio {

inline constexpr const char* kLog = "orv_client::audio";

std::optional<engine::Entity> hero_entity(engine::World& world);
std::optional<glm::vec3> hero_position(engine::World& world);

// The current map: its number and its terrain layers.
struct MapView {
  std::uint16_t number = 0;
  const terrain::Terrain* terrain = nullptr;
};
std::optional<MapView> current_map(engine::World& world);

// The byte of a terrain layer at the tile (x, y): 0 off the grid or beyond the layer.
std::uint8_t layer_at(const std::vector<std::uint8_t>& layer, std::int32_t x, std::int32_t y);
// Bit 0 (safe) of the attribute grid at the tile, false off the grid.
bool safe_at(const terrain::Terrain& terrain, std::int32_t x, std::int32_t y);

// The frame time capped at 0.2 s, and the engine clock.
float frame_seconds(engine::World& world);
float clock_seconds(engine::World& world);

const Volumes& volumes(engine::World& world);
const AudioSwitches& switches(engine::World& world);

}  // namespace orv::audio
