// The cells' items as drawn: models through the item camera when their files exist, framed
// stand-ins with the short name (and the count under it) when not, the tints and counts with them, rebuilt only when what
// they show changed, and gone when the world screen is left.
#include "assets/cache.hpp"
#include "assets/shading/material_extensions.hpp"
#include "canvas/text_metrics.hpp"
#include "canvas/on_top.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/image/image.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/text.hpp"
#include "fixtures/bmd_writer.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/equipment.hpp"
#include "items/item_models.hpp"
#include "ui/art.hpp"
#include "support/log_capture.hpp"
#include "windows/windows_rig.hpp"
#include "windows_core/item_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace orv;
using namespace orv::windows;

items::Item view_item(std::uint8_t group, std::uint16_t index, std::uint8_t durability) {
  items::Item it;
  it.group = group;
  it.index = index;
  it.durability = durability;
  return it;
}

struct ViewsRig : windows_test::WindowsRig {
  ViewsRig() { open().inventory_open = true; }
  inventory::Inventory& inv() { return world().resource_mut<inventory::Inventory>(); }
  std::vector<engine::Entity> tints() {
    std::vector<engine::Entity> out;
    for (auto [e, colour] : world().query<const engine::BackgroundColor>(engine::With<CellTint>{}, engine::Without<ItemStandIn>{}))
      out.push_back(e);
    return out;
  }
  // The count's nodes: digit pictures (their source rectangles' left edges) and anything else.
  std::vector<float> count_digits() {
    std::vector<float> out;
    for (auto [e, image] : world().query<const engine::ImageNode>(engine::With<CellTint>{}, engine::With<canvas::OnTop>{}))
      out.push_back(image.rect ? image.rect->min.x : -1.0f);
    return out;
  }
  std::size_t count_nodes() { return with<CellTint, canvas::OnTop>().size(); }
  std::string stand_in_label(engine::Entity box) {
    const auto* children = world().get<engine::Children>(box);
    if (!children || children->entities.empty()) return "";
    return world().get<engine::Text>(children->entities[0])->text;
  }
  // The caches a model is built into.
  void with_model_assets() {
    world().insert_resource(engine::Assets<engine::Mesh>{});
    world().insert_resource(engine::Assets<engine::StandardMaterial>{});
    world().insert_resource(engine::Assets<engine::Image>{});
    world().insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world().insert_resource(assets::Cache{});
  }
  bool item_camera_drawing() {
    for (auto [e, camera] : world().query<const engine::Camera>(engine::With<ItemCamera>{})) return camera.is_active;
    return false;
  }
};

TEST(ItemViews, WithoutAModelAStandInNamesTheItemOverItsTint) {
  ViewsRig t;
  const items::Item potion = view_item(14, 7, 5);  // on no quick slot's list
  t.inv().items[20] = potion;
  t.frame();
  const auto boxes = t.with<ItemStandIn>();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(t.stand_in_label(boxes[0]), inventory::short_item_name(potion));
  const canvas::Virt cell = *t.world().get<canvas::Virt>(boxes[0]);
  EXPECT_EQ(cell, (canvas::Virt{465 + 20 * 0, 200 + 20, 485, 240})) << "bag slot 20: column 0, row 1";
  ASSERT_EQ(t.tints().size(), 1u);
  EXPECT_EQ(t.count_nodes(), 0u) << "the digit sheet is missing: no count, in pictures or in words";
  EXPECT_FALSE(t.item_camera_drawing());

  // Nothing changed: nothing is rebuilt.
  t.frame();
  EXPECT_EQ(t.with<ItemStandIn>(), boxes);

  // Held: the cell keeps its stand-in, which follows the pointer; the tint and count go.
  t.open().held = {true, kOwnInventory, 20};
  t.pointer(100, 100);
  t.frame();
  t.frame();
  const auto held = t.with<ItemStandIn>();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_NE(held, boxes) << "rebuilt for the held item";
  EXPECT_TRUE(t.tints().empty());
  EXPECT_EQ(t.count_nodes(), 0u);
  const canvas::Virt moved = *t.world().get<canvas::Virt>(held[0]);
  EXPECT_FLOAT_EQ((moved.x0 + moved.x1) / 2, 100);
  EXPECT_FLOAT_EQ(moved.width(), 20 * 1.4285715f);
}

