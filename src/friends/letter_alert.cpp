/*
 * Draws two signs of the messenger's letters, each brought up to date once a frame from the
 * world's resources. The alert reduces the letters and the clock to one picture row and repaints
 * only when that row differs from the last one. The figure depends on the reading window: while a
 * staff letter is in plain view, the staff camera gets a viewport fitted to the letter's box and a
 * model is spawned before it, and otherwise the camera is switched off and the model despawned.
 * What was last drawn and whether a figure was already tried are kept as local state between
 * frames.
 */
#include "friends/letter_alert.hpp"

#include "actors/looks/animation_rules.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/shading/model_lighting.hpp"
#include "canvas/canvas.hpp"
#include "friends/letter_windows.hpp"
#include "friends/log_target.hpp"
#include "friends/messages.hpp"
#include "menu/menu_options.hpp"
#include "monsters/monster_info.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "ui/asks.hpp"
#include "ui/painter.hpp"
#include "ui/window_env.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/interaction.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace orv::friends {
namespace {

constexpr std::uint16_t kStaffClass = 700;
// Used both for the holder's position and for the centre the camera looks at, so figure and camera
// move together when this changes.
constexpr glm::vec3 kFigurePlace{-50000.0f, -50000.0f, 0.0f};
// A unit vector, so multiplying it by a distance gives exactly that distance. It looks from
// between +x and -y, about 10 degrees above the horizontal.
constexpr glm::vec3 kViewFrom{0.6963642f, -0.6963642f, 0.17364818f};
// The tangent and the angle of the same half field of view, about 15.25 degrees; change both
// together.
constexpr float kHalfFovTan = 0.27263132f;
constexpr float kHalfFov = 0.26616272f;

// Marks the holder entity, which is how later frames learn that a figure exists and find it for
// despawning.
struct StaffFigure {};

// Starts inside out, with min above max, so the first point sets both corners and a box that never
// received a point reports itself empty.
struct Bounds {
  glm::vec3 min{std::numeric_limits<float>::max()};
  glm::vec3 max{std::numeric_limits<float>::lowest()};
  bool empty() const { return min.x > max.x; }
};

// The box of the model's meshes (and its parts') posed with those bones.
Bounds posed_model_bounds(std::span<const assets::ModelPart> parts, std::span<const glm::mat4> bones) {
  Bounds b;
  for (const assets::ModelPart& part : parts) {
    if (!part.model) continue;
    for (const bmd::BmdMesh& mesh : part.model->meshes)
      for (const glm::vec3& p : bmd::pose_mesh_vertices(mesh, bones).positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
      }
  }
  return b;
}

// Strict comparisons: rectangles that merely share an edge, one ending at x 300 and the other
// starting there, do not overlap.
bool overlaps(const canvas::Virt& a, const canvas::Virt& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The reading window's rectangle while a staff letter shows in it with nothing over it.
std::optional<canvas::Virt> staff_letter_shown(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* m = world.get_resource<Messenger>();
  if (!panes || !m) return std::nullopt;
  const auto reading = std::ranges::find(panes->entries, std::string_view("letter_read"), &ui::PaneEntry::name);
  if (reading == panes->entries.end() || !m->shown_letter.text || !reading_staff_letter(*m)) return std::nullopt;
  if (const auto* menu = world.get_resource<menu::MenuOptions>(); menu && menu->menu_open) return std::nullopt;
  if (const auto* asks = world.get_resource<ui::Asks>(); asks && asks->holds_input()) return std::nullopt;
  // Panes later in the list count as lying over earlier ones, so only those after the reading
  // window can cover it. Any overlap hides the figure, even one that does not reach the staff box.
  for (auto it = std::next(reading); it != panes->entries.end(); ++it)
    if (overlaps(it->rect, reading->rect)) return std::nullopt;
  return reading->rect;
}

// Places the camera so that the model fits the viewport, then spawns the model playing its idle
// action. A missing asset context, monster entry or model returns before anything is changed or
// spawned. The framing is worked out once, here, and is not repeated as the figure moves.
void spawn_figure(engine::World& world, engine::Entity camera, const engine::Viewport& viewport) {
  auto ctx = assets::asset_context(world, "staff_letter_figure");
  const auto info = monsters::monster_info(kStaffClass);
  if (!ctx || !info) return;
  bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, std::string(info->model));
  if (!model) {
    ORV_LOG(info, kLog, "friends: staff letter, no model for class {} ({})", kStaffClass, info->model);
    return;
  }
  const std::vector<assets::ModelPart> parts = assets::monster_recipe(*ctx, kStaffClass);
  const actors::ActionPair idle = actors::monster_clip_for(kStaffClass, info->model, "idle");
  // The box is measured on the first frame of the idle action, so the camera is fitted to the
  // standing pose.
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*model, idle.action, 0.0f);
  Bounds box = posed_model_bounds(parts, bones);
  // Without any vertices the radius would come from the inside-out limits, so a box of plausible
  // size takes their place.
  if (box.empty()) box = {{-60.0f, -60.0f, 0.0f}, {60.0f, 60.0f, 150.0f}};
  const float scale = info->scale;
  const glm::vec3 centre = (box.min + box.max) * 0.5f * scale + kFigurePlace;
  const float radius = std::max(10.0f, glm::length(box.max - box.min) * 0.5f * scale);
  const float aspect = static_cast<float>(viewport.physical_size.x) / static_cast<float>(std::max(viewport.physical_size.y, 1u));
  // The narrower of the horizontal and vertical half angles decides, so a tall, slim box does not
  // cut the figure at the sides. A viewport of 342 by 705 has an aspect of 0.485 and a half angle
  // of about 0.131 instead of 0.266.
  const float half = std::min(std::atan(aspect * kHalfFovTan), kHalfFov);
  // radius / sin(half) is where a sphere of that radius just touches the edges of the view; 0.75
  // moves the camera closer than that. The substitute box at scale 1 has a radius of about 113,
  // which at a half angle of 0.131 gives about 648.
  const float distance = radius / std::sin(half) * 0.75f;
  const engine::Transform view =
      engine::Transform::from_xyz(centre.x + distance * kViewFrom.x, centre.y + distance * kViewFrom.y,
                                  centre.z + distance * kViewFrom.z)
          .looking_at(centre, {0.0f, 0.0f, 1.0f});
  *world.get_mut<engine::Transform>(camera) = view;

