/*
 * Animates floating combat numbers as flat interface nodes that follow points in the world.
 * spawn_point creates hidden glyph nodes and a Point holding their ids; animate_points then ages
 * every Point, works out its world position, projects it and writes the glyph nodes, removing the
 * Point when its life is over. The glyphs are separate entities tied to the Point only by that
 * list, so whatever removes a Point must despawn them too.
 */
#include "hud/numbers/points.hpp"

#include "canvas/canvas.hpp"
#include "canvas/stacking.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "hud/hud_types.hpp"
#include "hud/numbers/view_projection.hpp"
#include "screen/screen.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace orv::hud {
namespace {

constexpr float kPointFrameRate = 25.0f;  // the animation runs in units of 1/25 s
constexpr float kPointMinSize = 15.0f;
// The miss word's size is in world units and fixed: it does not shrink with age as digits do.
constexpr float kMissWidth = 45.0f, kMissHeight = 20.0f;
// Digits advance by about 0.71 of their size, so neighbouring cells overlap: at size 15 the step
// is about 10.6 units.
constexpr float kPointGlyphStepPerSize = 0.70710677f;

// Digit 3, for example, covers x 144 to 192.
engine::ImageRect digit_cell(int digit) {
  const float x = kDigitCell * static_cast<float>(digit);
  return {{x, 0.0f}, {x + kDigitCell, kDigitCell}};
}
constexpr engine::ImageRect kMissCell{{0.0f, 51.0f}, {96.0f, 96.0f}};

engine::Node hidden_glyph_node() {
  engine::Node n;
  n.position_type = engine::PositionType::Absolute;
  // Hidden until the first placement; otherwise a new glyph could be drawn before it has a
  // position.
  n.display = engine::Display::None;
  return n;
}

// A glyph cut from the digit sheet (a missing sheet leaves the engine's default image, which draws
// white, tinted as the glyph would be).
void spawn_point_glyph(engine::Commands& commands, const Sheets& sheets, std::vector<engine::Entity>& glyphs,
                       engine::ImageRect cell, glm::vec3 colour) {
  engine::ImageNode image;
  image.image = sheets.images[0];
  image.rect = cell;
  image.color = engine::Color::linear_rgba(colour.r, colour.g, colour.b, 1.0f);
  image.image_mode = engine::NodeImageMode::stretch();
  glyphs.push_back(commands.spawn(hidden_glyph_node(), canvas::InLayer{canvas::Layer::WorldLabels}, std::move(image)).id());
}

// One glyph's result for the frame, collected during the Point query and applied after it.
struct GlyphPlace {
  engine::Entity glyph;
  std::optional<glm::vec4> rect;  // left, top, width, height in logical pixels; none: hidden
  engine::Color tint;
};

void place_point_glyph(engine::World& world, const GlyphPlace& g) {
  const engine::Node* node = world.get<engine::Node>(g.glyph);
  // A glyph without a node is skipped, and the Point's other glyphs are still placed.
  if (node == nullptr) return;
  engine::Node next = *node;
  if (g.rect) {
    next.display = engine::Display::Flex;
    next.left = engine::Val::px(g.rect->x);
    next.top = engine::Val::px(g.rect->y);
    next.width = engine::Val::px(g.rect->z);
    next.height = engine::Val::px(g.rect->w);
  } else {
    next.display = engine::Display::None;
  }
  // The changes are made on a copy and stored only if they differ, so an unchanged glyph is not
  // written again.
  world.set_if_neq(g.glyph, next);
  if (const auto* image = world.get<engine::ImageNode>(g.glyph); image && image->color != g.tint)
    world.get_mut<engine::ImageNode>(g.glyph)->color = g.tint;
}

}  // namespace

void spawn_point(engine::Commands& commands, const Sheets& sheets, glm::vec3 position, bool number,
                 std::uint32_t value, glm::vec3 colour, float size) {
  Point point;
  point.number = number;
  point.value = number ? value : 0;
  point.position = position;
  point.colour = colour;
  point.size = size;
  if (number) {
    // One glyph per decimal digit, left to right: 120 gives cells 1, 2 and 0, and a value of 0
    // still gives one glyph.
    for (const char digit : std::to_string(value)) spawn_point_glyph(commands, sheets, point.glyphs, digit_cell(digit - '0'), colour);
  } else {
    spawn_point_glyph(commands, sheets, point.glyphs, kMissCell, colour);
  }
  commands.spawn(std::move(point));
}

