// The effects' CPU cost per frame, no GPU: a full sprite list and a crowd of effect entities on a
// flat map, and a burst of spawns.
//
//   BM_EffectsFrame  one frame with one effect tick due: the sprite update over 3,000 live
//                    sprites (8 textures, three blends; some jitter, sheets, bouncing), the ribbon
//                    update over 100 straight ribbons of 20 points, 200 effect models animated,
//                    and the batch draw of all of it (camera-facing quads, crossed strips, 10
//                    ground rings and 10 bands of the tick) into the batch meshes, commands
//                    applied. Counters: "sprites_ms", "ribbons_ms", "models_ms", "draw_ms" (each
//                    part's mean), "best_ms" (the fastest frame), "quads" (drawn per frame),
//                    "effect_models" (the effect models standing).
//   BM_EffectsFrameUploaded  the same frame on lavapipe through the engine's frame loop: the
//                    timed figure adds the renderer's preparation of the frame ("prepare_ms":
//                    packing and uploading the rewritten batch meshes, culling, sorting, recording).
//   BM_WingsAndRibbonsFrame  one frame with one effect tick due: the ribbon and sprite updates
//                    over 200 ribbons of 20 points (and the last tick's wing sprites), 50
//                    characters (a 60-bone body each, each at its own frame) wearing the five
//                    shining wings (one model of 36 to 112 bones per look), ten of each, their
//                    wings posed and their glows, beams and extras laid as the game does
//                    (glow_worn_wing_sprites), and the batch draw of all of it, commands applied.
//                    Counters: "updates_ms", "wings_ms", "draw_ms", "best_ms", "wing_sprites"
//                    (sprites laid by the wings per frame), "quads" (drawn per frame).
//   BM_CrowdGearAndBuffsFrame  one frame with one effect tick due over 100 characters in view
//                    (a 60-bone body each, at its own frame, moved on 40 ms before each frame as
//                    the model update does, so no pose carries over), all in level-15 weapons and a full
//                    +15 armour set: the buff tracker reading 20 buff packets (ten stuns on, the
//                    last frame's ten off), the tints of effects 55/56 (75 tinted), the buff
//                    visuals (stun flares, 10 charge auras, rings, hand glows, shoulder sparks,
//                    skulls), the level-15 lights, the full-set glow with its pin-light lasers,
//                    the swing blurs of the 90 swinging, then the sprite and ribbon updates and
//                    the batch draw, commands applied after each. Counters: one "<system>_ms" per
//                    system (its mean), "total_ms", "best_ms", "sprites", "ribbons", "tinted",
//                    "blurs" and "quads" (what the frame left standing).
//   BM_CrowdFrameUploaded  the same crowd's frame on lavapipe through the engine's frame loop:
//                    the timed figure adds the renderer's preparation ("prepare_ms": above all
//                    packing the rewritten batch meshes into the frame's memory). Counters:
//                    "systems_ms", "draw_effect_batches_ms", "prepare_ms", "best_ms", "quads".
//   BM_CrowdDigest   the same crowd once over 70 frames; counter "digest": what frames 30 to 69
//                    left (sprites, ribbons, bands, tints, batch meshes) folded into 48 bits, for
//                    proving a faster build leaves the same results.
//   BM_SpawnEffects  1,000 effect entities queued through queue_fx_spawn in one system run and
//                    the commands applied (the entities made under the map root).
//
// The 200 effect entities each carry an effect model (8 bones, two textured meshes) and are
// stepped by the effect animator (animate_effects) with the steps of four model kinds (fading,
// glowing, pulsing and swelling models): opacity, scale and turn written to their models. The
// models' skinning (the asset module's model update) is not in the figure.
#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/assets_plugin.hpp"
#include "assets/cache.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/shading/material_extensions.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects/buffs/buff_systems.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/items/armour_set_glow.hpp"
#include "effects/items/plus15_extras.hpp"
#include "effects/items/weapon_blurs.hpp"
#include "effects/machinery/animator.hpp"
#include "effects/machinery/body_poses.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/part_posing.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/machinery/sprite_update.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects/wings/wing_sprites.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/ozj_writer.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/models/look_spec.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "world/terrain/terrain_map.hpp"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using namespace orv::effects;
namespace fs = std::filesystem;

constexpr int kSprites = 3000;
constexpr int kRibbons = 100;
constexpr int kModels = 200;
constexpr std::array<std::string_view, 8> kTextures{
    "Effect/t0.OZJ", "Effect/t1.OZJ", "Effect/t2.OZJ", "Effect/t3.OZJ",
    "Effect/t4.OZJ", "Effect/t5.OZJ", "Effect/t6.OZJ", "Effect/t7.OZJ"};

void write_bench_model(const fs::path& data);