  engine::Transform root = engine::Transform::from_xyz(kFigurePlace.x, kFigurePlace.y, kFigurePlace.z);
  root.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  engine::Commands commands = world.commands();
  const engine::Entity holder = commands.spawn(root, engine::Visibility::Inherited, engine::RenderLayers::layer(kStaffLayer),
                                               StaffFigure{}, assets::FullBright{})
                                    .id();
  assets::Animated animated = assets::build_item_model(*ctx, commands, holder, model, parts);
  // The holder's layer is given to each built entity as well, so that all parts of the model are
  // on the staff camera's layer.
  for (engine::Entity e : animated.entities) commands.entity(e).insert(engine::RenderLayers::layer(kStaffLayer));
  animated.action = idle.action;
  animated.speed = idle.speed;
  animated.looping = true;
  commands.entity(holder).insert(std::move(animated));
  ORV_LOG(info, kLog, "friends: staff letter, {} in the picture (action {} at {}), camera {}", info->name, idle.action,
          idle.speed, distance);
}

}  // namespace

// During the blink the clock alone decides, whether or not a letter is unread; afterwards the
// alert is steadily lit while one is. With a new letter at time 10, it is lit at 11.2 (0.24 into
// the second cycle) and dark at 10.5. The 5.76 seconds hold exactly six cycles of 0.96.
std::optional<float> alert_row(const Messenger& m, bool friends_open, float now) {
  const bool unread = std::ranges::any_of(m.letters, [](const auto& l) { return !l.second.read; });
  const float t = now - m.new_letter_time;
  const bool show = m.new_letter_flag == 1 && t < kBlinkSecs ? std::fmod(t, 0.96f) < 0.48f : unread;
  if (!show) return std::nullopt;
  return friends_open ? 123.0f : 41.0f;
}

void new_letter_alert(engine::World& world) {
  std::optional<float>& drawn = world.local<std::optional<float>>();
  const auto* m = world.get_resource<Messenger>();
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* time = world.get_resource<engine::Time>();
  if (!m || !panes) return;
  const std::optional<float> row = alert_row(*m, panes->is_open("friends"), time ? time->elapsed_secs : 0.0f);
  // Both sides are optional, so going dark counts as a change just as a new row does. The stored
  // value starts empty, so nothing is drawn until the alert first lights.
  if (row == drawn) return;
  drawn = row;
  // Begun before the check for a row: when the alert goes dark, the layer is started anew and left
  // empty, which takes the old picture away.
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, "friend_alert");
  if (!row) return;
  if (auto picture = p.image_part("partCharge1/newui_menu_Bt03.OZJ", {579, 429, 30, 41}, {0, *row, 30, *row + 41}, 4))
    p.commands.entity(*picture).insert(engine::FocusPolicy::Pass);
}

