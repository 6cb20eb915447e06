// The enhanced aurora: curtains of light hung in the sky around the map's plain aurora objects,
// drawn with AuroraMat, shown instead of the plain parts while the enhanced look is on.
#include "ambience/ambience.hpp"
#include "ambience/scene.hpp"
#include "assets/shading/aurora.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "world/objects/object_entities.hpp"
#include "world/options.hpp"
#include "world/terrain/frame_lights.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace orv::ambience {
namespace {

// Two passes build and run the enhanced aurora. When plain curtain parts appear, the first pass
// gathers the 600-unit cells around their parent objects and hangs one generated ribbon per cell,
// hidden, under the first of those objects. The second pass swaps visibility between plain parts
// and ribbons to match the enhanced-effects option, and while it is on adds coloured light to the
// terrain near the hero. The ribbons share one material, so a single write of the camera distance
// reaches them together. A ribbon's shape depends on its cell numbers alone, so re-entering a map
// gives the same sky.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The mesh code also uses these two sizes as plain numbers: 96 and 4 as the last point and level,
// 5 as the index stride. They have to change together.
constexpr int kPoints = 97;
constexpr int kLevels = 5;

// Keeps the shared material between runs, so a later batch of curtains reuses the handle instead
// of adding another asset.
struct SkyState {
  std::optional<engine::Handle<assets::AuroraMat>> material;
};

// The setting last logged. It starts as off, so a session that begins without the enhanced look
// logs nothing until the first change.
struct LayerState {
  bool enhanced = false;
};

// Splits the inverse matrix back into translation, rotation and scale. This is exact for a
// uniform, non-zero scale: a rotated transform with unequal scales has a sheared inverse that
// these three parts cannot hold, and a zero scale would divide by zero.
engine::Transform inverse_of(const engine::Transform& t) {
  const glm::mat4 m = glm::inverse(t.matrix());
  engine::Transform out;
  out.translation = glm::vec3(m[3]);
  out.scale = glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
  const glm::mat3 r(glm::vec3(m[0]) / out.scale.x, glm::vec3(m[1]) / out.scale.y, glm::vec3(m[2]) / out.scale.z);
  out.rotation = glm::normalize(glm::quat_cast(r));
  return out;
}

}  // namespace

glm::vec3 aurora_hue(float h) {
  constexpr glm::vec3 kRamp[] = {{0.15f, 1.0f, 0.45f}, {0.2f, 0.5f, 1.0f}, {0.6f, 0.15f, 1.0f}, {1.0f, 0.25f, 0.65f}};
  // Wraps h into one turn of the ramp, negatives included: -0.25 becomes 0.75, the rose entry. For
  // h = 0.45, x is 1.8, so the result lies 0.8 of the way from blue to violet, (0.52, 0.22, 1.0).
  float x = std::fmod(h, 1.0f);
  if (x < 0.0f) x += 1.0f;
  x *= 4.0f;
  // A tiny negative h can round up to exactly 1 after the wrap, making x 4. The cap keeps the
  // index at 3 with a full blend, which lands on green again.
  const int i = std::min(3, static_cast<int>(x));
  return glm::mix(kRamp[i], kRamp[(i + 1) % 4], x - static_cast<float>(i));
}

AuroraShape aurora_shape(std::int32_t cx, std::int32_t cy) {
  // The products are taken unsigned so that overflow wraps, and the final or with 1 keeps the seed
  // from being zero.
  Rng rng{(static_cast<std::uint32_t>(cx) * 0x466F45Du ^ static_cast<std::uint32_t>(cy) * 0x127409Fu) | 1u};
  for (int i = 0; i < 4; ++i) rng.next();
  AuroraShape s;
  // Two named draws fix which coordinate gets which number, since the evaluation order of call
  // arguments is not fixed by the language. The fields below take their draws in sequence, so
  // inserting or moving one changes the curtains that follow from it.
  const float r5 = rng.next(), r6 = rng.next();
  s.centre = glm::vec2((static_cast<float>(cx) + r5) * 600.0f, (static_cast<float>(cy) + r6) * 600.0f);
  s.angle = (rng.next() - 0.5f) * 1.2f + std::numbers::pi_v<float> / 4.0f;
  s.length = 1600.0f + 1400.0f * rng.next();
  s.bow = 120.0f + 230.0f * rng.next();
  s.wave = kTwoPi / (2500.0f + 1500.0f * rng.next());
  s.phase = kTwoPi * rng.next();
  s.foot = 60.0f + 340.0f * rng.next();
  s.height = 1500.0f + 700.0f * rng.next();
  s.start = 4000.0f * rng.next();
  return s;
}

