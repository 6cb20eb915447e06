// The program's entry: prepares the process-wide state every feature relies on, builds the
// application (engine defaults, window, log) and adds every feature plugin in its fixed order,
// then hands the main thread to the frame loop until the window closes.
#include "bugreport/crash_capture.hpp"
#include "bugreport/log_capture.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/os/process.hpp"
#include "item_info/text_sources.hpp"
#include "items/item_tables.hpp"
#include "main/feature_plugins.hpp"
#include "main/thread_settings.hpp"
#include "monsters/monster_info.hpp"
#include "main/window_settings.hpp"
#include "net/server_address.hpp"
#include "paths/folders.hpp"
#include "settings/trust_switches.hpp"
#include "shell/switches.hpp"
#include "update/hand_over.hpp"

int main() {
  engine::os::ignore_broken_pipe_signal();

  // 1. The per-user folder; failing to make it does not stop start-up.
  orv::paths::create_user_dir();
  // 2. A newer release that the updater installed takes over before anything else is set up.
  orv::update::hand_over_to_update();
  // 3. Crash capture: the fatal-signal handlers and the terminate report.
  orv::bugreport::install_crash_capture();
  // A player's build names the switches it ignores, those that would change whom it trusts.
  orv::settings::note_ignored_trust_switches();
  // 4. The world offset, from the server address and ORV_WORLD.
  orv::net::choose_world_offset();
  // The item tables tell the content gates and the item reader what each kind is, and the game
  // data's item name table names the kinds the built-in rows leave nameless.
  orv::items::install_item_tables();
  // Monster names the built-in table leaves empty come from the game data's name table.
  orv::monsters::install_monster_names();
  // Item names read the numbered game texts and the skill names.
  orv::item_info::install_text_sources();

  // 5-7. Window and log settings.
  orv::startup::WindowSize size = orv::startup::window_size_from_env();
  engine::DefaultPlugins defaults;
  defaults.window.primary_window.title = std::string(orv::startup::kWindowTitle);
  defaults.window.primary_window.application_id = orv::startup::application_name();
  defaults.window.primary_window.resolution.physical_width = size.width;
  defaults.window.primary_window.resolution.physical_height = size.height;
  defaults.window.headless = orv::shell::orv_offscreen();
  defaults.tasks.threads = orv::startup::task_threads_from_env();
  // The recent lines every report quotes.
  defaults.log.extra_layers.push_back(orv::bugreport::log_capture_layer());

  // 8-10. The application, the engine's defaults, then the features in their fixed order.
  engine::App app;
  app.add_plugins(std::move(defaults));
  orv::startup::add_feature_plugins(app);

  // 11. The frame loop returns when the window has closed.
  int code = app.run();
  return app.errors().empty() ? 0 : code;
}