// A box of one bone as the item model of one kind (the first sword's unless named), in a game-data
// folder of the test.
struct SwordData {
  std::filesystem::path dir;
  explicit SwordData(std::uint8_t group = 0, std::uint16_t index = 0) {
    dir = std::filesystem::path(testing::TempDir()) / "orv_item_views_data";
    std::filesystem::remove_all(dir);
    const auto row = items::item_model_file(group, index);
    EXPECT_TRUE(row);
    fixtures::FxModel m;
    m.actions = {{1, false, {}}};
    fixtures::FxBone bone;
    bone.keys = {{fixtures::FxKey{}}};
    m.bones = {bone};
    fixtures::FxMesh mesh;
    for (glm::vec3 p : {glm::vec3(-10, -4, -40), glm::vec3(10, -4, -40), glm::vec3(10, 4, 40), glm::vec3(-10, 4, 40)})
      mesh.vertices.push_back({0, p});
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.triangles = {{3, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 1, 2, 0}}, {3, {0, 2, 3, 0}, {0, 0, 0, 0}, {0, 2, 3, 0}}};
    mesh.texture = "blade.jpg";  // a skin texture would not be drawn on an item
    m.meshes = {mesh};
    const std::filesystem::path file = dir / std::string(row->path);
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = fixtures::bmd_file_plain(m);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ::setenv("ORV_DATA", dir.c_str(), 1);
  }
  ~SwordData() {
    ::unsetenv("ORV_DATA");
    std::filesystem::remove_all(dir);
  }
};

// The digit sheet there: over a model the count is its digits' pictures, cut from the sheet; a
// stack of one shows none. A stand-in says its count in words, on a line under its name, in a size
// at which the name's lines and the count's fit its box, and no digit lies over it.
TEST(ItemViews, TheCountIsCutFromTheDigitSheetOrSaidUnderAStandInsName) {
  SwordData data(14, 46);
  ViewsRig t;
  t.with_model_assets();
  t.world().insert_resource(ui::InterfaceArt{{}, [](std::string_view file) -> std::optional<ui::ArtPixels> {
    if (file != "newui_number1.OZT") return std::nullopt;
    return ui::ArtPixels{engine::make_image(360, 42, engine::ImageFormat::rgba8), 120, 14};
  }});
  t.inv().items[20] = view_item(14, 46, 15);
  t.inv().items[21] = view_item(14, 46, 1);
  const items::Item stack = view_item(14, 7, 12);  // a kind without a model here, in one cell
  t.inv().items[23] = stack;
  t.frame();
  ASSERT_EQ(t.with<ItemView>().size(), 2u);
  auto digits = t.count_digits();
  std::ranges::sort(digits);
  EXPECT_EQ(digits, (std::vector<float>{36.0f, 180.0f})) << "15: the cells of 1 and 5, the stand-in's 12 in none";
  EXPECT_EQ(t.count_nodes(), 2u);

  const auto boxes = t.with<ItemStandIn>();
  ASSERT_EQ(boxes.size(), 1u);
  const engine::Entity label = t.world().get<engine::Children>(boxes[0])->entities.at(0);
  EXPECT_EQ(t.world().get<engine::Text>(label)->text, inventory::short_item_name(stack));
  const auto* spans = t.world().get<engine::Children>(label);
  ASSERT_TRUE(spans && spans->size() == 1u);
  EXPECT_EQ(t.world().get<engine::TextSpan>(spans->entities[0])->text, "\nx12");
  // Inside the box's frame of one unit: the name's lines, wrapped to its width, and the count's.
  const float size = t.world().get<canvas::CanvasText>(label)->size;
  const ItemStandIn& box = *t.world().get<ItemStandIn>(boxes[0]);
  const float w = box.x1 - box.x0 - 2.0f, h = box.y1 - box.y0 - 2.0f;
  const std::size_t lines = canvas::wrap_text(inventory::short_item_name(stack), canvas::WrapFont::Regular, w * 10.0f / size).size() + 1;
  EXPECT_LE(static_cast<float>(lines) * 1.05f * size, h) << lines << " lines at " << size << " in " << w << " x " << h;
  EXPECT_GE(size, 4.0f);
}

