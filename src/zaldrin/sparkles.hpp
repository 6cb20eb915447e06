#pragma once
// The glitter over the mix box while a mix runs: every 0.04 s the sprites are made anew over
// each cell the box's items cover, four per cell at random spots, sizes and tints, drawn with
// the Additive interface material so they only add light. The sparkle time runs down here; the
// held answers wait for it.
#include "engine/asset/asset_id.hpp"
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/material.hpp"
#include "windows_core/open.hpp"
#include "zaldrin/mix_flow.hpp"

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::zaldrin {

inline constexpr std::string_view kAdditiveShaderPath = "orv_client/additive";
inline constexpr engine::AssetId kAdditiveShader = engine::AssetId::from_name(kAdditiveShaderPath);

// Texture times tint, no coverage: light added over the interface.
struct Additive {
  glm::vec4 colour{1.0f};
  engine::Handle<engine::Image> image;
  static engine::MaterialShaders shaders();
  static engine::MaterialLayout layout();
  static void specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey& key);
  void prepare(engine::MaterialOutput& out) const;
};

// Marks a sparkle sprite node.
struct Sparkle {};

// The tint of variant i (0..23) of a sparkle texture.
glm::vec4 sparkle_tint(std::size_t variant);

// xorshift32; a fraction is (x mod 10000) / 10000. Seeded with the golden-ratio constant when 0.
float sparkle_fraction(std::uint32_t& state);

// One sprite: which texture (0 Shiny01, 1 Shiny02, 2 flare01), its centre and side on the canvas,
// whether it turns with the tick's angle, and its tint variant.
struct SparkleSprite {
  std::uint8_t texture = 0;
  float cx = 0.0f, cy = 0.0f, side = 0.0f;
  bool rotated = false;
  std::size_t variant = 0;
};

// The sprites of one tick over the grid placed with its top-left cell at (left, top).
std::vector<SparkleSprite> sparkle_sprites(std::uint32_t& state, const windows::WindowGrid& grid, float left, float top,
                                           float cell);

// The canvas rectangle of the open NPC box's grid with that store id, clipped to the shown rows
// of a docked grid; none when there is no such grid or its window is not placed.
std::optional<windows::PanelRect> item_slot_rect(const windows::Open& open, std::uint8_t store_id);

// The tick clock of the sparkles.
struct SparkleClock {
  double next_tick = 0.0;
  bool started = false;
  double last_tick = 0.0;
  double run_start = 0.0;
  std::uint32_t random = 0;
  bool logged = false;
};
inline constexpr double kSparkleTick = 0.04;

// The time this tick takes off the sparkles (0.04 on a run's first tick, else the time since the
// last tick, at most 0.25 s), or none when no tick is due yet.
std::optional<float> sparkle_tick(SparkleClock& clock, double now);

// Takes a tick's time (at most 0.25 s) off the sparkles; they end at once when the mix box is gone
// or its window is not placed, so held answers go out.
void tick_mix_sparkles(Mix& mix, const windows::Open& open, float dt);

// The built-in shader under its asset id (a start-up system).
void add_additive_shader(engine::World& world);

void mix_sparkle_system(engine::World& world);

// Removes every sparkle node.
void despawn_sparkles(engine::World& world);

}  // namespace orv::zaldrin
