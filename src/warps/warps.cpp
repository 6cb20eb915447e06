#include "warps/warps.hpp"

#include "assets/asset_context.hpp"
#include "assets/models/model_builder.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/log/log.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/terrain/terrain.hpp"
#include "screen/screen.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::warps {
namespace {

constexpr const char* kLog = "orv_client::warps";
constexpr float kX = 22300.0f, kY = 3000.0f, kHeight = 350.0f;

struct Part {
  std::string_view file;
  float offset;
  bool top;
};
constexpr Part kParts[] = {{"NPC/warp01.bmd", 0.0f, false},
                           {"NPC/warp02.bmd", 4.0f, false},
                           {"NPC/warp01.bmd", 8.0f, false},
                           {"NPC/warp02.bmd", 12.0f, false},
                           {"NPC/warp03.bmd", 20.0f, true}};

std::uint32_t xorshift(std::uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

}  // namespace

std::array<PartNumbers, 4> warp_part_numbers() {
  std::uint32_t state = kWarpSeed;
  const auto draw = [&] {
    state = xorshift(state);
    return static_cast<float>(state % 10000) / 10000.0f;
  };
  std::array<PartNumbers, 4> out{};
  for (PartNumbers& n : out) {
    n.scale = std::floor(50.0f * draw()) / 100.0f + 1.3f;
    n.spin = std::floor(80.0f * draw()) / 10.0f;
  }
  return out;
}

void despawn_warps(engine::World& world) {
  std::vector<engine::Entity> parts;
  for (auto [e, warp] : world.query<const Warp>()) parts.push_back(e);
  auto cmd = world.commands();
  for (engine::Entity e : parts) cmd.entity(e).despawn();
}

void build_warp(engine::World& world) {
  // What the gate is built from: the map and its root, and its grids while it stands on map 3.
  // The map resource also changes each frame the ground lights move, which leaves the gate be.
  struct BuiltOn {
    std::uint16_t map = 0;
    engine::Entity root = engine::Entity::null();
    std::vector<std::uint8_t> attributes, attributes_at_load;
    bool operator==(const BuiltOn&) const = default;
  };
  std::optional<BuiltOn>& built = world.local<std::optional<BuiltOn>>();
  if (!world.resource_changed<world::TerrainMap>()) return;
  const auto* map = world.get_resource<world::TerrainMap>();
  BuiltOn now;
  if (map) {
    now.map = map->record.map;
    now.root = map->root;
    if (now.map == 3) {
      now.attributes = map->terrain.attributes;
      now.attributes_at_load = map->terrain.attributes_at_load;
    }
  }
  if (built && *built == now) return;
  built = std::move(now);
  despawn_warps(world);
  if (!map || map->record.map != 3) return;
  auto ctx = assets::asset_context(world, "warps::build_warp");
  if (!ctx) return;
  const glm::vec3 light = world::terrain_light_at(*map, kX, kY);
  // The generator's pairs go to the lower parts whose model was read, in table order.
  const std::array<PartNumbers, 4> numbers = warp_part_numbers();
  std::size_t drawn = 0;
  auto cmd = world.commands();
  for (const Part& part : kParts) {
    const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, part.file);
    if (!model) {
      ORV_LOG(warn, kLog, "warps: no {}", part.file);
      continue;
    }
    const PartNumbers n = part.top ? PartNumbers{0.9f, 0.0f} : numbers[drawn++];
    Warp warp{light, 0.0f, n.spin, n.scale, part.top};
    engine::Transform place = engine::Transform::from_translation({kX, kY + part.offset, kHeight});
    place.scale = glm::vec3(warp.scale);
    auto root = cmd.spawn(place, engine::Visibility::Inherited);
    if (world.alive(map->root)) root.insert(engine::ChildOf{map->root});
    warp.meshes = assets::build_static_model(*ctx, cmd, root.id(), *model, assets::model_folder_of(part.file)).entities;
    cmd.entity(root.id()).insert(std::move(warp));
  }
  const float ground = map->terrain.heights.size() >= terrain::kCells ? terrain::terrain_height_at(map->terrain, kX, kY) : 0.0f;
  ORV_LOG(info, kLog, "warps: Ebrith's Huldrim warp at (223, 30) (5 effects 350 up, ground {} there, light ({:.2f}, {:.2f}, {:.2f}))",
          ground, light.r, light.g, light.b);
}

float warp_angle(float angle, float spin, float dt) {
  const float a = std::fmod(angle + (spin + 4.0f) * dt * 25.0f, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

glm::vec3 warp_colour(glm::vec3 base, std::uint64_t ms) {
  const double t = static_cast<double>(ms);
  const auto pulse = [&](float c, double rate) { return std::clamp(c + 0.2f * static_cast<float>(std::sin(rate * t)) + 0.01f, 0.0f, 1.0f); };
  return {pulse(base.r, 0.0011), pulse(base.g, 0.0017), pulse(base.b, 0.0013)};
}

void spin_warps(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  if (!time) return;
  // The clock's 64-bit seconds: the 32-bit ones lose the milliseconds after a few hours' play.
  const auto ms = static_cast<std::uint64_t>(time->elapsed_secs_f64 * 1000.0);
  // A fixed tilt of 10 degrees, then the spin about the part's own up axis (the map is z-up).
  const glm::quat tilt(0.99619f, 0.08716f, 0.0f, 0.0f);
  std::vector<std::pair<glm::vec3, engine::Handle<engine::StandardMaterial>>> pulses;
  for (auto [e, warp, place] : world.query<Warp, engine::Transform>()) {
    warp.angle = warp_angle(warp.angle, warp.spin, time->delta_secs);
    place.rotation = tilt * glm::angleAxis(glm::radians(warp.angle), glm::vec3(0.0f, 0.0f, 1.0f));
    place.scale = glm::vec3(warp.scale);
    if (warp.steady) continue;
    const glm::vec3 c = warp_colour(warp.light, ms);
    for (engine::Entity mesh : warp.meshes)
      if (const auto* own = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(mesh)) pulses.emplace_back(c, own->material);
  }
  if (auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>())
    for (const auto& [c, handle] : pulses)
      if (engine::StandardMaterial* m = materials->get_mut(handle)) m->base_color = engine::Color::linear_rgba(c.r, c.g, c.b, 1.0f);
}

void WarpsPlugin::build(engine::App& app) {
  const engine::Condition in_world = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::Update, {build_warp, spin_warps}).chain().run_if(in_world);
  app.add_systems(engine::OnExit(screen::Screen::World), despawn_warps);
}

}  // namespace orv::warps
