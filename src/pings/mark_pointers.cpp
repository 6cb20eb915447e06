/*
 * Keeps one arrow and label per visible mark and shows them while the mark lies outside the play
 * area. Each call of draw_mark_pointers matches the existing MarkPointer entities against the
 * visible marks, removes the stale ones, then spawns or updates the others. arrow_pixels supplies
 * one shared picture, tinted per owner, and ray_exit finds the spot where the line from the hero
 * toward the mark meets the edge.
 */
#include "pings/mark_pointers.hpp"

#include "assets/shading/textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "pings/frame_facts.hpp"
#include "pings/mark_label.hpp"
#include "pings/marks.hpp"
#include "pings/world_marks.hpp"
#include "player/hero_access.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace orv::pings {
namespace {

// Lives from call to call: the picture is created once, and shown serves only to log changes
// instead of every frame.
struct PointerState {
  std::optional<engine::Handle<engine::Image>> picture;
  std::map<std::string, bool, std::less<>> shown;  // per owner: an arrow in the last frame
};

// Signed distance to the segment's line side: the nearest edge's distance, positive inside.
float edge_distance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  // The clamp measures to an end point when p lies beyond the segment. a and b must differ, or
  // this divides by zero. The returned length has no sign; arrow_pixels negates it for points
  // outside.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab));
}

bool inside(glm::vec2 p, const std::array<glm::vec2, 4>& q) {
  // Even-odd rule: each edge crossed to the right of p flips the result, which also works for a
  // concave outline. A horizontal edge fails the y test first, so the division never meets a zero
  // difference.
  bool in = false;
  for (std::size_t i = 0, j = q.size() - 1; i < q.size(); j = i++)
    if ((q[i].y > p.y) != (q[j].y > p.y) && p.x < (q[j].x - q[i].x) * (p.y - q[i].y) / (q[j].y - q[i].y) + q[i].x) in = !in;
  return in;
}

}  // namespace

