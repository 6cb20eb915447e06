#include "player/skill_icon_caches.hpp"

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "pet/pets.hpp"
#include "player/log_target.hpp"
#include "skills_core/skills.hpp"

namespace orv::player {

bool refresh_skill_icons(SkillIconCache& cache, const SkillSelection& selection, const IconMaker& make) {
  if (cache.selection == selection) return false;
  cache.selection = selection;
  for (std::size_t k = 0; k < selection.size(); ++k) {
    const auto [skill, state] = selection[k];
    cache.icons[k] = state == kSlotNone || !make ? std::nullopt : make(skill, state == kSlotGreyed);
  }
  ORV_LOG(debug, kLog, "player: skill icons remade for {} {} {} {}", selection[0].first, selection[1].first,
          selection[2].first, selection[3].first);
  return true;
}

SkillSelection selected_skill_icons(const skills::Skills& skills, std::uint8_t command_switch, std::uint8_t command) {
  std::vector<std::uint16_t> learned;
  learned.reserve(skills.learned.size());
  for (const skills::ListedSkill& s : skills.learned) learned.push_back(s.skill);
  QuickSlotRecord record{learned, skills.greyed, {}, skills.current_skill, skills.raven_out};
  for (std::size_t k = 0; k < record.quick.size(); ++k) record.quick[k] = skills.hot_slots[skills::kQuickSlotBase + k];
  return quick_slot_states(record, command_switch, command);
}

void follow_skill_selection(engine::World& world) {
  const auto* skills = world.get_resource<skills::Skills>();
  if (skills == nullptr) return;
  const auto* pets = world.get_resource<pet::Pets>();
  const bool commanding = pets != nullptr && pets->armed;
  const SkillSelection selection =
      selected_skill_icons(*skills, commanding ? 1 : 0, pets != nullptr ? pets->picked : std::uint8_t{0});
  SkillIcons& caches = world.init_resource<SkillIcons>();
  if (caches.icons.selection == selection && caches.round.selection == selection) return;
  static const SkillIconMakers kNone{};
  const auto* makers = world.get_resource<SkillIconMakers>();
  refresh_skill_icons(caches.icons, selection, (makers ? makers : &kNone)->icon);
  refresh_skill_icons(caches.round, selection, (makers ? makers : &kNone)->round);
}

}  // namespace orv::player