engine::Viewport staff_viewport(const canvas::Virt& r, const ui::CanvasPlacement& fit, float scale_factor,
                                std::optional<glm::uvec2> target) {
  // The box is measured from the window's right, top and bottom edges. A window less than 65 high
  // would put its bottom above its top, so the corners are sorted next.
  const float ax = r.x1 - 120, bx = r.x1 - 6, ay = r.y0 + 38, by = r.y1 - 27;
  const float x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
  // Canvas to physical pixels through the canvas's own placement in the window.
  const auto px = [&](float v, float offset) { return (offset + v * fit.scale) * scale_factor; };
  // With x1 = 300, a canvas offset of 10, a fit of 1.5 and a scale factor of 2, the left edge 180
  // becomes (10 + 270) * 2 = 560 and the right edge 294 becomes 902, a width of 342.
  const float left = px(x0, fit.x), top = px(y0, fit.y), right = px(x1, fit.x), bottom = px(y1, fit.y);
  engine::Viewport v;
  // Negative values are raised to 0 before the cast, since converting a negative float to an
  // unsigned integer is undefined. The size is at least 1 by 1.
  v.physical_position = {static_cast<std::uint32_t>(std::max(std::trunc(left), 0.0f)),
                         static_cast<std::uint32_t>(std::max(std::trunc(top), 0.0f))};
  v.physical_size = {static_cast<std::uint32_t>(std::max(std::trunc(right - left), 1.0f)),
                     static_cast<std::uint32_t>(std::max(std::trunc(bottom - top), 1.0f))};
  if (target && target->x > 0 && target->y > 0) {
    // The position is limited first, to the last pixel of the target, so the subtraction for the
    // size cannot wrap below zero. On a target 1000 wide, a box at 900 with a width of 342 is cut
    // to 100.
    v.physical_position = glm::min(v.physical_position, *target - glm::uvec2(1));
    v.physical_size = glm::max(glm::min(v.physical_size, *target - v.physical_position), glm::uvec2(1));
  }
  return v;
}

// Keeps camera and figure in step with the reading window. Without a staff camera it does nothing
// at all.
void staff_letter_figure(engine::World& world) {
  auto camera_found = world.single<const engine::Camera>(engine::With<StaffCamera>{});
  if (!camera_found) return;
  const engine::Entity camera = std::get<0>(*camera_found);
  std::vector<engine::Entity> figures;
  for (auto [e, f] : world.query<const StaffFigure>()) figures.push_back(e);

  const std::optional<canvas::Virt> reading = staff_letter_shown(world);
  const std::optional<ui::WindowMetrics> window = reading ? ui::primary_window_metrics(world) : std::nullopt;
  // One try at the figure per appearance: a figure that cannot be built is not read (and
  // reported) again every frame.
  bool& tried = world.local<bool>();
  if (!reading || !window) {
    // Hiding the letter permits a new try, so a figure that failed to build is attempted again the
    // next time a staff letter appears.
    tried = false;
    if (std::get<1>(*camera_found).is_active) world.get_mut<engine::Camera>(camera)->is_active = false;
    engine::Commands commands = world.commands();
    for (engine::Entity e : figures) commands.entity(e).despawn();
    return;
  }
  std::optional<glm::uvec2> target;
  // A target size of zero counts as unknown, and the viewport is then not clamped.
  if (const auto* computed = world.get<engine::ComputedCamera>(camera); computed && computed->target_size.x > 0)
    target = computed->target_size;
  const engine::Viewport viewport =
      staff_viewport(*reading, ui::ui_canvas_fit(*window, ui::placement_env()), window->scale_factor, target);
  const engine::Camera& now = *world.get<engine::Camera>(camera);
  // The camera is taken for writing only if its viewport or active state differs, so an unchanged
  // frame leaves it untouched.
  if (now.viewport != std::optional<engine::Viewport>(viewport) || !now.is_active) {
    engine::Camera& c = *world.get_mut<engine::Camera>(camera);
    c.viewport = viewport;
    c.is_active = true;
  }
  // Set before the attempt, so that a failure counts as the one try too.
  if (figures.empty() && !tried) {
    tried = true;
    spawn_figure(world, camera, viewport);
  }
}

}  // namespace orv::friends
