// The once-per-map ambient set: sandstorm, flock, showers, embers and falling leaves.
#include "ambience/ambience.hpp"
#include "ambience/leaves.hpp"
#include "ambience/scene.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/shading/textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/models/bmd_files.hpp"
#include "paths/folders.hpp"
#include "world/world_state.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace orv::ambience {
namespace {

// Each pass starts from this seed and all its spawners share the one state, so adding, removing or
// reordering a draw moves everything placed after it.
constexpr std::uint32_t kSpawnSeed = 0x9E3779B9u;

// Smoothstep: 0.25 gives about 0.156 and 0.5 gives 0.5. The slope is zero at both ends, so the
// pieces of storm_envelope join without a kink.
float smooth(float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  return s * s * (3.0f - 2.0f * s);
}

// Corners and UVs go through the same expansion, which keeps them paired by index. Both arrays
// must list the corners in the same order.
engine::Mesh quad_mesh(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs) {
  engine::Mesh mesh;
  for (const glm::vec3& p : expand_quad_corners(corners)) mesh.positions.push_back(p);
  for (const glm::vec2& t : expand_quad_corners(uvs)) mesh.uv0.push_back(t);
  return mesh;
}

// a and b are half sizes: 2.5 and 2.5 make a leaf 5 units square, centred on its origin so that it
// turns about its middle.
engine::Mesh leaf_mesh(float a, float b) {
  return quad_mesh({glm::vec3(-a, -b, 0.0f), glm::vec3(a, -b, 0.0f), glm::vec3(a, b, 0.0f), glm::vec3(-a, b, 0.0f)},
                   {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)});
}

struct Looks {
  engine::Handle<engine::Mesh> mesh;
  engine::Handle<engine::StandardMaterial> material;
};

// Gives nothing when the texture does not load, before any mesh or material is added. Additive
// leaves glow over the scene; the others are cut out at half alpha and dimmed to 0.8.
std::optional<Looks> leaf_quad(assets::AssetContext& ctx, std::string_view texture, bool additive, float a, float b) {
  const auto tex = assets::load_texture(ctx, paths::data_dir() / std::string(texture), false);
  if (!tex) return std::nullopt;
  engine::StandardMaterial m = ambient_material(tex->image, additive ? engine::AlphaMode::Add : engine::AlphaMode::Mask);
  if (!additive) {
    m.alpha_cutoff = 0.5f;
    m.base_color = engine::Color{0.8f, 0.8f, 0.8f, 1.0f};
  }
  m.double_sided = true;
  return Looks{ctx.meshes.add(leaf_mesh(a, b)), ctx.materials.add(std::move(m))};
}

// Everything one pass needs.
struct Pass {
  engine::World& world;
  assets::AssetContext& ctx;
  engine::Commands& cmd;
  const world::TerrainMap& map;
  engine::Entity root;
  // The hero's place when the pass began. Everything but the sand is laid out around it.
  glm::vec3 hero;
  Rng rng{kSpawnSeed};
};

// Places are in the map root's frame. If the root is gone the entity is spawned without a parent.
// The returned commands let the caller add the components that make it a leaf, a drop or a bird.
engine::EntityCommands spawn_in_map(Pass& p, const engine::Transform& place) {
  auto e = p.cmd.spawn(place, engine::Visibility::Inherited);
  if (p.world.alive(p.root)) e.insert(engine::ChildOf{p.root});
  return e;
}

void spawn_sandstorm(Pass& p) {
  if (p.map.record.map != 8) return;
  const std::optional<engine::Entity> camera = find_camera(p.world);
  if (!camera) return;
  struct Layer {
    const char* texture;
    glm::vec2 repeat;
    float speed;
    bool second;
  };
  constexpr Layer kLayers[] = {{"Object9/sand01.OZJ", {0.3f, 0.3f}, 0.0002f, false},
                               {"Object9/sand02.OZJ", {3.0f, 2.0f}, 0.001f, true}};
  // Built with the first texture that loads and shared by both layers, so no mesh is added when
  // neither loads.
  std::optional<engine::Handle<engine::Mesh>> mesh;
  for (const Layer& layer : kLayers) {
    const auto tex = assets::load_texture(p.ctx, paths::data_dir() / layer.texture, false);
    if (!tex) continue;
    if (!mesh) mesh = p.ctx.meshes.add(build_sand_mesh());
    engine::StandardMaterial m = ambient_material(tex->image, engine::AlphaMode::Add);
    // The quads hang right in front of the camera, so the scene's fog is kept off them.
    m.fog_enabled = false;
    const auto material = p.ctx.materials.add(std::move(m));
    // The identity transform is a placeholder: sandstorm_drift places and scales the layer on each
    // run. As a child of the camera it follows the view, and without frustum culling it is drawn
    // whatever its bounds say.
    p.cmd.spawn(engine::Transform{}, engine::Visibility::Inherited, engine::Mesh3d{*mesh},
                engine::MeshMaterial3d<engine::StandardMaterial>{material}, engine::NoFrustumCulling{},
                Sand{layer.repeat, layer.speed, glm::vec2(0.0f), layer.second}, engine::ChildOf{*camera});
  }
  ORV_LOG(info, kLog, "ambience: Ghurmesh sandstorm, 2 layers with the legacy skewed-V mapping");
}

