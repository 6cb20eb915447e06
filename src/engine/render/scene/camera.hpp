#pragma once
// Cameras. A camera entity has `Camera` (order, active flag, viewport, target, clear colour),
// one of the markers `Camera3d` (draws meshes, then its UI) or `Camera2d` (draws sprites, then its
// UI), a `Projection`, `Msaa` and a `Transform` (it looks along its local -Z). Cameras draw in
// ascending order; each clears its target (or only its viewport) first unless told not to.
//
// The camera system (PostUpdate, CameraUpdateSystems) fills `ComputedCamera` from the target's
// size: viewport in physical pixels, the target's scale factor and the projection matrix, with
// the perspective aspect ratio and the orthographic area following the viewport.
//
// Depth is reversed (1 at the near plane, 0 far away); a perspective camera has no far clipping
// plane: `far` only bounds frustum culling.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/color.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <numbers>
#include <optional>

namespace engine {

// Which surface a camera draws into: the primary window (the swapchain, or the headless image
// that stands in for it), or an Image asset made as a render target. An image target's scale
// factor divides its pixels into the logical units UI and helpers use.
struct RenderTarget {
  enum class Kind : std::uint8_t { Window, Image };
  Kind kind = Kind::Window;
  Handle<Image> image;
  float scale_factor = 1.0f;

  static RenderTarget primary_window() { return {}; }
  static RenderTarget to_image(Handle<Image> image, float scale_factor = 1.0f) {
    return {Kind::Image, std::move(image), scale_factor};
  }
  bool is_window() const { return kind == Kind::Window; }
  friend bool operator==(const RenderTarget&, const RenderTarget&) = default;
};

// A rectangle of the target in physical pixels, from its top-left corner.
struct Viewport {
  glm::uvec2 physical_position{0};
  glm::uvec2 physical_size{0};
  float min_depth = 0.0f;
  float max_depth = 1.0f;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

// A part of a larger picture: the camera projects as if it drew `full_size` and shows the
// rectangle at `offset` (pixels from the full picture's top-left, y down) of `size`. With both
// sizes equal the offset shifts the picture's content (a negative y moves it down).
struct SubCameraView {
  glm::uvec2 full_size{0};
  glm::vec2 offset{0.0f};
  glm::uvec2 size{0};
  friend bool operator==(const SubCameraView&, const SubCameraView&) = default;
};

// How a camera starts: the world's ClearColor, a colour of its own, or nothing (what earlier
// cameras drew stays).
struct ClearColorConfig {
  enum class Kind : std::uint8_t { Default, Custom, None };
  Kind kind = Kind::Default;
  Color color = colors::black;

  static ClearColorConfig default_color() { return {}; }
  static ClearColorConfig custom(Color c) { return {Kind::Custom, c}; }
  static ClearColorConfig none() { return {Kind::None, colors::black}; }
  friend bool operator==(const ClearColorConfig&, const ClearColorConfig&) = default;
};

// Resource: the clear colour of cameras that use the default, and of a window no camera draws.
struct ClearColor {
  Color color = Color::srgb_u8(43, 44, 47);
  friend bool operator==(const ClearColor&, const ClearColor&) = default;
};

struct Camera {
  std::int32_t order = 0;  // lower draws first
  bool is_active = true;
  std::optional<Viewport> viewport;  // none: the whole target
  std::optional<SubCameraView> sub_camera_view;  // perspective projections only
  RenderTarget target;
  ClearColorConfig clear_color;
  friend bool operator==(const Camera&, const Camera&) = default;
};

// Multisampling of a camera's passes (component); the device's nearest supported count is used.
enum class Msaa : std::uint8_t { Off = 1, Sample2 = 2, Sample4 = 4, Sample8 = 8 };

// Resource: an image that stands in for the primary window (a run without a screen draws every
// camera into it). Cameras drawing into it take the window's pointer and its interface roots as
// cameras on the window do.
struct WindowStandIn {
  Handle<Image> image;
};
inline bool draws_for_window(const RenderTarget& target, const WindowStandIn* stand_in) {
  return target.is_window() || (stand_in != nullptr && target.image.id() == stand_in->image.id());
}

// Markers: what a camera draws.
struct Camera3d {};
struct Camera2d {};
// The camera whose viewport takes UI roots without a UiTargetCamera (of several, the highest
// order).
struct IsDefaultUiCamera {};
// A camera that draws an overlay over the picture (models shown in the interface, say): the
// world-camera lookups below pass it by, so it never hides the camera of the world.
struct OverlayCamera {};

struct PerspectiveProjection {
  float fov = std::numbers::pi_v<float> / 4.0f;  // vertical, radians
  float aspect_ratio = 1.0f;                     // width / height; the camera system keeps it
  float near = 0.1f;
  float far = 1000.0f;
  friend bool operator==(const PerspectiveProjection&, const PerspectiveProjection&) = default;
};

// How an orthographic camera's area follows its viewport.
struct ScalingMode {
  enum class Kind : std::uint8_t { WindowSize, Fixed, FixedVertical, FixedHorizontal };
  Kind kind = Kind::WindowSize;  // one world unit per logical pixel
  float width = 1.0f;            // Fixed: the area; FixedVertical/FixedHorizontal: that side
  float height = 1.0f;
  friend bool operator==(const ScalingMode&, const ScalingMode&) = default;
};

struct OrthographicProjection {
  float near = 0.0f;
  float far = 1000.0f;
  glm::vec2 viewport_origin{0.5f, 0.5f};  // where the camera's position falls (0,0 bottom-left)
  ScalingMode scaling_mode;
  float scale = 1.0f;
  // The visible rectangle in the camera's space (left, bottom, right, top); the camera system
  // keeps it.
  glm::vec4 area{-0.5f, -0.5f, 0.5f, 0.5f};

