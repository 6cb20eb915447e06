/*
 * Lays out item models in square cells and scales each to fit, drawing every one twice: on the
 * clear colour in the left half and on a white backdrop in the right. spawn_item_viewer measures a
 * posed model, works out its centre and its pixels per model unit, and stores them in a ViewItem.
 * turn_view_items then writes the transform from that ViewItem each frame, so the spawned
 * transform is only a placeholder. Both use item_rotation with the same angles, and the fit holds
 * only while they do. One world unit is one logical pixel.
 */
#include "dev_view/item_viewer.hpp"

#include "assets/asset_context.hpp"
#include "assets/items/item_look_builder.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/shading/textures.hpp"
#include "dev_core/switches.hpp"
#include "dev_view/action_frames.hpp"
#include "dev_view/switches.hpp"
#include "dev_view/view_cam.hpp"
#include "effects/wings/wing_layouts.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/window/window.hpp"
#include "items/item_models.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "shell/text.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace orv::dev {
namespace {

// Shared by the items, the backdrop and the camera; anything left off this layer would not show in
// this view.
constexpr std::uint32_t kItemLayer = 6;
constexpr const char* kPlayerSkeleton = "Player/player.bmd";

// Cuts marks from the end only, in either order: "9xa" and "9ax" both leave "9".
std::string_view strip_marks(std::string_view s) {
  while (!s.empty() && (s.back() == 'x' || s.back() == 'a')) s.remove_suffix(1);
  return s;
}

// Rotate about X first, then Y, then Z.
glm::quat item_rotation(float about_x, float yaw, float about_z) {
  const auto turn = [](float degrees, glm::vec3 axis) {
    const float half = glm::radians(degrees) * 0.5f;
    return glm::quat(std::cos(half), axis * std::sin(half));
  };
  // Quaternion products apply from right to left, so X, written last, turns first. Changing the
  // order would change every item's pose.
  return glm::normalize(turn(about_z, {0, 0, 1}) * turn(yaw, {0, 1, 0}) * turn(about_x, {1, 0, 0}));
}

}  // namespace

// Reads what it can and falls back to 0 for the rest. "7-3+9x" splits at the plus into "7-3" and
// "9x", which gives group 7, index 3, level 9 and excellent.
items::Item parse_item_spec(std::string_view spec) {
  items::Item item;
  const std::size_t plus = spec.find('+');
  const std::string_view item_part = spec.substr(0, plus);
  const std::string_view level_part = plus == std::string_view::npos ? std::string_view("0") : spec.substr(plus + 1);
  item.level = shell::parse_unsigned<std::uint8_t>(strip_marks(level_part)).value_or(0);
  std::size_t digits = 0;
  while (digits < level_part.size() && level_part[digits] >= '0' && level_part[digits] <= '9') ++digits;
  // The marks are whatever follows the level's digits; without a plus the level part is "0" and
  // has none, so a mark is then looked for at the end of the item part.
  const std::string_view marks = level_part.substr(digits);
  const bool excellent = marks.find('x') != std::string_view::npos || item_part.ends_with('x');
  const bool ancient = marks.find('a') != std::string_view::npos || item_part.ends_with('a');
  std::vector<std::uint16_t> numbers;
  for (std::string_view piece : split(strip_marks(item_part), '-')) {
    const auto n = shell::parse_unsigned<std::uint16_t>(piece);
    // Stops at the first piece that is no number, so a later number can't slip into the index's
    // place.
    if (!n) break;
    numbers.push_back(*n);
  }
  // Only the low byte is kept: 258 becomes group 2.
  item.group = numbers.empty() ? 0 : static_cast<std::uint8_t>(numbers[0] & 0xFF);
  item.index = numbers.size() > 1 ? numbers[1] : 0;
  item.excellent = excellent ? 1 : 0;
  item.ancient_set = ancient ? 1 : 0;
  return item;
}

