#include "dev_view/dev_view.hpp"

#include "dev_view/figure_viewer.hpp"
#include "dev_view/item_viewer.hpp"
#include "dev_view/model_viewer.hpp"
#include "dev_view/offscreen.hpp"
#include "dev_view/packets.hpp"
#include "dev_view/shots.hpp"
#include "dev_view/upkeep.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/render_plugin.hpp"

namespace orv::dev {

void add_viewers(engine::App& app) {
  app.add_message<engine::ScreenshotCaptured>();
  // The viewers build after every start-up system (the model materials are made there), and the
  // off-screen image takes their cameras too.
  app.add_systems(engine::PostStartup, {spawn_model_viewer, spawn_figure_viewer, spawn_item_viewer, render_offscreen}).chain();
  app.add_systems(engine::Update, clear_for_viewer)
      .run_if(engine::Condition("view_switch_set", [](engine::World&) { return view_switch_set(); }));
  app.add_systems(engine::Update, turn_view_items);
  app.add_systems(engine::Update, {take_timed_shots, take_arrow_shot, take_flight_shots, save_test_shots});
  app.add_systems(engine::Update, {log_fps, hold_pose_and_zoom, send_raw_packets});
  // Before the features read this frame's server events.
  app.add_systems(engine::PreUpdate, play_fake_packets);
}

}  // namespace orv::dev
