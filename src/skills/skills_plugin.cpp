/*
 * Sets up the skills state when the plugin is built: resources first, then the table loaded from
 * the data folder, then the systems. An unreadable table arrives empty and the rest is still
 * registered.
 */
#include "skills/skills_plugin.hpp"

#include "paths/folders.hpp"
#include "player/skill_icon_caches.hpp"
#include "player_core/skill_kinds.hpp"
#include "shell/content.hpp"
#include "skills/list/skill_list.hpp"
#include "skills/plugin_parts.hpp"
#include "skills/skill_table.hpp"
#include "skills/icons/slot_icons.hpp"
#include "skills_core/skills.hpp"

namespace orv::skills {

void SkillsPlugin::build(::engine::App& app) {
  // The record copy below dereferences this resource, so it has to exist by then.
  app.init_resource<Skills>();
  app.init_resource<SlotIcons>();
  app.init_resource<player::SkillIconCache>();
  SkillTable table{load_skill_table(paths::data_dir(), [](std::uint8_t tier) { return shell::content_enabled(tier); })};
  std::vector<std::uint8_t> use_types;
  use_types.reserve(table.records.size());
  for (const SkillRecord& r : table.records) use_types.push_back(r.use_type);
  player::offer_skill_use_types(std::move(use_types));
  // The tooltip and the pet window still read the records from Skills.
  app.world().get_resource_mut<Skills>()->records = table.records;
  // The move empties the local table, so the use types and the Skills copy are taken before it.
  app.insert_resource(std::move(table));
  app.add_systems(::engine::Update, {skill_list_sync});
  add_cast_input(app);
  add_cast_systems(app);
  add_bar_input(app);
  add_hot_key_store(app);
  add_bar_display(app);
  add_list_window(app);
  add_skill_tooltip(app);
}

}  // namespace orv::skills
