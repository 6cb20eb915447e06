/*
 * Turns camera settings into matrices and converts points between the world and the viewport.
 * camera_system looks up each target's size, clamps the viewport into it, fits the projection to
 * that viewport and stores a ComputedCamera. The conversions read only that stored state and the
 * camera's GlobalTransform, so they reflect the last run of the system and return nothing while it
 * found no usable target. The lookups at the end choose among active 3D cameras, passing overlay
 * cameras by.
 */
#include "engine/render/scene/camera.hpp"

#include "engine/asset/assets.hpp"
#include "engine/window/window.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Fills in only what the entity lacks, so a component inserted beforehand keeps its value.
// ComputedCamera starts invalid and stays so until camera_system finds a target.
void RequiredComponents<Camera>::add(World& world, Entity e) {
  if (!world.has<Transform>(e)) world.insert(e, Transform{});
  if (!world.has<Msaa>(e)) world.insert(e, Msaa::Sample4);
  if (!world.has<ComputedCamera>(e)) world.insert(e, ComputedCamera{});
}

void RequiredComponents<Camera3d>::add(World& world, Entity e) {
  if (!world.has<Camera>(e)) world.insert(e, Camera{});
  if (!world.has<Projection>(e)) world.insert(e, Projection::from(PerspectiveProjection{}));
}

void RequiredComponents<Camera2d>::add(World& world, Entity e) {
  if (!world.has<Camera>(e)) world.insert(e, Camera{});
  // With near at -1000 and far at 1000, depth is (z + 1000) / 2000 in the camera's space, so z = 0
  // lands at 0.5 and things on both sides of the camera's plane are in range.
  if (!world.has<Projection>(e)) world.insert(e, Projection::from(OrthographicProjection::default_2d()));
}

glm::mat4 projection_matrix(const Projection& projection) {
  if (projection.is_perspective()) {
    // Reversed depth without a far plane: z = near gives 1, infinity gives 0.
    const PerspectiveProjection& p = projection.perspective;
    const float f = 1.0f / std::tan(p.fov * 0.5f);
    const float aspect = p.aspect_ratio > 0.0f ? p.aspect_ratio : 1.0f;
    glm::mat4 m(0.0f);
    m[0][0] = f / aspect;
    m[1][1] = f;
    // Copies -z into w, so the divide gives a depth of near / -z: with near 0.1, a point 10 units
    // ahead gets 0.01.
    m[2][3] = -1.0f;
    m[3][2] = p.near;
    return m;
  }
  // Reversed depth: near maps to 1, far to 0.
  const OrthographicProjection& o = projection.orthographic;
  const float left = o.area.x, bottom = o.area.y, right = o.area.z, top = o.area.w;
  const float w = right - left, h = top - bottom, d = o.far - o.near;
  glm::mat4 m(1.0f);
  m[0][0] = w != 0.0f ? 2.0f / w : 1.0f;
  m[1][1] = h != 0.0f ? 2.0f / h : 1.0f;
  m[2][2] = d != 0.0f ? 1.0f / d : 1.0f;
  m[3][0] = w != 0.0f ? -(left + right) / w : 0.0f;
  m[3][1] = h != 0.0f ? -(top + bottom) / h : 0.0f;
  m[3][2] = d != 0.0f ? o.far / d : 0.0f;
  return m;
}

// Takes the picture's shape from full_size, not from aspect_ratio. For a full picture of 200 by
// 100, a size of 100 by 100 at offset (100, 0) gives l = 0 and r = right, the right half of the
// frustum.
glm::mat4 sub_view_projection(const Projection& projection, const SubCameraView& sub) {
  if (!projection.is_perspective() || sub.full_size.x == 0 || sub.full_size.y == 0 || sub.size.x == 0 || sub.size.y == 0)
    return projection_matrix(projection);
  const PerspectiveProjection& p = projection.perspective;
  const float full_w = static_cast<float>(sub.full_size.x), full_h = static_cast<float>(sub.full_size.y);
  const float w = static_cast<float>(sub.size.x), h = static_cast<float>(sub.size.y);
  // The full frustum on the near plane, then the sub-view's part of it (its y counted from the
  // bottom).
  const float top = p.near * std::tan(p.fov * 0.5f), right = top * full_w / full_h;
  const float from_bottom = full_h - (sub.offset.y + h);
  const float l = -right + 2.0f * right * sub.offset.x / full_w, r = -right + 2.0f * right * (sub.offset.x + w) / full_w;
  const float b = -top + 2.0f * top * from_bottom / full_h, t = -top + 2.0f * top * (from_bottom + h) / full_h;
  glm::mat4 m(0.0f);
  m[0][0] = 2.0f * p.near / (r - l);
  m[1][1] = 2.0f * p.near / (t - b);
  m[2][0] = (r + l) / (r - l);
  m[2][1] = (t + b) / (t - b);
  m[2][3] = -1.0f;
  m[3][2] = p.near;
  return m;
}

