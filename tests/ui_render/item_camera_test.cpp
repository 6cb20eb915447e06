// The items of the bag cells drawn on lavapipe: a model through the item camera over the ordinary
// interface (a panel under the cell) and under an on-top node, with the world's camera drawing
// first and still the one world camera the world's features find; an item without a model file
// as a framed box with its name, inside its own cell.
#include "assets/assets_plugin.hpp"
#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "engine/render/capture_frame.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/ozj_writer.hpp"
#include "hud/hud_plugin.hpp"
#include "inventory/inventory.hpp"
#include "inventory/item_desc.hpp"
#include "items/item_models.hpp"
#include "screen/screen.hpp"
#include "ui/ui_plugin.hpp"
#include "windows/windows_plugin.hpp"
#include "windows_core/item_view.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orv;
namespace fs = std::filesystem;

struct Px {
  int r, g, b;
};

Px pixel_at(const engine::ImageData& image, int x, int y) {
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= image.width || static_cast<std::uint32_t>(y) >= image.height)
    return {-1, -1, -1};
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

std::string text_of(Px p) { return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")"; }
bool greenish(Px p) { return p.g > p.r + 40 && p.g > p.b + 40; }
bool blueish(Px p) { return p.b > p.r + 40 && p.b > p.g + 40; }
// The name's letters: a pale grey, apart from the gold frame.
bool light(Px p) { return std::min({p.r, p.g, p.b}) > 150 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 30; }
// The stand-in's frame: a pale gold, far from the panel and the cell tint.
// The bag's panel: dark, neither the model's green nor the letters.
bool panel(Px p) { return std::max({p.r, p.g, p.b}) < 90 && !greenish(p); }
bool goldish(Px p) { return p.r > 200 && p.g > 170 && p.b > 120 && p.b + 15 < p.g; }

void write_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first sword kind's model: a green cube of 50 units on one bone, in a data folder of its own.
fs::path write_sword_data() {
  const fs::path dir = fs::path(testing::TempDir()) / "orv_item_camera_data";
  fs::remove_all(dir);
  fixtures::FxModel m;
  m.actions = {{1, false, {}}};
  fixtures::FxBone bone;
  bone.keys = {{fixtures::FxKey{}}};
  m.bones = {bone};
  fixtures::FxMesh cube;
  cube.texture = "green.jpg";
  const float h = 25.0f;
  for (int i = 0; i < 8; ++i) cube.vertices.push_back({0, {i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h}});
  cube.normals = {{0, {0, 0, 1}}};
  cube.uvs = {{0.5f, 0.5f}};
  const std::uint16_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& f : faces) {
    cube.triangles.push_back({3, {f[0], f[1], f[2], 0}, {}, {}});
    cube.triangles.push_back({3, {f[0], f[2], f[3], 0}, {}, {}});
  }
  m.meshes = {cube};
  write_file(dir / std::string(items::item_model_file(0, 0)->path), fixtures::bmd_file_plain(m));
  std::vector<std::uint8_t> green;
  for (int i = 0; i < 16; ++i) green.insert(green.end(), {40, 210, 40, 255});
  write_file(dir / "Item" / "green.OZJ", fixtures::ozj_file(green, 4, 4, false));
  return dir;
}

class ItemCameraOnScreen : public testing::Test {
 protected:
  void SetUp() override {
    engine::log::init({.filter = "warn", .to_stderr = true});
    data_ = write_sword_data();
    ::setenv("ORV_DATA", data_.c_str(), 1);
    app_ = std::make_unique<engine::App>();
    app_->add_plugins(engine::TransformPlugin{});
    engine::WindowPlugin window;
    window.headless = true;
    window.primary_window.resolution.physical_width = 640;
    window.primary_window.resolution.physical_height = 480;
    app_->add_plugins(std::move(window));
    app_->add_plugins(engine::RenderPlugin{.validation = false, .prefer_software = true});
    ASSERT_TRUE(world().has_resource<engine::RenderDiagnostics>()) << "no Vulkan device";
    app_->add_plugins(engine::UiPlugin{.load_system_fonts = true});
    app_->add_plugins(engine::UiRenderPlugin{});
    app_->add_plugins(assets::AssetsPlugin{});
    screen::init_screen_state(*app_);
    app_->add_plugins(hud::HudPlugin{});
    app_->add_plugins(ui::UiPlugin{});
    app_->add_plugins(windows::WindowsPlugin{});
    world().insert_resource(engine::ClearColor{engine::colors::black});
    world().resource_mut<engine::NextState<screen::Screen>>().set(screen::Screen::Playing);
  }
  void TearDown() override {
    app_.reset();
    ::unsetenv("ORV_DATA");
    fs::remove_all(data_);
  }
  engine::World& world() { return app_->world(); }

  engine::ImageData frame() { return render_test::capture_frame(*app_); }

  fs::path data_;
  std::unique_ptr<engine::App> app_;
};

engine::Entity spawn_quad(engine::World& world, canvas::Virt rect, engine::Color colour, std::int32_t z) {
  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  return world.spawn(std::move(node), rect, engine::BackgroundColor{colour}, engine::GlobalZIndex{z});
}

