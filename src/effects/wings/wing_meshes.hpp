#pragma once
// The glow meshes of a still wing: its layout at a time turned into one mesh per (texture, blend
// mode), built in the wing model's own space like the scene's batches. The caller makes the
// materials and the entities that show the meshes.
#include "effects/draw/joint_link_frames.hpp"
#include "effects/wings/wing_layouts.hpp"

#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace orv::assets {
struct AssetContext;
}

namespace orv::effects {

struct BatchGeometry;

// Rebuilds the wing's meshes from its layout at time t (ms). `view` is the camera's orientation
// in the wing model's space: view * +x is the glows' right axis, view * +y their up axis. A glow
// or ribbon on a bone the wing does not have is skipped; a missing texture sizes its glows as
// 64 x 64 texels. Only keys with geometry are rewritten; a new key gets a fresh mesh.
void build_wing_glow_meshes(StillWing& wing, assets::AssetContext& ctx, glm::quat view, float t);

// One glow's quad at `point`, facing along `right` and `up`: the frame a sprite shows with one tick
// of life left, coloured by its blend mode, never faded.
void push_wing_glow(BatchGeometry& out, const WingGlow& glow, glm::vec3 point, glm::vec3 right, glm::vec3 up,
                    glm::vec2 tex_size);

// One ribbon from a to b: the band through the link's nine cross-sections, the colour clamped,
// u from 9/8 at the first section down to 1/8 at the last, as 2u - `scroll_t` (0..1) when the
// ribbon scrolls. `scratch` is reused.
void push_wing_ribbon(BatchGeometry& out, const WingRibbon& ribbon, glm::vec3 a, glm::vec3 b, float scroll_t,
                      std::vector<LinkFrame>& scratch);

// The texture size a wing glow is drawn with (game-data folder + path, read once per path).
glm::vec2 wing_texture_size(assets::AssetContext& ctx, std::string_view texture);

}  // namespace orv::effects
