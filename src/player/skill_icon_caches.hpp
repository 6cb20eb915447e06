#pragma once
// The two caches of the icons of the hero's selected skills (the three quick slots and the command
// slot): the icon textures and the round touch pictures. Each frame the selection is taken from
// the skill state; each cache is rebuilt only when it changes.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "player_core/skill_kinds.hpp"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class World;
}
namespace orv::skills {
struct Skills;
}

namespace orv::player {

// Four entries of (skill or command number, state byte; 2 = none).
using SkillSelection = std::array<QuickSlotState, 4>;
using IconHandle = engine::Handle<engine::Image>;
using IconMaker = std::function<std::optional<IconHandle>(std::uint16_t skill, bool greyed)>;

struct SkillIconCache {
  std::optional<SkillSelection> selection;  // what the icons were made for
  std::array<std::optional<IconHandle>, 4> icons{};
};

// Resource: the icon textures and the round touch pictures of the selection.
struct SkillIcons {
  SkillIconCache icons;
  SkillIconCache round;
};

// Resource the skill bar's owner installs: how an icon and a round picture are made. Without it
// (or with an empty maker) the caches follow the selection and hold no pictures.
struct SkillIconMakers {
  IconMaker icon;
  IconMaker round;
};

// Remakes the icons of every selected entry (none for a state-2 entry) with `make` when the
// selection differs from the cached one; returns whether it did.
bool refresh_skill_icons(SkillIconCache& cache, const SkillSelection& selection, const IconMaker& make);

// The selection of the skill state: the touch quick slots (bar slots 5..7) and, in the command
// slot, raven command `command` while the command switch is 1, else the current skill.
SkillSelection selected_skill_icons(const skills::Skills& skills, std::uint8_t command_switch, std::uint8_t command);

// Each frame: the selection from `Skills` and the raven's command mode, and both caches after it.
void follow_skill_selection(engine::World& world);

}  // namespace orv::player
