/*
 * Connects the session statistics to the engine's schedule. At startup the line a previous run
 * left in telemetry.txt is sent again. Every update then feeds network events and frame times into
 * the Session resource and, when the interval has passed or the app is about to suspend, turns it
 * into a line. On exit a last line goes out with a short wait. The sending systems first check
 * that telemetry is on and the player allows usage stats; collecting goes on regardless.
 */
#include "telemetry/plugin.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "freeze/freeze.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_plugin.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "shell/text.hpp"
#include "telemetry/device_facts.hpp"
#include "telemetry/log_target.hpp"
#include "telemetry/session.hpp"

namespace orv::telemetry {

namespace {

// Keeps the posting threads after the system that started them has returned.
struct TelemetryJobs {
  engine::WorkerSet workers;
};

bool stats_on() { return menu::usage_stats_flag.load(); }

// Whatever is missing keeps its LineContext default: no window gives 0x0, no options give cap 0
// and resolution 100.
LineContext line_context(engine::World& world, bool final_line) {
  LineContext ctx;
  if (auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
    ctx.width = std::get<1>(*window).resolution.physical_width;
    ctx.height = std::get<1>(*window).resolution.physical_height;
  }
  if (const auto* options = world.get_resource<menu::GameOptions>()) {
    ctx.fps_cap = options->fps_cap;
    ctx.resolution = options->scale_3d;
  }
  const auto* time = world.get_resource<engine::Time>();
  ctx.program_secs = time ? time->elapsed_secs_f64 : 0.0;
  ctx.freezes = freeze::freeze_count();
  ctx.final_line = final_line;
  return ctx;
}

bool has_window(engine::World& world) {
  bool found = false;
  // The comma expression marks the row as used and yields true, so one match is enough.
  for (auto row : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) found = found || (void(row), true);
  return found;
}

void send(engine::World& world, const std::string& line, bool wait) {
  ORV_LOG(info, kLog, "telemetry: {}", line);
  send_session_line(world.resource_mut<TelemetryJobs>().workers, line, wait);
}

}  // namespace

// The tab in the prefix test keeps text that merely begins with "session" from being sent. send()
// writes the trimmed text back to telemetry.txt first, so the file matches the posted line exactly
// and can be removed on success.
void resend_last_line(engine::World& world) {
  if (telemetry_off() || !stats_on()) return;
  auto text = read_store_file("telemetry.txt");
  if (!text || text->size() <= 7 || !text->starts_with("session\t")) return;
  ORV_LOG(info, kLog, "telemetry: the last session's line goes now");
  send(world, std::string(shell::trim(*text)), false);
}

// Events come before count_frame(), so the frame in which the hero changes maps is charged to the
// new map.
void collect_session(engine::World& world) {
  auto* s = world.get_resource_mut<Session>();
  if (!s) return;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    // Each status starting with "offline" adds a disconnect, but just the latest reason is kept.
    if (const auto* status = std::get_if<net::Status>(&e); status && status->text.starts_with("offline")) {
      ++s->disconnects;
      s->last_reason = reworded_reason(status->text);
    } else if (const auto* entered = std::get_if<net::EnteredWorld>(&e)) {
      s->map_known = true;
      s->map = entered->map;
    } else if (const auto* moved = std::get_if<net::Moved>(&e); moved && !moved->who && moved->map) {
      // The hero's warp to another map.
      s->map_known = true;
      s->map = *moved->map;
    }
  }
  const auto* time = world.get_resource<engine::Time>();
  const bool in_world = screen::current_screen(world) == screen::Screen::World;
  count_frame(*s, time ? time->delta_secs_f64 : 0.0, time ? time->elapsed_secs_f64 : 0.0, in_world);
}

// Suspending skips the interval but not the need to have entered the world. last_line_time starts
// at 0 and moves only when a line is sent: with a 300 s interval, a player who first enters the
// world at 400 s has a line due at once, and the next at about 700 s.
void write_session_line(engine::World& world) {
  bool suspending = false;
  for (const engine::AppLifecycle event : world.read<engine::AppLifecycle>())
    suspending = suspending || event == engine::AppLifecycle::WillSuspend;
  if (telemetry_off() || !stats_on() || !has_window(world)) return;
  auto* s = world.get_resource_mut<Session>();
  const auto* time = world.get_resource<engine::Time>();
  if (!s || !time) return;
  const auto now = static_cast<float>(time->elapsed_secs_f64);
  if (!suspending && now - s->last_line_time < s->line_interval) return;
  if (!s->world_entered) return;
  s->last_line_time = now;
  const std::string line = build_session_line(*s, line_context(world, false));
  send(world, line, false);
}

// Unlike the periodic line this does not ask for world_entered, so a session that ended in the
// menus is reported too. It waits because the process is about to end; a line without a confirmed
// answer stays in telemetry.txt for resend_last_line().
void write_final_line(engine::World& world) {
  bool exiting = false;
  for (const engine::AppExit& e : world.read<engine::AppExit>()) {
    (void)e;
    exiting = true;
  }
  if (!exiting || telemetry_off() || !stats_on() || !has_window(world)) return;
  auto* s = world.get_resource_mut<Session>();
  if (!s) return;
  const std::string line = build_session_line(*s, line_context(world, true));
  send(world, line, true);
}

void TelemetryPlugin::build(engine::App& app) {
  // Both resources must exist before the systems run: send() fetches TelemetryJobs without
  // checking for it.
  app.insert_resource(new_session());
  app.insert_resource(TelemetryJobs{});
  app.add_systems(engine::Startup, resend_last_line);
  app.add_systems(engine::Update, {collect_session, write_session_line});
  app.add_systems(engine::Last, write_final_line);
}

}  // namespace orv::telemetry