// Only the first model_count entries of models are set; the rest are null. radius serves as the
// starting and cruising speed, not as a distance, and height is the middle of a random range.
struct Flock {
  std::array<const char*, 4> models;
  std::size_t model_count;
  int members;
  float radius;
  float height;
  bool flying;
};

std::optional<Flock> flock_of(std::uint16_t map) {
  switch (map) {
    case 0: return Flock{{"Object1/Bird01.bmd"}, 1, 5, 300.0f, 250.0f, true};
    case 1:
    case 4: return Flock{{"Object2/Bat01.bmd"}, 1, 5, 300.0f, 275.0f, true};
    case 3: return Flock{{"Object1/Butterfly01.bmd"}, 1, 5, 50.0f, 175.0f, false};
    case 7:
      return Flock{{"Object8/Fish04.bmd", "Object8/Fish05.bmd", "Object8/Fish06.bmd", "Object8/Fish07.bmd"}, 4, 12,
                   120.0f, 250.0f, false};
    default:
      if ((map >= 11 && map <= 17) || map == 82) return Flock{{"Object12/Crow01.bmd"}, 1, 5, 300.0f, 250.0f, true};
      return std::nullopt;
  }
}

void spawn_flock(Pass& p) {
  const std::uint16_t map = p.map.record.map;
  const std::optional<Flock> flock = flock_of(map);
  if (!flock) return;
  for (int i = 0; i < flock->members; ++i) {
    // Models are dealt out in turn: 12 members over 4 models make three of each.
    const char* path = flock->models[static_cast<std::size_t>(i) % flock->model_count];
    const bmd::SharedBmd model = bmd::read_bmd(p.ctx.cache.models, path);
    if (!model) continue;
    // Up to 30% either side of the flock's height: 250 gives 175 to 325.
    const float h0 = flock->height + (p.rng.next() - 0.5f) * flock->height * 0.6f;
    const float x = p.hero.x + 1024.0f * p.rng.next() - 512.0f;
    const float y = p.hero.y + 1024.0f * p.rng.next() - 512.0f;
    Bird bird;
    float z = 0.0f;
    // Flyers start 150 to 350 above the ground under them, the others h0 above the hero's own
    // height. Flyers also take two more draws, which shifts the sequence for the members after
    // them.
    if (flock->flying) {
      z = ground_at(p.map, x, y) + 150.0f + 200.0f * p.rng.next();
      bird.phase = 3.14f * p.rng.next();
      bird.kind = (map == 1 || map == 4) ? 1 : 0;
    } else {
      z = p.hero.z + h0;
      bird.kind = 2;
    }
    engine::Transform place = engine::Transform::from_translation({x, y, z});
    place.scale = glm::vec3(0.8f);
    auto e = spawn_in_map(p, place);
    assets::ModelPart part;
    part.model = model;
    part.folder = assets::model_folder_of(path);
    assets::Animated animated = assets::build_item_model_set(p.ctx, p.cmd, e.id(), model, {&part, 1});
    animated.speed = 25.0f;
    const float a = 2.0f * std::numbers::pi_v<float> * p.rng.next();
    ORV_LOG(info, kLog, "ambience: boid {} scale {} height {} heading {} deg", path, 0.8f, h0, glm::degrees(a));
    // The heading is a random angle, so each member sets out its own way at the same speed. Its
    // aim starts as its own spot.
    bird.velocity = glm::vec2(std::cos(a), std::sin(a)) * flock->radius;
    bird.height = h0;
    bird.cruise = flock->radius;
    bird.aim = glm::vec2(x, y);
    e.insert(std::move(animated), bird);
    if (flock->flying) e.insert(assets::Fade{0.0f, 1.0f, 1.25f});
  }
}

