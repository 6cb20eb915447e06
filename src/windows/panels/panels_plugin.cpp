/*
 * Hooks the panel systems into the app's Update stage and fixes their order against the other
 * window systems. Each registration is gated on the World screen, so these systems rest on other
 * screens. Stat points are sent in the Buttons set, the rebuild, text refresh and button frames
 * run in Main, and the look-up spots follow Main.
 */
#include "windows/panels/panels_plugin.hpp"

#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "windows/items/item_panels.hpp"
#include "windows/opening.hpp"
#include "windows/panels/panel_parts.hpp"
#include "windows/items/repair.hpp"
#include "windows/panels/server_contents.hpp"
#include "windows/panels/dock_spots.hpp"
#include "windows/character/stat_look_up.hpp"
#include "windows/character/stat_points.hpp"
#include "windows/panels/vault_pelk_box.hpp"
#include "windows/panels/window_texts.hpp"
#include "windows/windows_plugin.hpp"

namespace orv::windows {
namespace {

// Also true when there is no Panes resource, so a missing pane list does not hold back the stat
// points.
bool panels_map_closed(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  return !panes || !panes->is_open("map");
}

}  // namespace

void register_panels(engine::App& app) {
  app.add_message<ui::Answer>();
  app.add_message<ui::Submit>();
  const engine::Condition world_screen = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::Update, send_stat_points)
      .in_set(WindowSystems::Buttons)
      .run_if(world_screen)
      .run_if(panels_map_closed);
  // Chained so that the refresh sees the lines the rebuild made, and after read_vault_answers so
  // that both see this frame's lock and pelk.
  app.add_systems(engine::Update, {build_item_panels, refresh_window_texts})
      .chain()
      .in_set(WindowSystems::Main)
      .after(read_vault_answers)
      .before(show_repair_all_sum)
      .run_if(world_screen);
  app.add_systems(engine::Update, {show_button_frames, vault_pelk_box, handle_fruit_answers})
      .in_set(WindowSystems::Main)
      .after(manage_windows)
      .run_if(world_screen);
  // The look-up's spots of the windows: the stats lines after the buttons and pelk rows, so that a
  // line that appears on the same frame is the newer.
  app.add_systems(engine::Update, {dock_spots, stat_look_up_spot}).chain().after(WindowSystems::Main).run_if(world_screen);
}

}  // namespace orv::windows
