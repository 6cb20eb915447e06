#pragma once
// The touch controls' built-in pictures, looked up by name, and the square picture node they are
// drawn on: each picture has a 16 px margin round its content for its glow and shadow.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/text/font_store.hpp"
#include "engine/ui/node.hpp"

#include <array>
#include <map>
#include <optional>
#include <string_view>

namespace orv::touch {

// Every name the program carries a picture for, in its table order.
inline constexpr std::array<std::string_view, 47> kPictureNames{
    "axe",       "bow",        "crossbow",    "mace",         "spear",   "scythe",    "staff",    "scepter",
    "sword",     "map",        "chat",        "menu",         "pin",     "tag",       "hand",     "crosshair",
    "swords",    "plus",       "more",        "look",         "wiki",    "chatw",     "party",    "trade",
    "quest",     "command",    "guild",       "potion_red",   "potion_blue", "up",    "down",     "face_44",
    "face_50",   "face_54",    "face_38",     "face_38_pvp",  "face_50_held", "face_88", "face_88_pvp", "face_soft",
    "face_soft_lit", "tab_up", "tab_down",    "aim_wheel",    "aim_halo", "aim_dead", "aim_knob"};

struct TouchPictures {
  std::map<std::string_view, engine::Handle<engine::Image>> pictures;
  std::optional<engine::text::FontId> font;  // the touch font, once loaded
};

// The picture of that name; the engine's default (white) picture for a name it lacks.
engine::Handle<engine::Image> image_by_name(const TouchPictures& pictures, std::string_view name);

// An absolutely placed square node whose picture content is `size` across: the node reaches
// 16 * k beyond it on every side, where the picture's margin lies.
engine::Node image_node(float size, float k);

// A node placed at (x, y) in its parent with that size, in logical pixels.
engine::Node absolute_node(float x, float y, float w, float h);

}  // namespace orv::touch
