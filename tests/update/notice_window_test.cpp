// The update window as the notice system draws it on the login screen: a message box of the
// game's pictures under one pickable root over the whole window, each picture cut from its art (or
// the parchment repeated at its own size), at the box's place and stacking; the plain panel where
// the top picture is missing; the progress bar's frame and fill from their art.
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "fixtures/ozj_writer.hpp"
#include "fixtures/ozt_writer.hpp"
#include "update/plugin.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace canvas = orv::canvas;
using namespace orv::update;

struct Window : ::testing::Test {
  fs::path data;
  engine::World world;

  void SetUp() override {
    data = fs::temp_directory_path() / ("orv-update-window-" + std::to_string(::getpid()));
    fs::remove_all(data);
    setenv("ORV_DATA", data.c_str(), 1);
    world.init_resource<engine::Assets<engine::Mesh>>();
    world.init_resource<engine::Assets<engine::StandardMaterial>>();
    world.init_resource<engine::Assets<engine::Image>>();
    world.init_resource<engine::Assets<orv::assets::AlphaTestMaterial>>();
    world.init_resource<orv::assets::Cache>();
  }
  void TearDown() override {
    unsetenv("ORV_DATA");
    fs::remove_all(data);
  }
  void art(const std::string& name) {
    const std::vector<std::uint8_t> rgba(2 * 2 * 4, 200);
    const std::vector<std::uint8_t> bytes =
        name.ends_with(".OZJ") ? orv::fixtures::ozj_file(rgba, 2, 2, false) : orv::fixtures::ozt_file(rgba, 2, 2);
    fs::create_directories(data / "Interface");
    std::ofstream(data / "Interface" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void draw(NoticeState notice) {
    auto [tx, rx] = engine::channel<UpdateEvent>();
    UpdateState state;
    state.sender = tx;
    state.receiver = std::move(rx);
    state.notice = std::move(notice);
    world.insert_resource(std::move(state));
    world.run_system(update_notice_system);
    world.flush();
  }
  // Every picture node: its image's canvas rectangle, source in texels, tiling and z.
  struct Pic {
    canvas::Virt place;
    engine::ImageNode image;
    std::int32_t z;
    engine::Entity parent;
    bool own_size;
  };
  std::vector<Pic> pictures() {
    std::vector<Pic> out;
    for (auto [e, image, place, z, up] :
         world.query<const engine::ImageNode, const canvas::Virt, const engine::GlobalZIndex, const engine::ChildOf>())
      out.push_back({place, image, z.value, up.parent, world.has<canvas::OwnTileSize>(e)});
    std::ranges::sort(out, [](const Pic& a, const Pic& b) { return std::pair{a.place.y0, a.z} < std::pair{b.place.y0, b.z}; });
    return out;
  }
};

engine::ImageRect texels(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

TEST_F(Window, TheMessageBoxStandsOnItsPicturesUnderOneRoot) {
  for (const char* name : {"newui_msgbox_top.OZT", "newui_msgbox_back.OZJ", "newui_msgbox_middle.OZT", "newui_msgbox_bottom.OZT"})
    art(name);
  // A title row and three body rows (n = 4): two middle bands, the box 147 high at scale 1, its
  // top-left corner at (205, 141).
  draw(NoticeFailed{"one\ntwo\nthree"});

  engine::Entity root{};
  std::size_t roots = 0;
  for (auto [e, z] : world.query<const engine::GlobalZIndex>(engine::With<engine::FocusPolicy>{}, engine::With<canvas::OnTop>{},
                                                            engine::Without<engine::ChildOf>{})) {
    root = e;
    ++roots;
    EXPECT_EQ(z.value, 90);
    EXPECT_EQ(world.get<engine::Node>(e)->width, engine::Val::percent(100)) << "the whole window";
    EXPECT_FALSE(world.has<canvas::Virt>(e));
    EXPECT_FALSE(world.has<engine::BackgroundColor>(e)) << "nothing drawn behind the box";
  }
  ASSERT_EQ(roots, 1u);
  for (auto [e, fill, place] : world.query<const engine::BackgroundColor, const canvas::Virt>())
    EXPECT_NE(place, (canvas::Virt{0, 0, 640, 480})) << "no fill over the canvas behind the box";

  const std::vector<Pic> got = pictures();
  ASSERT_EQ(got.size(), 5u);
  const struct {
    canvas::Virt place;
    std::optional<engine::ImageRect> source;  // none: repeated at its own size
    std::int32_t z;
  } want[] = {
      {{205, 141, 435, 208}, texels(0, 0, 690, 201), 92},  // the top
      {{205, 143, 427, 280}, std::nullopt, 91},            // the parchment, (0,2)-(222,h-8)
      {{205, 208, 435, 223}, texels(0, 0, 690, 45), 92},   // the middle bands
      {{205, 223, 435, 238}, texels(0, 0, 690, 45), 92},
      {{205, 238, 435, 288}, texels(0, 0, 690, 150), 92},  // the foot
  };
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].place, want[i].place);
    EXPECT_EQ(got[i].z, want[i].z);
    EXPECT_EQ(got[i].parent, root);
    if (want[i].source) {
      EXPECT_EQ(got[i].image.image_mode.kind, engine::NodeImageMode::Kind::Auto);
      ASSERT_TRUE(got[i].image.rect);
      EXPECT_EQ(*got[i].image.rect, *want[i].source);
      EXPECT_FALSE(got[i].own_size);
    } else {
      EXPECT_EQ(got[i].image.image_mode.kind, engine::NodeImageMode::Kind::Tiled);
      EXPECT_EQ(got[i].image.image_mode.stretch_value, 1.0f);
      EXPECT_TRUE(got[i].own_size) << "the placement leaves its own size";
      EXPECT_FALSE(got[i].image.rect);
    }
  }
  // The rows and the buttons stand on the root too.
  std::size_t texts = 0;
  for (auto [e, text, up] : world.query<const engine::Text, const engine::ChildOf>()) texts += up.parent == root;
  EXPECT_EQ(texts, 4u);
}

