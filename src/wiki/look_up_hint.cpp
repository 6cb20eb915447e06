/*
 * Turns what lies under the pointer into three kinds of on-screen hint: a frame, a label and a
 * mesh of ground ribbons. show_look_up_hint asks pick_under_pointer for a pick and sends world
 * picks to pick_outlines and draw_outlines, interface picks to the frame, and both to the label.
 * The frame and label must be spawned beforehand, while the ribbon entity is created the first
 * time strips can be drawn. Two pieces of world-local state last between calls: Lines holds the
 * ribbon mesh, and Shown keeps the label from being rewritten or logged again while the pick stays
 * the same.
 */
#include "wiki/look_up_hint.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "i18n/text_table.hpp"
#include "ui/window_env.hpp"
#include "web/lookup.hpp"
#include "wiki/log_target.hpp"
#include "wiki/look_up.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace orv::wiki {
namespace {


constexpr glm::vec4 kHintGold{1.0f, 210.0f / 255.0f, 100.0f / 255.0f, 1.0f};
constexpr glm::vec4 kHintGrey{150.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f, 1.0f};
constexpr glm::vec4 kHintYellow{1.0f, 235.0f / 255.0f, 0.0f, 1.0f};

engine::Color color_of(glm::vec4 c) { return engine::Color::linear_rgba(c.r, c.g, c.b, c.a); }

// Yields the first entity carrying the marker, or nothing before the hint is spawned, so callers
// test the result.
template <class Marker>
std::optional<engine::Entity> find(engine::World& world) {
  for (auto [e] : world.query<>(engine::With<Marker>{})) return e;
  return std::nullopt;
}

// Changes only the display field on a copy of the node, so the other layout fields stay as
// spawned. An entity without a Node is left alone.
void show_node(engine::World& world, engine::Entity e, bool shown) {
  const auto* node = world.get<engine::Node>(e);
  if (!node) return;
  const engine::Display want = shown ? engine::Display::Flex : engine::Display::None;
  if (node->display == want) return;
  engine::Node changed = *node;
  changed.display = want;
  world.set_if_neq(e, changed);
}

// The last label shown: its text, the pick's name and whether it had a page.
using Shown = std::optional<std::tuple<std::string, std::string, bool>>;

// Ribbons lying on the ground, `width` game units wide, one per strip segment.
engine::Mesh ribbons(const std::vector<OutlineStrip>& strips, float width) {
  // Each segment becomes its own quad of four vertices and six indices, so a 17-point strip gives
  // 16 quads, 64 vertices and 96 indices. Neighbouring quads share no vertices.
  engine::Mesh m;
  for (const OutlineStrip& s : strips)
    for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
      const glm::vec3 a = s.points[i], b = s.points[i + 1];
      glm::vec2 along(b.x - a.x, b.y - a.y);
      const float length = glm::length(along);
      // Two points with the same x and y have no direction; dividing by their zero length would
      // put NaN into the mesh. The negated test skips a NaN length too.
      if (!(length > 0.0f)) continue;
      along /= length;
      // The direction turned a quarter and scaled to half the width. Width spreads in x and y
      // only, so both edges of a ribbon keep the height of its end points.
      const glm::vec3 side(-along.y * width * 0.5f, along.x * width * 0.5f, 0.0f);
      const auto base = static_cast<std::uint32_t>(m.positions.size());
      for (const glm::vec3& p : {a - side, a + side, b + side, b - side}) {
        m.positions.push_back(p);
        m.normals.emplace_back(0.0f, 0.0f, 1.0f);
        m.colors.push_back(s.colour);
        m.uv0.emplace_back(0.0f, 0.0f);
      }
      for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
    }
  return m;
}

// The ribbon entity, its mesh handle and the map root it was spawned under. The root is kept so
// that draw_outlines notices when another map has taken its place.
struct Lines {
  std::optional<engine::Entity> entity;
  engine::Handle<engine::Mesh> mesh;
  engine::Entity root;
};

