// The HUD's fixed nodes: built once at start-up without the game's pictures (each part drawn
// white, the engine's default image), hidden until the world screen shows them, hidden again
// when it is left (which empties the HUD's play state).
#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/visibility.hpp"
#include "engine/image/image.hpp"
#include "engine/log/log.hpp"
#include "engine/text/font_store.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/hud_plugin.hpp"
#include "hud/hud_types.hpp"
#include "hud/targets/summons.hpp"
#include "hud_core/buff_clocks.hpp"
#include "hud_core/hit_texts.hpp"
#include "screen/screen.hpp"
#include "shell/test_env.hpp"
#include "ui/art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orv;

std::optional<ui::ArtPixels> no_pictures(std::string_view) { return std::nullopt; }

class MainBar : public testing::Test {
 protected:
  void SetUp() override {
    screen::init_screen_state(app);
    app.world().init_resource<ui::InterfaceArt>().reader = no_pictures;
    app.add_plugins(hud::HudPlugin{});
    app.update();
  }
  engine::World& w() { return app.world(); }
  void go_to(screen::Screen s) {
    screen::set_next_screen(w(), s);
    app.update();
  }
  std::vector<engine::Visibility> hud_visibility() {
    std::vector<engine::Visibility> out;
    // The phone's big experience digit has its own rule.
    for (auto [e, v] : w().query<const engine::Visibility>(engine::With<canvas::HudPart>{}, engine::Without<hud::ExpTenthBig>{}))
      out.push_back(v);
    return out;
  }
  engine::App app;
};

TEST_F(MainBar, BuildsWithoutPicturesInTheWhiteDefaultImage) {
  const hud::Sheets& sheets = w().resource<hud::Sheets>();
  for (const auto& image : sheets.images) EXPECT_EQ(image, engine::Handle<engine::Image>{});

  std::vector<canvas::Virt> buttons;
  for (auto [e, rect, button] : w().query<const canvas::Virt, const hud::BarButton>()) buttons.push_back(rect);
  ASSERT_EQ(buttons.size(), 5u);
  std::ranges::sort(buttons, {}, &canvas::Virt::x0);
  for (std::size_t i = 0; i + 1 < buttons.size(); ++i) EXPECT_EQ(buttons[i].x1, buttons[i + 1].x0);
  EXPECT_EQ(buttons.front().x0, 489.0f);
  EXPECT_EQ(buttons.back().x1, 639.0f);

  // Every picture of the bar (its three pieces, orbs, tubes, experience fill, buttons, the corner
  // frame, the pet frames and the raven's icon) is the default image, untinted: it draws white,
  // with nothing of the client's own drawn over or under it.
  std::size_t pictures = 0;
  for (auto [e, image] : w().query<const engine::ImageNode>(engine::With<canvas::HudPart>{})) {
    ++pictures;
    EXPECT_EQ(image.image, engine::Handle<engine::Image>{});
    EXPECT_EQ(image.color, engine::colors::white);
    EXPECT_FALSE(w().has<engine::BackgroundGradient>(e));
    EXPECT_FALSE(w().has<engine::BorderColor>(e));
    EXPECT_FALSE(w().has<engine::Children>(e)) << "no letters on a missing picture";
  }
  EXPECT_EQ(pictures, 6u + 4u + 1u + 5u + 3u + 1u);
  std::size_t gauges = 0;
  for (auto [e, image, gauge] : w().query<const engine::ImageNode, const hud::Gauge>()) {
    ++gauges;
    EXPECT_FALSE(image.rect.has_value());
  }
  EXPECT_EQ(gauges, 4u);
  auto fill = w().single<const canvas::Virt>(engine::With<hud::ExpBar>{});
  ASSERT_TRUE(fill);
  EXPECT_EQ(std::get<1>(*fill), (canvas::Virt{2, 473, 2, 477}));
  std::size_t numbers = 0;
  for (auto [e, n] : w().query<const hud::BarNumber>()) {
    ++numbers;
    EXPECT_TRUE(n.glyphs.empty());
  }
  EXPECT_EQ(numbers, 9u);
}

// Each of the 23 pictures the builder asks for is named once in a warn line when it is missing.
TEST(MainBarWarnings, EachMissingPictureIsNamed) {
  engine::log::init({});
  static std::vector<std::string> warned;
  warned.clear();
  const int layer = engine::log::add_layer([](const engine::log::Record& r) {
    if (r.message.find("its part draws white") != std::string_view::npos) warned.emplace_back(r.message);
  });
  engine::App app;
  screen::init_screen_state(app);
  app.world().init_resource<ui::InterfaceArt>().reader = no_pictures;
  app.add_plugins(hud::HudPlugin{});
  app.update();
  engine::log::remove_layer(layer);
  EXPECT_EQ(warned.size(), 23u);
  EXPECT_EQ(std::ranges::count(warned, std::string("hud: texture Interface/newui_menu_SD.OZJ not found, its part draws white")), 1);
}

