// The windows plugin's state and cameras: registered at their start values, the item camera and
// the two tooltip boxes made at start-up, and everything back to its start on leaving the world.
#include "canvas/on_top.hpp"
#include "engine/core/state.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/viewport.hpp"
#include "windows/windows_rig.hpp"
#include "windows_core/components.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;

// The rig enters the world screen in its constructor, so these are the values after the first
// entry as well as after start-up. Nothing is opened or written before the checks.
TEST(WindowsPlugin, StartValuesCamerasAndTipBoxes) {
  windows_test::WindowsRig t;
  const Open& o = t.seen();
  EXPECT_FALSE(o.side || o.talk || o.inventory_open || o.expanded_open || o.character_open || o.held.held ||
               o.pending.held || o.repair_mode || o.dock.docked);
  // The stored pair is empty, which differs from a pair that was chosen. current_slot_pair() turns
  // an empty pair into equipment and bag when it is asked.
  EXPECT_EQ(o.dock.slots, (SlotPair{}));
  EXPECT_EQ(t.world().resource<Vault>(), (Vault{0, kNoPelkAction, false}));
  EXPECT_EQ(t.world().resource<Hero>(), Hero{});
  EXPECT_FALSE(t.world().resource<Pointed>().primary);

  const auto* on_top = t.world().get_resource<OnTopCamera>();
  ASSERT_TRUE(on_top);
  ASSERT_TRUE(t.world().has<engine::Camera2d>(on_top->camera));
  const engine::Camera& top = *t.world().get<engine::Camera>(on_top->camera);
  const auto items = t.with<engine::Camera, ItemCamera>();
  // This must be an assertion that stops the test, because items[0] is read right after it.
  ASSERT_EQ(items.size(), 1u);
  const engine::Camera& item = *t.world().get<engine::Camera>(items[0]);
  EXPECT_LT(item.order, top.order) << "the item models draw below the on-top interface";
  EXPECT_GT(item.order, 0) << "and above the world";
  EXPECT_FALSE(item.is_active) << "until models stand in cells";
  const engine::Projection& p = *t.world().get<engine::Projection>(items[0]);
  EXPECT_FALSE(p.is_perspective());
  // The depth range reaches as far behind the camera plane as in front of it, so a model standing
  // at depth 0 is not cut on either side.
  EXPECT_EQ(p.near(), -3000.0f);
  EXPECT_EQ(p.far(), 3000.0f);
  EXPECT_EQ(*t.world().get<engine::RenderLayers>(items[0]), engine::RenderLayers::layer(kItemLayer));

  for (engine::Entity box : {t.with<Tooltip>().at(0), t.with<SetTip>().at(0)}) {
    EXPECT_EQ(t.world().get<engine::Node>(box)->display, engine::Display::None);
    EXPECT_TRUE(t.world().has<orv::canvas::OnTop>(box));
  }
  // The loop looks at the first box of each kind, so a second Tooltip would go unnoticed without
  // this count.
  EXPECT_EQ(t.with<Tooltip>().size(), 1u);
}

TEST(WindowsPlugin, OnTopNodesGoToTheOnTopCameraOnlyWhileItDrawsInterface) {
  windows_test::WindowsRig t;
  const engine::Entity camera = t.world().resource<OnTopCamera>().camera;
  // Spawned while no viewport names the camera, this node has to be given its target later, unlike
  // the one spawned below while the camera already draws.
  const engine::Entity early = t.world().spawn(engine::Node{}, orv::canvas::OnTop{});
  t.frame();
  EXPECT_FALSE(t.world().has<engine::UiTargetCamera>(early)) << "no renderer: the default interface viewport";

  // A renderer lists the camera's viewport: the nodes follow it, old and new.
  engine::UiViewports listed;
  listed.managed = true;
  listed.list.push_back(engine::UiViewport{camera, t.window, {}, {640, 480}, 1.0f, 100});
  t.world().insert_resource(listed);
  t.frame();
  ASSERT_TRUE(t.world().has<engine::UiTargetCamera>(early));
  EXPECT_EQ(t.world().get<engine::UiTargetCamera>(early)->camera, camera);
  // No frame runs between this spawn and its check, so a system that runs once per frame would be
  // too late to set the target.
  const engine::Entity late = t.world().spawn(engine::Node{}, orv::canvas::OnTop{});
  EXPECT_TRUE(t.world().has<engine::UiTargetCamera>(late)) << "set as the marker is added";
  // The frame before the check gives a sweep over all nodes its chance to touch this one. Without
  // the marker it must stay untargeted.
  const engine::Entity plain = t.world().spawn(engine::Node{});
  t.frame();
  EXPECT_FALSE(t.world().has<engine::UiTargetCamera>(plain));

  // A default list replaces the whole resource, so the camera is no longer named and the target
  // has to be taken off again, not just left unused.
  t.world().insert_resource(engine::UiViewports{});
  t.frame();
  EXPECT_FALSE(t.world().has<engine::UiTargetCamera>(early)) << "the camera stopped drawing";
}

// Each record is first moved off its start value, since a reset of something already at its start
// would prove nothing.
TEST(WindowsPlugin, LeavingTheWorldLeavesNothingOpenOnReturn) {
  windows_test::WindowsRig t;
  Open& o = t.open();
  o.inventory_open = true;
  o.character_open = true;
  o.side = SideWindow{.name = "shop"};
  o.held = {true, 0, 20};
  // A closed first slot is a stored choice. If it survived, the last check would read (none, bag)
  // instead of (equipment, bag).
  o.dock.slots = {Spot::none(), Spot::bag()};
  t.world().resource_mut<Vault>() = Vault{500, kDepositPelk, true};
  t.world().resource_mut<Hero>().pk_level = 6;
  // The part has no parent, so its marker is what must get it despawned, not the removal of some
  // window above it.
  const engine::Entity part = t.world().spawn(engine::Node{}, WinPart{});
  const engine::Entity tip = t.with<SetTip>().at(0);
  t.world().get_mut<engine::Node>(tip)->display = engine::Display::Flex;

  t.go(orv::screen::Screen::Select);
  EXPECT_FALSE(t.seen().side || t.seen().inventory_open || t.seen().character_open || t.seen().held.held);
  EXPECT_EQ(t.seen().dock.slots, (SlotPair{}));
  EXPECT_EQ(t.world().resource<Vault>(), Vault{});
  EXPECT_EQ(t.world().resource<Hero>().pk_level, 6) << "the hero record outlives the world";
  EXPECT_FALSE(t.world().alive(part));
  EXPECT_EQ(t.world().get<engine::Node>(tip)->display, engine::Display::None);
  EXPECT_TRUE(t.world().alive(tip)) << "the boxes are kept";

  // Coming back is checked apart from leaving, because entering the world could also bring old
  // state back.
  t.go(orv::screen::Screen::Playing);
  EXPECT_FALSE(t.seen().inventory_open);
  EXPECT_FALSE(t.seen().held.held);
  EXPECT_EQ(current_slot_pair(t.seen()), (SlotPair{Spot::equip(), Spot::bag()}));
}

}  // namespace
