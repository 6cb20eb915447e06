/*
 * Registers the HUD with the app: resources and message types first, then systems on the start-up,
 * per-frame and screen-change schedules. Game logic such as the hit texts runs in Update, while
 * nodes that follow points in the world are placed in PostUpdate, between the camera's update and
 * the interface layout. The main bar is built once at start-up, after the fonts. Changing the
 * screen only switches the visibility of HUD parts, and leaving the world puts shared resources
 * back to their defaults without removing them.
 */
#include "hud/hud_plugin.hpp"

#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "hud/buffs/ale_light.hpp"
#include "hud/bar/bar_buttons.hpp"
#include "hud/bar/bar_readouts.hpp"
#include "hud/bar/bar_tips.hpp"
#include "hud/buffs/buff_icons.hpp"
#include "hud/buffs/buff_tracker.hpp"
#include "hud/disconnect_box.hpp"
#include "hud/hud_layout.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "hud/bar/main_bar.hpp"
#include "hud/numbers/hit_texts.hpp"
#include "hud/numbers/points.hpp"
#include "hud/screenshots.hpp"
#include "hud/targets/pet_panel.hpp"
#include "hud/targets/raven_icon.hpp"
#include "hud/server_notices.hpp"
#include "hud/targets/summons.hpp"
#include "hud/targets/target_bar.hpp"
#include "hud/targets/target_health.hpp"
#include "hud/numbers/world_texts.hpp"
#include "hud_core/buff_clocks.hpp"
#include "hud_core/hit_texts.hpp"
#include "net/events.hpp"
#include "orv/images/font_file.hpp"
#include "paths/folders.hpp"
#include "screen/screen.hpp"

#include <optional>
#include <vector>