// The menu buttons' pictures: four frames of 30 x 41 units side by side, at three texels a unit.
std::optional<ui::ArtPixels> button_sheets(std::string_view file) {
  if (!file.starts_with("partCharge1/newui_menu_Bt0")) return std::nullopt;
  return ui::ArtPixels{engine::make_image(360, 123, engine::ImageFormat::rgba8), 120, 41};
}

TEST(MainBarButtons, EachFrameHasTheShapeOfItsButton) {
  engine::App app;
  screen::init_screen_state(app);
  app.world().init_resource<ui::InterfaceArt>().reader = button_sheets;
  app.add_plugins(hud::HudPlugin{});
  app.update();
  const auto rects = [&] {
    std::vector<std::pair<canvas::Virt, engine::ImageRect>> out;
    for (auto [e, virt, image, button] : app.world().query<const canvas::Virt, const engine::ImageNode, const hud::BarButton>()) {
      EXPECT_NE(image.image, engine::Handle<engine::Image>{});
      out.emplace_back(virt, image.rect.value_or(engine::ImageRect{}));
    }
    std::ranges::sort(out, {}, [](const auto& p) { return p.first.x0; });
    return out;
  };
  const auto built = rects();
  ASSERT_EQ(built.size(), 5u);
  screen::set_next_screen(app.world(), screen::Screen::World);
  app.update();
  app.update();  // the buttons' system has picked each one's frame
  const auto shown = rects();
  ASSERT_EQ(shown.size(), 5u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto& [virt, rect] = shown[i];
    EXPECT_EQ(rect, built[i].second) << "frame 0 is the part the bar was built with";
    EXPECT_EQ(rect.min, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect.max - rect.min, 3.0f * glm::vec2(virt.x1 - virt.x0, virt.y1 - virt.y0)) << "the node's 30 x 41 shape";
  }
}

TEST_F(MainBar, ShownOnlyInTheWorldScreen) {
  const auto all = [&](engine::Visibility v) {
    const auto seen = hud_visibility();
    return !seen.empty() && std::ranges::all_of(seen, [v](engine::Visibility s) { return s == v; });
  };
  EXPECT_TRUE(all(engine::Visibility::Hidden));
  EXPECT_EQ(w().resource<canvas::Stats>().level, 0);
  EXPECT_TRUE(w().resource<canvas::Stats>().name.empty());

  go_to(screen::Screen::World);
  EXPECT_TRUE(all(engine::Visibility::Inherited));
  EXPECT_TRUE(canvas::in_world());

  w().resource_mut<hud::TargetHealth>().health[7] = 100;
  w().resource_mut<hud::Held>().hits.push_back({.object = 7});
  w().resource_mut<canvas::Casting>().until = 3.0f;
  w().resource_mut<hud::Summon>().entries.push_back({9, "Goblin"});
  w().resource_mut<hud::BuffClock>().clocks[2] = hud::ClockEntry{1.0, 60};
  go_to(screen::Screen::Select);
  EXPECT_TRUE(all(engine::Visibility::Hidden));
  EXPECT_FALSE(canvas::in_world());
  EXPECT_TRUE(w().resource<hud::TargetHealth>().health.empty());
  EXPECT_TRUE(w().resource<hud::Held>().hits.empty());
  EXPECT_EQ(w().resource<canvas::Casting>().until, 0.0f);
  EXPECT_TRUE(w().resource<hud::Summon>().entries.empty());
  EXPECT_TRUE(w().resource<hud::BuffClock>().clocks.empty());

  // Between two other screens the nodes are written again and stay hidden.
  go_to(screen::Screen::Front);
  EXPECT_TRUE(all(engine::Visibility::Hidden));
}

// The interface fonts come from the "fonts" folder of the install (whose files an install keeps in
// lower case): the regular one in the engine's default slot (a file there that is no font leaves
// the slot as it was, the system's font is not taken instead), the bold one as BoldFont.
TEST(HudFonts, TheInstallsFontsAreTheDefaultAndTheBoldFont) {
  const char* source = std::getenv("ORV_TEST_SOURCE_DIR");
  const std::string font =
      test::read_text(std::filesystem::path(source && *source ? source : ".") / "src/touch/font/touch_font.ttf");
  ASSERT_FALSE(font.empty());
  test::TempDir install;
  install.mkdir("Data");
  install.write("fonts/arial.ttf", "no font");
  install.write("fonts/arial bold.ttf", font);
  test::ScopedEnv env;
  env.set("ORV_BUNDLE_DATA", install.path().string());

  engine::App app;
  screen::init_screen_state(app);
  app.world().init_resource<ui::InterfaceArt>().reader = no_pictures;
  app.world().init_resource<engine::TextPipeline>();
  app.add_plugins(hud::HudPlugin{});
  app.update();
  const engine::text::FontStore& fonts = app.world().resource<engine::TextPipeline>().fonts;
  EXPECT_FALSE(engine::text::has_default_font(fonts));
  const engine::text::FontId bold = app.world().resource<canvas::BoldFont>().font;
  EXPECT_NE(bold, engine::text::kDefaultFont);
  EXPECT_TRUE(engine::text::contains_font(fonts, bold));
}

}  // namespace
