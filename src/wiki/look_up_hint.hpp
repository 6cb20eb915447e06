#pragma once
// The look-up's hint while it is armed: outlines on the ground around the tile under the pointer
// (gold: the thing there has a page, grey: it has none, yellow: nothing is there), a frame around
// an interface hot spot, and a small name label above the thing.
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"
#include "wiki/world_pick.hpp"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::wiki {

struct HintBox {};   // the frame around an interface pick
struct HintText {};  // the name label
struct HintLines {}; // the ground outlines' mesh

// 17 points around a tile, `inset` tile fractions in from its edges, 6 units above the ground,
// in game coordinates (x, y, height).
std::array<glm::vec3, 17> tile_outline_points(std::int32_t tx, std::int32_t ty, const orv::terrain::Terrain& terrain, float inset);

// One line strip of the outlines.
struct OutlineStrip {
  std::array<glm::vec3, 17> points;
  glm::vec4 colour{1.0f};
};
// The eleven strips of a world pick: the eight neighbours of the pointer's tile (faint, the
// diagonal ones fainter), then the pointer's tile three times, inset 0, 0.07 and 0.14.
std::vector<OutlineStrip> pick_outlines(const WikiPick& pick, const orv::terrain::Terrain& terrain);
// Gold with a page, grey without; yellow for the outlines of nothing.
glm::vec4 pick_colour(const WikiPick& pick, bool outline);

// The label's text: empty for a nameless pick or for a paged one its own highlight names.
std::string hint_label_text(const WikiPick& pick);
// The text's width on the canvas, by the interface's advance table (canvas::text_width).
float hint_text_width(std::string_view text);

void spawn_look_up_hint(engine::World& world);
void show_look_up_hint(engine::World& world);
void despawn_look_up_hint(engine::World& world);

}  // namespace orv::wiki
