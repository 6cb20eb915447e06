#pragma once
// Models are not lit by the engine's lights: every corner of every part mesh and look layer gets
// a vertex colour each frame, which the unlit model materials multiply with their textures. This
// is how that colour is made, with the light components spawners attach to their models.
#include "assets/models/part_glow.hpp"
#include "orv/models/look_spec.hpp"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orv::assets {

// The model's base light, used instead of the terrain light under it.
struct GroundLight {
  Rgb colour{1.0f, 1.0f, 1.0f};
};
// Multiplies the model light.
struct Tint {
  Rgb colour{1.0f, 1.0f, 1.0f};
};
// Multiplies the model light.
struct AbilityLight {
  Rgb colour{1.0f, 1.0f, 1.0f};
};
// Marker: every corner of the model's part meshes is white; only the alpha varies.
struct FullBright {};

struct ModelLightSources {
  std::optional<Rgb> ground_light;  // GroundLight
  std::optional<Rgb> look_light;    // `light` of the first part's look
  bool hero = false;
  std::optional<Rgb> tint;     // Tint
  std::optional<Rgb> ability;  // AbilityLight
};

// The model light L: the first base light that exists (ground light, look light, white for the
// hero, else the terrain light under the model) times the tint and the ability light.
Rgb model_light(const ModelLightSources& sources, const Rgb& terrain_light);

// The hero's tile: x / 100 and y / 100 truncated toward zero, saturating at the i32 range; not a
// number gives 0.
std::pair<std::int32_t, std::int32_t> hero_tile(float x, float y);
// "assets: hero light 0.50 0.50 0.50 at [3, 4], ground 0.50"
std::string hero_light_line(const Rgb& light, std::pair<std::int32_t, std::int32_t> tile, float ground_red);

// The gate of the model's fade: the fade when at least 0.01, else 0.
float alpha_gate(float fade);

// Per-frame inputs of one part mesh beyond its look.
struct MeshColourInputs {
  TextureRule rule = TextureRule::Plain;
  Rgb model_light{1.0f, 1.0f, 1.0f};
  float fade = 1.0f;         // the model's alpha (1 without a fade)
  bool full_bright = false;  // the model has FullBright
  bool part_linked = false;  // the part hangs from a bone of the skeleton
  std::size_t action = 0;    // the model's action and frame (for action_glow)
  float frame = 0.0f;
  float t_ms = 0.0f;  // the animation clock
};

// The vertex colours of mesh m of a part with look `spec`, one per corner (one normal each, unit
// length, in the model's frame), written into `out` (resized).
void mesh_vertex_colours(const LookSpec& spec, std::size_t mesh, const MeshColourInputs& in,
                         std::span<const glm::vec3> normals, std::vector<glm::vec4>& out);

// An effect's glow on a part (its layers' colours times its strength) added to the corners'
// colours, each channel capped at 1; nothing while the glow is off.
void add_part_glow(const PartGlow& glow, std::vector<glm::vec4>& colours);

// The one colour of all corners of a look layer with mode `mode` over a part with look `spec`.
// `enhanced_looks`: the menu's option (a Gild layer draws black without it).
glm::vec4 look_layer_colour(const UvMode& mode, const LookSpec& spec, const Rgb& model_light, float t_ms,
                            float fade, bool enhanced_looks);

// The gold log memory: returns true when `enhanced_looks` differs from the last state reported (or
// none was), storing it; the caller then logs gold_state_line.
bool gold_state_changed(std::optional<bool>& last_reported, bool enhanced_looks);
// "assets: enhanced gold over the Kelvaroth drawn" / "... held back (vanilla)"
std::string gold_state_line(bool enhanced_looks);

}  // namespace orv::assets