// Draws the strips (or hides them with none) as one mesh under the map's root, about 3 pixels wide.
void draw_outlines(engine::World& world, const std::vector<OutlineStrip>& strips, const engine::ActiveCamera3d* camera) {
  const auto* map = world.get_resource<world::TerrainMap>();
  Lines& lines = world.local<Lines>();
  // The stored entity can be dead, since despawn_look_up_hint removes it without touching this
  // state, or it can belong to an earlier map. Either way it is forgotten here, before any use
  // below, and a new one is spawned when next needed.
  if (lines.entity && (!world.alive(*lines.entity) || !map || lines.root != map->root)) {
    if (world.alive(*lines.entity)) world.commands().entity(*lines.entity).despawn();
    lines.entity.reset();
  }
  if (strips.empty() || !map || !camera || !world.alive(map->root)) {
    if (lines.entity) world.set_if_neq(*lines.entity, engine::Visibility::Hidden);
    return;
  }
  auto& meshes = world.init_resource<engine::Assets<engine::Mesh>>();
  if (!lines.entity) {
    auto& materials = world.init_resource<engine::Assets<engine::StandardMaterial>>();
    engine::StandardMaterial mat;
    mat.alpha_mode = engine::AlphaMode::Blend;
    // Unlit and without fog, the ribbons show their vertex colours unchanged by light or distance.
    // With culling off they are drawn whichever way the map's root turns their winding.
    mat.unlit = true;
    mat.double_sided = true;
    mat.cull_mode = std::nullopt;
    mat.fog_enabled = false;
    // Starts empty; the handle stays the same afterwards and the contents are replaced on each
    // draw.
    lines.mesh = meshes.add(engine::Mesh{});
    const auto material = materials.add(std::move(mat));
    lines.root = map->root;
    lines.entity = world.commands()
                       .spawn(engine::Mesh3d{lines.mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{material}, engine::Transform{},
                              engine::Visibility::Hidden, engine::NoFrustumCulling{}, engine::ChildOf{map->root}, HintLines{})
                       .id();
  }
  // Pixels per game unit where the pointer is, so the lines keep about 3 pixels at any distance.
  const auto* global = world.get<engine::GlobalTransform>(map->root);
  const glm::mat4 to_world = global ? global->matrix : glm::mat4(1.0f);
  // Relies on pick_outlines putting the pointer's own tile last. The first strips belong to
  // neighbours and would measure the scale beside the pointer.
  const glm::vec3 at = strips.back().points[0];
  const auto p0 = engine::world_to_viewport(camera->computed, camera->transform, glm::vec3(to_world * glm::vec4(at, 1.0f)));
  const auto p1 =
      engine::world_to_viewport(camera->computed, camera->transform, glm::vec3(to_world * glm::vec4(at + glm::vec3(100.0f, 0, 0), 1.0f)));
  // Used when either of the two measuring points does not project into the view.
  float width = 6.0f;
  // If 100 game units cover 50 pixels, the width is 300 / 50 = 6 units, which is 3 pixels. At 2
  // pixels it would be 150 and is capped at 60; the 0.01 floor prevents a division by zero when
  // both points meet.
  if (p0 && p1) width = std::clamp(3.0f * 100.0f / std::max(glm::length(*p1 - *p0), 0.01f), 1.0f, 60.0f);
  if (engine::Mesh* mesh = meshes.get_mut(lines.mesh)) *mesh = ribbons(strips, width);
  world.set_if_neq(*lines.entity, engine::Visibility::Visible);
}

}  // namespace

// Each of the four edges gives its start and three quarter points, which makes 16, and the first
// corner is repeated to close the loop. The points between corners let the outline follow uneven
// ground. A tile is 100 units wide: tile (3, 2) with inset 0.07 starts at x 307, y 207.
std::array<glm::vec3, 17> tile_outline_points(std::int32_t tx, std::int32_t ty, const orv::terrain::Terrain& terrain, float inset) {
  const float i = inset;
  const std::array<glm::vec2, 5> corners{{{i, i}, {1 - i, i}, {1 - i, 1 - i}, {i, 1 - i}, {i, i}}};
  std::array<glm::vec3, 17> out;
  std::size_t n = 0;
  const auto put = [&](glm::vec2 f) {
    const float x = (static_cast<float>(tx) + f.x) * 100.0f, y = (static_cast<float>(ty) + f.y) * 100.0f;
    out[n++] = {x, y, orv::terrain::terrain_height_at(terrain, x, y) + 6.0f};
  };
  for (std::size_t e = 0; e < 4; ++e)
    for (float k : {0.0f, 0.25f, 0.5f, 0.75f}) put(corners[e] + (corners[e + 1] - corners[e]) * k);
  put(corners[4]);
  return out;
}

glm::vec4 pick_colour(const WikiPick& pick, bool outline) {
  // Nothing there means neither a target nor a label. A named thing without a page is therefore
  // grey, not yellow.
  if (outline && !pick.target && pick.label.empty()) return kHintYellow;
  return pick.has_page ? kHintGold : kHintGrey;
}

