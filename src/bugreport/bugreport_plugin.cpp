#include "bugreport/bugreport_plugin.hpp"

#include "bugreport/crash_capture.hpp"
#include "bugreport/hang_watch.hpp"
#include "bugreport/log_capture.hpp"
#include "bugreport/report_send.hpp"
#include "bugreport/report_window.hpp"
#include "bugreport/run_marker.hpp"
#include "engine/render/scene/render_plugin.hpp"

#include <fmt/format.h>

namespace orv::bugreport {
namespace {

// The adapter the renderer chose, for the build line of every report.
void note_adapter(engine::World& world) {
  if (const auto* render = world.get_resource<engine::RenderDiagnostics>()) {
    set_adapter_description(fmt::format("{}{}", render->device_name, render->software ? " (software), Vulkan" : ", Vulkan"));
  }
}

void resend_at_start(engine::World&) { resend_unsent_reports(); }

}  // namespace

void BugReportPlugin::build(engine::App& app) {
  app.insert_resource(Ending{});
  app.add_systems(engine::Startup, {note_adapter, judge_last_run, resend_at_start});
  app.add_systems(engine::First, frame_heartbeat);
  app.add_systems(engine::Update, {run_marker_system, frames_back_system, freeze_report_system, crash_fake_system});
  app.add_systems(engine::Last, exit_marker_cleanup);
  add_report_window(app);
}

}  // namespace orv::bugreport
