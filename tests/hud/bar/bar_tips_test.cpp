// The bar's tips: the figures' texts, the box's width and its place kept on the canvas, the box
// shown only while a tip node is under the pointer, and the gauge under the pointer as the wiki's
// look-up spot with its name.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/bar/bar_tips.hpp"
#include "hud/hud_plugin.hpp"
#include "hud/hud_types.hpp"
#include "engine/window/window.hpp"
#include "screen/screen.hpp"
#include "ui/art.hpp"
#include "web/under.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace orv;
using hud::Figure;

// Checks the tips from the inside out: first the text for a figure, then the box computed from
// text length and node, then show_bar_tips joining both through the Interaction of a Tip node.
// That system writes to one TipBox entity and its Text child, so shown text and place are read
// back from there. The last test runs the full HUD plugin, where moving the window's cursor and
// updating the app fills web::Under with the gauge's name and guide page.
TEST(BarTips, ExperienceBounds) {
  canvas::Stats s;
  s.level = 1;
  EXPECT_EQ(hud::bar_tip_text(Figure::Experience, s, {}), "EXP:0 / 100");
  // Experience 5 lies far below what level 256 starts from, so the text shows the level's starting
  // figure instead: 264 * 255 * 255 * 10 = 171,666,000.
  s.level = 256;
  s.experience = 5;
  EXPECT_EQ(hud::bar_tip_text(Figure::Experience, s, {}), "EXP:171666000 / 173680400");
  // At level 0 the next threshold is 0 and the lower bound does not lift the figure, so 5 stays as
  // it is.
  s.level = 0;
  EXPECT_EQ(hud::bar_tip_text(Figure::Experience, s, {}), "EXP:5 / 0");
  s.ag = 7, s.max_ag = 30;
  EXPECT_EQ(hud::bar_tip_text(Figure::Ability, s, {}), "AG: 7/30");
}

// The width is 5 units a byte plus 4: 10 bytes give 54, from 156 to 210, and an empty text still
// leaves a box 4 wide. Life and shield keep a fixed left edge whatever the length, while the shop
// button's box is centred on its node at 504.
TEST(BarTips, BoxWidthAndPlace) {
  struct Case {
    const char* what;
    Figure figure;
    canvas::Virt node;
    std::size_t bytes;
    float x0, x1;
  };
  // The mana box is 224 wide and is pushed left until it ends at 640, so it begins at 416. With
  // 200 bytes the width is 1004, more than the canvas: the left edge stops at 0 and the right one
  // runs over.
  const Case cases[] = {
      {"life orb", Figure::Life, {158, 432, 203, 471}, 10, 156, 210},
      {"44 bytes over the mana orb", Figure::Mana, {437, 432, 482, 471}, 44, 416, 640},
      {"shield tube", Figure::Shield, {204, 431, 220, 470}, 8, 182, 226},
      {"experience", Figure::Experience, {2, 471, 631, 479}, 20, 278, 382},
      {"shop button, 16 bytes", Figure::Fixed, {489, 429, 519, 470}, 16, 462, 546},
      {"missing game text", Figure::Life, {158, 432, 203, 471}, 0, 156, 160},
      {"wider than the canvas", Figure::Fixed, {489, 429, 519, 470}, 200, 0, 1004},
  };
  for (const Case& c : cases) {
    // Only the number of bytes matters to the box, so any filler letter will do.
    const canvas::Virt box = hud::bar_tip_box(c.figure, c.node, std::string(c.bytes, 'x'));
    EXPECT_FLOAT_EQ(box.x0, c.x0) << c.what;
    EXPECT_FLOAT_EQ(box.x1, c.x1) << c.what;
    EXPECT_EQ(box.y0, 415.0f);
    EXPECT_EQ(box.y1, 430.0f);
  }
}

TEST(BarTips, BoxFollowsTheHoveredTip) {
  engine::World world;
  world.init_resource<canvas::Stats>().sd = 3;
  engine::Node hidden;
  hidden.display = engine::Display::None;
  const engine::Entity box = world.spawn(hidden, canvas::Virt{0, 415, 120, 430}, hud::TipBox{});
  // The text is a child of the box, and the system reaches it through that link.
  const engine::Entity text = world.spawn(engine::Node{}, engine::Text{}, engine::ChildOf{box});
  const engine::Entity tube = world.spawn(canvas::Virt{204, 431, 220, 470}, engine::Interaction::None, hud::Tip{Figure::Shield, {}});

  world.run_system(hud::show_bar_tips);
  EXPECT_EQ(world.get<engine::Node>(box)->display, engine::Display::None);

  *world.get_mut<engine::Interaction>(tube) = engine::Interaction::Hovered;
  world.run_system(hud::show_bar_tips);
  EXPECT_EQ(world.get<engine::Node>(box)->display, engine::Display::Flex);
  EXPECT_EQ(world.get<engine::Text>(text)->text, "SD: 3/0");  // shown even with no shield maximum
  // "SD: 3/0" has 7 bytes, so the box is 39 wide: 182 to 221, replacing the rect it was spawned
  // with.
  EXPECT_EQ(*world.get<canvas::Virt>(box), (canvas::Virt{182, 415, 221, 430}));

  *world.get_mut<engine::Interaction>(tube) = engine::Interaction::None;
  // Leaving the node only hides the box; text and place are written again on the next hover.
  world.run_system(hud::show_bar_tips);
  EXPECT_EQ(world.get<engine::Node>(box)->display, engine::Display::None);
  EXPECT_EQ(world.get<engine::Text>(text)->text, "SD: 3/0");  // kept while hidden
}