void spawn_item_viewer(engine::World& world) {
  const auto list = text("ORV_VIEW_ITEM");
  if (!list) return;
  const auto window_entity = engine::primary_window(world);
  const engine::Window* window = window_entity ? world.get<engine::Window>(*window_entity) : nullptr;
  auto ctx = assets::asset_context(world, "spawn_item_viewer");
  if (window == nullptr || !ctx) return;
  // Logical pixels, the unit of the whole layout.
  const float w = window->resolution.width(), h = window->resolution.height();
  const std::vector<std::string_view> specs = split(*list, ',');
  const std::size_t columns = [] {
    const auto t = text("ORV_VIEW_COLS");
    const auto n = t ? shell::parse_unsigned<std::uint32_t>(*t) : std::nullopt;
    return std::max<std::size_t>(n.value_or(1), 1);
  }();
  // Rounds up, and the window's height alone sets the cell size: 5 items in 2 columns at height
  // 600 make 3 rows of 200 pixel cells.
  const std::size_t rows = std::max<std::size_t>((specs.size() + columns - 1) / columns, 1);
  const float cell = h / float(rows);
  // The largest distance from the cell's centre, 92 pixels in a 200 pixel cell, which leaves a
  // margin of 4 % on each side.
  const float fit = cell * 0.46f;
  const float turn_speed = float_of("ORV_VIEW_TURN").value_or(0.0f);
  const bmd::SharedBmd player = bmd::read_bmd(ctx->cache.models, kPlayerSkeleton);

  for (std::size_t i = 0; i < specs.size(); ++i) {
    const std::string_view spec_text = shell::trim(specs[i]);
    const items::Item item = parse_item_spec(spec_text);
    const auto file = items::item_model_file_for(item);
    const bmd::SharedBmd model = file ? bmd::read_bmd(ctx->cache.models, *file) : nullptr;
    if (!model) {
      ORV_LOG(warn, kLog, "ORV_VIEW_ITEM: no model for {}", spec_text);
      // The index still moves on, so the cell of an item without a model stays empty.
      continue;
    }
    std::size_t action = 0;
    float frame = 0.0f;
    if (const auto pose = text("ORV_VIEW_ITEM_POSE")) {
      const std::size_t colon = pose->find(':');
      if (colon != std::string::npos) {
        const auto a = shell::parse_unsigned<std::size_t>(shell::trim(std::string_view(*pose).substr(0, colon)));
        const auto f = parse_f32(shell::trim(std::string_view(*pose).substr(colon + 1)));
        // Both parts must parse; otherwise action 0 and frame 0 stay. The pose applies to every
        // item of the list.
        if (a && f) action = *a, frame = *f;
      }
    }
    // Groups 7 to 11 are posed on the player's skeleton at its first frame, so the pose switch
    // doesn't move them. If that skeleton can't be read, they use their own bones.
    const bool worn_piece = item.group >= 7 && item.group <= 11 && player;
    const std::vector<glm::mat4> display =
        worn_piece ? bmd::bone_matrices(*player, 0, 0.0f) : bmd::bone_matrices(*model, action, frame);
    // The fit uses frame 0 whatever frame is shown, so the scale stays the same across pictures of
    // one action's frames.
    const std::vector<glm::mat4> fitting =
        worn_piece ? display : bmd::bone_matrices(*model, action, 0.0f);
    const items::CellPose pose = items::item_view_pose(item);
    const float ax = pose[6], yaw = pose[7] + float_of("ORV_VIEW_ITEM_YAW").value_or(0.0f), az = pose[8];
    const LookSpec spec = assets::item_look_spec(item.group, item.index, item.level, items::is_excellent(item),
                                                 item.ancient_set != 0);
    const std::filesystem::path folder = assets::model_folder_of(*file);
    // The fit: the vertices, posed for fitting, of the meshes whose texture file is found, with
    // the item's own textures of an item shown on its own (a lucky set piece's) in place.
    const LookSpec textured = assets::loose_item_look(spec).spec;
    std::vector<glm::vec3> points;
    for (std::size_t m = 0; m < model->meshes.size(); ++m) {
      const bmd::BmdMesh& mesh = model->meshes[m];
      if (!assets::find_texture_file(*ctx, textured, folder, m, mesh.texture_name)) continue;
      for (const glm::vec3& p : bmd::pose_mesh_vertices(mesh, fitting).positions) points.push_back(p);
    }
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Without points the centre is the origin and the extent stays 0.
    const glm::vec3 centre = points.empty() ? glm::vec3(0.0f) : (lo + hi) * 0.5f;
    float extent = 0.0f;
    // A turning item is measured every 10 degrees through the full circle, and the largest extent
    // sets one scale for all angles. Fitted at its first angle only, a long item could grow out of
    // its cell as it turns.
    const int tries = turn_speed != 0.0f ? 36 : 1;
    for (int k = 0; k < tries; ++k) {
      const glm::quat q = item_rotation(ax, yaw + float(k) * 10.0f, az);
      for (const glm::vec3& p : points) {
        // Turned about the model's centre, as on screen. Depth is left out because the
        // orthographic view doesn't show it.
        const glm::vec3 r = q * (p - centre);
        extent = std::max({extent, std::abs(r.x), std::abs(r.y)});
      }
    }
    // With a fit of 92 and an extent of 46 an item gets 2 pixels a unit. The floor avoids a
    // division by zero.
    const float pixels = fit / std::max(extent, 0.0001f);
    ORV_LOG(info, kLog, "ORV_VIEW_ITEM {}/{}+{} exc {} anc {}: {}, turn {}°/s, {:.2f} px a model unit, action {} frame {} of {} ({} actions)",
            item.group, item.index, item.level, items::is_excellent(item), item.ancient_set != 0, *file, turn_speed,
            pixels, action, frame, action_frames(*model, action), model->actions.size());
    const std::size_t column = i % columns, row = i / columns;
    // From cells counted from the top left to a centre origin with y up: in an 800x600 window with
    // 200 pixel cells the first item stands at (-300, 200), and its copy half a window to the
    // right at (100, 200).
    const float x = (float(column) + 0.5f) * cell - w / 2.0f;
    const float y = h / 2.0f - (float(row) + 0.5f) * cell;
    // On unless the switch is exactly "0"; an unset switch compares as different and leaves the
    // wings on.
    const bool still_wings = text("ORV_VIEW_FX") != std::optional<std::string>("0");
    for (const float cell_x : {x, x + w / 2.0f}) {
      const engine::Entity entity =
          world.spawn(engine::Transform{}, engine::Visibility::Inherited,
                      ViewItem{cell_x, y, ax, yaw, az, centre.x, centre.y, centre.z, pixels},
                      engine::RenderLayers::layer(kItemLayer));
      if (still_wings)
        if (auto wing = effects::still_wing_for(spec, display)) world.insert(entity, std::move(*wing));
      auto commands = world.commands();
      assets::build_item_look_preview(*ctx, commands, entity, *model, folder, display, spec,
                                      engine::RenderLayers::layer(kItemLayer));
    }
  }

  // The white backdrop behind the right half, and the camera: one world unit a logical pixel.
  auto& meshes = world.resource_mut<engine::Assets<engine::Mesh>>();
  auto& materials = world.resource_mut<engine::Assets<engine::StandardMaterial>>();
  engine::StandardMaterial white;
  white.base_color = engine::colors::white;
  white.unlit = true;  // white whatever lights the scene has (the front has none)
  // Centred at a quarter of the width, it spans x from 0 to the right edge. Its depth of -2500
  // puts it behind the items but inside the camera's far limit of 3000.
  world.spawn(engine::Mesh3d{meshes.add(engine::rectangle_mesh(w / 2.0f, h))}, engine::MeshMaterial3d<engine::StandardMaterial>{materials.add(white)},
              engine::Transform::from_xyz(w / 4.0f, 0.0f, -2500.0f), engine::Visibility::Inherited,
              engine::RenderLayers::layer(kItemLayer));
  engine::Camera camera;
  camera.order = 20;
  camera.clear_color = engine::ClearColorConfig::custom(engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 1.0f));
  engine::OrthographicProjection o;
  // The camera stands at z = 0, in the middle of the items, so the near limit has to be negative
  // to draw their front halves.
  o.near = -3000.0f;
  o.far = 3000.0f;
  world.spawn(engine::Camera3d{}, camera, engine::Projection::from(o), engine::Transform{}, ViewCam{},
              engine::OverlayCamera{}, engine::RenderLayers::layer(kItemLayer));
}

// Runs even without a turn, because this is where an item first gets its place and scale.
void turn_view_items(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  const float elapsed = time ? time->elapsed_secs : 0.0f;
  // Still until ORV_SHOT_AT, 4 seconds by default, then steady: at 30 degrees a second the turn is
  // 60 degrees after 6 seconds.
  const float turn = std::max(elapsed - float_of("ORV_SHOT_AT").value_or(4.0f), 0.0f) *
                     float_of("ORV_VIEW_TURN").value_or(0.0f);
  for (auto [e, v, transform] : world.query<const ViewItem, engine::Transform>()) {
    const glm::quat q = item_rotation(v.about_x, v.yaw + turn, v.about_z);
    const glm::vec3 scale(v.pixels_per_unit);
    transform.rotation = q;
    transform.scale = scale;
    // A transform scales and turns about the model's own origin. Taking away the scaled and turned
    // centre puts the model's centre on the cell's centre at every angle, so the item spins in
    // place.
    transform.translation = glm::vec3(v.x, v.y, 0.0f) - scale * (q * glm::vec3(v.centre_x, v.centre_y, v.centre_z));
  }
}

}  // namespace orv::dev