// Sweeps a sine-bowed centre line from minus to plus half the length and raises a column of five
// vertices at each of its points. The first texture set carries distances in map units, the second
// carries 0..1 shares along and up.
engine::Mesh aurora_mesh(const AuroraShape& s, const world::TerrainMap& map) {
  const glm::vec2 along(std::cos(s.angle), std::sin(s.angle));
  const glm::vec2 across(-along.y, along.x);
  const auto point = [&](float u) { return s.centre + u * along + s.bow * std::sin(s.wave * u + s.phase) * across; };
  engine::Mesh mesh;
  float distance = s.start;
  glm::vec2 previous(0.0f);
  for (int i = 0; i < kPoints; ++i) {
    const float share = static_cast<float>(i) / 96.0f;
    const glm::vec2 p = point((share - 0.5f) * s.length);
    // Measured along the curve rather than the straight axis, so the texture does not stretch
    // where the ribbon bends.
    if (i > 0) distance += glm::length(p - previous);
    previous = p;
    // The direction comes from points 1 % of the length to either side. If the two coincide, the
    // straight axis stands in, which avoids a division by zero.
    const glm::vec2 tangent = point((share + 0.01f - 0.5f) * s.length) - point((share - 0.01f - 0.5f) * s.length);
    const float tl = glm::length(tangent);
    const glm::vec2 t = tl > 0.0f ? tangent / tl : along;
    float foot = ground_at(map, p.x, p.y);
    // Takes the highest ground among the point and four neighbours 150 units away, so the lower
    // edge also clears a slope rising beside the ribbon.
    for (const glm::vec2 o : {glm::vec2(150, 0), glm::vec2(-150, 0), glm::vec2(0, 150), glm::vec2(0, -150)})
      foot = std::max(foot, ground_at(map, p.x + o.x, p.y + o.y));
    foot += s.foot;
    for (int j = 0; j < kLevels; ++j) {
      const float up = static_cast<float>(j) / 4.0f;
      mesh.positions.emplace_back(p.x, p.y, foot + s.height * up);
      mesh.normals.emplace_back(-t.y, t.x, 0.0f);
      mesh.uv0.emplace_back(distance, s.height * up);
      mesh.uv1.emplace_back(share, up);
    }
  }
  for (std::uint32_t i = 0; i + 1 < kPoints; ++i) {
    for (std::uint32_t j = 0; j + 1 < kLevels; ++j) {
      // Vertices lie column by column, five to a column, so b + 5 is the same level in the next
      // column. For i = 1, j = 2, b is 7 and the triangles are 7, 12, 8 and 8, 12, 13.
      const std::uint32_t b = 5 * i + j;
      mesh.indices.insert(mesh.indices.end(), {b, b + 5, b + 1, b + 1, b + 5, b + 6});
    }
  }
  return mesh;
}

void aurora_sky(engine::World& world) {
  std::optional<engine::Entity> first;
  engine::Transform first_place;
  std::set<std::pair<std::int32_t, std::int32_t>> cells;
  std::set<engine::Entity> objects;
  for (auto [e, curtain, parent] : world.query<const Curtain, const engine::ChildOf>(engine::Added<Curtain>{})) {
    const auto* place = world.get<engine::Transform>(parent.parent);
    if (!place) continue;
    if (!first) {
      first = parent.parent;
      first_place = *place;
    }
    objects.insert(parent.parent);
    const auto cx = static_cast<std::int32_t>(std::floor(place->translation.x / 600.0f));
    const auto cy = static_cast<std::int32_t>(std::floor(place->translation.y / 600.0f));
    // A block of 7 by 7 cells. The set merges overlaps: objects in cells (10, 10) and (11, 10)
    // together ask for 56 cells, not 98.
    for (int a = -3; a <= 3; ++a)
      for (int b = -3; b <= 3; ++b) cells.emplace(cx + a, cy + b);
  }
  if (!first) return;
  auto* materials = world.get_resource_mut<engine::Assets<assets::AuroraMat>>();
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!materials || !meshes || !map) return;
  auto& state = world.local<SkyState>();
  if (!state.material)
    state.material = materials->add(assets::AuroraMat{{0.0f, 1.0f, 0.04f, 0.75f}, {assets::kAuroraDefaultZoom, 0.0f, 0.0f, 0.0f}});
  auto cmd = world.commands();
  // The ribbon vertices are already in map coordinates, so this transform cancels the placement of
  // the object they hang under.
  const engine::Transform hang = inverse_of(first_place);
  std::size_t made = 0;
  for (const auto& [cx, cy] : cells) {
    // 42 cells of 6 tiles cover 252 of the map's 256 tiles per side; cells beyond that or below
    // zero get no curtain.
    if (cx < 0 || cy < 0 || cx >= 42 || cy >= 42) continue;
    const AuroraShape shape = aurora_shape(cx, cy);
    const auto mesh = meshes->add(aurora_mesh(shape, *map));
    cmd.spawn(hang, engine::Visibility::Hidden, engine::Mesh3d{mesh}, engine::MeshMaterial3d<assets::AuroraMat>{*state.material},
              engine::NoFrustumCulling{}, AuroraLayer{shape.centre.x, shape.centre.y, ground_at(*map, shape.centre.x, shape.centre.y)},
              engine::ChildOf{*first});
    ++made;
  }
  ORV_LOG(info, kLog,
          "ambience: aurora sky: {} curtains, one per {} tiles square within {} cells of {} aurora objects, foot {}-{} over "
          "the snow, {}-{} tall, {}-{} long, folds travelling along them",
          made, 6, 3, objects.size(), 60, 400, 1500, 2200, 1600, 3000);
}