void update_projection(Projection& projection, glm::vec2 size) {
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  if (projection.is_perspective()) {
    projection.perspective.aspect_ratio = size.x / size.y;
    return;
  }
  OrthographicProjection& o = projection.orthographic;
  float w = size.x, h = size.y;
  switch (o.scaling_mode.kind) {
    case ScalingMode::Kind::WindowSize: break;
    case ScalingMode::Kind::Fixed:
      w = o.scaling_mode.width;
      h = o.scaling_mode.height;
      break;
    // A height of 10 in a 1600 by 800 viewport gives w = 20; with the origin at (0.5, 0.5) and
    // scale 1 the area becomes (-10, -5, 10, 5).
    case ScalingMode::Kind::FixedVertical:
      w = size.x * o.scaling_mode.height / size.y;
      h = o.scaling_mode.height;
      break;
    case ScalingMode::Kind::FixedHorizontal:
      h = size.y * o.scaling_mode.width / size.x;
      w = o.scaling_mode.width;
      break;
  }
  const float ox = w * o.viewport_origin.x;
  const float oy = h * o.viewport_origin.y;
  o.area = glm::vec4(-ox, -oy, w - ox, h - oy) * o.scale;
}

namespace {

struct TargetSize {
  glm::uvec2 size{0};
  float scale = 1.0f;
};

std::optional<TargetSize> target_size(World& world, const RenderTarget& target) {
  if (target.is_window()) {
    auto window = world.single<const Window>(With<PrimaryWindow>{});
    if (!window) return std::nullopt;
    const WindowResolution& r = std::get<1>(*window).resolution;
    return TargetSize{{r.physical_width, r.physical_height}, r.effective_scale()};
  }
  const Assets<Image>* images = world.get_resource<Assets<Image>>();
  const Image* image = images ? images->get(target.image) : nullptr;
  if (!image) return std::nullopt;
  // Physical sizes are later divided by this scale, so zero or a negative factor falls back to 1.
  return TargetSize{{image->width(), image->height()}, target.scale_factor > 0.0f ? target.scale_factor : 1.0f};
}

glm::vec3 project_point(const glm::mat4& m, glm::vec3 p) {
  const glm::vec4 r = m * glm::vec4(p, 1.0f);
  return glm::vec3(r) / r.w;
}

}  // namespace

// Works in two passes: the query only reads, gathering the cameras whose results differ, and the
// second loop writes them, so no component changes while the query is being walked.
void camera_system(World& world) {
  struct Update {
    Entity e;
    std::optional<Projection> projection;
    ComputedCamera computed;
  };
  std::vector<Update>& updates = world.local<std::vector<Update>>();
  updates.clear();
  for (auto [e, camera, projection, computed] : world.query<const Camera, const Projection, const ComputedCamera>()) {
    // The computed state starts from its defaults, so a camera whose target is gone or has no size
    // replaces its old result with an invalid one.
    Update u{e, std::nullopt, {}};
    ComputedCamera& c = u.computed;
    if (auto t = target_size(world, camera.target); t && t->size.x > 0 && t->size.y > 0) {
      c.target_size = t->size;
      c.target_scale_factor = t->scale;
      glm::uvec2 pos{0}, size = t->size;
      if (camera.viewport) {
        // The position is clamped first so that the unsigned subtraction below cannot wrap. On an
        // 800 by 600 target, position (700, 0) with size (200, 600) leaves 100 by 600; a position
        // at the edge leaves nothing and makes the camera invalid.
        pos = glm::min(camera.viewport->physical_position, t->size);
        size = glm::min(camera.viewport->physical_size, t->size - pos);
      }
      c.viewport_position = pos;
      c.viewport_size = size;
      c.valid = size.x > 0 && size.y > 0;
      Projection p = projection;
      if (c.valid) update_projection(p, c.logical_viewport_size());
      c.clip_from_view = camera.sub_camera_view ? sub_view_projection(p, *camera.sub_camera_view) : projection_matrix(p);
      if (!(p == projection)) u.projection = p;
    }
    if (u.projection || !(c == computed)) updates.push_back(std::move(u));
  }
  for (Update& u : updates) {
    if (u.projection) *world.get_mut<Projection>(u.e) = *u.projection;
    world.set_if_neq(u.e, u.computed);
  }
}

