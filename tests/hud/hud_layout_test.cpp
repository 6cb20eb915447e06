// The canvas layout: which placement a node takes by its markers and its top, what that makes of
// its rectangle in window pixels, its text size, the bar's slide and the phone's experience digit.
#include "canvas/canvas.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/hud_layout.hpp"
#include "hud/hud_types.hpp"
#include "screen/screen.hpp"
#include "safe/safe_area.hpp"
#include "shell/test_env.hpp"
#include "touch_core/touch.hpp"
#include "upright_core/upright.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

ui::WindowMetrics window_of(std::uint32_t w, std::uint32_t h) {
  ui::WindowMetrics m;
  m.physical_width = w;
  m.physical_height = h;
  return m;
}

struct Px {
  float left, top, width, height;
};
Px pixels(const hud::NodePlacement& p) {
  return {p.ox + p.sx * p.rect.x0, p.oy + p.sy * p.rect.y0, p.sx * p.rect.width(), p.sy * p.rect.height()};
}

TEST(HudLayout, BarBandAtScaleTwo) {
  const hud::LayoutFrame f = hud::layout_frame(window_of(1280, 960), {});
  const Px bar = pixels(hud::place_node(f, {0, 429, 256, 480}, std::nullopt, {}));
  EXPECT_FLOAT_EQ(bar.top, 858.0f);
  EXPECT_FLOAT_EQ(bar.top + bar.height, 960.0f);
  const Px orb = pixels(hud::place_node(f, {158, 432, 203, 471}, std::nullopt, {.hud_part = true}));
  EXPECT_FLOAT_EQ(orb.width, 90.0f);
  EXPECT_FLOAT_EQ(orb.height, 78.0f);
}

TEST(HudLayout, PlacementByMarkersAndTop) {
  // A window taller than the canvas (scale 1.6, 256 pixels below the canvas) tells the plain
  // placement (at the top) from the sliding bar's (on the bottom edge).
  const hud::LayoutFrame f = hud::layout_frame(window_of(1024, 1024), {});
  const float plain = 0.0f, sliding = 256.0f;
  struct Case {
    const char* what;
    canvas::Virt rect;
    hud::Markers markers;
    float offset;
  };
  const Case cases[] = {
      {"top exactly 429", {10, 429, 20, 440}, {}, sliding},
      {"top 428.9", {10, 428.9f, 20, 440}, {}, plain},
      {"OnBar above the band", {10, 300, 20, 310}, {.on_bar = true}, sliding},
      {"PinTop in the band", {10, 440, 20, 450}, {.pin_top = true}, plain},
      {"PinCorner in the band", {10, 440, 20, 450}, {.pin_corner = true}, plain},
      {"Stretched in the band", {10, 440, 20, 450}, {.stretched = true}, plain},
  };
  for (const Case& c : cases) {
    const hud::NodePlacement p = hud::place_node(f, c.rect, std::nullopt, c.markers);
    EXPECT_FLOAT_EQ(pixels(p).top - c.rect.y0 * p.sy, c.offset) << c.what;
  }
}

TEST(HudLayout, BarNodesMoveWhileTheBarSlides) {
  // The bar slides in the phone layout (ORV_PHONE in the world on a large window).
  ui::PlacementEnv still;
  still.phone_env = true;
  still.in_world = true;
  ui::PlacementEnv sliding = still;
  sliding.bar_slide = 0.5f;
  const auto at = [](const ui::PlacementEnv& env, canvas::Virt r) {
    return pixels(hud::place_node(hud::layout_frame(window_of(1280, 960), env), r, std::nullopt, {.hud_part = true})).top;
  };
  EXPECT_NE(at(still, {158, 432, 203, 471}), at(sliding, {158, 432, 203, 471}));

  EXPECT_FLOAT_EQ(hud::next_bar_slide(0.0f, 0.1f, true), 0.5f);
  EXPECT_FLOAT_EQ(hud::next_bar_slide(0.9f, 0.1f, true), 1.0f);
  EXPECT_FLOAT_EQ(hud::next_bar_slide(0.1f, 0.1f, false), 0.0f);
}

// The bottom bar slides away while the upright layout stands, while the phone's chat view has
// its split column, and while the touch bar is down; the chat view without its column keeps it.
TEST(HudLayout, TheBarSlidesAwayForTheSplitChatViewAndTheTouchBar) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "1");
  engine::World world;
  engine::Time time;
  time.delta_secs = 0.1f;
  world.insert_resource(time);
  struct Case {
    const char* what;
    bool upright, chat_view, column, bar_down;
    float slide;  // after one frame of 0.1 s from a standing bar
  };
  const Case cases[] = {
      {"nothing asks", false, false, false, false, 0.0f},
      {"the chat view without its column", false, true, false, false, 0.0f},
      {"the split chat view", false, true, true, false, 0.5f},
      {"the upright layout", true, false, false, false, 0.5f},
      {"the touch bar down", false, false, false, true, 0.5f},
  };
  for (const Case& c : cases) {
    safe::set_portrait_layout(c.upright);
    upright::swap_chat_view(c.chat_view);
    safe::set_split_column_width(c.column ? 300.0f : 0.0f);
    touch::set_touch_bar_down(c.bar_down);
    touch::set_bar_slide(0.0f);
    world.run_system(hud::slide_bottom_bar);
    EXPECT_FLOAT_EQ(touch::bar_slide(), c.slide) << c.what;
  }
  safe::set_portrait_layout(false);
  upright::swap_chat_view(false);
  safe::set_split_column_width(0.0f);
  touch::set_touch_bar_down(false);
  touch::set_bar_slide(0.0f);
}

