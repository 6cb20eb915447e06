#include "bugreport/bugreport_plugin.hpp"

#include "bugreport/crash_capture.hpp"
#include "bugreport/hang_watch.hpp"
#include "bugreport/log_capture.hpp"
#include "bugreport/report_relay.hpp"
#include "bugreport/report_send.hpp"
#include "bugreport/report_snapshot.hpp"
#include "bugreport/report_window.hpp"
#include "bugreport/run_marker.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "online/session_record.hpp"
#include "bugreport/census.hpp"
#include "telemetry/device_facts.hpp"

#include <fmt/format.h>

namespace orv::bugreport {
namespace {

// The adapter the renderer chose, in the adapter record's form: the build line of every report
// quotes it, the session line and the census name the card and its interface from it.
void note_adapter(engine::World& world) {
  if (const auto* render = world.get_resource<engine::RenderDiagnostics>(); render && !render->device_name.empty()) {
    telemetry::set_adapter_description(adapter_record(render->device_name, render->software));
  }
}

void resend_at_start(engine::World& world) { resend_unsent_reports(world); }

}  // namespace

void BugReportPlugin::build(engine::App& app) {
  app.insert_resource(Ending{});
  online::set_game_start(unix_now());
  app.add_systems(engine::Startup, {note_adapter, judge_last_run, resend_at_start});
  app.add_systems(engine::First, frame_heartbeat);
  app.add_systems(engine::Update, {crash_fake_system, run_marker_system, freeze_report_system, run_census,
                                   session_record_system, frames_back_system, lifecycle_marker_system});
  // On every screen: a report's send can end after the player left the world.
  app.add_systems(engine::Update, show_report_outcomes);
  app.add_systems(engine::Last, exit_marker_cleanup);
  add_report_window(app);
}

}  // namespace orv::bugreport
