#pragma once
// The shine of item models drawn on their own (on the ground, among the map's objects, in window
// previews): every frame each shining mesh part gets new vertex colours, and some new texture
// coordinates, from its StillShine record, the time, the pointer's highlight and the model's turn.
#include "assets/items/item_look_builder.hpp"
#include "engine/core/world.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <vector>

namespace orv::world {

// What one part draws this frame: one colour per vertex, and coordinates when they change.
struct ShineFrame {
  std::vector<glm::vec4> colours;
  std::optional<std::vector<glm::vec2>> uvs;
};

// The frame of one part at t_ms. `picked`: the part carries the pointer's highlight;
// `parent_rotation`: the turn of the model it hangs from (none: no transform there).
void shine_part(const assets::StillShine& part, bool picked, std::optional<glm::quat> parent_rotation, float t_ms,
                ShineFrame& out);

// Rewrites the colours (and coordinates) of every shining part's mesh; parts whose mesh is gone
// are skipped.
void shine_system(engine::World& world);
// The world's mesh system in the model systems' chain (fourth, after the fade blending and before
// the hover edges): the item shine, so the shine sees the frame the model update posed.
inline constexpr void (*world_mesh_update)(engine::World&) = shine_system;

}  // namespace orv::world
