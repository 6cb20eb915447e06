/*
 * Runs the login screens' per-frame motion and stage picking, and registers the systems of their
 * 3D scenes. The rules for slides, hits and clicks sit in functions that take plain values, while
 * the systems around them gather input from the world and write the results back. Slide progress
 * lives in FrontState, where other systems read it. pick_slot and slide_front work on a copy of
 * that state and write back only the fields they own, with dirty merged in so that a redraw asked
 * for elsewhere is kept.
 */
#include "login/scene/main_camera.hpp"
#include "login/scene/scene_systems.hpp"

#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"
#include "login/flow.hpp"
#include "login/front/actions.hpp"
#include "login/log_target.hpp"
#include "login/parts.hpp"
#include "login/scene/ship_scene.hpp"
#include "login/select/select_slots.hpp"
#include "login/select/select_stage.hpp"
#include "login/test_hooks.hpp"
#include "screen/screen.hpp"
#include "select_forest/ambience.hpp"
#include "shell/switches.hpp"
#include "ui/canvas_placement.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace orv::login {
namespace {
constexpr double kDoubleClickSecs = 0.4;
constexpr float kSceneDepth = 80000.0f;

// The ship scene waits while the showcase covers the front.
bool showcase_away(engine::World& world) {
  const screen::FrontCovered* covered = world.get_resource<screen::FrontCovered>();
  return !(covered && covered->covered);
}

// One step towards 1 or 0. The clamp lands exactly on the ends, which the equality tests in
// step_slides depend on.
float toward(float value, bool up, float step) {
  return std::clamp(value + (up ? step : -step), 0.0f, 1.0f);
}

}  // namespace

CameraPlace login_camera_place(bool select, const std::optional<std::array<float, 6>>& cam) {
  // Wins over the ORV_LOGIN_CAM numbers. The target is about one unit from the eye, so it only
  // gives the direction of view.
  if (select) return {{176.0f, -1419.0908f, -39534.0898f}, {176.0f, -1418.1003f, -39534.2266f}, 3500.0f};
  if (cam) {
    const auto& n = *cam;
    // Both z values are given relative to the scene's depth: 585 becomes -79415, the default eye's
    // z.
    return {{n[0], n[1], n[2] - kSceneDepth}, {n[3], n[4], n[5] - kSceneDepth}, 12000.0f};
  }
  return {{180.0f, -1360.0f, -79415.0f}, {180.0f, 8640.0f, -79764.0f}, 12000.0f};
}

void login_camera(engine::World& world) {
  auto camera_entity = main_camera(world);
  if (!camera_entity) return;
  // Read once, on the first call that finds a camera; later changes to the variable have no
  // effect.
  static const std::optional<std::array<float, 6>> cam = [] {
    auto text = shell::env_text("ORV_LOGIN_CAM");
    return parse_login_cam(text ? std::optional<std::string_view>(*text) : std::nullopt);
  }();
  CameraPlace place = login_camera_place(screen::current_screen(world) == screen::Screen::Select, cam);

  const auto* camera = world.get<engine::Camera>(*camera_entity);
  // Only a clear colour that is not custom is replaced; a custom one set elsewhere stays.
  if (camera->clear_color.kind != engine::ClearColorConfig::Kind::Custom) {
    world.get_mut<engine::Camera>(*camera_entity)->clear_color =
        engine::ClearColorConfig::custom(engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 1.0f));
  }
  // The far plane differs between the two screens (3500 and 12000), so it has to follow a screen
  // change. Exact comparison works because the value stored is the one compared.
  if (const auto* projection = world.get<engine::Projection>(*camera_entity);
      projection && projection->is_perspective() && projection->perspective.far != place.far) {
    world.get_mut<engine::Projection>(*camera_entity)->perspective.far = place.far;
  }
  // The third argument is the up direction: z points up in these scenes.
  engine::Transform wanted = engine::Transform::from_translation(place.eye).looking_at(place.target, {0.0f, 0.0f, 1.0f});
  // Compared first, so a camera at rest is not rewritten each frame.
  if (const auto* current = world.get<engine::Transform>(*camera_entity); !current || !(*current == wanted)) {
    world.commands().entity(*camera_entity).insert(wanted);
  }
}

void hover_light(engine::World& world) {
  // Collected first and applied in a second loop, so no component is changed while the query is
  // being walked.
  std::vector<std::pair<engine::Entity, bool>> changed;
  for (auto [e, interaction] : world.query<const engine::Interaction>(engine::With<HoverLit>{}, engine::Changed<engine::Interaction>{})) {
    changed.emplace_back(e, interaction != engine::Interaction::None);
  }
  for (auto [e, lit] : changed) {
    engine::Color colour = lit ? engine::Color::linear_rgba(1, 1, 1, 1) : engine::Color::linear_rgba(1, 1, 1, 0);
    // A node may carry an image, a background or both; whichever it has takes the colour.
    if (auto* image = world.get_mut<engine::ImageNode>(e)) image->color = colour;
    if (auto* background = world.get_mut<engine::BackgroundColor>(e)) background->color = colour;
  }
}

