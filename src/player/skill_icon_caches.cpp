/*
 * Keeps four icons keyed by the whole selection, so one changed entry remakes all four.
 */
#include "player/skill_icon_caches.hpp"

namespace orv::player {

bool refresh_skill_icons(SkillIconCache& cache, const SkillSelection& selection,
                         const std::function<std::optional<IconHandle>(std::uint16_t skill, bool greyed)>& make) {
  // An empty cached selection equals no selection, so the first call builds.
  if (cache.selection == selection) return false;
  cache.selection = selection;
  for (std::size_t k = 0; k < selection.size(); ++k) {
    const auto [skill, state] = selection[k];
    cache.icons[k] = state == kSlotNone ? std::nullopt : make(skill, state == kSlotGreyed);
  }
  return true;
}

}  // namespace orv::player
