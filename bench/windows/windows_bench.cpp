// A world frame with the inventory, the character window and the vault open (the vault holding a
// row of items, the bag half full) and an item carried on the pointer, which moves a little each
// frame. Every picture is there (a small plain one each), so the panels are the real ones. One app
// update runs every window system of the frame.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/image/image.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "inventory/inventory.hpp"
#include "items/item.hpp"
#include "menu/menu_options.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "ui/art.hpp"
#include "ui/ui_plugin.hpp"
#include "windows/windows_plugin.hpp"
#include "windows_core/components.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <benchmark/benchmark.h>

#include <optional>
#include <string_view>

namespace {

using namespace orv;

std::optional<ui::ArtPixels> bench_art(std::string_view) {
  engine::ImageData img = engine::make_image(6, 6, engine::ImageFormat::rgba8);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = 200;
  return ui::ArtPixels{std::move(img), 2, 2};
}

items::Item bench_item(std::uint16_t index, std::uint8_t group) {
  items::Item item;
  item.index = index;
  item.group = group;
  item.level = 7;
  item.durability = 20;
  return item;
}

struct WindowsScene {
  engine::App app;
  engine::Entity window;
  int frames = 0;

  WindowsScene() {
    app.add_plugins(engine::InputPlugin{});
    screen::init_screen_state(app);
    app.add_plugins(ui::UiPlugin{});
    app.add_plugins(windows::WindowsPlugin{});
    engine::World& w = app.world();
    w.init_resource<canvas::Typing>();
    w.insert_resource(ui::InterfaceArt{{}, &bench_art});
    w.init_resource<menu::MenuOptions>();
    w.init_resource<chat::ChatLog>();
    w.init_resource<player::HeroControl>();
    auto& stats = w.init_resource<canvas::Stats>();
    stats.class_code = 1;
    stats.level = 120;
    stats.pelk = 123456;
    engine::Window win;
    win.resolution.physical_width = 1024;
    win.resolution.physical_height = 768;
    window = w.spawn(std::move(win), engine::PrimaryWindow{});
    w.resource_mut<engine::NextState<screen::Screen>>().set(screen::Screen::Playing);
    app.update();

    // Half the bag filled, the worn slots too; the vault holds a row of items and some pelk.
    auto& inventory = w.init_resource<inventory::Inventory>();
    for (std::uint8_t slot = 0; slot < 12; ++slot) inventory.items[slot] = bench_item(slot, static_cast<std::uint8_t>(slot % 12));
    for (std::uint8_t slot = windows::kBagFirst; slot < windows::kBagFirst + 32; ++slot)
      inventory.items[slot] = bench_item(static_cast<std::uint16_t>(slot % 7), 14);
    w.init_resource<windows::Vault>().pelk = 5000;
    windows::SideWindow vault;
    vault.name = "vault";
    vault.npc_name = "Vault keeper";
    windows::WindowGrid grid = *windows::make_window_grid(windows::kVaultGrid, 15.0f, 45.0f, 8, 15);
    for (std::uint8_t slot = 0; slot < 8; ++slot) grid.items[slot] = bench_item(slot, 0);
    vault.grids.push_back(std::move(grid));
    auto& open = w.resource_mut<windows::Open>();
    open.side = std::move(vault);
    open.inventory_open = true;
    open.character_open = true;
    open.held = {true, windows::kOwnInventory, windows::kBagFirst};
    app.update();
    app.update();
  }

  void frame() {
    ++frames;
    w().get_mut<engine::Window>(window)->cursor_position = glm::vec2(300.0f + float(frames % 40), 300.0f);
    app.update();
  }
  engine::World& w() { return app.world(); }
};

void BM_WindowsFrameInventoryCharacterVaultCarried(benchmark::State& state) {
  WindowsScene scene;
  for (auto _ : state) scene.frame();
  state.counters["parts"] = static_cast<double>(scene.w().query<const windows::WinPart>().count());
  const auto& open = scene.w().resource<windows::Open>();
  state.counters["inventory"] = open.inventory_open ? 1 : 0;
  state.counters["character"] = open.character_open ? 1 : 0;
  state.counters["vault"] = windows::side_is(open, "vault") ? 1 : 0;
  state.counters["carried"] = open.held.held ? 1 : 0;
}
BENCHMARK(BM_WindowsFrameInventoryCharacterVaultCarried)->Unit(benchmark::kMicrosecond);

}  // namespace