void aurora_layers(engine::World& world) {
  const bool enhanced = world::enhanced_effects(world);
  std::vector<engine::Entity> parts, curtains;
  for (auto [e, c] : world.query<const Curtain>()) parts.push_back(e);
  std::vector<AuroraLayer> layers;
  std::optional<engine::Handle<assets::AuroraMat>> material;
  for (auto [e, layer, mat] : world.query<const AuroraLayer, const engine::MeshMaterial3d<assets::AuroraMat>>()) {
    curtains.push_back(e);
    layers.push_back(layer);
    if (!material) material = mat.material;
  }
  // The entities were collected first, so no component is written while the queries are being
  // walked.
  for (engine::Entity e : parts) world.set_if_neq(e, enhanced ? engine::Visibility::Hidden : engine::Visibility::Inherited);
  for (engine::Entity e : curtains) world.set_if_neq(e, enhanced ? engine::Visibility::Inherited : engine::Visibility::Hidden);

  const std::optional<Hero> hero = find_hero(world);
  const std::optional<engine::Entity> camera = find_camera(world);
  if (material && hero && camera) {
    const auto* eye = world.get<engine::GlobalTransform>(*camera);
    const auto* body = world.get<engine::GlobalTransform>(hero->entity);
    auto* materials = world.get_resource_mut<engine::Assets<assets::AuroraMat>>();
    const assets::AuroraMat* current = materials ? materials->get(*material) : nullptr;
    if (eye && body && current) {
      const float d = glm::length(eye->translation() - body->translation());
      // Small camera moves leave the material alone: with 1000 stored, a distance of 1004 writes
      // nothing and 1006 does.
      if (std::abs(current->q.x - d) > 5.0f) materials->get_mut(*material)->q.x = d;
    }
  }
  auto& state = world.local<LayerState>();
  if (enhanced != state.enhanced) {
    state.enhanced = enhanced;
    if (enhanced)
      ORV_LOG(info, kLog,
              "ambience: enhanced aurora on ({} sky curtains hanging from above the view, speed {} brightness {} motes {}; "
              "vanilla mesh hidden, nothing on the ground)",
              curtains.size(), 1, 0.75, 0.04);
    else
      ORV_LOG(info, kLog, "ambience: enhanced aurora off (vanilla mesh only)");
  }
  if (!enhanced || layers.empty() || !hero) return;
  const auto* time = world.get_resource<engine::Time>();
  const float t = time ? time->elapsed_secs : 0.0f;
  // The hue goes round in about 83 seconds, starting between blue and violet, while the strength
  // swings between 0.03 and 0.05.
  const glm::vec3 colour = aurora_hue(std::fmod(0.012f * t + 0.45f, 1.0f)) * (0.04f + 0.01f * std::sin(0.6f * t));
  auto& lights = world.init_resource<world::TerrainLights>().lights;
  const glm::vec2 h(hero->transform.translation);
  for (const AuroraLayer& layer : layers)
    if (glm::length(glm::vec2(layer.x, layer.y) - h) < 3000.0f) lights.push_back({layer.x, layer.y, colour, 8.0f});
}

}  // namespace orv::ambience
