#pragma once
// The two caches of the icons of the hero's selected skills (the quick slots and the command
// slot): the icon textures and the round touch pictures. The skills plugin registers the systems
// that feed them; each cache is rebuilt only when the selection changes.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "player_core/skill_kinds.hpp"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace orv::player {

// Four entries of (skill or command number, state byte; 2 = none).
using SkillSelection = std::array<QuickSlotState, 4>;
using IconHandle = engine::Handle<engine::Image>;

struct SkillIconCache {
  std::optional<SkillSelection> selection;  // what the icons were made for
  std::array<std::optional<IconHandle>, 4> icons{};
};

// Remakes the icons of every selected entry (none for a state-2 entry) with `make` when the
// selection differs from the cached one; returns whether it did.
bool refresh_skill_icons(SkillIconCache& cache, const SkillSelection& selection,
                         const std::function<std::optional<IconHandle>(std::uint16_t skill, bool greyed)>& make);

}  // namespace orv::player
