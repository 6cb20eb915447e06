// The HUD's frame in the world: 30 buffs in the icon row with their clocks running (one icon
// hovered, so its tip is kept up too), 50 floating combat numbers rising over the actors (those
// that fade out are replaced), and 100 name labels over actors, placed on the canvas and
// projected through the camera. One app update runs every HUD system of the frame.
#include "canvas/world_text.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/buffs/buff_icons.hpp"
#include "hud/hud_plugin.hpp"
#include "hud/hud_types.hpp"
#include "hud/numbers/points.hpp"
#include "hud_core/buff_clocks.hpp"
#include "item_info/buff_effects.hpp"
#include "screen/screen.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orv;

constexpr int kBuffs = 30;
constexpr int kLabels = 100;
constexpr std::size_t kPoints = 50;

// 30 buff types the row shows (kinds 0 and 1), none of the hidden ones.
std::vector<std::uint8_t> bench_buff_types() {
  std::vector<std::uint8_t> types;
  for (std::uint8_t t = 1; types.size() < kBuffs; ++t)
    if (t != 7 && t != 12 && t != 13 && t != 19 && t != 20 && t != 27 && t != 28 && t != 32 && t != 33) types.push_back(t);
  return types;
}

void provide_bench_buff_table() {
  orv::tables::BuffEffectTable rows;
  for (std::uint8_t t : bench_buff_types())
    rows[t] = {"Buff " + std::to_string(t), {"A line about it", "Another line"}, static_cast<std::uint8_t>(t % 2)};
  item_info::provide_buff_effects(item_info::complete_buff_effects(rows));
}

struct HudScene {
  engine::App app;
  std::uint32_t spawned = 0;

  // Keeps 50 floating numbers in the air: each one that faded out is replaced over another actor.
  void top_up_points() {
    engine::World& w = app.world();
    const std::size_t alive = w.query<const hud::Point>().count();
    if (alive >= kPoints) return;
    const hud::Sheets sheets = w.resource<hud::Sheets>();
    auto commands = w.commands();
    for (std::size_t i = alive; i < kPoints; ++i, ++spawned) {
      const int at = static_cast<int>(spawned % kLabels);
      const glm::vec3 position{float(at % 10) * 100.0f - 450.0f, 150.0f, float(at / 10) * 100.0f - 450.0f};
      hud::spawn_point(commands, sheets, position, true, 100 + spawned % 9000, {1.0f, 0.9f, 0.3f}, 15.0f);
    }
    w.flush();
  }

  HudScene() {
    provide_bench_buff_table();
    app.add_plugins(engine::TransformPlugin{});
    screen::init_screen_state(app);
    app.add_plugins(hud::HudPlugin{});
    app.world().insert_resource(engine::TimeUpdateStrategy{1.0 / 60.0});
    engine::World& w = app.world();
    engine::Window window;
    window.resolution.physical_width = 1920;
    window.resolution.physical_height = 1080;
    w.spawn(std::move(window), engine::PrimaryWindow{});

    const engine::Entity camera = w.spawn(engine::Camera3d{}, engine::Transform::from_xyz(0.0f, 300.0f, 1600.0f));
    engine::PerspectiveProjection lens;
    lens.aspect_ratio = 1920.0f / 1080.0f;
    lens.far = 10000.0f;
    engine::ComputedCamera computed;
    computed.valid = true;
    computed.target_size = {1920, 1080};
    computed.viewport_size = {1920, 1080};
    computed.clip_from_view = engine::projection_matrix(engine::Projection::from(lens));
    w.insert(camera, computed);

    screen::set_next_screen(w, screen::Screen::World);
    app.update();

    // The hero's buffs, each with a clock that runs for minutes.
    auto& buffs = w.init_resource<effects::Buffs>();
    auto& clocks = w.resource_mut<hud::BuffClock>();
    for (std::uint8_t t : bench_buff_types()) {
      buffs.by_index[512].push_back(t);
      clocks.clocks[t] = {0.0, 600u};
    }
    // 100 actors with name labels above them.
    for (int i = 0; i < kLabels; ++i) {
      const engine::Entity actor =
          w.spawn(engine::Transform::from_xyz(float(i % 10) * 100.0f - 450.0f, 0.0f, float(i / 10) * 100.0f - 450.0f));
      canvas::WorldText text;
      text.anchor = canvas::EntityAnchor{actor, 180.0f};
      text.size = 10.0f;
      engine::ComputedNode laid;
      laid.size = {60.0f, 14.0f};
      w.spawn(engine::Node{}, laid, engine::Text{"Actor " + std::to_string(i)}, engine::TextFont{},
              engine::TextColor{}, text);
    }
    app.update();  // builds the icon row
    // The pointer rests on the first icon.
    for (auto [e, icon] : w.query<const hud::BuffIcon>()) {
      w.insert(e, engine::Interaction::Hovered);
      break;
    }
    top_up_points();
    app.update();
  }
};

void BM_HudFrame30Buffs50Numbers100Labels(benchmark::State& state) {
  HudScene scene;
  for (auto _ : state) {
    scene.top_up_points();
    scene.app.update();
  }
  const std::size_t icons = scene.app.world().count<hud::BuffIcon>();
  state.counters["icons"] = static_cast<double>(icons);
  std::size_t placed = 0;
  for (auto [e, text, node] : scene.app.world().query<const canvas::WorldText, const engine::Node>())
    if (node.display == engine::Display::Flex && node.left != engine::Val::Auto) ++placed;
  state.counters["labels_placed"] = static_cast<double>(placed);
  state.counters["points"] = static_cast<double>(scene.app.world().query<const hud::Point>().count());
}
BENCHMARK(BM_HudFrame30Buffs50Numbers100Labels)->Unit(benchmark::kMicrosecond);

}  // namespace