// A game-data folder holding the effect textures (32 x 32) and the effect model, for the life of
// the benchmark.
struct DataFolder {
  fs::path dir = fs::temp_directory_path() / ("orv-bench-effects-" + std::to_string(::getpid()));
  DataFolder() {
    fs::create_directories(dir / "Data" / "Effect");
    const std::vector<std::uint8_t> pixels(32 * 32 * 4, 200);
    const auto file = orv::fixtures::ozj_file(pixels, 32, 32, false);
    for (std::string_view t : kTextures) {
      std::ofstream(dir / "Data" / std::string(t), std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    write_bench_model(dir / "Data");
    ::setenv("ORV_DATA", (dir / "Data").c_str(), 1);
  }
  ~DataFolder() { fs::remove_all(dir); }
};

using Ms = std::chrono::duration<double, std::milli>;
double since(std::chrono::steady_clock::time_point t0) { return Ms(std::chrono::steady_clock::now() - t0).count(); }

// The map, its root turned like the game's, the hero at its middle and the camera over it.
void build_map(engine::World& w, bool gpu = false) {
  if (!gpu) {
    w.insert_resource(engine::Assets<engine::Mesh>{});
    w.insert_resource(engine::Assets<engine::StandardMaterial>{});
    w.insert_resource(engine::Assets<engine::Image>{});
    w.insert_resource(engine::Assets<orv::assets::AlphaTestMaterial>{});
    w.insert_resource(orv::assets::Cache{});
  }
  w.insert_resource(Clock{});
  w.insert_resource(Scene{});
  w.insert_resource(Quake{});
  const glm::quat turn = glm::angleAxis(-std::numbers::pi_v<float> / 2, glm::vec3(1, 0, 0));
  const engine::Entity root = w.spawn(engine::Transform::from_rotation(turn), engine::GlobalTransform{glm::mat4_cast(turn)});
  orv::world::TerrainMap map;
  map.root = root;
  map.terrain.heights.resize(256 * 256);
  for (std::size_t i = 0; i < map.terrain.heights.size(); ++i) map.terrain.heights[i] = static_cast<float>(i % 7) * 10.0f;
  w.insert_resource(std::move(map));
  w.spawn(orv::player::Player{}, engine::Transform::from_xyz(12800, 12800, 0), engine::ChildOf{root});
  const engine::Transform cam = engine::Transform::from_xyz(12000, 1500, -12000).looking_at({12800, 0, -12800}, {0, 1, 0});
  if (gpu) {
    w.spawn(engine::Camera3d{}, orv::player::OrbitCam{}, cam, engine::Msaa::Off,
            engine::Projection::from(engine::PerspectiveProjection{.fov = 0.9f, .near = 10.0f, .far = 20000.0f}));
  } else {
    w.spawn(orv::player::OrbitCam{}, cam, engine::GlobalTransform{cam.matrix()});
  }
}

// `count` live ribbons of 20 points side by side, `apart` units from one another, half straight
// and half driven.
void add_straight_ribbons(Scene& scene, int count, float apart) {
  for (int i = 0; i < count; ++i) {
    Joint j;
    j.kind = i % 2 == 0 ? JointKind::Straight : JointKind::Driven;
    j.texture = kTextures[static_cast<std::size_t>(i) % 4];
    j.max_points = 20;
    j.width = 20.0f;
    j.life = 1 << 30;
    j.head = glm::vec3(12800 + apart * static_cast<float>(i), 12800, 150);
    j.direction = glm::vec3(0, 1, 0);
    j.speed = 2.0f;
    j.colour_mode = static_cast<std::uint8_t>(i % 2);
    for (int k = 0; k < 20; ++k) {
      j.tail.push_back(TailPoint{j.head - glm::vec3(0, 10.0f * static_cast<float>(k), 0), {10, 0, 0}, {0, 0, 10}});
    }
    push_joint(scene, std::move(j));
  }
}

void fill_scene(engine::World& w) {
  shared_rng_reset();
  Scene& scene = w.resource_mut<Scene>();
  for (int i = 0; i < kSprites; ++i) {
    Sprite s;
    s.texture = kTextures[static_cast<std::size_t>(i) % kTextures.size()];
    s.blend = static_cast<std::uint8_t>(std::array<int, 3>{0, 1, 4}[static_cast<std::size_t>(i) % 3]);
    s.life = 1 << 30;  // live for the whole run
    s.pos = glm::vec3(12800 + fx_rand_unit() * 2000 - 1000, 12800 + fx_rand_unit() * 2000 - 1000, 100 + fx_rand_unit() * 200);
    s.velocity = glm::vec3(fx_rand_unit() - 0.5f, fx_rand_unit() - 0.5f, 0.0f);
    s.size = 0.5f + fx_rand_unit();
    s.spin = 3.0f;
    s.dim = 0.9999f;
    s.fade_out = 10.0f;
    if (i % 10 == 0) s.jitter = 1.0f;
    if (i % 7 == 0) s.sheet = Sheet{4, 4, 20, 2};
    if (i % 13 == 0) s.bounce = true;
    push_sprite(scene, std::move(s));
  }
  add_straight_ribbons(scene, kRibbons, 10.0f);
}

// The effect model of the crowd: 8 bones in a chain turning over 10 keys, two textured quads.
constexpr std::string_view kBenchModel = "Effect/bench_glow.bmd";

void write_bench_model(const fs::path& data) {
  orv::fixtures::FxModel model;
  model.actions = {{10, false, {}}};
  for (int b = 0; b < 8; ++b) {
    orv::fixtures::FxBone bone;
    bone.parent = static_cast<std::int16_t>(b - 1);
    std::vector<orv::fixtures::FxKey> keys;
    for (int k = 0; k < 10; ++k) keys.push_back({{0.0f, 0.0f, 10.0f}, {0.05f * static_cast<float>(k), 0.0f, 0.1f}});
    bone.keys = {keys};
    model.bones.push_back(std::move(bone));
  }
  for (int m = 0; m < 2; ++m) {
    orv::fixtures::FxMesh mesh;
    for (int b = 0; b < 8; ++b) {
      const float z = 10.0f * static_cast<float>(b);
      const auto bone = static_cast<std::uint16_t>(b);
      mesh.vertices.push_back({bone, {-20.0f, 0.0f, z}});
      mesh.vertices.push_back({bone, {20.0f, 0.0f, z}});
    }
    mesh.normals = {{0, {0, 1, 0}}};
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (std::uint16_t b = 0; b + 1 < 8; ++b) {
      const std::uint16_t v = static_cast<std::uint16_t>(2 * b);
      mesh.triangles.push_back({3, {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 3), 0}, {}, {0, 1, 3, 0}});
      mesh.triangles.push_back({3, {v, static_cast<std::uint16_t>(v + 3), static_cast<std::uint16_t>(v + 2), 0}, {}, {0, 3, 2, 0}});
    }
    mesh.texture = m == 0 ? "t0.jpg" : "t1.jpg";
    model.meshes.push_back(std::move(mesh));
  }
  const auto bytes = orv::fixtures::bmd_file_plain(model);
  std::ofstream(data / std::string(kBenchModel), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The crowd: each effect with its model, the kinds taken in turn.
void spawn_effect_entities(engine::World& w, int count) {
  std::optional<orv::assets::AssetContext> assets = orv::assets::asset_context(w, "bench");
  FxContext ctx = fx_context(w, assets ? &*assets : nullptr);
  constexpr std::array<FxKind, 4> kinds{FxKind::FadingModel, FxKind::GlowModel, FxKind::PulsingModel,
                                        FxKind::SwellingGlowModel};
  for (int i = 0; i < count; ++i) {
    const float f = static_cast<float>(i);
    const glm::vec3 at(12800 + f, 12800 - f, 100);
    std::optional<engine::Entity> model;
    if (assets) model = spawn_effect_model(ctx, kBenchModel, engine::Transform::from_translation(at), ModelLook{.glow = 1});
    queue_fx_spawn(ctx, KindPart::of(kinds[static_cast<std::size_t>(i) % kinds.size()]), 1 << 30, at, {0, -1, 0},
                   std::nullopt, model);
  }
  w.flush();
}

// The tick's rings and bands, as the effects that lay them do each tick.
void lay_rings(Scene& scene, std::uint32_t tick) {
  scene.rings.clear();
  scene.bands.clear();
  for (int i = 0; i < 10; ++i) {
    const float f = static_cast<float>(i);
    scene.rings.push_back(GroundRing{kTextures[5], tick, {12500 + 60 * f, 12800, 0}, 150.0f, glm::vec3(1.0f), 10 * f});
    scene.bands.push_back(Band{kTextures[6], tick, {12800, 12500 + 60 * f, 0}, 50.0f, 80.0f, 120.0f, 5 * f});
  }
}

// The quads the batch meshes hold now.
std::size_t batch_quads(engine::World& w) {
  std::size_t quads = 0;
  const auto& meshes = w.resource<engine::Assets<engine::Mesh>>();
  for (const auto& [key, entity] : w.resource<Scene>().batches) {
    const auto* mesh3d = w.get<engine::Mesh3d>(entity);
    if (const engine::Mesh* m = mesh3d ? meshes.get(mesh3d->mesh) : nullptr) quads += m->indices.size() / 6;
  }
  return quads;
}

// The parts of the last frame, in ms: sprites, ribbons, effect entities, the batch draw.
struct Parts {
  std::array<double, 4> ms{};
};

// One frame of the effects with one tick due, each part timed.
void effects_frame(engine::World& w) {
  Clock& clock = w.resource_mut<Clock>();
  clock.ticks_due = 1;
  clock.tick_count += 1;
  lay_rings(w.resource_mut<Scene>(), clock.tick_count);
  std::array<double, 4>& part = w.resource_mut<Parts>().ms;
  auto t0 = std::chrono::steady_clock::now();
  update_sprites(w);
  part[0] = since(t0);
  t0 = std::chrono::steady_clock::now();
  update_ribbons(w);
  part[1] = since(t0);
  t0 = std::chrono::steady_clock::now();
  animate_effects(w);
  w.flush();  // the animator's commands
  part[2] = since(t0);
  t0 = std::chrono::steady_clock::now();
  draw_effect_batches(w);  // its commands (new batches only) are applied after it
  part[3] = since(t0);
}

std::unique_ptr<engine::App> effects_app(void (*frame)(engine::World&)) {
  auto app = std::make_unique<engine::App>();
  engine::DefaultPlugins defaults;
  defaults.log.settings.filter = "error";
  defaults.window.headless = true;
  defaults.window.primary_window.resolution.physical_width = 320;
  defaults.window.primary_window.resolution.physical_height = 240;
  defaults.render.prefer_software = true;
  defaults.audio.silent = true;
  app->add_plugins(std::move(defaults));
  app->add_plugins(orv::assets::AssetsPlugin{});
  app->world().insert_resource(engine::TimeUpdateStrategy{1.0 / 60.0});
  app->add_systems(engine::Update, frame);
  return app;
}

void run_frames(benchmark::State& state, bool gpu) {
  engine::log::init({.filter = "error"});
  DataFolder data;
  std::unique_ptr<engine::App> app;
  engine::World plain;
  if (gpu) {
    app = effects_app(effects_frame);
    if (!app->finish() || !app->world().has_resource<engine::RenderDiagnostics>()) {
      state.SkipWithError("no Vulkan device");
      return;
    }
  }
  engine::World& w = gpu ? app->world() : plain;
  w.insert_resource(Parts{});
  build_map(w, gpu);
  fill_scene(w);
  spawn_effect_entities(w, kModels);
  auto frame = [&] {
    if (gpu) {
      app->update();
    } else {
      effects_frame(w);
      w.flush();
    }
  };
  for (int k = 0; k < 3; ++k) frame();  // the batches, materials and first uploads made
  std::array<double, 5> total{};
  double best = 0.0;
  int frames = 0;
  for (auto _ : state) {
    frame();
    const std::array<double, 4>& part = w.resource<Parts>().ms;
    double sum = 0.0;
    for (std::size_t i = 0; i < part.size(); ++i) {
      total[i] += part[i];
      sum += part[i];
    }
    if (gpu) {
      const double prepare = w.resource<engine::RenderDiagnostics>().prepare_ms;
      total[4] += prepare;
      sum += prepare;
    }
    best = frames == 0 ? sum : std::min(best, sum);
    ++frames;
    state.SetIterationTime(sum / 1000.0);
  }
  if (frames == 0) return;
  state.counters["sprites_ms"] = total[0] / frames;
  state.counters["ribbons_ms"] = total[1] / frames;
  state.counters["models_ms"] = total[2] / frames;
  state.counters["draw_ms"] = total[3] / frames;
  if (gpu) state.counters["prepare_ms"] = total[4] / frames;
  state.counters["best_ms"] = best;
  state.counters["quads"] = static_cast<double>(batch_quads(w));
  state.counters["sprites"] = static_cast<double>(w.resource<Scene>().sprites.size());
  std::size_t models = 0;
  for ([[maybe_unused]] auto [e, still] : w.query<const Still>()) ++models;
  state.counters["effect_models"] = static_cast<double>(models);
}

void BM_EffectsFrame(benchmark::State& state) { run_frames(state, false); }
void BM_EffectsFrameUploaded(benchmark::State& state) { run_frames(state, true); }

void BM_SpawnEffects(benchmark::State& state) {
  engine::log::init({.filter = "error"});
  engine::World w;
  build_map(w);
  std::vector<engine::Entity> made;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    spawn_effect_entities(w, 1000);
    state.SetIterationTime(since(t0) / 1000.0);
    state.PauseTiming();
    made.clear();
    for (auto [e] : w.query<>(engine::With<Fx>{})) made.push_back(e);
    for (engine::Entity e : made) w.despawn(e);
    state.ResumeTiming();
  }
  state.counters["entities"] = static_cast<double>(made.size());
}

// ---- wings and ribbons ----

constexpr int kWingRibbons = 200;
constexpr int kWinged = 50;
constexpr std::array<std::string_view, 5> kWingLooks{"wingOfDecay", "wingOfTempest", "wingOfAges", "wingOfMirage",
                                                      "wingsOfShade"};

// A model of `count` bones in a chain, each a little along and turned from its parent, with one
// action of two keys.
orv::bmd::SharedBmd chained_model(std::size_t count, float step) {
  auto model = std::make_shared<orv::bmd::BmdModel>();
  model->actions.push_back({2, false, 0});
  for (std::size_t b = 0; b < count; ++b) {
    orv::bmd::BmdBone bone;
    bone.parent = b == 0 ? -1 : static_cast<std::int16_t>((b - 1) / 2);
    const glm::vec3 at(step, 0.3f * step, 0.1f * step * static_cast<float>(b % 3));
    bone.keys.push_back({at, glm::angleAxis(0.1f, glm::vec3(0, 0, 1))});
    bone.keys.push_back({at, glm::angleAxis(0.2f, glm::vec3(0, 1, 0))});
    model->bones.emplace_back(bone);
  }
  return model;
}

void fill_wings_and_ribbons(engine::World& w) {
  Scene& scene = w.resource_mut<Scene>();
  add_straight_ribbons(scene, kWingRibbons, 5.0f);
  w.insert_resource(orv::assets::PartFrames{&orv::effects::part_anim_frame});
  const orv::bmd::SharedBmd body = chained_model(60, 4.0f);
  // One wing model per look, each with five bones past the highest its glows use.
  std::array<orv::bmd::SharedBmd, 5> wings;
  const std::array<std::size_t, 5> wing_bones{57, 107, 59, 39, 31};
  for (std::size_t k = 0; k < wings.size(); ++k) wings[k] = chained_model(wing_bones[k] + 5, 6.0f);
  const engine::Entity root = w.resource<orv::world::TerrainMap>().root;
  for (int i = 0; i < kWinged; ++i) {
    orv::assets::Animated model;
    model.model = body;
    model.looping = true;
    model.frame = 0.1f * static_cast<float>(i);
    orv::assets::ModelPart part;
    part.model = wings[static_cast<std::size_t>(i) % wings.size()];
    part.link = orv::assets::PartLink{47, glm::mat4(1.0f)};  // where a character wears its wings
    part.own_skeleton = true;
    orv::LookRule rule;
    rule.look_id = kWingLooks[static_cast<std::size_t>(i) % kWingLooks.size()];
    part.look.rule = rule;
    part.look.item = orv::ItemKind{12, static_cast<std::uint16_t>(36 + i % 5)};
    model.parts.push_back(std::move(part));
    const float f = static_cast<float>(i);
    w.spawn(std::move(model), engine::Transform::from_xyz(12400 + 80 * (f - 10 * std::floor(f / 10)), 12400 + 150 * std::floor(f / 10), 0),
            engine::ChildOf{root});
  }
  w.flush();
}

struct WingParts {
  std::array<double, 3> ms{};
  std::size_t sprites = 0;  // laid by the wings in the last frame
};

void wings_frame(engine::World& w) {
  Clock& clock = w.resource_mut<Clock>();
  clock.ticks_due = 1;
  clock.tick_count += 1;
  std::array<double, 3>& part = w.resource_mut<WingParts>().ms;
  auto t0 = std::chrono::steady_clock::now();
  update_ribbons(w);
  update_sprites(w);
  part[0] = since(t0);
  const std::size_t before = w.resource<Scene>().sprites.size();
  t0 = std::chrono::steady_clock::now();
  glow_worn_wing_sprites(w);
  w.flush();
  part[1] = since(t0);
  w.resource_mut<WingParts>().sprites = w.resource<Scene>().sprites.size() - before;
  t0 = std::chrono::steady_clock::now();
  draw_effect_batches(w);
  w.flush();
  part[2] = since(t0);
}

void BM_WingsAndRibbonsFrame(benchmark::State& state) {
  engine::log::init({.filter = "error"});
  DataFolder data;
  engine::World w;
  w.insert_resource(WingParts{});
  build_map(w);
  fill_wings_and_ribbons(w);
  for (int k = 0; k < 3; ++k) wings_frame(w);  // the batches and their materials made
  std::array<double, 3> total{};
  double best = 0.0;
  int frames = 0;
  for (auto _ : state) {
    wings_frame(w);
    const std::array<double, 3>& part = w.resource<WingParts>().ms;
    double sum = 0.0;
    for (std::size_t i = 0; i < part.size(); ++i) {
      total[i] += part[i];
      sum += part[i];
    }
    best = frames == 0 ? sum : std::min(best, sum);
    ++frames;
    state.SetIterationTime(sum / 1000.0);
  }
  if (frames == 0) return;
  state.counters["updates_ms"] = total[0] / frames;
  state.counters["wings_ms"] = total[1] / frames;
  state.counters["draw_ms"] = total[2] / frames;
  state.counters["best_ms"] = best;
  state.counters["wing_sprites"] = static_cast<double>(w.resource<WingParts>().sprites);
  state.counters["quads"] = static_cast<double>(batch_quads(w));
  state.counters["ribbons"] = static_cast<double>(w.resource<Scene>().joints.size());
}

// ---- a crowd in shining gear with buffs ----

constexpr int kCrowd = 100;
constexpr int kStunnedAtOnce = 10;
constexpr float kCrowdFrameSeconds = 0.04f;

// Every texture the crowd's effects name, so the draw finds them all.
constexpr std::array<std::string_view, 19> kCrowdTextures{
    "Effect/flare01.OZJ", "Effect/JointEnergy01.OZJ", "Effect/flareBlue.OZJ", "Effect/Shiny02.OZJ",
    "Skill/Skull.OZJ", "Effect/Magic_Ground1.OZJ", "Effect/flareRed.OZJ", "Effect/lighting_mega01.OZJ",
    "Effect/lighting_mega02.OZJ", "Effect/lighting_mega03.OZJ", "Effect/shiny05.OZJ", "Effect/pin_lights.OZJ",
    "Effect/JointLaser01.OZJ", "Effect/Shiny01.OZJ", "Effect/Flare.OZJ", "Effect/blur01.OZJ",
    "Effect/motion_blur.OZJ", "Effect/motion_blur_r.OZJ", "Effect/motion_blur_r3.OZJ"};

void write_crowd_textures(const fs::path& data) {
  fs::create_directories(data / "Skill");
  const std::vector<std::uint8_t> pixels(32 * 32 * 4, 200);
  const auto file = orv::fixtures::ozj_file(pixels, 32, 32, false);
  for (std::string_view t : kCrowdTextures) {
    std::ofstream(data / std::string(t), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
}

// A character body: 60 bones as chained_model, 80 actions of two keys each (so the swing and the
// charge actions play).
orv::bmd::SharedBmd crowd_body_model() {
  auto model = std::make_shared<orv::bmd::BmdModel>(*chained_model(60, 4.0f));
  constexpr std::uint32_t kActions = 80;
  model->actions.clear();
  for (std::uint32_t a = 0; a < kActions; ++a) model->actions.push_back({2, false, 2 * a});
  for (auto& bone : model->bones) {
    const std::vector<orv::bmd::BoneKey> two = bone->keys;
    bone->keys.clear();
    for (std::uint32_t a = 0; a < kActions; ++a) bone->keys.insert(bone->keys.end(), two.begin(), two.end());
  }
  return model;
}

orv::actors::LookSlot crowd_item(std::uint8_t group, std::uint16_t index) { return {index, group, 15, 0, 0}; }

// Actor i (network index i + 1): a +15 sword (and every other one a +15 shield), a full +15 set;
// one in ten charges (action 72), the others swing (action 40).
void spawn_crowd(engine::World& w) {
  w.add_message<orv::net::NetEvent>();
  w.insert_resource(orv::menu::MenuOptions{});
  w.insert_resource(orv::actors::Actors{});
  Buffs buffs;
  const orv::bmd::SharedBmd body = crowd_body_model();
  const engine::Entity root = w.resource<orv::world::TerrainMap>().root;
  for (int i = 0; i < kCrowd; ++i) {
    const auto index = static_cast<std::uint16_t>(i + 1);
    orv::actors::Actor actor;
    actor.kind = orv::actors::ActorKind::Player;
    actor.player_look = true;
    actor.index = index;
    actor.body = i % 5;
    actor.look[orv::actors::kRightHand] = crowd_item(0, 5);
    if (i % 2 == 0) actor.look[orv::actors::kLeftHand] = crowd_item(6, 1);
    for (std::size_t slot = orv::actors::kHelm; slot <= orv::actors::kBoots; ++slot) {
      actor.look[slot] = crowd_item(static_cast<std::uint8_t>(5 + slot), 10);
    }
    const bool charging = i % 10 == 0;
    orv::assets::Animated model;
    model.model = body;
    model.looping = true;
    model.action = charging ? 72 : 40;
    model.speed = 10.0f;
    model.frame = 0.01f * static_cast<float>(i);
    const float f = static_cast<float>(i);
    const engine::Entity e = w.spawn(std::move(actor), std::move(model),
                                     engine::Transform::from_xyz(12400 + 80 * (f - 10 * std::floor(f / 10)),
                                                                 12400 + 80 * std::floor(f / 10), 0),
                                     engine::ChildOf{root});
    w.resource_mut<orv::actors::Actors>().by_index[index] = e;
    std::vector<std::uint8_t>& list = buffs.by_index[index];
    if (i % 4 != 3) list.push_back(i % 4 == 1 ? 56 : 55);
    if (i % 4 == 2) list.push_back(56);
    list.push_back(std::array<std::uint8_t, 5>{1, 4, 8, 58, 3}[static_cast<std::size_t>(i) % 5]);
    if (charging) buffs.stages[index] = static_cast<std::uint8_t>((i / 10) % 3);
  }
  w.insert_resource(std::move(buffs));
  w.flush();
}

// A buff packet: effect `effect` on or off for object `index`.
orv::net::NetEvent crowd_buff_packet(std::uint16_t index, bool on, std::uint8_t effect) {
  return orv::net::Raw{{0xC1, 7, 0x07, static_cast<std::uint8_t>(on ? 1 : 0), static_cast<std::uint8_t>(index >> 8),
                        static_cast<std::uint8_t>(index & 0xFF), effect}};
}

using CrowdSystem = void (*)(engine::World&);
constexpr std::array<std::pair<const char*, CrowdSystem>, 10> kCrowdSystems{{
    {"forget_unused_poses_ms", &forget_unused_poses},
    {"track_buffs_ms", &track_buffs},
    {"tint_buffed_characters_ms", &tint_buffed_characters},
    {"show_buff_visuals_ms", &show_buff_visuals},
    {"plus15_extras_ms", &plus15_extras},
    {"glow_full_armour_sets_ms", &glow_full_armour_sets},
    {"trail_weapon_blurs_ms", &trail_weapon_blurs},
    {"update_sprites_ms", &update_sprites},
    {"update_ribbons_ms", &update_ribbons},
    {"draw_effect_batches_ms", &draw_effect_batches},
}};

// One frame: ten other characters stunned, one tick due, every system run and timed in turn.
std::array<double, kCrowdSystems.size()> crowd_frame(engine::World& w, int frame) {
  Clock& clock = w.resource_mut<Clock>();
  clock.ticks_due = 1;
  clock.tick_count += 1;
  const int now = (frame % (kCrowd / kStunnedAtOnce)) * kStunnedAtOnce;
  const int before = ((frame + kCrowd / kStunnedAtOnce - 1) % (kCrowd / kStunnedAtOnce)) * kStunnedAtOnce;
  for (int k = 0; k < kStunnedAtOnce; ++k) {
    w.write(crowd_buff_packet(static_cast<std::uint16_t>(before + k + 1), false, 61));
    w.write(crowd_buff_packet(static_cast<std::uint16_t>(now + k + 1), true, 61));
  }
  // The crowd moves on as the model update moves it (not timed): a frame of 40 ms, one tick.
  for (auto [e, model] : w.query<orv::assets::Animated>()) orv::assets::advance_animation(model, kCrowdFrameSeconds);
  std::array<double, kCrowdSystems.size()> ms{};
  for (std::size_t i = 0; i < kCrowdSystems.size(); ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    w.run_system(kCrowdSystems[i].second);
    w.flush();
    ms[i] = since(t0);
  }
  w.update_messages();
  return ms;
}

void BM_CrowdGearAndBuffsFrame(benchmark::State& state) {
  engine::log::init({.filter = "error"});
  DataFolder data;
  write_crowd_textures(data.dir / "Data");
  engine::World w;
  build_map(w);
  spawn_crowd(w);
  shared_rng_reset();
  int frame = 0;
  for (; frame < 30; ++frame) crowd_frame(w, frame);  // sprites, rings, blurs and batches at their steady count
  std::array<double, kCrowdSystems.size()> total{};
  double best = 0.0;
  int frames = 0;
  for (auto _ : state) {
    const auto ms = crowd_frame(w, frame++);
    double sum = 0.0;
    for (std::size_t i = 0; i < ms.size(); ++i) {
      total[i] += ms[i];
      sum += ms[i];
    }
    best = frames == 0 ? sum : std::min(best, sum);
    ++frames;
    state.SetIterationTime(sum / 1000.0);
  }
  if (frames == 0) return;
  double all = 0.0;
  for (std::size_t i = 0; i < total.size(); ++i) {
    state.counters[kCrowdSystems[i].first] = total[i] / frames;
    all += total[i];
  }
  state.counters["total_ms"] = all / frames;
  state.counters["best_ms"] = best;
  const Scene& scene = w.resource<Scene>();
  state.counters["sprites"] = static_cast<double>(scene.sprites.size());
  state.counters["ribbons"] = static_cast<double>(scene.joints.size());
  std::size_t tinted = 0, blurs = 0;
  for ([[maybe_unused]] auto [e, tint] : w.query<const orv::assets::Tint>()) ++tinted;
  for (auto [e, blur] : w.query<const Blur>()) blurs += blur.points.size() >= 2 ? 1 : 0;
  const std::size_t quads = batch_quads(w);
  state.counters["tinted"] = static_cast<double>(tinted);
  state.counters["blurs"] = static_cast<double>(blurs);
  state.counters["quads"] = static_cast<double>(quads);
}

// The crowd's frame as a system of the engine's frame loop: its systems' times and its number.
struct CrowdRun {
  int frame = 0;
  std::array<double, kCrowdSystems.size()> ms{};
};

void crowd_frame_system(engine::World& w) {
  CrowdRun& run = w.resource_mut<CrowdRun>();
  const int frame = run.frame++;
  const auto ms = crowd_frame(w, frame);
  w.resource_mut<CrowdRun>().ms = ms;
}

void BM_CrowdFrameUploaded(benchmark::State& state) {
  engine::log::init({.filter = "error"});
  DataFolder data;
  write_crowd_textures(data.dir / "Data");
  std::unique_ptr<engine::App> app = effects_app(crowd_frame_system);
  if (!app->finish() || !app->world().has_resource<engine::RenderDiagnostics>()) {
    state.SkipWithError("no Vulkan device");
    return;
  }
  engine::World& w = app->world();
  w.insert_resource(CrowdRun{});
  build_map(w, true);
  spawn_crowd(w);
  shared_rng_reset();
  for (int k = 0; k < 30; ++k) app->update();  // sprites, rings, blurs and batches at their steady count
  double systems = 0.0, draw = 0.0, prepare = 0.0, best = 0.0;
  int frames = 0;
  for (auto _ : state) {
    app->update();
    const auto& ms = w.resource<CrowdRun>().ms;
    double sum = 0.0;
    for (double m : ms) sum += m;
    const double p = w.resource<engine::RenderDiagnostics>().prepare_ms;
    systems += sum;
    draw += ms.back();
    prepare += p;
    best = frames == 0 ? sum + p : std::min(best, sum + p);
    ++frames;
    state.SetIterationTime((sum + p) / 1000.0);
  }
  if (frames == 0) return;
  state.counters["systems_ms"] = systems / frames;
  state.counters["draw_effect_batches_ms"] = draw / frames;
  state.counters["prepare_ms"] = prepare / frames;
  state.counters["best_ms"] = best;
  state.counters["quads"] = static_cast<double>(batch_quads(w));
}

// What 40 frames of the crowd leave, folded into one number: every sprite, ribbon (its tail too),
// blur band and tint after each frame, and the batch meshes. A change meant to keep the results
// must keep it (run with --benchmark_format=json to read every digit).
struct CrowdDigest {
  std::uint64_t h = 14695981039346656037ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&v, sizeof v);
  }
  void text(std::string_view t) {
    value(t.size());
    bytes(t.data(), t.size());
  }
  void anchor(const Anchor& a) {
    value(a.tag);
    value(a.entity.bits());
    value(a.bone);
    value(a.offset);
  }
  template <class T>
  void list(const std::vector<T>& v) {
    value(v.size());
    if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
  }
};

void digest_crowd(CrowdDigest& d, engine::World& w) {
  const Scene& scene = w.resource<Scene>();
  d.value(scene.sprites.size());
  for (const Sprite& s : scene.sprites) {
    d.anchor(s.anchor);
    d.text(s.texture);
    d.value(s.life);
    d.value(s.pos);
    d.value(s.velocity);
    d.value(s.size);
    d.value(s.angle);
    d.value(s.colour);
    d.value(s.blend);
    d.value(s.age);
  }
  d.value(scene.joints.size());
  for (const Joint& j : scene.joints) {
    d.anchor(j.anchor);
    d.value(j.id);
    d.value(j.kind);
    d.text(j.texture);
    d.value(j.life);
    d.value(j.head);
    d.value(j.direction);
    d.value(j.speed);
    d.value(j.width);
    d.value(j.colour);
    d.value(j.tail.size());
    for (std::size_t i = 0; i < j.tail.size(); ++i) d.value(j.tail[i]);
  }
  for (auto [e, blur] : w.query<const Blur>()) {
    d.value(e.bits());
    d.value(blur.source.bits());
    d.value(blur.points.size());
    for (const BlurPair& p : blur.points) d.value(p);
  }
  for (auto [e, tint] : w.query<const orv::assets::Tint>()) {
    d.value(e.bits());
    d.value(tint.colour);
  }
  std::vector<std::string> keys;
  for (const auto& [key, entity] : scene.batches) keys.push_back(key);
  std::ranges::sort(keys);
  for (const std::string& key : keys) {
    const auto* mesh3d = w.get<engine::Mesh3d>(scene.batches.at(key));
    const engine::Mesh* mesh = mesh3d ? w.resource<engine::Assets<engine::Mesh>>().get(mesh3d->mesh) : nullptr;
    d.text(key);
    if (mesh == nullptr) continue;
    d.list(mesh->positions);
    d.list(mesh->uv0);
    d.list(mesh->colors);
    d.list(mesh->indices);
  }
}

// The crowd's digest over frames 30 to 69 (one run; its time means nothing).
void BM_CrowdDigest(benchmark::State& state) {
  engine::log::init({.filter = "error"});
  DataFolder data;
  write_crowd_textures(data.dir / "Data");
  engine::World w;
  build_map(w);
  spawn_crowd(w);
  shared_rng_reset();
  CrowdDigest d;
  for (auto _ : state) {
    for (int frame = 0; frame < 70; ++frame) {
      crowd_frame(w, frame);
      if (frame >= 30) digest_crowd(d, w);
    }
  }
  state.counters["digest"] = static_cast<double>(d.h & ((std::uint64_t{1} << 48) - 1));
}

BENCHMARK(BM_EffectsFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectsFrameUploaded)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpawnEffects)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WingsAndRibbonsFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdGearAndBuffsFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdFrameUploaded)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdDigest)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