std::optional<glm::vec3> world_to_viewport_with_depth(const ComputedCamera& camera,
                                                      const GlobalTransform& camera_transform,
                                                      glm::vec3 world_position) {
  if (!camera.valid) return std::nullopt;
  const glm::mat4 clip_from_world = camera.clip_from_view * glm::inverse(camera_transform.matrix);
  const glm::vec4 clip = clip_from_world * glm::vec4(world_position, 1.0f);
  // For a perspective camera w is the distance ahead of it, and dividing by a negative one would
  // mirror a point behind the camera into the picture. Points beyond the sides are not rejected.
  if (clip.w <= 0.0f) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  if (ndc.z < 0.0f || ndc.z > 1.0f) return std::nullopt;
  const glm::vec2 size = camera.logical_viewport_size();
  glm::vec2 p = (glm::vec2(ndc) + 1.0f) * 0.5f * size;
  // NDC y points up and viewport y down: in 800 by 600, NDC (0.5, 0.5) gives (600, 450) and then
  // (600, 150).
  p.y = size.y - p.y;
  p += glm::vec2(camera.viewport_position) / camera.target_scale_factor;
  return glm::vec3(p, ndc.z);
}

std::optional<glm::vec2> world_to_viewport(const ComputedCamera& camera, const GlobalTransform& camera_transform,
                                           glm::vec3 world_position) {
  auto p = world_to_viewport_with_depth(camera, camera_transform, world_position);
  if (!p) return std::nullopt;
  return glm::vec2(*p);
}

std::optional<Ray3d> viewport_to_world(const ComputedCamera& camera, const GlobalTransform& camera_transform,
                                       glm::vec2 viewport_position) {
  if (!camera.valid) return std::nullopt;
  const glm::vec2 size = camera.logical_viewport_size();
  const glm::vec2 local = viewport_position - glm::vec2(camera.viewport_position) / camera.target_scale_factor;
  glm::vec2 ndc = local * 2.0f / size - 1.0f;
  ndc.y = -ndc.y;
  const glm::mat4 world_from_clip = camera_transform.matrix * glm::inverse(camera.clip_from_view);
  const glm::vec3 near = project_point(world_from_clip, glm::vec3(ndc, 1.0f));
  // Depth 0 is infinitely far for a perspective camera, so a tiny depth is used instead: with near
  // 0.1 it lies about 100000 units ahead. This point only serves to find the direction.
  const glm::vec3 far = project_point(world_from_clip, glm::vec3(ndc, 1e-6f));
  const glm::vec3 d = far - near;
  const float len = glm::length(d);
  // A singular matrix shows up here as infinities or NaN, which must not reach the ray.
  if (!std::isfinite(len) || len <= 0.0f || !std::isfinite(near.x)) return std::nullopt;
  return Ray3d{near, d / len};
}

std::optional<Entity> first_active_camera_3d(World& world) {
  std::optional<Entity> best;
  std::int32_t best_order = std::numeric_limits<std::int32_t>::max();
  for (auto [e, camera] : world.query<const Camera>(With<Camera3d>{}, Without<OverlayCamera>{})) {
    // The comparison is strict, so among equal orders the first camera the query yields wins.
    if (camera.is_active && camera.order < best_order) {
      best = e;
      best_order = camera.order;
    }
  }
  return best;
}

// Counts every active match and gives up unless there is exactly one. The result holds copies, and
// its computed part may still be invalid, which the viewport conversions check for themselves.
std::optional<ActiveCamera3d> sole_active_camera_3d(World& world) {
  std::optional<ActiveCamera3d> found;
  int count = 0;
  for (auto [e, camera, computed, transform] :
       world.query<const Camera, const ComputedCamera, const GlobalTransform>(With<Camera3d>{}, Without<OverlayCamera>{})) {
    if (!camera.is_active) continue;
    ++count;
    found = ActiveCamera3d{computed, transform};
  }
  if (count != 1) return std::nullopt;
  return found;
}

}  // namespace engine
