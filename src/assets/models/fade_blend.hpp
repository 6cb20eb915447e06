#pragma once
// While a model fades (Fade below 1), its opaque and alpha-cut meshes are drawn with a blended
// copy of their material that still writes depth (DepthWritten, depth bias 200 lower), and swapped
// back when the fade is over. Copies are made once per material and kept in Cache both ways.
#include "assets/shading/material_extensions.hpp"
#include "engine/render/scene/standard_material.hpp"

namespace engine {
class World;
}

namespace orv::assets {

// The blended copy of a standard material: alpha mode blend, depth bias - 200, DepthWritten.
DepthWrittenMaterial blended_copy(const engine::StandardMaterial& own);

// Post-update, after the model update: swaps the mesh materials of models whose Fade changed
// state, and of those whose Fade was removed since the last run.
void blend_fading_models(engine::World& world);

}  // namespace orv::assets
