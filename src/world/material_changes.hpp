#pragma once
// Small writes the per-frame world systems make to shared materials: each touches the material
// only when the value changes, so an unchanged material is not sent to the renderer again.
#include "engine/asset/assets.hpp"
#include "engine/render/scene/material.hpp"
#include "world/components.hpp"

#include <glm/vec2.hpp>

#include <optional>

namespace orv::world {

// Moves the material's texture by `offset` (no scale or turn).
inline void set_texture_offset(engine::Assets<engine::StandardMaterial>& materials, const MaterialHandle& h,
                               glm::vec2 offset) {
  const engine::StandardMaterial* m = materials.get(h);
  const engine::UvTransform wanted{glm::mat2(1.0f), offset};
  if (m != nullptr && !(m->uv_transform == wanted)) materials.get_mut(h)->uv_transform = wanted;
}

// Shows `frame` as the material's texture and `colour` as its base colour, each when given.
inline void set_texture_and_colour(engine::Assets<engine::StandardMaterial>& materials, const MaterialHandle& h,
                                   std::optional<engine::Handle<engine::Image>> frame,
                                   std::optional<engine::Color> colour) {
  const engine::StandardMaterial* m = materials.get(h);
  if (m == nullptr) return;
  const bool new_frame = frame && m->base_color_texture != frame;
  const bool new_colour = colour && !(m->base_color == *colour);
  if (!new_frame && !new_colour) return;
  engine::StandardMaterial* w = materials.get_mut(h);
  if (new_frame) w->base_color_texture = frame;
  if (new_colour) w->base_color = *colour;
}

}  // namespace orv::world
