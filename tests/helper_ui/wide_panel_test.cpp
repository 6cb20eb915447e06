// The settings window's wide panel: where it lies for a canvas and its insets, the skill picker's
// grid on it, the panel giving way to the inventory, and the phone's finger-sized button targets.
#include "canvas/canvas.hpp"
#include "canvas/stacking.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "hud/hud_layout.hpp"
#include "helper_ui/draw_kit.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "screen/screen.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "touch_core/touch.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace helper_ui = orv::helper_ui;

TEST(HelperWidePanel, PlacementFollowsTheUsableWidth) {
  struct Case {
    float canvas, scale, canvas_x, side_inset;
    float x0, x1;
  };
  // A 4:3 window; a wide window with room left of the canvas (capped at the widest panel); a large
  // side inset (the narrowest panel).
  for (const Case& c : {Case{640, 1, 0, 0, 60, 640}, Case{740, 1, 100, 0, 16, 740}, Case{640, 1, 0, 400, 348, 640}}) {
    const helper_ui::WidePlacement p = helper_ui::wide_panel_placement(c.canvas, c.scale, c.canvas_x, c.side_inset, 7);
    EXPECT_EQ(p.x0, c.x0) << c.canvas << " " << c.side_inset;
    EXPECT_EQ(p.x1, c.x1);
    EXPECT_EQ(p.y1, 429.0f);
    EXPECT_EQ(p.inset, 7.0f);
  }
  // A window of no size divides by 0.01, not by zero.
  EXPECT_EQ(helper_ui::wide_panel_placement(640, 0, 0, 0, 0).x1, 640.0f);
}

TEST(HelperWidePanel, PickerGridIsCentredOnThePanel) {
  const helper_ui::kit::PickerGrid twelve = helper_ui::kit::wide_picker_grid(60, 640, 12);
  EXPECT_EQ(twelve.columns, 9u);
  EXPECT_EQ(twelve.width, 508.0f);
  EXPECT_EQ(twelve.height, 148.0f);
  EXPECT_EQ(twelve.x, 96.0f);
  EXPECT_FLOAT_EQ(twelve.y, 75.2f);
  const helper_ui::kit::PickerGrid one = helper_ui::kit::wide_picker_grid(60, 640, 1);
  EXPECT_EQ(one.columns, 1u);
  EXPECT_EQ(one.width, 76.0f);
  EXPECT_EQ(one.height, 85.0f);
  // A panel too narrow for a column still shows one.
  EXPECT_EQ(helper_ui::kit::wide_picker_grid(600, 640, 5).columns, 1u);
}

TEST(HelperPhoneButtons, TargetsAreAFingerWide) {
  const helper_ui::PhoneTargets one = helper_ui::phone_targets(1.0f);
  EXPECT_EQ(one.finger, 48.0f);
  EXPECT_EQ(one.settings, (orv::canvas::Virt{123, 0, 171, 48}));
  EXPECT_EQ(one.play, (orv::canvas::Virt{171, 0, 219, 48}));
  EXPECT_EQ(helper_ui::phone_corner_end(10.0f, 1.0f), 229.0f);
  const helper_ui::PhoneTargets big = helper_ui::phone_targets(1.6f);
  EXPECT_EQ(big.finger, 30.0f);
  EXPECT_FLOAT_EQ(helper_ui::phone_corner_end(0.0f, 1.6f), 1.6f * 207.0f);
  // Never below the icon's own slot.
  EXPECT_EQ(helper_ui::phone_targets(4.0f).finger, 18.0f);
}

// The two-panel window layout is forced for this process: the switch is read once per run, so it
// is set before any test asks for it.
const bool kOptimizedWindows = setenv("ORV_WINDOWS", "optimized", 1) == 0;

struct WideWorld : testing::Test {
  engine::World world;
  static void SetUpTestSuite() { ASSERT_TRUE(kOptimizedWindows); }
  void SetUp() override {
    engine::Window w;
    w.resolution.physical_width = 640;
    w.resolution.physical_height = 480;
    world.spawn(w, engine::PrimaryWindow{});
    world.init_resource<helper_ui::Ui>();
    orv::ui::Panes panes;
    panes.canvas_width = 640;
    world.insert_resource(panes);
    orv::windows::Open open;
    open.dock.right_edge = 640;
    world.insert_resource(open);
  }
  orv::ui::Panes& panes() { return world.resource_mut<orv::ui::Panes>(); }
  orv::windows::Open& open() { return world.resource_mut<orv::windows::Open>(); }
};