// Pressed counts as under the pointer, as Hovered does. On a phone the tip of a Fixed button is
// held back; the second run, with the variable removed and nothing else changed, shows it, so the
// setting must not be remembered from the first run.
TEST(BarTips, PhoneHoldsBackAButtonsTip) {
  ::setenv("ORV_PHONE", "1", 1);
  engine::World world;
  world.init_resource<canvas::Stats>();
  engine::Node hidden;
  hidden.display = engine::Display::None;
  const engine::Entity box = world.spawn(hidden, canvas::Virt{0, 415, 120, 430}, hud::TipBox{});
  world.spawn(canvas::Virt{489, 429, 519, 470}, engine::Interaction::Pressed, hud::Tip{Figure::Fixed, "ORV Item Shop(X)"});
  world.run_system(hud::show_bar_tips);
  ::unsetenv("ORV_PHONE");
  EXPECT_EQ(world.get<engine::Node>(box)->display, engine::Display::None);
  world.run_system(hud::show_bar_tips);
  EXPECT_EQ(world.get<engine::Node>(box)->display, engine::Display::Flex);
  EXPECT_EQ(*world.get<canvas::Virt>(box), (canvas::Virt{462, 415, 546, 430}));
}

// The bar as the HUD builds it, in the world screen of a 640 x 480 window: the gauge or the
// experience zone under the pointer is the look-up spot "bar", named as the wiki's hint names it.
TEST(BarTips, TheGaugeUnderThePointerIsTheLookUpSpotByItsName) {
  engine::App app;
  screen::init_screen_state(app);
  // No picture is found through this reader, so the bar is built without an install. It is set
  // before the plugin is added, as the nodes are built in the first update.
  app.world().init_resource<ui::InterfaceArt>().reader = [](std::string_view) -> std::optional<ui::ArtPixels> { return std::nullopt; };
  app.add_plugins(hud::HudPlugin{});
  engine::Window window;
  window.resolution.physical_width = 640;
  window.resolution.physical_height = 480;
  const engine::Entity w = app.world().spawn(std::move(window), engine::PrimaryWindow{});
  app.update();
  // The request takes effect in the next update, so the HUD is on the world screen only after it.
  screen::set_next_screen(app.world(), screen::Screen::World);
  app.update();
  app.world().resource_mut<canvas::Stats>().max_sd = 50;  // the shield tube counts only with a shield

  struct Case {
    float x, y;
    const char* label;
    const char* page;
  };
  // At 640 x 480 the scale is 1, so cursor pixels are canvas units: x = 180 lies within the life
  // orb's 158 to 203, and y = 475 within the experience zone's 471 to 479.
  for (const Case& c : {Case{180, 450, "Life", "guide-health-mana-and-ag.html"}, Case{460, 450, "Mana", "guide-health-mana-and-ag.html"},
                        Case{428, 450, "AG", "guide-health-mana-and-ag.html"}, Case{212, 450, "SD", "guide-health-mana-and-ag.html"},
                        Case{300, 475, "Experience", "guide-experience.html"}}) {
    app.world().get_mut<engine::Window>(w)->cursor_position = glm::vec2(c.x, c.y);
    app.update();
    const web::Under* under = app.world().get_resource<web::Under>();
    // Stops here when the resource is absent, since the next line reads through the pointer.
    ASSERT_NE(under, nullptr) << c.label;
    const auto spot = std::find_if(under->entries.begin(), under->entries.end(), [](const auto& e) { return e.first == "bar"; });
    ASSERT_NE(spot, under->entries.end()) << c.label;
    EXPECT_EQ(spot->second.label, c.label);
    EXPECT_EQ(spot->second.target, web::WikiTarget{web::GuidePage{c.page}}) << c.label;
  }

  // Without a shield maximum the shield tube is no look-up spot (its tip still shows).
  app.world().resource_mut<canvas::Stats>().max_sd = 0;
  // The same point that gave "SD" above, so the missing maximum is the only difference.
  app.world().get_mut<engine::Window>(w)->cursor_position = glm::vec2(212, 450);
  app.update();
  EXPECT_EQ(app.world().resource<web::Under>().find("bar"), nullptr);
}

}  // namespace