TEST(HudLayout, StretchedCoversAnyWindowAndCornersTakeTheInsets) {
  ui::PlacementEnv env;
  // Screen insets (10, 20, 30, 0) beside a split chat column 300 wide.
  const safe::Insets insets = safe::safe_insets_of({10.0f, 20.0f, 30.0f, 0.0f}, 300.0f, false);
  env.safe = {insets.left, insets.top, insets.right, insets.bottom};
  const hud::LayoutFrame f = hud::layout_frame(window_of(1600, 600), env);
  const Px full = pixels(hud::place_node(f, {0, 0, 640, 480}, std::nullopt, {.stretched = true}));
  EXPECT_FLOAT_EQ(full.left, 0.0f);
  EXPECT_FLOAT_EQ(full.top, 0.0f);
  EXPECT_FLOAT_EQ(full.width, 1600.0f);
  EXPECT_FLOAT_EQ(full.height, 600.0f);

  const hud::NodePlacement corner = hud::place_node(f, {0, 0, 22, 25}, std::nullopt, {.pin_corner = true});
  EXPECT_FLOAT_EQ(corner.ox, 30.0f);  // the larger side inset, not the room left for the chat column
  EXPECT_FLOAT_EQ(corner.oy, 20.0f);
  EXPECT_FLOAT_EQ(corner.sx, f.plain.scale);
  const hud::NodePlacement top = hud::place_node(f, {0, 8, 640, 28}, std::nullopt, {.pin_top = true});
  EXPECT_FLOAT_EQ(top.ox, f.plain.x);
  EXPECT_FLOAT_EQ(top.oy, 20.0f);
}

TEST(HudLayout, CornerGrowsOnASmallTouchScreen) {
  ui::PlacementEnv env;
  env.touch_active = true;
  env.safe = {12.0f, 8.0f, 0.0f, 0.0f};
  const hud::LayoutFrame f = hud::layout_frame(window_of(800, 400), env);  // short side 400
  ASSERT_TRUE(f.small_screen);
  EXPECT_GE(f.corner_factor, 1.0f);
  EXPECT_LE(f.corner_factor, 1.6f);
  const hud::NodePlacement corner = hud::place_node(f, {0, 0, 22, 25}, std::nullopt, {.pin_corner = true});
  EXPECT_FLOAT_EQ(corner.sx, f.corner_factor);
  EXPECT_FLOAT_EQ(corner.ox, 0.0f);  // no side inset on a small screen
  EXPECT_FLOAT_EQ(corner.oy, f.inset.top);
  // The bar's own parts take the phone's placement there, not the sliding bar's.
  const hud::NodePlacement bar = hud::place_node(f, {10, 300, 20, 310}, std::nullopt, {.on_bar = true});
  EXPECT_FLOAT_EQ(bar.oy, f.plain.y);
}

TEST(HudLayout, ZoomScalesTheRectangleAndItsText) {
  const hud::LayoutFrame f = hud::layout_frame(window_of(640, 480), {});
  const hud::NodePlacement p = hud::place_node(f, {100, 100, 120, 110}, canvas::Zoom{100, 100, -2.0f}, {});
  EXPECT_EQ(p.rect, (canvas::Virt{60, 80, 100, 100}));  // a negative factor flips, re-ordered
  EXPECT_FLOAT_EQ(p.zoom, -2.0f);
}

TEST(HudLayout, TextFollowsFontScale) {
  engine::World world;
  engine::Window window;
  window.resolution.physical_width = 1280;
  window.resolution.physical_height = 960;
  world.spawn(std::move(window), engine::PrimaryWindow{});
  const engine::Entity text = world.spawn(engine::Node{}, canvas::Virt{10, 3.5f, 142, 14.5f}, canvas::HudPart{},
                                          canvas::FontScale{0.84f}, engine::Text{"x"}, engine::TextFont{});
  const engine::Entity child = world.spawn(engine::Node{}, engine::Text{"y"}, engine::TextFont{}, engine::ChildOf{text});
  // Any node on the canvas, not only the HUD's: 10 units at scale 2; a text sized in canvas units
  // keeps its own size (9 units).
  const engine::Entity plain = world.spawn(engine::Node{}, canvas::Virt{0, 0, 50, 12}, engine::Text{"z"}, engine::TextFont{});
  const engine::Entity sized = world.spawn(engine::Node{}, canvas::Virt{0, 0, 50, 12}, engine::Text{"w"}, engine::TextFont{},
                                           canvas::CanvasText{9.0f});
  world.run_system(hud::place_virt_nodes);
  EXPECT_FLOAT_EQ(world.get<engine::TextFont>(text)->font_size, 16.8f);
  EXPECT_FLOAT_EQ(world.get<engine::TextFont>(child)->font_size, 16.8f);
  EXPECT_EQ(world.get<engine::Node>(text)->left, engine::Val::px(20.0f));
  EXPECT_FLOAT_EQ(world.get<engine::TextFont>(plain)->font_size, 20.0f);
  EXPECT_FLOAT_EQ(world.get<engine::TextFont>(sized)->font_size, 18.0f);

}