std::vector<std::uint8_t> arrow_pixels() {
  // The tip is at (46, 24), and (15, 24) is the notch that makes the back concave.
  const std::array<glm::vec2, 4> q{{{4, 4}, {46, 24}, {4, 44}, {15, 24}}};
  std::vector<std::uint8_t> px(48 * 48 * 4, 0);
  for (int row = 0; row < 48; ++row)
    for (int col = 0; col < 48; ++col) {
      // Sampled at the pixel's centre.
      const glm::vec2 p(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f);
      float d = 1e9f;
      for (std::size_t i = 0; i < 4; ++i) d = std::min(d, edge_distance(p, q[i], q[(i + 1) % 4]));
      if (!inside(p, q)) d = -d;
      // Coverage falls over one pixel across the outline: d = 0.5 gives 1, d = 0 gives 0.5 (alpha
      // 128) and d = -0.5 gives 0.
      const float a = std::min(1.0f, std::max(0.0f, d + 0.5f));
      const std::uint8_t c = d >= 2.5f ? 255 : 20;
      std::uint8_t* o = &px[static_cast<std::size_t>((row * 48 + col) * 4)];
      o[0] = o[1] = o[2] = c;
      o[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  return px;
}

std::optional<glm::vec2> ray_exit(glm::vec2 from, glm::vec2 dir, float x0, float y0, float x1, float y1) {
  // The smallest t is the first side reached; a zero component sets no bound. From (50, 50) along
  // (10, 5) in a 0 to 100 square, x allows 5 and y allows 10, so the exit is (100, 75).
  float t = std::numeric_limits<float>::infinity();
  if (dir.x > 0.0f) t = std::min(t, (x1 - from.x) / dir.x);
  if (dir.x < 0.0f) t = std::min(t, (x0 - from.x) / dir.x);
  if (dir.y > 0.0f) t = std::min(t, (y1 - from.y) / dir.y);
  if (dir.y < 0.0f) t = std::min(t, (y0 - from.y) / dir.y);
  if (!std::isfinite(t)) return std::nullopt;
  // A start already past the side it heads for gives a negative t; the max then returns the start
  // itself.
  return from + std::max(t, 0.0f) * dir;
}

void draw_mark_pointers(engine::World& world) {
  PointerState& state = world.local<PointerState>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto* panes = world.get_resource<ui::Panes>();
  const float now = now_secs(world);
  // Stays empty without a terrain map or Marks, and while the map pane is open. The loop below
  // must still run then, since it removes the leftover pointers; that is why the early return
  // comes after it.
  std::vector<VisibleMark> visible;
  if (map && world.has_resource<Marks>() && !(panes && panes->is_open("map")))
    visible = visible_marks(world.resource<Marks>(), map->record.map, now, party_names(world), hero_name(world));

  std::vector<std::pair<engine::Entity, MarkPointer>> pointers;
  for (auto [e, pointer] : world.query<const MarkPointer>()) {
    const MarkPointer& p = pointer;
    // A replaced mark has a new placed time, so its old pointer no longer matches and a new one is
    // spawned further down.
    const bool live = std::any_of(visible.begin(), visible.end(), [&p](const VisibleMark& v) {
      return v.mark.owner == p.owner && placed_millis(v.mark.placed_at) == p.placed_ms && v.mark.kind == p.kind;
    });
    if (live) pointers.emplace_back(e, p);
    else for (engine::Entity part : {e, p.arrow, p.label}) world.commands().entity(part).despawn();
  }
  if (visible.empty()) return;
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return;
  const float ui_scale = ui::primary_canvas_fit(world).scale;
  const ui::CanvasPlacement bar = ui::bottom_bar_offset(*metrics, ui::placement_env());
  const float width = std::max(metrics->width(), 0.0f), bar_top = std::max(bar.y + bar.scale * 430.0f, 0.0f);
  // At scale 1 the arrow is 34 pixels wide and its centre stays 23.8 from the edges, which covers
  // its half width even at the top of the pulse (18.7).
  const float size = 34.0f * ui_scale, margin = 0.7f * size;

  if (!state.picture) {
    engine::ImageData data{48, 48, engine::ImageFormat::rgba8, arrow_pixels()};
    state.picture = world.init_resource<engine::Assets<engine::Image>>().add(engine::image_from(std::move(data)));
  }

  const std::optional<engine::Entity> camera = player::main_camera(world);
  const auto* computed = camera ? world.get<engine::ComputedCamera>(*camera) : nullptr;
  const auto* camera_global = camera ? world.get<engine::GlobalTransform>(*camera) : nullptr;
  const auto* root = map ? world.get<engine::GlobalTransform>(map->root) : nullptr;
  const auto hero = hero_tile(world);
  // Takes a point in the terrain's own space, so the map root's matrix is applied before the
  // camera. None if the camera, its components or the root is missing.
  const auto project = [&](glm::vec3 p) -> std::optional<glm::vec2> {
    if (!computed || !camera_global || !root) return std::nullopt;
    return engine::world_to_viewport(*computed, *camera_global, glm::vec3(root->matrix * glm::vec4(p, 1.0f)));
  };
  const auto ground_point = [&](std::int32_t x, std::int32_t y) {
    // A tile is 100 units wide and the half aims at its centre: tile 10 gives 1050.
    const float cx = (static_cast<float>(x) + 0.5f) * 100.0f, cy = (static_cast<float>(y) + 0.5f) * 100.0f;
    return glm::vec3(cx, cy, player::ground_height(world, cx, cy) + 8.0f);
  };

  for (const VisibleMark& v : visible) {
    const PingMark& m = v.mark;
    auto found = std::find_if(pointers.begin(), pointers.end(), [&](const auto& p) {
      return p.second.owner == m.owner && p.second.placed_ms == placed_millis(m.placed_at) && p.second.kind == m.kind;
    });
    if (found == pointers.end()) {
      const Rgb8 c = party_colour(v.slot);
      engine::Node node;
      node.position_type = engine::PositionType::Absolute;
      node.display = engine::Display::None;
      engine::ImageNode image;
      image.image = *state.picture;
      image.color = engine::Color::srgb_u8(c.r, c.g, c.b);
      const engine::Entity arrow = world.commands().spawn(node, image, engine::UiTransform{}, engine::GlobalZIndex{5}).id();
      const engine::Entity label = spawn_mark_label(world, engine::Color::srgb_u8(c.r, c.g, c.b), canvas::Layer::Interface);
      MarkPointer p{m.owner, placed_millis(m.placed_at), m.kind, arrow, label};
      const engine::Entity e = world.commands().spawn(p).id();
      pointers.emplace_back(e, p);
      continue;  // its nodes exist from the next frame
    }
    const MarkPointer& p = found->second;
    const glm::vec3 mark_point = ground_point(m.x, m.y);
    const std::optional<glm::vec2> at = project(mark_point);
    // A mark that cannot be projected counts as out of view, so it can still get an arrow.
    const bool in_view = at && at->x >= 0.0f && at->x <= width && at->y >= 0.0f && at->y <= bar_top;
    std::optional<glm::vec2> dir;
    std::optional<glm::vec2> h;
    if (hero) {
      const glm::vec3 hero_point = ground_point(hero->first, hero->second);
      h = project(hero_point);
      // The screen direction comes from a point 200 units ahead of the hero, not from the mark,
      // whose own projection may be missing. With the hero on the mark's tile the vector is zero
      // and cannot be normalized, so dir stays empty.
      const glm::vec3 toward = mark_point - hero_point;
      if (h && glm::length(toward) > 0.0f)
        if (const auto ahead = project(hero_point + 200.0f * glm::normalize(toward))) dir = *ahead - *h;
    }
    // Set only for a mark out of view with a usable direction, and it decides whether the arrow
    // shows. The max calls keep the rectangle from turning inside out in a very small window.
    std::optional<glm::vec2> spot;
    if (!in_view && dir && glm::length(*dir) > 0.0f)
      spot = ray_exit(*h, *dir, margin, margin, std::max(width - margin, margin), std::max(bar_top - margin, margin));
    const bool show = spot.has_value();
    if (const auto* old = world.get<engine::Node>(p.arrow)) {
      engine::Node node = *old;
      node.display = show ? engine::Display::Flex : engine::Display::None;
      if (show) {
        node.left = engine::Val::px(spot->x - size / 2.0f);
        node.top = engine::Val::px(spot->y - size / 2.0f);
        node.width = engine::Val::px(size);
        node.height = engine::Val::px(size);
      }
      world.set_if_neq(p.arrow, node);
    }
    // The picture points to +x, so the angle needs no offset; a direction of (0, 10) gives 90
    // degrees.
    const float angle = dir ? std::atan2(dir->y, dir->x) : 0.0f;
    if (show) {
      // Swings between 0.9 and 1.1 about every 1.57 s.
      const float pulse = 1.0f + 0.1f * std::sin(4.0f * now);
      world.set_if_neq(p.arrow, engine::UiTransform{{}, {pulse, pulse}, angle});
    }
    std::string text;
    if (show) {
      const glm::vec2 u = glm::normalize(*dir);
      text = fmt::format("{} {}m", m.owner, hero ? tile_distance(m.x, m.y, hero->first, hero->second) : 0);
      // Moves the label's centre back from the arrow toward the hero, far enough to clear it. At
      // scale 1, pointing right with 15 characters (92 pixels wide), that is 20.4 + 46 = 66.4
      // pixels.
      const float back = 0.6f * size + std::abs(u.x) * mark_label_width(text, ui_scale) / 2.0f + std::abs(u.y) * 8.0f * ui_scale;
      const glm::vec2 c = *spot - u * back;
      set_mark_label(world, p.label, text, c.x, c.y, true, ui_scale, metrics->width(), metrics->height());
    } else {
      set_mark_label(world, p.label, text, 0.0f, 0.0f, false, ui_scale, metrics->width(), metrics->height());
    }
    const auto was = state.shown.find(m.owner);
    if (was == state.shown.end() || was->second != show) {
      if (show)
        ORV_LOG(info, kLog, "pings: arrow to {}'s marker at {},{} drawn at {:.0f},{:.0f} pointing {:.0f} deg", m.owner, m.x, m.y,
                spot->x, spot->y, angle * 180.0f / 3.14159265f);
      else
        ORV_LOG(info, kLog, "pings: {}'s marker at {},{} in view: no arrow", m.owner, m.x, m.y);
      state.shown.insert_or_assign(m.owner, show);
    }
  }
}

}  // namespace orv::pings