// drops is the number spawned. base, size and name only feed the log lines.
struct Shower {
  std::uint32_t folder;
  const char* texture;
  int base;
  int drops;
  bool additive;
  float colour;
  const char* size;
  const char* name;
};
constexpr Shower kShowers[] = {
    {10, "World1/rain01.OZT", 200, 400, false, 1.0f, "1, 20", "Ombrath Court rain"},
    {11, "World1/rain01.OZT", 80, 160, true, 12.0f, "1, 20", "heaven rain"},
    {19, "World1/rain01.OZT", 80, 160, false, 1.0f, "1, 30-39", "Zaldrin Castle rain, 20 faster, falling on through no-ground"},
    {35, "World1/rain011.OZT", 60, 60, false, 1.0f, "1, 20", "Ombrath Court rain"},
};

void spawn_showers(Pass& p) {
  const std::uint32_t folder = p.map.record.folder;
  const Shower* row = nullptr;
  for (const Shower& s : kShowers)
    if (s.folder == folder) row = &s;
  // Maps whose folder has no row get no rain, and no texture is loaded for them.
  if (!row) return;
  const auto tex = assets::load_texture(p.ctx, paths::data_dir() / row->texture, false);
  if (!tex) return;
  engine::StandardMaterial m = ambient_material(tex->image, row->additive ? engine::AlphaMode::Add : engine::AlphaMode::Blend);
  m.base_color = engine::Color{row->colour, row->colour, row->colour, 1.0f};
  m.double_sided = true;
  const auto material = p.ctx.materials.add(std::move(m));
  const auto mesh = p.ctx.meshes.add(build_drop_mesh());
  for (int i = 0; i < row->drops; ++i) {
    const DropPlace place = reset_drop(p.rng, folder);
    float stretch = 1.0f;
    // Folder 19 has longer streaks: a draw of 0.5 gives (5 + 30) / 20 = 1.75, so the half length
    // of 20 becomes 35. The extra draw is taken for that folder only.
    if (folder == 19) stretch = (std::floor(10.0f * p.rng.next()) + 30.0f) / 20.0f;
    engine::Transform t = engine::Transform::from_translation(p.hero + glm::vec3(place.offset, place.height));
    t.rotation = place.rotation;
    // Scale applies before rotation, so the stretch runs along the drop's own axis, which is also
    // its line of fall.
    t.scale = glm::vec3(1.0f, 1.0f, stretch);
    spawn_in_map(p, t).insert(engine::Mesh3d{mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{material},
                              Drop{place.velocity, folder});
  }
  ORV_LOG(info, kLog, "ambience: {} raindrops on the ground plane ({}), {}", row->drops, row->size, row->name);
  if (row->drops > row->base)
    ORV_LOG(info, kLog, "ambience: {} more drops for the enhanced showers (never fewer than vanilla's)",
            row->drops - row->base);
}

void spawn_embers(Pass& p) {
  if (p.map.record.map != 42) return;
  const auto tex = assets::load_texture(p.ctx, paths::data_dir() / "Effect/FireSnuff.OZJ", false);
  if (!tex) return;
  engine::StandardMaterial m = ambient_material(tex->image, engine::AlphaMode::Add);
  m.double_sided = true;
  const auto material = p.ctx.materials.add(std::move(m));
  const auto mesh = p.ctx.meshes.add(build_drop_mesh());
  constexpr int kEmbers = 80;
  for (int i = 0; i < kEmbers; ++i) {
    // Separate declarations fix the order of the draws. Written as arguments of one constructor
    // call their order would be unspecified, and the layout could differ between compilers.
    const float r1 = p.rng.next(), r2 = p.rng.next(), r3 = p.rng.next(), r4 = p.rng.next();
    const float r5 = p.rng.next(), r6 = p.rng.next(), r7 = p.rng.next();
    // Steps of 0.02 from 0.8 up: a draw of 0.5 gives 2 * (0.25 + 0.4) = 1.3.
    const float s = 2.0f * (std::floor(50.0f * r1) / 100.0f + 0.4f);
    const glm::vec3 velocity(-(158.0f * r2 + 160.0f), 80.0f * r3 - 40.0f, 80.0f * r4 - 40.0f);
    engine::Transform t =
        engine::Transform::from_translation(p.hero + glm::vec3(1600.0f * r5 - 800.0f, 1400.0f * r6 - 500.0f, 300.0f * r7 + 50.0f));
    // The drop mesh is 40 units tall, so z is cut to a tenth: s = 1.3 makes an ember 5.2 tall.
    t.scale = glm::vec3(s, s, s / 10.0f);
    // Embers carry Leaf, which is also how despawn_ambient_set finds them. They have no spin.
    spawn_in_map(p, t).insert(engine::Mesh3d{mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{material},
                              Leaf{velocity, glm::vec3(0.0f), false});
  }
  ORV_LOG(info, kLog, "ambience: {} Drezhall Refuge embers, added on the ground plane (2s, 4s)", kEmbers);
}

void spawn_leaves(Pass& p) {
  const std::uint16_t map = p.map.record.map;
  struct Row {
    const char* texture;
    float a, b;
    bool additive;
  };
  // Stays empty on maps without leaves, which ends the function before any texture is loaded.
  std::optional<Row> row;
  if (map == 0) row = Row{"World1/leaf01.OZT", 4.2426405f, 3.0f, false};
  if (map == 3) row = Row{"World4/leaf01.OZT", 4.2426405f, 3.0f, false};
  if (map == 7) row = Row{"World8/leaf01.OZJ", 4.2426405f, 3.0f, true};
  const bool falling_straight = map == 2 || map == 82;
  if (falling_straight) row = Row{"World3/leaf01.OZJ", 2.5f, 2.5f, true};
  if (!row) return;
  const std::optional<Looks> first = leaf_quad(p.ctx, row->texture, row->additive, row->a, row->b);
  if (!first) return;
  std::optional<Looks> large;
  // If the large leaf's texture does not load, all 80 leaves use the first look.
  if (falling_straight) large = leaf_quad(p.ctx, "World3/leaf02.OZJ", true, 5.0f, 5.0f);
  const float base = falling_straight ? 200.0f : 50.0f;
  for (int k = 0; k < 80; ++k) {
    // Every tenth leaf is large: k = 0, 10 and so on up to 70, eight of the 80.
    const Looks& looks = (large && k % 10 == 0) ? *large : *first;
    const float x = p.hero.x + 1600.0f * p.rng.next() - 800.0f;
    const float y = p.hero.y + 1400.0f * p.rng.next() - 500.0f;
    const float z = p.hero.z + 300.0f * p.rng.next() + base;
    Leaf leaf;
    if (falling_straight) {
      const float v = 375.0f * p.rng.next() + 200.0f;
      // The factors are the sine and cosine of 30 degrees, so the leaf falls at speed v, tilted
      // that far from the vertical towards -y. A draw of 0.5 gives v = 387.5, or about (0, -194,
      // -336).
      leaf.velocity = glm::vec3(0.0f, -0.5f * v, -0.8660254f * v);
      leaf.flat = true;
    } else {
      // These leaves are blown mainly along -x, at 160 to 320, while sinking at 20 to 50.
      leaf.velocity.x = -(160.0f * p.rng.next() + 160.0f);
      leaf.velocity.y = 40.0f * p.rng.next() - 20.0f;
      leaf.velocity.z = -(30.0f * p.rng.next() + 20.0f);
      leaf.spin.x = 4.0f * p.rng.next();
      leaf.spin.y = 4.0f * p.rng.next();
      leaf.spin.z = 4.0f * p.rng.next();
    }
    spawn_in_map(p, engine::Transform::from_translation({x, y, z}))
        .insert(engine::Mesh3d{looks.mesh}, engine::MeshMaterial3d<engine::StandardMaterial>{looks.material}, leaf);
  }
}

}  // namespace

// Storm strength from 0 to 1 at t seconds. With a cycle of 150 it is calm until 52.5 s, climbs to
// 0.55 by 97.5 s and to 1 by 112.5 s, holds until 123 s, then fades out by 150 s. cycle must not
// be zero.
float storm_envelope(float t, float cycle) {
  float f = t / cycle;
  f -= std::floor(f);
  float d = 0.0f;
  if (f < 0.35f) d = 0.0f;
  else if (f < 0.65f) d = 0.55f * smooth((f - 0.35f) / 0.3f);
  else if (f < 0.75f) d = 0.55f + 0.45f * smooth((f - 0.65f) / 0.1f);
  else if (f < 0.82f) d = 1.0f;
  else d = 1.0f - smooth((f - 0.82f) / 0.18f);
  // The two sines add a wobble of at most 0.08 that does not repeat with the cycle. The clamp cuts
  // it off below calm and above the peak.
  return std::clamp(d + 0.08f * std::sin(0.7f * t) * std::sin(0.23f * t), 0.0f, 1.0f);
}

// An upright quad across the x = y diagonal, 40 units tall and centred on its origin. Rain and
// embers share this shape and scale it to size.
engine::Mesh build_drop_mesh() {
  return quad_mesh({glm::vec3(-1, -1, -20), glm::vec3(1, 1, -20), glm::vec3(1, 1, 20), glm::vec3(-1, -1, 20)},
                   {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)});
}

