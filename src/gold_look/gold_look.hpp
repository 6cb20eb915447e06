#pragma once
// The gold look: name colours by PK state, the red ground light of murderers, the gilded look of
// Gold Members and the size of the crown badges. The marks the name boxes read (NameColors,
// Gilded, CrownIcon, CrownImage) live in the actors module, below this one.
#include "engine/core/color.hpp"
#include "engine/image/image.hpp"

#include <cstdint>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::gold_look {

// A model lit red as a murderer; always together with a red assets::GroundLight.
struct MurdererLit {};

// The name colour of a PK state (linear, from the state's bytes over 255); above 6 as 6.
engine::Color pk_name_colour(std::uint8_t state);

// The 9 x 6 crown picture: gold cells, a darker base row, the rest transparent.
engine::ImageData crown_mask_pixels();

// Start-up: makes the crown picture and keeps it as actors::CrownImage.
void make_crown_image(engine::World& world);
// Each frame in the world: NameColors from the hero's and the characters' PK states (replaced only
// when it changes).
void update_name_colours(engine::World& world);
// Each frame in the world: every crown badge 9 x 6 canvas units with 2 on each side of its row.
void size_crowns(engine::World& world);
// Each frame in the world: the hero and characters at PK state 6 and above lit red.
void light_murderers(engine::World& world);
// Each frame in the world: the hero and actors whose buffs hold the Gold Member buff gilded.
void gild_gold_members(engine::World& world);

struct GoldLookPlugin {
  void build(engine::App& app);
};

}  // namespace orv::gold_look
