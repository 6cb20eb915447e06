#include "warps/warps.hpp"

#include "assets/asset_context.hpp"
#include "assets/model_builder.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "orv/bmd_files.hpp"
#include "orv/terrain.hpp"
#include "screen/screen.hpp"
#include "world/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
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
  if (!world.resource_changed<world::TerrainMap>()) return;
  despawn_warps(world);
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!map || map->record.map != 3) return;
  auto ctx = assets::asset_context(world, "warps::build_warp");
  if (!ctx) return;
  const glm::vec3 light = world::terrain_light_at(*map, kX, kY);
  const std::array<PartNumbers, 4> numbers = warp_part_numbers();
  auto cmd = world.commands();
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    const Part& part = kParts[i];
    const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, part.file);
    if (!model) {
      ORV_LOG(warn, kLog, "warps: no {}", part.file);
      continue;
    }
    Warp warp{light, 0.0f, part.top ? 0.0f : numbers[i].spin, part.top ? 0.9f : numbers[i].scale, part.top};
    engine::Transform place = engine::Transform::from_translation({kX, kY + part.offset, kHeight});
    place.scale = glm::vec3(warp.scale);
    auto root = cmd.spawn(place, engine::Visibility::Inherited, warp);
    if (world.alive(map->root)) root.insert(engine::ChildOf{map->root});
    assets::build_static_model(*ctx, cmd, root.id(), *model, assets::model_folder_of(part.file));
  }
  const float ground = map->terrain.heights.size() >= terrain::kCells ? terrain::terrain_height_at(map->terrain, kX, kY) : 0.0f;
  ORV_LOG(info, kLog, "warps: Ebrith's Huldrim warp at (223, 30) (5 effects 350 up, ground {} there, light ({:.2f}, {:.2f}, {:.2f}))",
          ground, light.r, light.g, light.b);
}

void spin_warps(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  if (!time) return;
  const float ms = time->elapsed_secs * 1000.0f;
  for (auto [e, warp, place] : world.query<Warp, engine::Transform>()) {
    warp.angle = std::fmod(warp.angle + (warp.spin + 4.0f) * time->delta_secs * 25.0f, 360.0f);
    const float sway_x = 0.2f * std::sin(ms * 0.0011f) + 0.01f;
    const float sway_y = 0.2f * std::sin(ms * 0.0017f) + 0.01f;
    const float sway_z = 0.2f * std::sin(ms * 0.0013f) + 0.01f;
    place.rotation = glm::quat(glm::radians(glm::vec3(sway_x, sway_y, warp.angle + sway_z)));
  }
}

void WarpsPlugin::build(engine::App& app) {
  const engine::Condition in_world = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::Update, {build_warp, spin_warps}).chain().run_if(in_world);
  app.add_systems(engine::OnExit(screen::Screen::World), despawn_warps);
}

}  // namespace orv::warps