// A unit square whose left edge spans V 0.25 to 0.75 and whose right edge spans 0 to 1, so the
// sand is twice as dense on the right. Its size of 1 lets sandstorm_drift use the view's size as
// the scale.
engine::Mesh build_sand_mesh() {
  return quad_mesh({glm::vec3(-0.5f, 0.5f, 0), glm::vec3(-0.5f, -0.5f, 0), glm::vec3(0.5f, -0.5f, 0), glm::vec3(0.5f, 0.5f, 0)},
                   {glm::vec2(0, 0.25f), glm::vec2(0, 0.75f), glm::vec2(1, 1), glm::vec2(1, 0)});
}

// Draws a drop's start relative to the hero, its tilt and its velocity. Folder 11 takes four draws
// and the others six, so the folder also decides how far the shared sequence moves on.
DropPlace reset_drop(Rng& rng, std::uint32_t world_folder) {
  DropPlace out;
  out.offset.x = 1600.0f * rng.next() - 800.0f;
  out.offset.y = 1400.0f * rng.next() - 500.0f;
  float tilt = 0.0f, speed = 0.0f;
  if (world_folder == 11) {
    out.height = 200.0f * rng.next() + 200.0f;
    speed = 24.0f * rng.next() + 20.0f;
    tilt = 30.0f;
  } else {
    const float r3 = rng.next();
    // Two overlapping bands of tilt, 20 to 40 and 30 to 50 degrees, chosen by r3.
    tilt = (r3 < 0.5f ? 20.0f : 30.0f) + 20.0f * rng.next();
    out.height = 200.0f * rng.next() + 300.0f;
    speed = 40.0f * rng.next() + 30.0f + (world_folder == 19 ? 20.0f : 0.0f);
  }
  const float half = glm::radians(-tilt) / 2.0f;
  // A turn about the x axis; a quaternion takes half the angle. The velocity is turned by the same
  // rotation, so the streak lies along its path: speed 50 at 30 degrees gives (0, -625, -1083).
  out.rotation = glm::quat(std::cos(half), std::sin(half), 0.0f, 0.0f);
  out.velocity = out.rotation * glm::vec3(0.0f, 0.0f, -25.0f * speed);
  return out;
}