TEST(HudLayout, PhoneExperienceDigit) {
  const std::uint64_t lo = hud::exp_for_level(9), hi = hud::exp_for_level(10);
  EXPECT_EQ(hud::exp_tenth_digit(10, lo + (hi - lo) / 2), 5u);
  EXPECT_EQ(hud::exp_tenth_digit(10, hi), 9u);        // a full level stays at 9
  EXPECT_EQ(hud::exp_tenth_digit(10, 0), 0u);         // below the level's start
  EXPECT_EQ(hud::exp_tenth_digit(0, 50), 0u);         // not in the world yet
  EXPECT_EQ(hud::exp_tenth_digit(1, 55), 5u);
}

// The chat's nodes (the log box here) stand where the chat's hit tests look for them: with the
// chat line open on a phone, on the raised chat placement, row 429 on the window's bottom edge.
TEST(HudLayout, ChatNodesRiseWithTheOpenChatLineOnAPhone) {
  orv::test::ScopedEnv env;
  env.set("ORV_PHONE", "1");
  engine::World world;
  engine::Window window;
  window.resolution.physical_width = 640;
  window.resolution.physical_height = 480;
  world.spawn(std::move(window), engine::PrimaryWindow{});
  const engine::Entity box = world.spawn(engine::Node{}, canvas::Virt{4, 290, 281, 380}, canvas::HudPart{}, canvas::ChatScaled{});
  world.insert_resource(canvas::Typing{});
  world.run_system(hud::place_virt_nodes);
  EXPECT_EQ(world.get<engine::Node>(box)->top, engine::Val::px(290.0f)) << "closed: where the canvas puts it";
  world.resource_mut<canvas::Typing>().chat_typing = true;
  world.run_system(hud::place_virt_nodes);
  EXPECT_EQ(world.get<engine::Node>(box)->top, engine::Val::px(480.0f - 429.0f + 290.0f)) << "open: raised";
}

// The big experience digit: its text follows the hero's experience on every screen and layout;
// the node shows only on a phone in the world, where the text takes the bold font.
TEST(HudLayout, TheBigExperienceDigitShowsOnAPhoneInTheWorld) {
  struct Case {
    const char* what;
    bool phone;
    screen::Screen screen;
    bool shown, bold;
  };
  const Case cases[] = {
      {"a desktop in the world", false, screen::Screen::World, false, false},
      {"a phone in the world", true, screen::Screen::World, true, true},
      {"a phone at the selection", true, screen::Screen::Select, false, true},
  };
  const engine::text::FontId bold_font{3, 1};
  for (const Case& c : cases) {
    orv::test::ScopedEnv env;
    if (c.phone) env.set("ORV_PHONE", "1");
    else env.unset("ORV_PHONE");
    engine::World world;
    engine::Window window;
    window.resolution.physical_width = 1280;
    window.resolution.physical_height = 960;
    world.spawn(std::move(window), engine::PrimaryWindow{});
    world.insert_resource(engine::State<screen::Screen>{c.screen});
    canvas::Stats& stats = world.init_resource<canvas::Stats>();
    stats.level = 10;
    stats.experience = (hud::exp_for_level(9) + hud::exp_for_level(10)) / 2;
    world.init_resource<canvas::BoldFont>().font = bold_font;
    engine::Node hidden;
    hidden.display = engine::Display::None;
    const engine::Entity big = world.spawn(hidden, hud::ExpTenthBig{}, engine::Visibility::Hidden);
    const engine::Entity text = world.spawn(engine::Node{}, engine::Text{}, engine::TextFont{}, engine::ChildOf{big});

    world.run_system(hud::show_phone_exp_digit);
    EXPECT_EQ(world.get<engine::Text>(text)->text, "5") << c.what;
    EXPECT_EQ(*world.get<engine::Visibility>(big), c.shown ? engine::Visibility::Inherited : engine::Visibility::Hidden) << c.what;
    EXPECT_EQ(world.get<engine::Node>(big)->display, c.shown ? engine::Display::Flex : engine::Display::None) << c.what;
    EXPECT_EQ(world.get<engine::TextFont>(text)->font == bold_font, c.bold) << c.what;
  }
}

}  // namespace
