// The selected skills' icons: remade from the icon sheets only when the selection changes.
#include "engine/asset/assets.hpp"
#include "engine/core/world.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "pet/pets.hpp"
#include "player/skill_icon_caches.hpp"
#include "player_core/skill_kinds.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills/bar/bar_view.hpp"
#include "skills_core/icon_cells.hpp"
#include "skills/icons/slot_icons.hpp"
#include "touch_core/round_icons.hpp"
#include "ui/art.hpp"

#include <vector>

namespace orv::skills {
namespace {

// Touch quick slot k is bar slot 5 + k.
constexpr std::size_t kFirstQuickSlot = 5;

// Gathers what decides the quick slots' pictures into one value, which the cache can compare with
// the last one.
player::SkillSelection selection_of(const Skills& skills, const pet::Pets* pets) {
  std::vector<std::uint16_t> learned;
  learned.reserve(skills.learned.size());
  for (const ListedSkill& l : skills.learned) learned.push_back(l.skill);
  player::QuickSlotRecord record{learned, skills.greyed, {}, skills.current_skill, skills.raven_out};
  for (std::size_t k = 0; k < record.quick.size(); ++k) record.quick[k] = skills.hot_slots[kFirstQuickSlot + k];
  const std::optional<std::uint16_t> raven = raven_command_shown(pets);
  // Raven commands are numbered from 120, so command 122 is passed as 2. The flag before it tells
  // command 120, passed as 0, from no command at all.
  return player::quick_slot_states(record, raven ? 1 : 0, raven ? static_cast<std::uint8_t>(*raven - 120) : 0);
}

}  // namespace

void cache_skill_icons(engine::World& world) {
  const Skills* skills = world.get_resource<Skills>();
  auto* cache = world.get_resource_mut<player::SkillIconCache>();
  // SlotIcons is checked before the cache is refreshed; otherwise a change could be used up with
  // nowhere to put the pictures.
  if (!skills || !cache || !world.get_resource<SlotIcons>()) return;
  const player::SkillSelection selection = selection_of(*skills, world.get_resource<pet::Pets>());
  const auto load = [&](std::uint16_t skill, bool greyed) -> std::optional<player::IconHandle> {
    const std::optional<ui::ArtTexture> art = ui::interface_art(world, skill_icon_cell(skill, greyed).file);
    // Missing art leaves that icon empty.
    if (!art) return std::nullopt;
    return art->image;
  };
  if (!player::refresh_skill_icons(*cache, selection, load)) return;
  // Mutable access is taken only after the cache reports a change.
  SlotIcons& icons = world.resource_mut<SlotIcons>();
  // The touch controls keep round pictures of the sheets where the data has them.
  auto* round = world.get_resource_mut<touch::RoundIcons>();
  auto* images = world.get_resource_mut<engine::Assets<engine::Image>>();
  const touch::ReadFile read = [](const std::filesystem::path& p) -> std::optional<std::vector<std::uint8_t>> {
    paths::FileBytes file = paths::resolve_data_file(p);
    if (!file.ok()) return std::nullopt;
    return std::move(file.bytes);
  };
  for (std::size_t k = 0; k < icons.entries.size(); ++k) {
    // Cleared first, so a slot that lost its skill or its art shows no old picture. The entries,
    // the cache's icons and the selection share the index k.
    icons.entries[k].reset();
    if (!cache->icons[k]) continue;
    const auto [skill, state] = selection[k];
    const IconCell cell = skill_icon_cell(skill, state == player::kSlotGreyed);
    if (round && images)
      if (const auto r = touch::make_round_icons(*round, *images, cell.file, cell.x0, cell.y0, paths::hd_dir(), read)) {
        icons.entries[k] = SlotPicture{r->first, r->second, true};
        continue;
      }
    const TexelRect t = cell_texels(cell);
    icons.entries[k] = SlotPicture{*cache->icons[k], engine::ImageRect{{t.x0, t.y0}, {t.x1, t.y1}}, false};
  }
}

}  // namespace orv::skills