TEST_F(WideWorld, TheWindowOpensWideAndGivesWayToTheInventory) {
  open().dock.right_edge = 0;  // the windows have not laid out yet
  helper_ui::fit_wide_panel(world);
  EXPECT_FALSE(world.resource<helper_ui::Ui>().wide);
  open().dock.right_edge = 640;
  // With the window closed the placement is still written, so it opens wide at once.
  helper_ui::fit_wide_panel(world);
  ASSERT_TRUE(world.resource<helper_ui::Ui>().wide);
  EXPECT_EQ(world.resource<helper_ui::Ui>().wide->x0, 60.0f);
  panes().open_right(helper_ui::kPane);
  helper_ui::fit_wide_panel(world);
  EXPECT_EQ(world.resource<orv::ui::Panes>().rect_of(helper_ui::kPane)->x0, 60.0f);

  // A popup open, then the inventory opens: the window, its popup pane and the popup go.
  panes().open(helper_ui::kPopupPane, 60, 0, 580, 429);
  world.resource_mut<helper_ui::Ui>().popup = std::pair<std::uint8_t, std::uint8_t>{0, 0};
  open().inventory_open = true;
  helper_ui::fit_wide_panel(world);
  EXPECT_FALSE(world.resource<orv::ui::Panes>().is_open(helper_ui::kPane));
  EXPECT_FALSE(world.resource<orv::ui::Panes>().is_open(helper_ui::kPopupPane));
  EXPECT_FALSE(world.resource<helper_ui::Ui>().popup);
  EXPECT_TRUE(world.resource<helper_ui::Ui>().wide) << "the layout stays wide";

  // Opened again while the inventory stays open: it stays open.
  panes().open_right(helper_ui::kPane);
  helper_ui::fit_wide_panel(world);
  EXPECT_TRUE(world.resource<orv::ui::Panes>().is_open(helper_ui::kPane));
  // The character window opening closes it in turn.
  open().character_open = true;
  helper_ui::fit_wide_panel(world);
  EXPECT_FALSE(world.resource<orv::ui::Panes>().is_open(helper_ui::kPane));
}

TEST_F(WideWorld, ANarrowerCanvasMovesThePanelWithoutClosingIt) {
  panes().open_right(helper_ui::kPane);
  helper_ui::fit_wide_panel(world);
  EXPECT_EQ(world.resource<orv::ui::Panes>().rect_of(helper_ui::kPane)->width(), 580.0f);
  open().dock.right_edge = 600;
  panes().canvas_width = 600;
  helper_ui::fit_wide_panel(world);
  ASSERT_TRUE(world.resource<helper_ui::Ui>().wide);
  const helper_ui::WidePlacement p = *world.resource<helper_ui::Ui>().wide;
  EXPECT_EQ(p.x1, 600.0f);
  EXPECT_EQ(world.resource<orv::ui::Panes>().rect_of(helper_ui::kPane)->width(), p.x1 - p.x0);
}

// On a small touch screen the click nodes take the finger targets and show no hover; the icons
// stay in their slots. Back on the desktop the targets are the slots again.
TEST(HelperPhoneButtons, TheHudButtonsTakeTheFingerTargets) {
  engine::World world;
  engine::Window window;
  window.resolution.physical_width = 800;
  window.resolution.physical_height = 400;  // shorter than 460: the small touch layout
  world.spawn(window, engine::PrimaryWindow{});
  world.init_resource<orv::helper::Helper>();
  world.init_resource<orv::helper::Setup>();
  world.init_resource<helper_ui::Ui>();
  world.init_resource<orv::ui::Panes>();
  orv::canvas::Stats stats;
  stats.level = 30;
  world.insert_resource(stats);
  const orv::canvas::Virt slot0{153, 0, 171, 13}, slot1{171, 0, 189, 13};
  const engine::Entity settings = world.spawn(orv::canvas::Virt{slot0}, helper_ui::Corner{0}, engine::Interaction::None);
  const engine::Entity play = world.spawn(orv::canvas::Virt{slot1}, helper_ui::Corner{1}, engine::Interaction::Hovered);
  const engine::Entity icon = world.spawn(orv::canvas::Virt{slot1}, helper_ui::CornerArt{1}, engine::ImageNode{});

  orv::touch::set_touch_active(true);
  const std::optional<float> scale = orv::hud::small_touch_screen(world);
  ASSERT_TRUE(scale.has_value());
  helper_ui::helper_buttons(world);
  const helper_ui::PhoneTargets t = helper_ui::phone_targets(*scale);
  EXPECT_EQ(*world.get<orv::canvas::Virt>(settings), t.settings);
  EXPECT_EQ(*world.get<orv::canvas::Virt>(play), t.play);
  EXPECT_EQ(*world.get<orv::canvas::Virt>(icon), slot1) << "the icon keeps its slot";
  EXPECT_EQ(world.get<engine::ImageNode>(icon)->rect->min.y, 0.0f) << "no hovered cell on a phone";

  orv::touch::set_touch_active(false);
  helper_ui::helper_buttons(world);
  EXPECT_EQ(*world.get<orv::canvas::Virt>(settings), slot0);
  EXPECT_EQ(*world.get<orv::canvas::Virt>(play), slot1);
  EXPECT_GT(world.get<engine::ImageNode>(icon)->rect->min.y, 0.0f) << "the hovered cell on the desktop";
}

// The buttons' tip, shown while a button is hovered in the world, does not stay on the next
// screen, and shows again back in the world.
TEST(HelperButtonTips, LeavingTheWorldTakesTheTipAway) {
  toolkit_test::Toolkit t(false);
  t.app.add_plugins(helper_ui::HelperUiPlugin{});
  orv::canvas::Stats stats;
  stats.level = 30;
  t.world().insert_resource(stats);
  t.go(orv::screen::Screen::World);
  t.world().spawn(orv::canvas::Virt{171, 0, 189, 13}, helper_ui::Corner{1}, engine::Interaction::Hovered);
  const auto tip_shown = [&] {
    for (auto [e, layer, node] : t.world().query<const orv::canvas::InLayer, const engine::Node>())
      if (layer.layer == orv::canvas::Layer::Tips && node.display != engine::Display::None) return true;
    return false;
  };
  t.frame();
  ASSERT_TRUE(tip_shown()) << "the fixture: the hovered button's tip";
  t.go(orv::screen::Screen::Select);
  t.frame();
  EXPECT_FALSE(tip_shown());
  t.go(orv::screen::Screen::World);
  t.frame();
  EXPECT_TRUE(tip_shown());
}

}  // namespace