TEST(ItemViews, RaisingAStatLiftsTheRedTintOfAWornItemAtOnce) {
  ViewsRig t;
  canvas::Stats& s = t.world().resource_mut<canvas::Stats>();
  s.name = "Hero", s.level = 10, s.class_code = 1, s.strength = 5, s.agility = 100;
  t.inv().items[item_info::slot::kRightHand] = view_item(0, 0, 20);
  t.frame();
  ASSERT_EQ(t.tints().size(), 1u);
  EXPECT_EQ(t.world().get<engine::BackgroundColor>(t.tints()[0])->color, engine::Color::linear_rgba(1, 0, 0, 64.0f / 255));
  t.world().resource_mut<canvas::Stats>().strength = 100;
  t.frame();
  EXPECT_TRUE(t.tints().empty());
}

TEST(ItemViews, LeavingTheWorldRemovesThemAndTheWorldRebuildsThemOnReturn) {
  ViewsRig t;
  t.inv().items[20] = view_item(14, 3, 5);  // also the first quick slot's potion
  t.frame();
  ASSERT_EQ(t.with<ItemStandIn>().size(), 2u);
  t.go(screen::Screen::Select);
  EXPECT_TRUE(t.with<CellTint>().empty());
  EXPECT_TRUE(t.with<ItemStandIn>().empty());
  t.go(screen::Screen::Playing);
  t.frame();
  EXPECT_EQ(t.with<ItemStandIn>().size(), 1u) << "the quick slot again; the inventory is closed now";
}

TEST(ItemViews, AModelDrawsOnTheItemLayerThroughTheItemCamera) {
  SwordData data;
  ViewsRig t;
  t.with_model_assets();
  t.inv().items[12] = view_item(0, 0, 20);
  orv::test::LogCapture capture;
  t.frame();
  EXPECT_EQ(capture.count("windows: 0/0"), 0) << "a model fitted into its cells is drawn so, not logged";
  EXPECT_TRUE(t.with<ItemStandIn>().empty());
  const auto views = t.with<ItemView>();
  ASSERT_EQ(views.size(), 1u);
  const ItemView& view = *t.world().get<ItemView>(views[0]);
  EXPECT_EQ((std::tuple{view.kind, view.slot, view.x0, view.y0}), (std::tuple{kOwnInventory, std::uint8_t{12}, 465.0f, 200.0f}));
  const auto* meshes = t.world().get<engine::Children>(views[0]);
  ASSERT_TRUE(meshes && !meshes->entities.empty());
  for (engine::Entity m : meshes->entities)
    EXPECT_EQ(*t.world().get<engine::RenderLayers>(m), engine::RenderLayers::layer(kItemLayer));
  EXPECT_TRUE(t.item_camera_drawing());
  EXPECT_NE(t.world().get<engine::Transform>(views[0])->scale, glm::vec3(1.0f)) << "placed in its cell";

  const engine::Entity mesh = meshes->entities[0];
  t.go(screen::Screen::Select);
  EXPECT_TRUE(t.with<ItemView>().empty()) << "leaving the world";
  EXPECT_FALSE(t.world().alive(mesh)) << "the meshes go with their model";
  EXPECT_FALSE(t.item_camera_drawing());
  t.go(screen::Screen::Playing);
  t.open().inventory_open = true;
  t.frame();
  ASSERT_EQ(t.with<ItemView>().size(), 1u) << "back in the world";
  EXPECT_TRUE(t.item_camera_drawing());

  t.inv().items.clear();
  t.frame();
  EXPECT_TRUE(t.with<ItemView>().empty());
  EXPECT_FALSE(t.item_camera_drawing()) << "nothing to draw";
}

}  // namespace
