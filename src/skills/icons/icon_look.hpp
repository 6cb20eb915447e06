#pragma once
// How a node shows a skill's icon: the cell of its sheet. A sheet that cannot be loaded leaves
// the node's previous picture (at first the engine's default image, ui/missing_art.hpp). The
// icon nodes of the bar, the current-skill box and the drag ghost are made here.
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"

#include <cstdint>
#include <string_view>

namespace orv::skills {

// Spawns a hidden icon node; the caller adds its markers and place.
engine::Entity spawn_icon_node(engine::Commands& cmd, std::int32_t z);

// Shows an image that is already loaded on the node.
void show_image(engine::World& world, engine::Entity node, const engine::ImageNode& image);

// Shows the texels [x0, x1] x [y0, y1] of the interface picture `file` on the node; false, the
// node left as it was, when the picture cannot be loaded.
bool show_picture(engine::World& world, engine::Entity node, std::string_view file, float x0, float y0, float x1, float y1);
// As above with the picture's whole height and the share [u0, u1] of its width.
bool show_picture_share(engine::World& world, engine::Entity node, std::string_view file, float u0, float u1);

// Gives the node the skill's icon, cut to the share [u0, u1] of its width (the part that a page
// slide leaves in view).
void show_skill_icon(engine::World& world, engine::Entity node, std::uint16_t skill, bool greyed, float u0 = 0.0f,
                     float u1 = 1.0f);

}  // namespace orv::skills