  static OrthographicProjection default_3d() { return {}; }
  static OrthographicProjection default_2d() {
    OrthographicProjection p;
    p.near = -1000.0f;
    return p;
  }
  friend bool operator==(const OrthographicProjection&, const OrthographicProjection&) = default;
};

struct Projection {
  enum class Kind : std::uint8_t { Perspective, Orthographic };
  Kind kind = Kind::Perspective;
  PerspectiveProjection perspective;
  OrthographicProjection orthographic;

  static Projection from(PerspectiveProjection p) { return {Kind::Perspective, p, {}}; }
  static Projection from(OrthographicProjection o) { return {Kind::Orthographic, {}, o}; }
  bool is_perspective() const { return kind == Kind::Perspective; }
  float near() const { return is_perspective() ? perspective.near : orthographic.near; }
  float far() const { return is_perspective() ? perspective.far : orthographic.far; }
  friend bool operator==(const Projection&, const Projection&) = default;
};

// What the camera system worked out for a camera this frame. `valid` is false while the target
// does not exist (an image not loaded yet, a minimised window).
struct ComputedCamera {
  bool valid = false;
  glm::uvec2 target_size{0};        // physical pixels
  float target_scale_factor = 1.0f;
  glm::uvec2 viewport_position{0};  // physical, clamped into the target
  glm::uvec2 viewport_size{0};
  glm::mat4 clip_from_view{1.0f};
  glm::vec2 logical_viewport_size() const { return glm::vec2(viewport_size) / target_scale_factor; }
  friend bool operator==(const ComputedCamera&, const ComputedCamera&) = default;
};

struct Ray3d {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
  glm::vec3 point_at(float t) const { return origin + direction * t; }
};

// The projection matrix for a viewport of that logical size (reversed depth: near maps to 1).
glm::mat4 projection_matrix(const Projection& projection);
// The perspective projection of the sub-view's rectangle of its full picture (an off-centre
// frustum); the plain projection for an orthographic one or an empty sub-view.
glm::mat4 sub_view_projection(const Projection& projection, const SubCameraView& sub);
// Updates the aspect ratio or orthographic area for a viewport of that logical size.
void update_projection(Projection& projection, glm::vec2 logical_viewport_size);

// Logical viewport coordinates (from the viewport's top-left, y down) to a world ray through
// them; nothing while the camera is not valid or the matrices are singular.
std::optional<Ray3d> viewport_to_world(const ComputedCamera& camera, const GlobalTransform& camera_transform,
                                       glm::vec2 viewport_position);
// A world point to logical viewport coordinates (top-left origin, y down); nothing when the
// point is behind the camera or the camera is not valid.
std::optional<glm::vec2> world_to_viewport(const ComputedCamera& camera, const GlobalTransform& camera_transform,
                                           glm::vec3 world_position);
// As world_to_viewport, keeping the depth: (x, y) logical, z the reversed NDC depth.
std::optional<glm::vec3> world_to_viewport_with_depth(const ComputedCamera& camera,
                                                      const GlobalTransform& camera_transform,
                                                      glm::vec3 world_position);

// The one active 3D camera as placing and picking in the world see it; none when no 3D camera or
// more than one is active (inactive cameras draw nothing and place nothing; overlay cameras do not
// count).
struct ActiveCamera3d {
  ComputedCamera computed;
  GlobalTransform transform;
};
std::optional<ActiveCamera3d> sole_active_camera_3d(World& world);
// The active 3D camera drawn first (the lowest order), if any; overlay cameras do not count.
std::optional<Entity> first_active_camera_3d(World& world);

enum class CameraUpdateSystems : std::uint8_t { Update };

// PostUpdate: fills ComputedCamera and the projections from each camera's target.
void camera_system(World& world);

template <>
struct RequiredComponents<Camera> {
  static void add(World& world, Entity e);
};
template <>
struct RequiredComponents<Camera3d> {
  static void add(World& world, Entity e);
};
template <>
struct RequiredComponents<Camera2d> {
  static void add(World& world, Entity e);
};

}  // namespace engine
