/*
 * Registers the console's state, messages and systems with the app, and clears that state when the
 * world screen is left. The update systems run as one chain, so acts written by the early ones are
 * in place before handle_console_acts, and the drawing systems follow it. The picture list is
 * shared with other panes, so cleanup takes out this console's rows alone.
 */
#include "gm/gm_plugin.hpp"

#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/input/events.hpp"
#include "gm/console.hpp"
#include "gm/systems.hpp"
#include "gm/who.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "windows_core/records.hpp"

namespace orv::gm {

void reset_console(engine::World& world) {
  world.insert_resource(Skin{});
  world.insert_resource(Console{});
  if (const auto* pictures = world.get_resource<windows::Pictures>()) {
    std::vector<windows::Picture> rows;
    for (const windows::Picture& row : pictures->entries)
      if (row.pane != kPane) rows.push_back(row);
    // Fewer rows than before means some belonged to this console; with equal sizes the shared list
    // is left untouched.
    if (rows.size() != pictures->entries.size()) world.insert_resource(windows::Pictures{std::move(rows)});
  }
}

void GmPlugin::build(engine::App& app) {
  app.world().insert_resource(Skin{});
  app.world().insert_resource(Console{});
  app.add_message<Act>();
  app.add_message<chat::Said>();
  app.add_message<net::NetEvent>();
  app.add_message<engine::MouseWheel>();
  app.add_message<ui::Answer>();
  app.add_systems(engine::Update, {watch_console_requests, run_console_script, read_console_notices, press_console_hits,
                                   scroll_console_lists, sync_console_filters, handle_console_acts, answer_console_question,
                                   ask_who_for_players, draw_console_frame, draw_console_body, show_item_pictures})
      .chain()
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_console);
}

}  // namespace orv::gm