namespace orv::hud {
namespace {

void enter_world(engine::World&) { canvas::set_in_world(true); }
void leave_world(engine::World&) { canvas::set_in_world(false); }

}  // namespace

void load_interface_fonts(engine::World& world) {
  auto* pipeline = world.get_resource_mut<engine::TextPipeline>();
  if (pipeline == nullptr) return;
  const std::optional<std::filesystem::path> bundle = paths::bundle_dir();
  // With no bundle folder the path is relative, so the fonts are looked for under the working
  // directory.
  const std::filesystem::path folder = bundle ? *bundle / "fonts" : std::filesystem::path("fonts");
  // A file that cannot be read is passed over without a log line; the warning is for bytes that
  // were read but did not load as a font.
  if (paths::FileBytes regular = data::font_file_path(folder, "Arial.ttf"); regular.ok()) {
    const engine::text::FontLoad loaded = engine::text::set_default_font(pipeline->fonts, std::move(regular.bytes));
    if (!loaded.id) ORV_LOG(warn, kLog, "hud: the interface font did not load: {}", loaded.error);
  }
  if (paths::FileBytes bold = data::font_file_path(folder, "Arial Bold.ttf"); bold.ok()) {
    const engine::text::FontLoad loaded = engine::text::add_font(pipeline->fonts, std::move(bold.bytes));
    // BoldFont is written only after a successful load, so on failure it keeps the default that
    // build gave it.
    if (loaded.id) world.init_resource<canvas::BoldFont>().font = *loaded.id;
    else ORV_LOG(warn, kLog, "hud: the bold interface font did not load: {}", loaded.error);
  }
}

void show_hud_for_screen(engine::World& world) {
  struct Seen {
    std::optional<screen::Screen> screen;
  };
  // The remembered screen starts empty, which equals no screen, so the first run always writes the
  // visibility. Later runs return early until the screen differs.
  Seen& seen = world.local<Seen>();
  const screen::Screen now = screen::current_screen(world);
  if (seen.screen == now) return;
  seen.screen = now;
  const engine::Visibility wanted = now == screen::Screen::World ? engine::Visibility::Inherited : engine::Visibility::Hidden;
  // The entities are gathered first so that the inserts happen after the query has finished, not
  // while it is being walked.
  std::vector<engine::Entity> parts;
  for (auto [e] : world.query<>(engine::With<canvas::HudPart>{})) parts.push_back(e);
  for (engine::Entity e : parts) world.insert(e, wanted);
}

void reset_hud(engine::World& world) {
  // Each resource is looked up and not initialised, so a reset never creates one that is absent.
  // The buff clocks are cleared here as well.
  if (auto* health = world.get_resource_mut<TargetHealth>()) *health = TargetHealth{};
  if (auto* casting = world.get_resource_mut<canvas::Casting>()) *casting = canvas::Casting{};
  if (auto* held = world.get_resource_mut<Held>()) *held = Held{};
  if (auto* clocks = world.get_resource_mut<BuffClock>()) *clocks = BuffClock{};
}

void HudPlugin::build(engine::App& app) {
  // Resources, then messages, then systems by schedule.
  app.init_resource<RavenFrame>();
  // Some of these resources and messages are registered again by the add_..._systems functions
  // below, which lets those groups state their own needs.
  app.init_resource<TargetHealth>();
  app.init_resource<Held>();
  app.init_resource<canvas::Stats>();
  app.init_resource<Sheets>();
  app.init_resource<canvas::Typing>();
  app.init_resource<canvas::Casting>();
  app.init_resource<canvas::BoldFont>();
  app.init_resource<canvas::Overhead>();
  app.init_resource<Ale>();
  app.add_message<Struck>();
  app.add_message<Looted>();
  app.add_message<net::NetEvent>();

  app.add_systems(engine::Startup, load_interface_fonts);
  // The bar is built after the fonts are loaded, so the default and bold fonts are already settled
  // when its nodes are made.
  app.add_systems(engine::Startup, build_main_bar).after(load_interface_fonts);
  app.add_systems(engine::First, slide_bottom_bar);
  app.add_systems(engine::OnEnter(screen::Screen::World), enter_world);
  app.add_systems(engine::OnExit(screen::Screen::World), leave_world);
  app.add_systems(engine::OnExit(screen::Screen::World), reset_hud);
  app.add_systems(engine::OnExit(screen::Screen::World), clear_ability_lights);
  app.add_systems(engine::OnExit(screen::Screen::World), reset_ale);

  // This has no run condition because it must also run outside the world screen: that is where it
  // hides the parts.
  app.add_systems(engine::Update, show_hud_for_screen);
  app.add_systems(engine::Update, show_phone_exp_digit);
  app.add_systems(engine::Update, update_bar_readouts);
  app.add_systems(engine::Update, press_bar_buttons).run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::Update, show_bar_tips).run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::Update, light_ale).run_if(screen::in_screen(screen::Screen::World));
  add_server_notices_systems(app);
  add_disconnect_box_systems(app);
  add_target_health_systems(app);
  add_points_systems(app);
  add_summons_systems(app);
  add_hit_texts_systems(app);
  add_target_bar_systems(app);
  add_pet_panel_systems(app);
  add_raven_icon_systems(app);
  app.configure_sets(engine::Update, {HudStep::HitTexts});

  // Nodes placed in this set are laid out in the same frame. Placed after the layout, they would
  // trail the world by one frame.
  app.configure_sets(engine::PostUpdate, {canvas::HudLayout}).before(engine::UiSystems::Layout);
  app.add_systems(engine::PostUpdate, place_virt_nodes).in_set(canvas::HudLayout);
  // Reads the anchors' global transforms and the computed camera, so both must be up to date for
  // this frame before it runs.
  app.add_systems(engine::PostUpdate, place_world_texts)
      .in_set(canvas::HudLayout)
      .after(engine::TransformSystems::Propagate)
      .after(engine::CameraUpdateSystems::Update);
  add_buff_clock_systems(app);
  add_buff_icon_systems(app);
  add_screenshot_systems(app);
}

}  // namespace orv::hud