void scroll_materials(engine::World& world) {
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (!materials) return;
  double ms = world.resource<engine::Time>().elapsed_secs_f64 * 1000.0;
  // The remainder is taken in double before narrowing, so the motion stays smooth however long the
  // program runs. At 9 s, 9000 mod 4000 is 1000 and the shift is -0.25.
  float shift = -static_cast<float>(std::fmod(ms, 4000.0) / 4000.0);
  for (auto [e, material] : world.query<const engine::MeshMaterial3d<engine::StandardMaterial>>(engine::With<Scroll>{})) {
    // The shift is set and not added, so several entities sharing one material do not speed it up.
    if (auto* m = materials->get_mut(material.material.id())) m->uv_transform.translation = {0.0f, shift};
  }
}

SlideSteps step_slides(FrontState& state, float delta, bool box_held) {
  SlideSteps steps;
  float box_before = state.box_progress;
  // Rises to full in 0.35 s (a frame of 0.07 s adds 0.2), but drops to 0 at once when hidden or
  // held, so the next showing starts from the bottom again.
  state.box_progress = state.box_shown && !box_held ? std::min(1.0f, state.box_progress + delta / 0.35f) : 0.0f;
  // The flags compare the values before and after the step, so each is true only in the frame that
  // crosses the limit.
  steps.box_comes_up = box_before == 0.0f && state.box_progress > 0.0f;
  steps.box_up = box_before < 1.0f && state.box_progress == 1.0f;

  float plates_before = state.plate_time;
  // A quarter of a second each way. An open create window sends the plates back even while a
  // character is picked.
  state.plate_time = toward(state.plate_time, state.character_picked && !state.create_window, 4.0f * delta);
  steps.plates_out = plates_before < 1.0f && state.plate_time == 1.0f;
  steps.plates_away = plates_before > 0.0f && state.plate_time == 0.0f;
  // Asks for a redraw once the plates have fully gone.
  if (steps.plates_away) state.dirty = true;

  float create_before = state.create_progress;
  state.create_progress = toward(state.create_progress, state.create_window, 4.0f * delta);
  steps.create_down = create_before < 1.0f && state.create_progress == 1.0f;
  return steps;
}

std::optional<std::size_t> hit_slot(glm::vec2 cursor, float k, std::span<const ProjectedSlot> slots) {
  std::optional<std::size_t> best;
  float best_dx = std::numeric_limits<float>::infinity();
  for (const ProjectedSlot& s : slots) {
    float dy = cursor.y - s.at.y;
    float dx = std::fabs(cursor.x - s.at.x);
    // The anchor is near the figure's feet and y grows downwards, so the box reaches mostly
    // upwards. With a window 960 high, k is 2: 253 pixels up, 20 down and 55 to each side. On
    // equal distance the earlier slot stays.
    if (dy > -126.5f * k && dy < 10.0f * k && dx < 27.5f * k && dx < best_dx) {
      best = s.slot;
      best_dx = dx;
    }
  }
  return best;
}

bool pick_click(FrontState& state, LastSlotClick& last, std::optional<std::size_t> slot, float canvas_x, double now) {
  if (!slot) {
    // A miss takes the pick back only inside this band of the canvas; outside it the click changes
    // nothing. Either way `last` is left as it was.
    if (state.character_picked && canvas_x >= 178.0f && canvas_x < 412.0f) {
      state.character_picked = false;
      state.dirty = true;
      ORV_LOG(info, kLog, "login: picked nothing");
    }
    return false;
  }
  // Compared before `last` is overwritten. The first click cannot enter, because `last.slot` is
  // still empty while `slot` is set.
  bool enter = last.slot == slot && now - last.at < kDoubleClickSecs;
  last = {now, slot};
  // Clicking the slot already picked asks for no redraw, and a slot beyond the character list is
  // not picked.
  if (!(state.selected == *slot && state.character_picked) && *slot < state.characters.size()) {
    state.selected = *slot;
    state.character_picked = true;
    state.dirty = true;
    ORV_LOG(info, kLog, "login: picked slot {}", *slot);
  }
  return enter;
}

