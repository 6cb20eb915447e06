#include "guild_play/guild_plugin.hpp"

#include "guild/guild.hpp"
#include "guild_play/guild_core.hpp"
#include "guild_play/guild_window.hpp"
#include "guild_play/master.hpp"
#include "guild_play/news.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "world/world_state.hpp"

namespace orv::guild {

void reset_guild(engine::World& world) {
  world.insert_resource(Guild{});
  world.insert_resource(Maker{});
}

void GuildPlugin::build(engine::App& app) {
  app.init_resource<Guild>();
  app.init_resource<Maker>();
  app.init_resource<FocusNext>();
  app.init_resource<ui::Panes>();
  app.init_resource<ui::Asks>();
  app.init_resource<ui::Fields>();
  app.add_message<world::MapSwitched>();
  // The mark is painted before the buttons act, so the press on Create (which shows the grid
  // under the pointer) never paints a cell.
  app.add_systems(engine::Update, {guild_news, guild_key, paint_mark, guild_buttons, master_dialog_watch, demo_maker,
                                   apply_focus_next, draw_master_dialog, draw_guild_window})
      .chain()
      .run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_guild);
}

}  // namespace orv::guild