void despawn_ambient_set(engine::World& world, std::size_t* count) {
  // Entities are gathered first and despawned afterwards, so no query is walked while its entities
  // go away. A new kind of ambient entity needs its own query here, or it outlives the map switch.
  std::vector<engine::Entity> gone;
  for (auto [e, b] : world.query<const Bird>()) gone.push_back(e);
  for (auto [e, l] : world.query<const Leaf>()) gone.push_back(e);
  for (auto [e, s] : world.query<const Sand>()) gone.push_back(e);
  for (auto [e, d] : world.query<const Drop>()) gone.push_back(e);
  for (auto [e, s] : world.query<const Splash>()) gone.push_back(e);
  for (auto [e, z] : world.query<const Zavadod>()) gone.push_back(e);
  auto cmd = world.commands();
  for (engine::Entity e : gone) cmd.entity(e).despawn();
  if (count) *count = gone.size();
}

void spawn_map_ambience(engine::World& world) {
  bool switched = false;
  // Several switches read in one run count as one: the old set goes once and the newest map is
  // used.
  for ([[maybe_unused]] const world::MapSwitched& m : world.read<world::MapSwitched>()) switched = true;
  auto& spawned = world.resource_mut<Spawned>();
  if (switched) {
    despawn_ambient_set(world, nullptr);
    // Cleared before the checks below, so if the map, hero or asset context is not ready yet,
    // later runs try again until the set is up.
    spawned.up = false;
  } else if (spawned.up) {
    return;
  }
  const auto* map = world.get_resource<world::TerrainMap>();
  const std::optional<Hero> hero = find_hero(world);
  if (!map || !hero) return;
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "ambience::spawn_map_ambience");
  if (!ctx) return;
  // Set once all that the pass needs is there. A texture or model that fails to load after this is
  // not tried again until the next map switch.
  world.resource_mut<Spawned>().up = true;
  auto cmd = world.commands();
  Pass pass{world, *ctx, cmd, *map, map->root, hero->transform.translation};
  // The spawners draw from the pass's one random state in this order, so swapping calls changes
  // the layout. The sandstorm takes no draws.
  spawn_sandstorm(pass);
  spawn_flock(pass);
  spawn_showers(pass);
  spawn_embers(pass);
  spawn_leaves(pass);
}

}  // namespace orv::ambience