std::vector<OutlineStrip> pick_outlines(const WikiPick& pick, const orv::terrain::Terrain& terrain) {
  const glm::vec4 c = pick_colour(pick, true);
  // The offset leads from the pointer's tile to the thing's tile. For a thing on tile (12, 8) with
  // offset (1, 0) the outlines centre on (11, 8).
  const glm::ivec2 pointer = pick.tile - pick.offset;
  std::vector<OutlineStrip> strips;
  constexpr std::array<glm::ivec2, 8> kAround{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
  // The first four entries of kAround are the diagonals, which is what k < 4 tests, so reordering
  // the table changes which neighbours are fainter.
  for (std::size_t k = 0; k < kAround.size(); ++k) {
    const glm::ivec2 t = pointer + kAround[k];
    strips.push_back({tile_outline_points(t.x, t.y, terrain, 0.0f), glm::vec4(c.r, c.g, c.b, k < 4 ? 0.2f : 0.4f)});
  }
  for (float inset : {0.0f, 0.07f, 0.14f}) strips.push_back({tile_outline_points(pointer.x, pointer.y, terrain, inset), c});
  return strips;
}

std::string hint_label_text(const WikiPick& pick) {
  if (pick.label.empty()) return {};
  // Being named elsewhere silences only picks with a page; one without a page still gets its
  // label, because that label says the page is lacking.
  if (pick.has_page) return pick.named_elsewhere ? std::string() : pick.label;
  return i18n::fill_placeholders(i18n::tr("wiki.name_no_wiki_page"), {{"name", pick.label}});
}

// Measures the regular face, which has to agree with the weight 400 that spawn_look_up_hint gives
// the label, or the background would not fit the text.
float hint_text_width(std::string_view text) { return canvas::text_width(text, canvas::WrapFont::Regular); }

// Both nodes start hidden and ignore picking, so the hint does not become the thing under the
// pointer. The label's z index of 41 keeps it above the frame's 40. Spawn one pair at a time: find
// returns only the first match, and a second pair would never be shown.
void spawn_look_up_hint(engine::World& world) {
  engine::Node box;
  box.position_type = engine::PositionType::Absolute;
  box.display = engine::Display::None;
  box.border = engine::UiRect::all(engine::Val::px(2.0f));
  world.spawn(box, canvas::Virt{}, engine::BorderColor::all(color_of(kHintGold)), engine::Pickable::ignore(), engine::GlobalZIndex{40},
              HintBox{});
  engine::Node label;
  label.position_type = engine::PositionType::Absolute;
  label.display = engine::Display::None;
  engine::TextFont font;
  font.font_size = 9.0f;
  font.weight = 400;
  world.spawn(label, canvas::Virt{}, engine::Text{""}, font, engine::TextColor{engine::Color::linear_rgba(1, 1, 1, 1)},
              engine::BackgroundColor{engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 0.6666667f)}, engine::Pickable::ignore(),
              engine::GlobalZIndex{41}, HintText{});
}

void despawn_look_up_hint(engine::World& world) {
  // Entities are gathered first and despawned after the queries end, so no query is walked while
  // its entities are being removed.
  std::vector<engine::Entity> gone;
  for (auto [e] : world.query<>(engine::With<HintBox>{})) gone.push_back(e);
  for (auto [e] : world.query<>(engine::With<HintText>{})) gone.push_back(e);
  for (auto [e] : world.query<>(engine::With<HintLines>{})) gone.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : gone) commands.entity(e).despawn();
}

