#pragma once
// How a node shows a skill's icon: the cell of its sheet, or, when the data folder has no such
// sheet (tests, the demo), a framed stand-in cell with the skill's number, so the bar stays
// readable. The icon nodes of the bar, the current-skill box and the drag ghost are made here.
#include "engine/core/entity.hpp"
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::skills {

// The number text inside a stand-in icon cell (a child of the icon node).
struct IconNumber {};

// Spawns a hidden icon node (with its number child); the caller adds its markers and place.
engine::Entity spawn_icon_node(engine::Commands& cmd, std::int32_t z);

// A drawn stand-in for a missing picture: a fill, a frame (transparent: none) and a text.
struct StandIn {
  engine::Color fill;
  engine::Color frame;
  engine::Color text_colour;
};
StandIn icon_stand_in(bool greyed);

enum class PictureShown : std::uint8_t { Shown, Missing, Unreadable };

// Shows an image that is already loaded on the node, with no frame and no stand-in text.
void show_image(engine::World& world, engine::Entity node, const engine::ImageNode& image);

// Shows the texels [x0, x1] x [y0, y1] of the interface picture `file` on the node; Missing when
// the data folder has no such file (the node is left for a stand-in), Unreadable when it cannot
// be read (the node keeps its previous picture).
PictureShown show_picture(engine::World& world, engine::Entity node, std::string_view file, float x0, float y0,
                          float x1, float y1);
// As above with the picture's whole height and the share [u0, u1] of its width.
PictureShown show_picture_share(engine::World& world, engine::Entity node, std::string_view file, float u0, float u1);

// The stand-in on the node: the text spans the whole uncut piece, of which [u0, u1] is in view.
void show_stand_in(engine::World& world, engine::Entity node, const std::string& text, const StandIn& look,
                   float u0 = 0.0f, float u1 = 1.0f);

// Gives the node the skill's icon, cut to the share [u0, u1] of its width (the part that a page
// slide leaves in view). A sheet that is present but cannot be read leaves the node's previous
// picture.
void show_skill_icon(engine::World& world, engine::Entity node, std::uint16_t skill, bool greyed, float u0 = 0.0f,
                     float u1 = 1.0f);

// Whether the interface picture is absent from the data folder; asked once per file and world.
bool interface_picture_missing(engine::World& world, std::string_view file);

}  // namespace orv::skills
