/*
 * Keeps one tree of entities per visible mark in step with the Marks store and reshapes it each
 * frame from the mark's age. draw_world_marks goes through three passes: it matches the existing
 * WorldMark entities against the visible marks and despawns the rest, spawns trees for marks that
 * have none, then updates the layers and label of those matched in the first pass. Ground squares
 * and shafts are rebuilt as meshes in map coordinates, while the sparkle keeps its mesh and is
 * moved by its transform. The label is an entity of its own, outside the tree, and is despawned
 * separately.
 */
#include "pings/world_marks.hpp"

#include "assets/asset_context.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/shading/textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/window/window.hpp"
#include "paths/folders.hpp"
#include "pings/frame_facts.hpp"
#include "pings/mark_ease.hpp"
#include "pings/mark_label.hpp"
#include "player/hero_access.hpp"
#include "touch_core/ground_mesh.hpp"
#include "ui/window_env.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace orv::pings {
namespace {

enum class Shape : std::uint8_t { Ground, Shaft, Sparkle };
// One layer's look, in map units before its curve is applied: size is the side of a square or the
// width of a shaft, height counts for shafts alone, white is the share of white blended into the
// party colour, and alpha is the opacity that the curve and the mark's intensity scale. The
// texture path is also the key handed to mark_curve_for, so changing it can change the motion too.
struct LayerRow {
  const char* texture;
  Shape shape;
  float height, size, white, alpha;
};
// The number of rows has to match WorldMark::layers, and the sparkle has to stay at index 6, where
// draw_world_marks hands out the square mesh.
constexpr std::array<LayerRow, 7> kLayers{{
    {"Effect/Magic_Ground1.OZJ", Shape::Ground, 0, 240, 0.1f, 0.35f},
    {"Effect/empact01.OZJ", Shape::Ground, 0, 220, 0.3f, 1.0f},
    {"Effect/cursorpin02.OZJ", Shape::Ground, 0, 170, 0.5f, 0.9f},
    {"Effect/ring_of_gradation.OZJ", Shape::Ground, 0, 200, 0.4f, 0.9f},
    {"Effect/lightmarks.ozj", Shape::Shaft, 210, 60, 0.3f, 0.55f},
    {"Effect/pin_lights.OZJ", Shape::Shaft, 220, 55, 0.5f, 1.0f},
    {"Effect/shiny05.OZJ", Shape::Sparkle, 0, 55, 0.4f, 1.0f},
}};

float unit_clamp(float x) { return std::min(std::max(x, 0.0f), 1.0f); }

// Its side is 1 and its centre the origin, so the scale in the transform is the sparkle's size in
// map units.
engine::Mesh sparkle_square() {
  engine::Mesh m;
  m.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  m.normals.assign(4, glm::vec3(0, 0, 1));
  m.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.colors.assign(4, glm::vec4(1.0f));
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// Moves each channel towards white by the given share: with white at 0.5 a channel of 0.2 becomes
// 0.2 * 0.5 + 0.5 = 0.6. The party colour's own alpha is replaced.
engine::Color layer_colour(std::uint32_t slot, float white, float alpha) {
  const Rgb8 c = party_colour(slot);
  engine::Color lin = engine::Color::srgb_u8(c.r, c.g, c.b);
  lin.r = lin.r * (1.0f - white) + white;
  lin.g = lin.g * (1.0f - white) + white;
  lin.b = lin.b * (1.0f - white) + white;
  lin.a = alpha;
  return lin;
}

}  // namespace

engine::Mesh ground_square(glm::vec2 centre, float h, float r, const GroundHeight& height) {
  engine::Mesh m;
  // A curve that shrinks the layer to almost nothing ends here; draw_world_marks sees the empty
  // index list and hides the layer.
  if (h < 1.0f) return m;
  const float cr = std::cos(r), sr = std::sin(r);
  const auto turn = [&](glm::vec2 v) { return glm::vec2(cr * v.x - sr * v.y, sr * v.x + cr * v.y); };
  std::array<glm::vec2, 4> corners;
  constexpr std::array<glm::vec2, 4> kSigns{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  for (std::size_t i = 0; i < 4; ++i) corners[i] = centre + turn(kSigns[i] * h);
  // The touch controls' ground cutting, as the fan of the square's corners, 6 units over the ground.
  touch::GroundMesh cut;
  cut.lift = 6.0f;
  cut.vertices.reserve(768);  // at most 128 triangles a half, three vertices each
  cut.indices.reserve(768);
  touch::ground_fan(cut, corners, height);
  m.positions = std::move(cut.vertices);
  m.indices = std::move(cut.indices);
  m.normals.assign(m.positions.size(), glm::vec3(0, 0, 1));
  m.colors.assign(m.positions.size(), glm::vec4(1.0f));
  m.uv0.reserve(m.positions.size());
  for (const glm::vec3& p : m.positions) {
    const glm::vec2 d(p.x - centre.x, p.y - centre.y);
    // Turned back by r, so the texture turns with the square.
    const glm::vec2 back(cr * d.x + sr * d.y, -sr * d.x + cr * d.y);
    // The corner that was at (-h, -h) before turning gets (0, 0), the centre (0.5, 0.5) and the
    // opposite corner (1, 1); points added by the ground cutting fall in proportion between them.
    m.uv0.push_back(back / (2.0f * h) + glm::vec2(0.5f));
  }
  return m;
}

// Vertices 0 to 3 form the quad along x and 4 to 7 the one along y, both in the order bottom,
// bottom, top, top, so k names the same corner in each. Vertex alpha is 1 at the foot and 0 at the
// top, which fades the light upwards.
engine::Mesh light_shaft(glm::vec2 c, float h, float g, float top) {
  engine::Mesh m;
  m.positions = {{c.x - h, c.y, g}, {c.x + h, c.y, g}, {c.x + h, c.y, top}, {c.x - h, c.y, top},
                 {c.x, c.y - h, g}, {c.x, c.y + h, g}, {c.x, c.y + h, top}, {c.x, c.y - h, top}};
  m.normals.assign(8, glm::vec3(0, 0, 1));
  for (std::uint32_t i = 0; i < 8; ++i) {
    const std::uint32_t k = i % 4;
    m.uv0.emplace_back(k == 1 || k == 2 ? 1.0f : 0.0f, k == 0 || k == 1 ? 1.0f : 0.0f);
    m.colors.emplace_back(1.0f, 1.0f, 1.0f, k < 2 ? 1.0f : 0.0f);
  }
  m.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  return m;
}

// A young ping flickers as a sawtooth: the fraction of 3t climbs from 0 to 1 three times in the
// first second, so the brightness sinks from 1.0 towards 0.6 and jumps back. At t = 0.5 the
// fraction is 0.5 and the flicker 1 - 0.4 * 0.5 = 0.8.
float mark_intensity(bool pin, float t) {
  float i;
  if (pin) i = unit_clamp((kPinLife - t) / 5.0f) * 0.85f;
  else if (t < 1.0f) i = 1.0f - 0.4f * (3.0f * t - std::floor(3.0f * t));
  else i = unit_clamp((kPingLife - t) / 3.0f);
  // A cubic ease-out: at t = 0.06 rest is 0.5 and the factor 1 - 0.125 = 0.875; from 0.12 s on it
  // is 1.
  const float rest = 1.0f - unit_clamp(t / 0.12f);
  return i * (1.0f - rest * rest * rest);
}

// Straight-line distance rounded to the nearest whole: tiles (3, 4) apart give 5, (1, 1) apart
// give 1 and (2, 2) apart give 3.
std::int32_t tile_distance(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
  const double dx = ax - bx, dy = ay - by;
  return static_cast<std::int32_t>(std::lround(std::sqrt(dx * dx + dy * dy)));
}

// Without a TerrainMap or a Marks store the visible list stays empty, so the first pass despawns
// all drawn marks before the early return.
void draw_world_marks(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  const float now = now_secs(world);
  const std::string hero = hero_name(world);
  std::vector<VisibleMark> visible;
  if (map && world.has_resource<Marks>()) visible = visible_marks(world.resource<Marks>(), map->record.map, now, party_names(world), hero);

  // Marks no longer visible go with their layers and label.
  std::vector<const VisibleMark*> drawn(visible.size(), nullptr);
  for (auto [e, mark] : world.query<const WorldMark>()) {
    bool keep = false;
    for (std::size_t i = 0; i < visible.size(); ++i) {
      const PingMark& v = visible[i].mark;
      // All five parts have to match, the time in milliseconds included, so a mark placed anew on
      // the same tile gets a new tree.
      if (v.owner == mark.owner && placed_millis(v.placed_at) == mark.placed_ms && v.x == mark.x && v.y == mark.y && v.kind == mark.kind) {
        keep = true;
        drawn[i] = &visible[i];
      }
    }
    if (!keep) {
      world.commands().entity(e).despawn();
      world.commands().entity(mark.label).despawn();
    }
  }
  if (!map || visible.empty()) return;

  // The camera's turn as the marks' parent, the map root, sees it: the sparkle faces the camera.
  std::optional<glm::quat> camera_turn;
  std::optional<engine::Entity> camera = player::main_camera(world);
  if (camera)
    if (const auto* g = world.get<engine::GlobalTransform>(*camera))
      camera_turn = world::turn_under_map_root(world, assets::rotation_of(g->matrix));
  const GroundHeight height = [&](float x, float y) { return player::ground_height(world, x, y); };
  const auto metrics = ui::primary_window_metrics(world);
  const float ui_scale = ui::primary_canvas_fit(world).scale;

  auto& meshes = world.init_resource<engine::Assets<engine::Mesh>>();
  auto& materials = world.init_resource<engine::Assets<engine::StandardMaterial>>();
  for (std::size_t i = 0; i < visible.size(); ++i) {
    // A mark spawned below keeps its null in drawn, so the last pass skips it this frame; its
    // layers stay Hidden until the next run shapes them.
    if (drawn[i]) continue;
    const PingMark& m = visible[i].mark;
    WorldMark mark{m.owner, placed_millis(m.placed_at), m.x, m.y, m.kind, {}, {}};
    const engine::Entity root = world.commands().spawn(engine::Transform{}, engine::Visibility::Visible, engine::ChildOf{map->root}).id();
    auto ctx = assets::asset_context(world, "pings::draw_world_marks");
    for (std::size_t l = 0; l < kLayers.size(); ++l) {
      engine::StandardMaterial mat;
      if (ctx)
        if (auto tex = assets::load_texture(*ctx, paths::data_dir() / kLayers[l].texture, false)) mat.base_color_texture = tex->image;
      // Additive blending lets dark texels vanish and overlapping layers brighten each other;
      // without culling the flat quads show from both sides.
      mat.alpha_mode = engine::AlphaMode::Add;
      mat.unlit = true;
      mat.double_sided = true;
      mat.cull_mode = std::nullopt;
      mat.fog_enabled = false;
      mat.base_color = layer_colour(visible[i].slot, 0.0f, 1.0f);
      MarkLayer& layer = mark.layers[l];
      // The other layers start with an empty mesh that the last pass refills through the handle
      // kept in MarkLayer.
      layer.mesh = meshes.add(l == 6 ? sparkle_square() : engine::Mesh{});
      layer.material = materials.add(std::move(mat));
      layer.entity = world.commands()
                         .spawn(engine::Mesh3d{layer.mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{layer.material},
                                engine::Transform{}, engine::Visibility::Hidden, engine::NoFrustumCulling{}, engine::ChildOf{root})
                         .id();
    }
    const Rgb8 c = party_colour(visible[i].slot);
    mark.label = spawn_mark_label(world, engine::Color::srgb_u8(c.r, c.g, c.b), canvas::Layer::WorldLabels);
    ORV_LOG(info, kLog, "pings: drawing {} of {} at [{}, {}] (slot {})", m.kind == 1 ? "pin" : "ping", m.owner, m.x, m.y,
            visible[i].slot);
    world.commands().entity(root).insert(std::move(mark));
  }

  const std::optional<std::pair<std::int32_t, std::int32_t>> hero_at = hero_tile(world);
  const engine::GlobalTransform* root_global = world.get<engine::GlobalTransform>(map->root);
  const auto* computed = camera ? world.get<engine::ComputedCamera>(*camera) : nullptr;
  const auto* camera_global = camera ? world.get<engine::GlobalTransform>(*camera) : nullptr;
  std::vector<std::pair<engine::Entity, WorldMark>> marks;
  // Copied out of the query first, since the loop body changes components in the same world.
  for (auto [e, mark] : world.query<const WorldMark>()) marks.emplace_back(e, mark);
  for (const auto& [e, mark] : marks) {
    const VisibleMark* v = nullptr;
    for (const auto* d : drawn)
      if (d && d->mark.owner == mark.owner && placed_millis(d->mark.placed_at) == mark.placed_ms && d->mark.x == mark.x &&
          d->mark.y == mark.y && d->mark.kind == mark.kind)
        v = d;
    if (!v) continue;
    const bool pin = v->mark.kind == 1;
    const float t = now - v->mark.placed_at;
    const float intensity = mark_intensity(pin, t);
    // Tiles are 100 units wide here, so tile 10 has its centre at 1050.
    const glm::vec2 centre((static_cast<float>(mark.x) + 0.5f) * 100.0f, (static_cast<float>(mark.y) + 0.5f) * 100.0f);
    const float g = height(centre.x, centre.y);
    for (std::size_t l = 0; l < kLayers.size(); ++l) {
      const LayerRow& row = kLayers[l];
      const MarkEase ease = mark_curve_for(row.texture)(t);
      // With the curve's opacity at 1, a steady pin shows the first ground row at 0.35 * 0.85,
      // just under 0.3.
      const float opacity = row.alpha * ease.opacity * intensity;
      const MarkLayer& layer = mark.layers[l];
      bool has_triangles = true;
      if (row.shape == Shape::Sparkle) {
        // The spin about the sparkle's own axis is applied first and the turn to the camera
        // second; the other way round it would tilt away from the camera.
        glm::quat turn = camera_turn.value_or(glm::quat(1, 0, 0, 0)) * glm::angleAxis(ease.turn, glm::vec3(0, 0, 1));
        engine::Transform tr;
        tr.translation = glm::vec3(centre.x, centre.y, g + ease.lift);
        tr.rotation = turn;
        // Kept above zero, because a zero scale gives a matrix that has no inverse.
        tr.scale = glm::vec3(std::max(row.size * ease.scale, 0.01f));
        world.set_if_neq(layer.entity, tr);
      } else if (engine::Mesh* mesh = meshes.get_mut(layer.mesh)) {
        *mesh = row.shape == Shape::Ground ? ground_square(centre, row.size * ease.scale * 0.5f, ease.turn, height)
                                           : light_shaft(centre, row.size * 0.5f, g, g + row.height * ease.scale);
        has_triangles = !mesh->indices.empty();
      }
      world.set_if_neq(layer.entity, has_triangles && opacity > 0.01f ? engine::Visibility::Visible : engine::Visibility::Hidden);
      if (engine::StandardMaterial* mat = materials.get_mut(layer.material)) mat->base_color = layer_colour(v->slot, row.white, opacity);
    }
    // The label over the mark's centre, while the mark is bright enough and in front of the camera.
    std::optional<glm::vec2> at;
    // The map root's matrix takes the point from the map's frame to the world's, which the camera
    // works in. Without a projected point the label is told not to show.
    if (computed && camera_global && root_global)
      at = engine::world_to_viewport(*computed, *camera_global, glm::vec3(root_global->matrix * glm::vec4(centre, g + 8.0f, 1.0f)));
    std::string text = mark.owner;
    if (pin && hero_at) text = fmt::format("{} {}m", mark.owner, tile_distance(mark.x, mark.y, hero_at->first, hero_at->second));
    const float w = metrics ? metrics->width() : 0.0f, h = metrics ? metrics->height() : 0.0f;
    set_mark_label(world, mark.label, text, at ? at->x : 0.0f, at ? at->y : 0.0f, at && intensity > 0.05f, ui_scale, w, h);
  }
}

}  // namespace orv::pings
