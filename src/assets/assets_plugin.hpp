#pragma once
// The assets module's plugin: the asset caches, the renderer's material plugins for the four
// extensions (DepthWritten, AlphaTest, OnceDark, ApplyDark), their shaders and the shared
// ApplyDark material at start-up, and the post-update chain that keeps every model's meshes in
// step with its animation, fade, shadow and hover state:
//
//   ModelSystems::ShadowPieces  add_textured_shadow_pieces
//   ModelSystems::Animate       the per-frame model update
//   ModelSystems::FadeBlend     blend_fading_models
//   ModelSystems::WorldMeshes   the world's mesh update
//   ModelSystems::EdgeShells    the hover-edge shells
//
// The lights carried at bones are updated each frame by the bone-lights plugin, which makes them.
// Other plugins add their systems to these sets, or order them after ModelSystems::Animate.
// ORV_MSAA=0 turns multisampling off on every camera, as on a phone.
#include "assets/items/item_look_builder.hpp"

#include <cstdint>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::assets {

enum class ModelSystems : std::uint8_t { ShadowPieces, Animate, FadeBlend, WorldMeshes, EdgeShells };

// Marker: a model picked by the pointer.
struct Picked {};
// StillShine, the component of an item model's shining mesh parts, is in item_look_builder.hpp.

struct AssetsPlugin {
  void build(engine::App& app);
};

// Start-up: the shared ApplyDark material, as the ApplyDarkMaterial resource.
void make_apply_dark_material(engine::World& world);

// Last: every camera without multisampling off gets it off; the first switch logs once.
void msaa_off(engine::World& world);

// Whether the ORV_MSAA value turns multisampling off (exactly "0").
bool msaa_switch_off(const char* value);

}  // namespace orv::assets