void animate_points(engine::World& world) {
  const std::optional<engine::ActiveCamera3d> camera = engine::sole_active_camera_3d(world);
  // Without a single active camera nothing ages either, so the numbers pause and do not run out
  // unseen.
  if (!camera) return;
  const float dt = world.resource<engine::Time>().delta_secs;
  const glm::mat4& m = camera->transform.matrix;
  // The camera's right axis flattened onto the ground plane, so a row of digits stays level. If
  // nothing is left after flattening, the zero vector avoids a division by zero.
  glm::vec3 across(m[0][0], 0.0f, m[0][2]);
  across = glm::length(across) > 0.0f ? glm::normalize(across) : glm::vec3(0.0f);
  const glm::vec3 up = glm::normalize(glm::vec3(m[1]));
  const ViewProjection project(camera->computed, camera->transform);

  std::vector<GlyphPlace> places;
  std::vector<engine::Entity> gone;
  for (auto [e, point] : world.query<Point>()) {
    point.age += dt;
    const float f = point.age * kPointFrameRate;
    // Life falls from 10 by 0.3 per animation frame and reaches 0 at frame 33.3, which is 1.33 s.
    const float life = 10.0f - 0.3f * f;
    if (life <= 0.0f) {
      // Only queued here; the despawns come after the query. The glyph list is cleared because
      // those ids are now in the removal list.
      for (const engine::Entity glyph : point.glyphs) gone.push_back(glyph);
      point.glyphs.clear();
      gone.push_back(e);
      continue;
    }
    // The climb starts at 10 units a frame and slows down: 86.5 units at frame 10 and 143 at frame
    // 20. The max keeps the slowing term at zero during the first frame.
    const float rise = 10.0f * f - 0.15f * f * std::max(f - 1.0f, 0.0f);
    const glm::vec3 anchor = point.position + glm::vec3(0.0f, rise, 0.0f);
    // Fully opaque until life drops to 2.5, at frame 25 or 1 s, then fades evenly to nothing.
    const float alpha = std::min(0.4f * life, 1.0f);
    // A size of 50 loses 5 a frame and meets the floor of 15 at frame 7; a number that starts at
    // 15 never shrinks.
    const float s = std::max(point.size - 5.0f * f, kPointMinSize);
    float pixels = 0.0f;
    // Measures logical pixels per world unit at the anchor by projecting a 100-unit step along the
    // camera's up axis. If either end cannot be projected, pixels stays 0 and the glyphs are
    // hidden.
    const auto a = project(anchor), b = project(anchor + 100.0f * up);
    if (a && b) pixels = glm::distance(*a, *b) / 100.0f;

    const engine::Color tint = engine::Color::linear_rgba(point.colour.r, point.colour.g, point.colour.b, alpha);
    const float n = static_cast<float>(point.glyphs.size());
    // Moves the row's start back according to its length: three digits at size 15 begin 20.6 units
    // lower in x and 5.6 higher in z than the anchor.
    const glm::vec3 start(anchor.x - 5.0f * n - s * n / 8.0f, anchor.y, anchor.z + s * n / 8.0f);
    for (std::size_t i = 0; i < point.glyphs.size(); ++i) {
      const float step = s * kPointGlyphStepPerSize;
      const glm::vec3 at = point.number ? start + static_cast<float>(i) * step * across : anchor;
      const float width = (point.number ? s : kMissWidth) * pixels;
      const float height = (point.number ? s : kMissHeight) * pixels;
      const auto seen = project(at);
      // Written as a negated comparison so that a NaN scale hides the glyph as well.
      if (!seen || !(pixels > 0.0f)) {
        places.push_back({point.glyphs[i], std::nullopt, tint});
        continue;
      }
      // The projected point is the glyph's centre, so half the size is taken off to get the left
      // and top edges.
      places.push_back({point.glyphs[i], glm::vec4(seen->x - width / 2.0f, seen->y - height / 2.0f, width, height), tint});
    }
  }
  for (const GlyphPlace& g : places) place_point_glyph(world, g);
  auto cmd = world.commands();
  for (const engine::Entity e : gone) cmd.entity(e).despawn();
}

void clear_points(engine::World& world) {
  std::vector<engine::Entity> gone;
  for (auto [e, point] : world.query<const Point>()) {
    // The glyphs are listed along with their Point, because despawning the Point alone would leave
    // their nodes on screen.
    gone.insert(gone.end(), point.glyphs.begin(), point.glyphs.end());
    gone.push_back(e);
  }
  auto cmd = world.commands();
  for (const engine::Entity e : gone) cmd.entity(e).despawn();
}

void add_points_systems(engine::App& app) {
  app.init_resource<Sheets>();
  // Runs once transforms and camera are final for the frame and, through the set, before the
  // interface layout, so numbers do not lag behind a moving camera.
  app.add_systems(engine::PostUpdate, animate_points)
      .in_set(canvas::HudLayout)
      .after(engine::TransformSystems::Propagate)
      .after(engine::CameraUpdateSystems::Update);
  app.add_systems(engine::OnExit(screen::Screen::Playing), clear_points);
}

}  // namespace orv::hud
