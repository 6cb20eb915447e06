#pragma once
// The pictures of the hero's selected skills, kept for the touch controls and the current-skill
// box: entries 0..2 the touch quick slots (bar slots 5..7), entry 3 the current skill (the picked
// raven command while the raven command mode is on).
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/ui/image_node.hpp"

#include <array>
#include <cstddef>
#include <optional>

namespace engine {
class World;
}

namespace orv::skills {

inline constexpr std::size_t kCurrentSkillEntry = 3;

struct SlotPicture {
  engine::Handle<engine::Image> image;
  std::optional<engine::ImageRect> rect;  // the icon's cell in the sheet, in texels; none: the whole picture
  bool round = false;                     // a round touch picture, used whole
};

struct SlotIcons {
  std::array<std::optional<SlotPicture>, 4> entries{};
};

// Remakes the icon cache (player::SkillIconCache) and SlotIcons from the sheets when the
// selection of quick slots and current skill changes; in every screen.
void cache_skill_icons(engine::World& world);

}  // namespace orv::skills
