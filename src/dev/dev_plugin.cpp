#include "dev/dev_plugin.hpp"

#include "dev/actions.hpp"
#include "dev/bag_moves.hpp"
#include "dev/bot.hpp"
#include "dev/glide.hpp"
#include "dev/input_script.hpp"
#include "dev/log_target.hpp"
#include "dev/map_switch.hpp"
#include "dev/shot_cursor.hpp"
#include "dev/typing.hpp"
#include "dev/ui_meters.hpp"
#include "dev_core/dev_map.hpp"
#include "dev_core/hover_centre.hpp"
#include "dev_core/input_records.hpp"
#include "dev_core/switches.hpp"
#include "dev_core/time_step.hpp"
#include "dev_core/zoom_pin.hpp"
#include "dev_view/dev_view.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "screen/screen.hpp"

namespace orv::dev {
namespace {

void set_time_step(engine::App& app) {
  const auto text = switch_text("ORV_TIME_STEP");
  if (!text) return;
  const auto step = parse_time_step(*text);
  if (!step) {
    ORV_LOG(warn, kLog, "dev: ORV_TIME_STEP {:?} is no step from 0 to 60000 ms; the clocks follow real time", *text);
    return;
  }
  app.world().insert_resource(engine::TimeUpdateStrategy{*step});
}

}  // namespace

void DevPlugin::build(engine::App& app) {
  app.world().init_resource<FakeCursor>();
  set_time_step(app);
  if (const auto map = env_u16("ORV_MAP")) app.world().insert_resource(DevMap{*map});
  if (switch_set("ORV_HOVER")) app.world().insert_resource(HoverAtCentre{});
  if (const auto zoom = env_f32("ORV_ZOOM")) app.world().insert_resource(ZoomPin{*zoom});

  // First in the frame, right after the clocks, as the platform's own events: every system of the
  // frame sees the scripted input.
  app.add_systems(engine::First, {engine::named("dev::read_input_file", read_input_file),
                                  engine::named("dev::run_input_script", run_input_script),
                                  engine::named("dev::type_from_env", type_from_env)})
      .chain()
      .after(engine::frame_count_system);
  app.add_systems(engine::Update, {engine::named("dev::glide_hero", glide_hero),
                                   engine::named("dev::switch_map_locally", switch_map_locally),
                                   engine::named("dev::move_bag_items", move_bag_items)});
  app.add_systems(engine::Update, {engine::named("dev::run_bot", run_bot), engine::named("dev::say_once", say_once),
                                   engine::named("dev::talk_to_npc", talk_to_npc), engine::named("dev::buy_once", buy_once),
                                   engine::named("dev::hold_cell", hold_cell), engine::named("dev::open_windows", open_windows),
                                   engine::named("dev::cast_on_summon", cast_on_summon)});
  // In the world: the hero's points are the world's.
  app.add_systems(engine::Update, engine::named("dev::grant_free_points", grant_free_points))
      .run_if(screen::in_screen(screen::Screen::World));
  // The engine's picking sees no pointer over the off-screen image: this one follows the script's.
  app.add_systems(engine::PreUpdate, engine::named("dev::focus_under_shot_cursor", focus_under_shot_cursor))
      .after(engine::InputSystems{})
      .after(engine::UiSystems::Focus);
  app.add_systems(engine::PostUpdate, engine::named("dev::restore_real_cursor", restore_real_cursor));
  app.add_systems(engine::Last, {engine::named("dev::measure_ui_churn", measure_ui_churn), engine::named("dev::ui_census", ui_census),
                                engine::named("dev::draw_shot_cursor", draw_shot_cursor)});

  // The viewers, the off-screen image, the test shots and the fake packets. The item viewer's still
  // wings need no step here: the effects plugin rebuilds every still wing's meshes in every screen,
  // after the models are posed (effects::refresh_still_wing_meshes); a second pass would only
  // build them twice, and from the update stage before the pose.
  add_viewers(app);
}

}  // namespace orv::dev
