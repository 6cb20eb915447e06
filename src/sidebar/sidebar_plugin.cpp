/*
 * Registers the sidebar's resources, messages and systems with the app. Entering the playing
 * screen starts a tracker session, the chained per-frame systems run only while that screen is
 * active, and leaving it runs the clean-up.
 */
#include "sidebar/sidebar_plugin.hpp"

#include "hud/hud_types.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "sidebar/panels.hpp"
#include "sidebar/sidebar_state.hpp"
#include "sidebar/strip.hpp"
#include "sidebar/tracker.hpp"
#include "ui/scroll_drag.hpp"

namespace orv::sidebar {

void SidebarPlugin::build(engine::App& app) {
  // Loaded while the app is built, not by a system, so every system below finds a Sidebar from its
  // first run.
  app.insert_resource(load_layout());
  app.init_resource<Tracker>();
  app.init_resource<Aim>();
  app.init_resource<Grab>();
  app.init_resource<Keeper>();
  app.init_resource<StripDrawn>();
  app.init_resource<PanelMemory>();
  app.add_message<net::NetEvent>();
  app.add_message<hud::Looted>();
  app.add_message<ui::Placed>();
  app.add_systems(engine::Startup, load_tab_icons);
  // Tied to entering the screen rather than to start-up, so each entry into the world begins a
  // session.
  app.add_systems(engine::OnEnter(screen::Screen::Playing), start_tracker_session);
  // Chained: each reads the state the ones before it left in the same frame.
  app.add_systems(engine::Update, {account_tracker, sidebar_o_key, sidebar_switch, strip_input, sidebar_tab_buttons,
                                   sidebar_tool_buttons, tracker_reset_button, keep_panes, record_moved_panes, choose_target,
                                   draw_strip, draw_panels, save_layout})
      .chain()
      .run_if(engine::in_state(screen::Screen::Playing));
  app.add_systems(engine::OnExit(screen::Screen::Playing), clean_up_sidebar);
}

}  // namespace orv::sidebar