TEST_F(ItemCameraOnScreen, TheModelAndTheStandInDrawInTheirCellsOverThePanel) {
  // The world's camera first, as the game's main camera is.
  engine::Camera main;
  main.order = 0;
  main.clear_color = engine::ClearColorConfig::custom(engine::colors::black);
  const engine::Entity world_camera = world().spawn(engine::Camera3d{}, main, engine::Transform{});
  app_->update();

  // The inventory at 450: the sword's 1 x 3 cell from (465, 200), a second sword kind without a
  // model file two cells further at (505, 200); the bag's own panel behind them.
  world().resource_mut<windows::Open>().inventory_open = true;
  inventory::Inventory inv;
  items::Item sword;
  sword.durability = 20;
  inv.items[12] = sword;
  items::Item blade = sword;
  blade.index = 1;
  inv.items[14] = blade;
  world().insert_resource(inv);
  frame();
  frame();

  std::optional<glm::vec3> placed;
  for (auto [e, view, transform] : world().query<const windows::ItemView, const engine::Transform>()) placed = transform.translation;
  ASSERT_TRUE(placed) << "the sword's model was not built";
  const glm::vec3 at = *placed;
  const int cx = static_cast<int>(std::lround(320 + at.x)), cy = static_cast<int>(std::lround(240 - at.y));
  ASSERT_TRUE(cx > 465 && cx < 485 && cy > 200 && cy < 260) << "the model's centre " << cx << "," << cy << " lies in its cell";

  // An on-top node over the model's left part.
  engine::Entity top = spawn_quad(world(), {static_cast<float>(cx - 12), static_cast<float>(cy - 3), static_cast<float>(cx - 3),
                                            static_cast<float>(cy + 3)},
                                  engine::Color::linear_rgb(0.05f, 0.05f, 0.8f), 60);
  world().insert(top, canvas::OnTop{});
  frame();
  const engine::ImageData img = frame();
  ASSERT_EQ(img.width, 640u);

  EXPECT_TRUE(greenish(pixel_at(img, cx + 1, cy))) << "the model over the panel: " << text_of(pixel_at(img, cx + 1, cy));
  EXPECT_TRUE(greenish(pixel_at(img, cx + 5, cy - 5))) << text_of(pixel_at(img, cx + 5, cy - 5));
  EXPECT_TRUE(panel(pixel_at(img, 458, 230))) << "the panel beside it: " << text_of(pixel_at(img, 450, 190));
  EXPECT_TRUE(blueish(pixel_at(img, cx - 6, cy))) << "the on-top node over the model: " << text_of(pixel_at(img, cx - 6, cy));

  // The stand-in: one framed box over the second cell with the item's name, nothing of it outside.
  std::vector<windows::ItemStandIn> stand_ins;
  for (auto [e, box] : world().query<const windows::ItemStandIn>()) stand_ins.push_back(box);
  ASSERT_EQ(stand_ins.size(), 1u);
  EXPECT_EQ(stand_ins[0].slot, 14);
  const int x0 = static_cast<int>(stand_ins[0].x0), y0 = static_cast<int>(stand_ins[0].y0);
  const int x1 = static_cast<int>(stand_ins[0].x1), y1 = static_cast<int>(stand_ins[0].y1);
  ASSERT_TRUE(x0 == 505 && y0 == 200 && x1 > x0 && y1 > y0) << x0 << "," << y0 << " .. " << x1 << "," << y1;
  std::vector<std::string> labels;
  for (auto [e, text] : world().query<const engine::Text>())
    if (const auto* parent = world().get<engine::ChildOf>(e); parent && world().has<windows::ItemStandIn>(parent->parent))
      labels.push_back(text.text);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0], inventory::short_item_name(blade));
  EXPECT_FALSE(labels[0].empty());
  const int my = (y0 + y1) / 2;
  EXPECT_TRUE(goldish(pixel_at(img, x0, my))) << "the frame's left edge: " << text_of(pixel_at(img, x0, my));
  EXPECT_TRUE(goldish(pixel_at(img, x1 - 1, my))) << "the frame's right edge: " << text_of(pixel_at(img, x1 - 1, my));
  int lit = 0, lit_outside = 0;
  for (int y = y0 - 6; y < y1 + 6; ++y)
    for (int x = x0 - 6; x < x1 + 6; ++x) {
      const bool inside = x > x0 && x < x1 - 1 && y > y0 && y < y1 - 1;
      if (light(pixel_at(img, x, y))) ++(inside ? lit : lit_outside);
    }
  EXPECT_GT(lit, 3) << "the name's letters inside the frame";
  EXPECT_EQ(lit_outside, 0);
  EXPECT_TRUE(panel(pixel_at(img, x0 - 4, my))) << "the panel left of the cell: " << text_of(pixel_at(img, x0 - 4, my));
  EXPECT_TRUE(panel(pixel_at(img, x1 + 3, my))) << "the panel right of the cell: " << text_of(pixel_at(img, x1 + 3, my));

  // The item camera draws, and the world's features still find one world camera.
  bool item_camera_drawing = false;
  for (auto [e, camera] : world().query<const engine::Camera>(engine::With<windows::ItemCamera>{})) item_camera_drawing = camera.is_active;
  EXPECT_TRUE(item_camera_drawing);
  EXPECT_EQ(engine::first_active_camera_3d(world()), world_camera);
  EXPECT_TRUE(engine::sole_active_camera_3d(world()));
}

}  // namespace