// Works out the pick afresh on each call, so it also hides everything once the look-up is off, the
// cursor has left the window or nothing is found.
void show_look_up_hint(engine::World& world) {
  const std::optional<engine::Entity> box = find<HintBox>(world), text = find<HintText>(world);
  Shown& last = world.local<Shown>();
  const auto* lookup = world.get_resource<web::Lookup>();
  const auto window_entity = engine::primary_window(world);
  const auto* window = window_entity ? world.get<engine::Window>(*window_entity) : nullptr;
  std::optional<WikiPick> pick;
  if (lookup && lookup->on && window && window->cursor_position)
    if (const std::optional<ui::CanvasPoint> at = ui::pointer_canvas_pos(world)) pick = pick_under_pointer(world, *at);
  const std::optional<engine::ActiveCamera3d> camera = engine::sole_active_camera_3d(world);
  if (!pick) {
    if (box) show_node(world, *box, false);
    if (text) show_node(world, *text, false);
    draw_outlines(world, {}, nullptr);
    // Forgetting the record makes a return to the same thing count as new, so it is logged and its
    // label written again.
    last.reset();
    return;
  }
  const glm::vec4 colour = pick_colour(*pick, false);
  const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
  // Canvas coordinates are window pixels less the fit's origin, divided by this scale; the floor
  // keeps the divisions below finite.
  const float s = std::max(fit.scale, 0.01f);
  std::optional<glm::vec2> anchor;
  const auto* map = world.get_resource<world::TerrainMap>();
  if (pick->in_world) {
    if (box) show_node(world, *box, false);
    if (map) {
      ORV_LOG(debug, kLog, "wiki: pointer on tile {} {}", pick->tile.x, pick->tile.y);
      draw_outlines(world, pick_outlines(*pick, map->terrain), camera ? &*camera : nullptr);
      // Taken from the thing's own tile, not the pointer's, so the label hangs over the thing even
      // when the outlines centre on another tile.
      const std::array<glm::vec3, 17> own = tile_outline_points(pick->tile.x, pick->tile.y, map->terrain, 0.0f);
      glm::vec3 centre(0.0f);
      // The 17th point repeats the first and would pull the average towards that corner.
      for (std::size_t i = 0; i < 16; ++i) centre += own[i];
      centre = centre / 16.0f + glm::vec3(0.0f, 0.0f, 40.0f);
      const auto* global = world.alive(map->root) ? world.get<engine::GlobalTransform>(map->root) : nullptr;
      const glm::mat4 to_world = global ? global->matrix : glm::mat4(1.0f);
      if (camera)
        if (auto at = engine::world_to_viewport(camera->computed, camera->transform, glm::vec3(to_world * glm::vec4(centre, 1.0f))))
          anchor = glm::vec2((at->x - fit.x) / s, (at->y - fit.y) / s - 14.0f);
    }
  } else {
    draw_outlines(world, {}, nullptr);
    canvas::Virt rect{pick->rect.x0, pick->rect.y0, pick->rect.x1, pick->rect.y1};
    // The bottom bar's band slides with a placement of its own; the frame is laid out on the
    // plain one.
    if (rect.y0 >= ui::kBarTop)
      if (const auto metrics = ui::primary_window_metrics(world)) {
        const ui::CanvasPlacement bar = ui::ui_canvas_fit_sliding(*metrics, ui::placement_env());
        // Goes from the bar's canvas to window pixels, then back through the plain fit. With both
        // scales 2, bar.x 100 and fit.x 40, an x of 50 becomes (200 - 40) / 2 = 80.
        const auto x = [&](float v) { return (v * bar.scale + bar.x - fit.x) / s; };
        const auto y = [&](float v) { return (v * bar.scale + bar.y - fit.y) / s; };
        rect = {x(rect.x0), y(rect.y0), x(rect.x1), y(rect.y1)};
      }
    if (box) {
      world.set_if_neq(*box, rect);
      world.set_if_neq(*box, engine::BorderColor::all(color_of(colour)));
      show_node(world, *box, true);
    }
    anchor = glm::vec2((rect.x0 + rect.x1) / 2.0f, rect.y0 - 14.0f);
  }
  if (!text) return;
  const std::string label = hint_label_text(*pick);
  if (anchor) {
    // Leaves 4 canvas units on each side of the text: a width of 40 gives a half of 24 and a box
    // 48 wide.
    const float half = (hint_text_width(label) + 8.0f) / 2.0f;
    world.set_if_neq(*text, canvas::Virt{anchor->x - half, anchor->y, anchor->x + half, anchor->y + 12.0f});
  }
  // The pick's name is recorded beside the label because the label is empty for picks named
  // elsewhere, and two of those must still differ. The colour depends on has_page alone; anything
  // else the label comes to show has to join this record, or it will not refresh.
  auto record = std::make_tuple(label, pick->label, pick->has_page);
  if (!last || *last != record) {
    if (!pick->label.empty()) ORV_LOG(info, kLog, "wiki: pointing at {}{}", pick->label, pick->has_page ? "" : " (no page)");
    if (auto* t = world.get_mut<engine::Text>(*text); t && t->text != label) t->text = label;
    world.set_if_neq(*text, engine::TextColor{color_of(colour)});
    last = std::move(record);
  }
  // Without an anchor the label still has its former rectangle, so it is hidden rather than shown
  // in the wrong place.
  show_node(world, *text, anchor && !label.empty());
}

}  // namespace orv::wiki