void pick_slot(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const FrontState* seen = world.get_resource<FrontState>();
  if (!mouse || !seen || !mouse->just_pressed(engine::MouseButton::Left)) return;
  // While a window, menu or dialog is open, clicks do not reach the stage.
  if (seen->create_window || seen->menu_open || delete_dialog_open(seen->delete_step)) return;
  // A click on an interface node belongs to that node, not to a character behind it.
  if (const auto* pointer = world.get_resource<engine::UiPointer>(); pointer && !pointer->hovered.empty()) return;

  auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{});
  if (!window) return;
  const engine::Window& w = std::get<1>(*window);
  if (!w.cursor_position) return;
  glm::vec2 cursor = *w.cursor_position;
  float height = w.resolution.height();
  if (height <= 0.0f) return;
  // Window units per canvas unit, by height alone, to match the scale hit_slot expects.
  float k = height / 480.0f;

  std::vector<ProjectedSlot> projected;
  if (auto camera_entity = main_camera(world)) {
    const auto* computed = world.get<engine::ComputedCamera>(*camera_entity);
    const auto* camera_transform = world.get<engine::GlobalTransform>(*camera_entity);
    if (computed && camera_transform) {
      for (auto [e, character, transform] : world.query<const SelectChar, const engine::GlobalTransform>()) {
        // Characters without a projected position are skipped. If none is left, the click is
        // handled as a miss.
        if (auto at = engine::world_to_viewport(*computed, *camera_transform, transform.translation())) {
          projected.push_back({character.slot, *at});
        }
      }
    }
  }
  std::optional<std::size_t> slot = hit_slot(cursor, k, projected);

  // The unpicking band is in canvas units, placed as the interface canvas is (centred, scaled by
  // the smaller fit), so it lines up with the overlay on wide windows too.
  ui::WindowMetrics metrics;
  metrics.physical_width = w.resolution.physical_width;
  metrics.physical_height = w.resolution.physical_height;
  metrics.scale_factor = w.resolution.effective_scale();
  ui::CanvasPlacement fit = ui::ui_canvas_fit(metrics, ui::PlacementEnv{});
  // At 1920x1080 and scale factor 1, a centred fit has scale 2.25 and x offset 240, so a cursor at
  // 960 gives 320. Without a usable fit the height scale stands in.
  float canvas_x = fit.scale > 0.0f ? (cursor.x - fit.x) / fit.scale : cursor.x / k;

  LastSlotClick& last = world.local<LastSlotClick>();
  double now = flow_now(world);
  FrontState probe = *seen;
  LastSlotClick probe_last = last;
  bool enter = pick_click(probe, probe_last, slot, canvas_x, now);
  last = probe_last;
  if (enter) request_enter(world);
  FrontState& state = world.resource_mut<FrontState>();
  // Written field by field after request_enter, so whatever else that call changed in the state is
  // not overwritten by the older copy.
  state.selected = probe.selected;
  state.character_picked = probe.character_picked;
  state.dirty = state.dirty || probe.dirty;
}

void slide_front(engine::World& world) {
  const FrontState* seen = world.get_resource<FrontState>();
  if (!seen) return;
  float delta = world.resource<engine::Time>().delta_secs;
  const screen::FrontCovered* covered = world.get_resource<screen::FrontCovered>();
  FrontState probe = *seen;
  // While the front is covered the box is held at 0, so its slide begins when the cover goes.
  SlideSteps steps = step_slides(probe, delta, covered && covered->covered);
  // The state is borrowed for writing only when a value moved. The dirty flag set by step_slides
  // is not lost by this, as it comes with a change of plate_time.
  bool moved = probe.box_progress != seen->box_progress || probe.plate_time != seen->plate_time ||
               probe.create_progress != seen->create_progress;
  if (moved) {
    FrontState& state = world.resource_mut<FrontState>();
    state.box_progress = probe.box_progress;
    state.plate_time = probe.plate_time;
    state.create_progress = probe.create_progress;
    state.dirty = state.dirty || probe.dirty;
  }
  if (steps.box_comes_up) ORV_LOG(info, kLog, "login: login box comes up");
  if (steps.box_up) ORV_LOG(info, kLog, "login: login box up");
  if (steps.plates_out) ORV_LOG(info, kLog, "login: hands {}", "out");
  if (steps.plates_away) ORV_LOG(info, kLog, "login: hands {}", "away");
  if (steps.create_down) ORV_LOG(info, kLog, "login: create window down");
}

void add_login_scenes(engine::App& app) {
  using engine::OnEnter;
  using engine::OnExit;
  app.add_systems(engine::Startup, spawn_face_camera);
  app.add_systems(OnEnter(screen::Screen::Select), build_select_stage);
  app.add_systems(OnExit(screen::Screen::Select), clear_select_stage);
  app.add_systems(OnExit(screen::Screen::Front), clear_ship_scene);
  // A click that opens or closes the create window dims the forest (select_forest::Dim) in its frame.
  app.add_systems(engine::Update, {show_select_characters, show_aurora})
      .chain()
      .after(front_clicks)
      .before(select_forest::animate_select_forest)
      .run_if(screen::in_screen(screen::Screen::Select));
  app.add_systems(engine::Update, show_class_face).run_if(screen::not_in_screen(screen::Screen::Front));
  // Runs every frame and not on entry, because it has to wait for the cover to go and for the
  // assets; build_ship_scene returns early once the scene exists.
  app.add_systems(engine::Update, build_ship_scene).run_if(screen::in_screen(screen::Screen::Front)).run_if(showcase_away);
  // Placed before the interface is prepared, so the plates use this frame's positions.
  app.add_systems(engine::PostUpdate, place_plates).before(engine::UiSystems::Prepare).run_if(screen::in_screen(screen::Screen::Select));
}

}  // namespace orv::login
