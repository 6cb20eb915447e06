/*
 * Places text labels that hang on an entity, a world point or a screen point. A first pass over
 * the labels ages them, finds their screen positions and collects all changes; after the query the
 * despawns, font sizes, fades and node positions are applied. Along the way it records the highest
 * label edge over each anchoring entity in canvas::Overhead, which is rebuilt from nothing every
 * frame.
 */
#include "hud/numbers/world_texts.hpp"

#include "canvas/world_text.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/numbers/view_projection.hpp"
#include "ui/window_env.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace orv::hud {
namespace {

struct Placement {
  engine::Entity label;
  std::optional<glm::vec2> at;  // logical window pixels; none: hidden
  // Set only for visible labels that hang on an entity, as only those count towards Overhead.
  std::optional<engine::Entity> anchor;
};

}  // namespace

void place_world_texts(engine::World& world) {
  world.init_resource<canvas::Overhead>();
  // Cleared before the camera check, so that no edges from an earlier frame survive when there is
  // no camera.
  world.resource_mut<canvas::Overhead>().top_by_anchor.clear();

  const std::optional<engine::ActiveCamera3d> camera = engine::sole_active_camera_3d(world);
  if (!camera) return;
  const float s = ui::primary_canvas_fit(world).scale;
  const float dt = world.resource<engine::Time>().delta_secs;

  const engine::ComputedCamera& cam = camera->computed;
  // Turns physical pixels into logical ones; a scale factor of zero falls back to 1 to avoid
  // dividing by it.
  const float inv = cam.target_scale_factor > 0.0f ? 1.0f / cam.target_scale_factor : 1.0f;
  const glm::vec2 view_origin = glm::vec2(cam.viewport_position) * inv;
  const glm::vec2 view_size = glm::vec2(cam.viewport_size) * inv;
  const bool target_known = cam.valid && cam.target_size.x > 0 && cam.target_size.y > 0;
  const ViewProjection project(cam, camera->transform);

  std::vector<Placement> placements;
  std::vector<engine::Entity> expired;
  std::vector<std::pair<engine::Entity, float>> fonts;
  std::vector<std::pair<engine::Entity, float>> fades;
  for (auto [e, label, font] : world.query<canvas::WorldText, engine::Maybe<const engine::TextFont>>()) {
    label.age += dt;
    // Label sizes are given in canvas units, so a change of the window's fit changes the wanted
    // font size, and only then is it rewritten.
    if (font && label.size && font->font_size != *label.size * s) fonts.emplace_back(e, *label.size * s);

    std::optional<glm::vec3> point;
    std::optional<glm::vec2> screen;
    std::optional<engine::Entity> anchor;
    bool lost = false;
    if (const auto* a = std::get_if<canvas::EntityAnchor>(&label.anchor)) {
      const auto* at = world.get<engine::GlobalTransform>(a->entity);
      // A label whose entity is gone or has no transform is removed, even if it has life left.
      if (!at) lost = true;
      else point = at->translation() + glm::vec3(0.0f, a->height, 0.0f), anchor = a->entity;
    } else if (const auto* p = std::get_if<canvas::WorldPoint>(&label.anchor)) {
      point = p->at;
    } else {
      screen = std::get<canvas::ScreenPoint>(label.anchor).at;
    }
    if (lost || (label.life && label.age >= *label.life)) {
      expired.push_back(e);
      continue;
    }
    // The fade is slow at first and steep at the end: half way through its life a label still has
    // alpha 0.875, at nine tenths about 0.27.
    if (label.life) fades.emplace_back(e, 1.0f - std::pow(label.age / *label.life, 3.0f));

    if (point) {
      *point += glm::vec3(0.0f, label.rise * label.age, 0.0f);
      std::optional<glm::vec2> projected;
      if (target_known) projected = project(*point);
      // The projection is in the window's logical pixels already (the viewport's corner included).
      const glm::vec2 view_end = view_origin + view_size;
      // A point outside the viewport hides the label without ending it; it goes on ageing and can
      // reappear. Screen-point labels skip this test.
      if (!projected || projected->x < view_origin.x || projected->y < view_origin.y || projected->x > view_end.x ||
          projected->y > view_end.y) {
        placements.push_back({e, std::nullopt, std::nullopt});
        continue;
      }
      screen = *projected;
    }
    placements.push_back({e, *screen + label.offset * s, anchor});
  }

  // Everything collected is applied from here on, once the query over the labels has ended.
  auto cmd = world.commands();
  for (engine::Entity e : expired) cmd.entity(e).despawn();
  for (auto [e, px] : fonts) world.get_mut<engine::TextFont>(e)->font_size = px;
  for (auto [e, alpha] : fades)
    if (const auto* colour = world.get<engine::TextColor>(e); colour && colour->color.a != alpha)
      world.get_mut<engine::TextColor>(e)->color.a = alpha;

  for (const Placement& p : placements) {
    const engine::Node* node = world.get<engine::Node>(p.label);
    if (!node) continue;
    engine::Node next = *node;
    if (!p.at) {
      next.display = engine::Display::None;
      world.set_if_neq(p.label, next);
      continue;
    }
    // The size comes from an earlier layout, as this runs before the current one. A label with no
    // computed node counts as size zero, which puts its corner on the point.
    glm::vec2 size{0.0f};
    if (const auto* laid = world.get<engine::ComputedNode>(p.label)) size = laid->logical_size();
    // Rounded to whole logical pixels, so the text does not shimmer as its anchor moves by
    // fractions.
    const float top = std::round(p.at->y - size.y / 2.0f);
    const float left = std::round(p.at->x - size.x / 2.0f);
    next.display = engine::Display::Flex;
    next.position_type = engine::PositionType::Absolute;
    next.left = engine::Val::px(left);
    next.top = engine::Val::px(top);
    world.set_if_neq(p.label, next);
    if (p.anchor) {
      auto& tops = world.resource_mut<canvas::Overhead>().top_by_anchor;
      // Starting from the largest float lets the first label set the value. With y pointing down
      // the smallest top is the highest: edges at 120 and 96 leave 96.
      auto [it, fresh] = tops.try_emplace(*p.anchor, std::numeric_limits<float>::max());
      it->second = std::min(it->second, top);
    }
  }
}

}  // namespace orv::hud
