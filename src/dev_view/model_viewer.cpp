/*
 * Shows one static model, posed at a chosen action and frame, in front of its own camera.
 * spawn_model_viewer measures the posed vertices first and then uses their bounds to set the
 * camera's target, distance and far plane. The model and the camera share a render layer and an
 * offset far below the world's origin.
 */
#include "dev_view/model_viewer.hpp"

#include "assets/asset_context.hpp"
#include "assets/models/model_builder.hpp"
#include "dev_core/switches.hpp"
#include "dev_view/switches.hpp"
#include "dev_view/view_cam.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "shell/text.hpp"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <limits>

namespace orv::dev {
namespace {

// The model and the camera must both carry this layer, or the view stays empty.
constexpr std::uint32_t kModelLayer = 7;
// Added to the holder and to the camera's target alike; the measured bounds don't include it.
const glm::vec3 kOffset(0.0f, 0.0f, -60000.0f);

}  // namespace

// Commas and colons separate alike, so "3:12.5" gives 3 and 12.5. A piece that doesn't parse is
// dropped and later values move up, so callers go by the count.
std::vector<float> view_floats(std::string_view value) {
  std::vector<float> out;
  for (std::string_view a : split(value, ','))
    for (std::string_view piece : split(a, ':'))
      if (const auto f = parse_f32(shell::trim(piece))) out.push_back(*f);
  return out;
}

// An unset switch gives nullopt, while one that is set but holds no number gives an empty list.
std::optional<std::vector<float>> read_view_floats(const char* name) {
  const auto t = text(name);
  if (!t) return std::nullopt;
  return view_floats(*t);
}

void spawn_model_viewer(engine::World& world) {
  const auto path = text("ORV_VIEW");
  if (!path) return;
  auto ctx = assets::asset_context(world, "spawn_model_viewer");
  if (!ctx) return;
  const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, *path);
  if (!model) {
    ORV_LOG(warn, kLog, "ORV_VIEW: can't read {}", *path);
    return;
  }
  const auto pose = read_view_floats("ORV_VIEW_POSE").value_or(std::vector<float>{});
  // The pose is ACTION then FRAME, and each is 0 when not given.
  const std::size_t action = pose.empty() ? 0 : cut_u32(pose[0]);
  const float frame = pose.size() > 1 ? pose[1] : 0.0f;
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*model, action, frame);

  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const bmd::BmdMesh& mesh : model->meshes)
    for (const glm::vec3& p : bmd::pose_mesh_vertices(mesh, bones).positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  const engine::Entity holder =
      world.spawn(engine::Transform::from_translation(kOffset), engine::Visibility::Inherited);
  {
    auto commands = world.commands();
    assets::StaticModelOptions options;
    // The same action and frame as the measured bones, so that the bounds fit what is drawn.
    options.action = action;
    options.frame = frame;
    options.layers = engine::RenderLayers::layer(kModelLayer);
    assets::build_static_model(*ctx, commands, holder, *model, assets::model_folder_of(*path), options);
  }
  ORV_LOG(info, kLog, "ORV_VIEW {}: {} meshes, bounds {} .. {}", *path, model->meshes.size(), vec_text(lo), vec_text(hi));
  if (lo.x > hi.x) {
    // No vertices: nothing to frame, and no camera stares at an empty spot.
    ORV_LOG(warn, kLog, "ORV_VIEW: {} has no vertices", *path);
    return;
  }
  const auto from = read_view_floats("ORV_VIEW_FROM");
  // Takes exactly three numbers; any other count falls back to the default direction.
  const glm::vec3 direction = from && from->size() == 3 ? glm::vec3((*from)[0], (*from)[1], (*from)[2])
                                                        : glm::vec3(1.0f, -1.0f, 0.7f);
  const glm::vec3 centre = (lo + hi) * 0.5f + kOffset;
  // Half the box's diagonal. The floor of 1 keeps the camera off its target when the model is a
  // single point.
  const float r = std::max(glm::length(hi - lo) * 0.5f, 1.0f);
  // A zero vector has no direction, and normalising it would give no numbers.
  const glm::vec3 d = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(1.0f, -1.0f, 0.7f);
  // +Z up, except straight up or down, where +Z gives the look no turn about it (the picture
  // would be no numbers at all).
  const glm::vec3 up = glm::length(glm::cross(d, glm::vec3(0.0f, 0.0f, 1.0f))) < 1e-6f ? glm::vec3(0.0f, 1.0f, 0.0f)
                                                                                     : glm::vec3(0.0f, 0.0f, 1.0f);
  engine::Camera camera;
  camera.order = 20;
  camera.clear_color = engine::ClearColorConfig::custom(engine::Color::srgb(0.25f, 0.25f, 0.3f));
  engine::PerspectiveProjection p;
  // 30 degrees, so 15 to each side. From 4 r away a sphere of radius r fills asin(1/4), about 14.5
  // degrees, and just fits; a change to the angle or the distance needs the other checked.
  p.fov = 0.5235988f;
  p.aspect_ratio = 1.0f;
  p.near = 1.0f;
  // Grows with the model, so the far side at about 5 r stays in view at any size.
  p.far = 20.0f * r;
  world.spawn(engine::Camera3d{}, camera, engine::Projection::from(p),
              engine::Transform::from_translation(centre + d * r * 4.0f).looking_at(centre, up),
              engine::RenderLayers::layer(kModelLayer), ViewCam{}, engine::OverlayCamera{});
}

}  // namespace orv::dev