// A failure of many lines makes a box too tall for the login: it shrinks until it stands in the
// 429 rows above the bar, and its two buttons shrink with it on its foot.
TEST_F(Window, ATallBoxShrinksToTheLoginWithItsTwoButtonsOnItsFoot) {
  art("newui_msgbox_bottom.OZT");
  std::string text;
  for (int i = 0; i < 34; ++i) text += "a\n";
  draw(NoticeFailed{text + "ab"});  // 35 rows and the title: n = 36, m = 36, h = 657
  const float h = 657.0f, sigma = 429.0f / h, x0 = 320.0f - 115.0f * sigma;
  const std::vector<Pic> got = pictures();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].place.x0, x0, 1e-3f);
  EXPECT_NEAR(got[0].place.y0, (67.0f + 15.0f * 36.0f) * sigma, 1e-3f);
  EXPECT_NEAR(got[0].place.x1, x0 + 230.0f * sigma, 1e-3f);
  EXPECT_NEAR(got[0].place.y1, 429.0f, 1e-3f);
  std::map<Btn, canvas::Virt> buttons;
  for (auto [e, kind, place] : world.query<const BtnKind, const canvas::Virt>()) buttons[kind.kind] = place;
  ASSERT_EQ(buttons.size(), 2u);
  for (const auto& [kind, bx] : {std::pair{Btn::Retry, 6.0f}, std::pair{Btn::Anyway, 116.0f}}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const canvas::Virt& b = buttons.at(kind);
    EXPECT_NEAR(b.x0, x0 + bx * sigma, 1e-3f);
    EXPECT_NEAR(b.y0, (h - 50.0f) * sigma, 1e-3f);
    EXPECT_NEAR(b.x1 - b.x0, 108.0f * sigma, 1e-3f);
    EXPECT_NEAR(b.y1 - b.y0, 29.0f * sigma, 1e-3f);
  }
}

TEST_F(Window, WithoutItsTopPictureThePlainPanelCoversTheBox) {
  art("newui_msgbox_bottom.OZT");
  draw(NoticeFailed{"broke"});  // two rows: the box 117 high at (205, 156)
  const std::vector<Pic> got = pictures();
  ASSERT_EQ(got.size(), 1u) << "the missing pictures are left out";
  EXPECT_EQ(got[0].place, (canvas::Virt{205, 223, 435, 273}));
  std::size_t panels = 0;
  for (auto [e, fill, place, z] :
       world.query<const engine::BackgroundColor, const canvas::Virt, const engine::GlobalZIndex>(engine::With<engine::BorderColor>{})) {
    if (fill.color != engine::Color::linear_rgba(0.06f, 0.05f, 0.04f, 0.97f)) continue;  // the buttons' plain faces
    ++panels;
    EXPECT_EQ(place, (canvas::Virt{205, 156, 435, 273}));
    EXPECT_EQ(z.value, 91);
  }
  EXPECT_EQ(panels, 1u);
}

TEST_F(Window, TheShowcaseBarIsItsFrameAndItsFillCutFromTheirPictures) {
  art("Progress_Back.OZJ");
  art("Progress.OZJ");
  world.insert_resource(ShowcaseUp{true, "tip"});
  draw(NoticeDownloading{25, 100});
  const std::vector<Pic> got = pictures();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].place, (canvas::Virt{160, 424, 480, 450}));
  EXPECT_EQ(*got[0].image.rect, texels(0, 0, 600, 48));
  EXPECT_EQ(got[0].z, 92);
  EXPECT_EQ(got[1].place, (canvas::Virt{164.27f, 433.75f, 164.27f + 73.6f, 440.25f}));
  EXPECT_EQ(*got[1].image.rect, texels(24, 18, 576, 30));
  EXPECT_EQ(got[1].z, 93);
}

}  // namespace
