/*
 * Registers the guild's resources, messages and systems with the app, and puts Guild and Maker
 * back to fresh values when the world screen is left. The main systems run as one chain in the
 * listed order: those that take news and input change Guild, Maker and the panes first, then
 * guild_windows draws from them, and colour_swatches comes last so that it can tint the squares
 * just drawn.
 */
#include "guild/guild_plugin.hpp"

#include "chat/chat_log.hpp"
#include "engine/input/events.hpp"
#include "guild/body_marks.hpp"
#include "guild/boxes.hpp"
#include "guild/guild_core.hpp"
#include "guild/guild_window.hpp"
#include "guild/master.hpp"
#include "guild/news.hpp"
#include "guild/war.hpp"
#include "guild_core/guild.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/social.hpp"
#include "world/world_state.hpp"

namespace orv::guild {

// Both are replaced whole, so the roster, the selection and the dialog's page do not outlive the
// world screen. FocusNext is left as it is.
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
  app.add_message<ui::Social>();
  app.add_message<ui::Answer>();
  app.add_message<ui::Submit>();
  app.add_message<ui::ScrollTo>();
  app.add_message<chat::Gesture>();
  app.add_message<engine::MouseWheel>();
  app.add_systems(engine::Startup, make_empty_swatch_picture);
  // The mark is painted before the buttons act, so the press on Create (which shows the grid
  // under the pointer) never paints a cell.
  app.add_systems(engine::Update, {guild_news, guild_social, guild_answers, guild_key, demo_maker, master_dialog_watch,
                                   paint_mark, guild_buttons, code_submit, scroll_member_list, apply_focus_next,
                                   guild_windows, colour_swatches})
      .chain()
      .run_if(engine::in_state(screen::Screen::World));
  // Outside the chain: nothing here fixes when these run relative to it.
  app.add_systems(engine::Update, {mark_rivals, draw_guild_marks}).run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_guild);
}

}  // namespace orv::guild
