/*
 * Runs ui_focus_system one simulated frame at a time and checks which nodes end up hovered,
 * pressed or passed over. The tests place nodes through Pointer, whose frame() lays out the tree,
 * moves the window's cursor, feeds the mouse button and then runs picking. Results are read back
 * from each node's Interaction and from the shared UiPointer resource. Button state and
 * Interaction carry over between frames, so the order of frame() calls within a test matters.
 */
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace engine;
using ui_test::absolute;
using ui_test::UiWorld;

// A UI world with a primary window whose cursor the tests move.
struct Pointer {
  UiWorld ui;
  Entity window;

  explicit Pointer(float scale_factor = 1.0f) : ui({800.0f, 600.0f}, scale_factor) {
    Window w;
    // Matches the 800 by 600 passed to the UiWorld above; change both together.
    w.resolution.physical_width = 800;
    w.resolution.physical_height = 600;
    w.resolution.scale_factor = scale_factor;
    window = ui.world.spawn(std::move(w), PrimaryWindow{});
    // Links the fixture's first viewport to the window, so the window must be spawned first and
    // list[0] must already exist.
    ui.world.resource_mut<UiViewports>().list[0].window = window;
    ui.world.init_resource<ButtonInput<MouseButton>>();
  }
  // One frame: last frame's layout is what picking sees, as in the app.
  void frame(std::optional<glm::vec2> cursor, bool press = false, bool release = false) {
    // Layout runs before picking, so nodes added or changed since the previous call are hit-tested
    // at their new places.
    ui.layout();
    ui.world.get_mut<Window>(window)->cursor_position = cursor;
    auto& mouse = ui.world.resource_mut<ButtonInput<MouseButton>>();
    // Drops the last frame's press and release events but not the held state: a button pressed in
    // one call stays down in later calls until release is passed.
    mouse.clear();
    if (press) mouse.press(MouseButton::Left);
    if (release) mouse.release(MouseButton::Left);
    ui.world.run_system(ui_focus_system);
  }
  // Dereferences without a check, so the entity must already have an Interaction.
  Interaction of(Entity e) const { return *ui.world.get<Interaction>(e); }
  Entity button(Node n, Entity parent = Entity::null()) {
    const Entity e = ui.node(std::move(n), parent);
    ui.world.insert(e, Button{});
    return e;
  }
};

TEST(UiPicking, TheTopNodeTakesThePointerAndBlocksWhatIsBelow) {
  Pointer p;
  const Entity low = p.button(absolute(0, 0, 100, 100));
  const Entity high = p.button(absolute(50, 50, 100, 100));
  p.ui.world.insert(low, GlobalZIndex{5});  // raised above `high`, which came later
  p.frame({{75, 75}});
  EXPECT_EQ(p.of(low), Interaction::Hovered);
  EXPECT_EQ(p.of(high), Interaction::None);
  const UiPointer& pointer = p.ui.world.resource<UiPointer>();
  EXPECT_TRUE(pointer.blocked);
  ASSERT_EQ(pointer.hovered.size(), 1u);
  EXPECT_EQ(pointer.hovered[0], low);

  // Only `high`, which spans 50 to 150, contains this point; the first probe lay in the overlap.
  p.frame({{120, 120}});
  EXPECT_EQ(p.of(low), Interaction::None);
  EXPECT_EQ(p.of(high), Interaction::Hovered);
  p.frame({{400, 400}});
  EXPECT_EQ(p.of(high), Interaction::None);
  EXPECT_FALSE(p.ui.world.resource<UiPointer>().blocked);  // the world may take this one
}

TEST(UiPicking, TheHigherRankTakesThePointerOverAHigherZ) {
  Pointer p;
  const Entity under = p.button(absolute(0, 0, 100, 100));
  const Entity over = p.button(absolute(50, 50, 100, 100));
  p.ui.world.insert(under, GlobalZIndex{90}, StackRank{0});
  p.ui.world.insert(over, GlobalZIndex{1}, StackRank{1});
  // The press comes in the very first frame, so a node can go straight to Pressed without having
  // been Hovered before.
  p.frame({{75, 75}}, true);
  EXPECT_EQ(p.of(over), Interaction::Pressed);
  EXPECT_EQ(p.of(under), Interaction::None);
}

TEST(UiPicking, ChildrenAreAboveParentsAndZIndexOrdersSiblings) {
  Pointer p;
  const Entity panel = p.button(absolute(0, 0, 200, 200));
  const Entity a = p.button(absolute(10, 10, 50, 50), panel);
  const Entity b = p.button(absolute(30, 30, 50, 50), panel);
  // Without this, `b` would win at (40, 40), where the two overlap, because it was spawned later.
  p.ui.world.insert(a, ZIndex{1});
  p.frame({{40, 40}});
  EXPECT_EQ(p.of(a), Interaction::Hovered);
  EXPECT_EQ(p.of(b), Interaction::None);
  EXPECT_EQ(p.of(panel), Interaction::None);
  p.frame({{150, 150}});
  EXPECT_EQ(p.of(panel), Interaction::Hovered);
}

TEST(UiPicking, ClipRoundedCornersAndTransformsShapeTheHitArea) {
  Pointer p;
  Node clipper = absolute(0, 0, 100, 100);
  clipper.overflow = Overflow::clip();
  const Entity c = p.ui.node(clipper);
  // Spans x 50 to 150, but the parent clips at 100, so x 75 hits and x 120 misses.
  const Entity half_hidden = p.button(absolute(50, 0, 100, 50), c);
  const Entity round = p.button(absolute(200, 0, 100, 100));
  // The corner's circle is centred at (230, 30) with radius 30; the probe at (203, 3) is about 38
  // away, hence outside.
  p.ui.world.insert(round, BorderRadius::all(Val::px(30)));
  const Entity scaled = p.button(absolute(400, 0, 40, 40));
  // Scaling is about the centre (420, 20), so the hit area becomes x 380 to 460 and y -20 to 60.
  p.ui.world.insert(scaled, UiTransform{.scale = {2, 2}});
  const Entity turned = p.button(absolute(600, 0, 100, 20));
  // A quarter turn about the centre (650, 10) leaves a hit area of x 640 to 660 and y -40 to 60.
  p.ui.world.insert(turned, UiTransform{.rotation = std::numbers::pi_v<float> / 2});

  struct Probe {
    glm::vec2 at;
    Entity node;
    Interaction expected;
  };
  const Probe probes[] = {
      {{75, 25}, half_hidden, Interaction::Hovered},
      {{120, 25}, half_hidden, Interaction::None},  // outside the clip
      {{250, 50}, round, Interaction::Hovered},
      {{203, 3}, round, Interaction::None},          // in the cut-off corner
      {{385, 5}, scaled, Interaction::Hovered},      // left of its layout box, inside when scaled
      {{395, -15}, scaled, Interaction::Hovered},
      {{650, 50}, turned, Interaction::Hovered},     // below its layout box, inside when turned
      {{610, 10}, turned, Interaction::None},
  };
  // No probe presses the button, so no Pressed state can leak from one probe into the next.
  for (const Probe& probe : probes) {
    SCOPED_TRACE(testing::Message() << probe.at.x << "," << probe.at.y);
    p.frame(probe.at);
    EXPECT_EQ(p.of(probe.node), probe.expected);
  }
}

TEST(UiPicking, IgnoredAndPassingNodesLetThePointerThrough) {
  Pointer p;
  const Entity button = p.button(absolute(0, 0, 100, 100));
  const Entity veil = p.ui.node(absolute(0, 0, 800, 600));
  // The veil is topmost and carries an Interaction, so its staying None shows that
  // Pickable::ignore() took it out of picking.
  p.ui.world.insert(veil, GlobalZIndex{80}, Pickable::ignore(), Interaction::None);
  const Entity glass = p.button(absolute(0, 0, 50, 50));
  p.ui.world.insert(glass, FocusPolicy::Pass, GlobalZIndex{10});
  const Entity icon = p.ui.node(absolute(0, 0, 30, 30));  // Interaction alone passes the pointer on
  p.ui.world.insert(icon, Interaction::None, GlobalZIndex{20});
  p.frame({{25, 25}});
  EXPECT_EQ(p.of(veil), Interaction::None);
  EXPECT_EQ(p.of(icon), Interaction::Hovered);
  EXPECT_EQ(p.of(glass), Interaction::Hovered);
  EXPECT_EQ(p.of(button), Interaction::Hovered);
  // Counts icon, glass and button; the ignored veil is not listed.
  EXPECT_EQ(p.ui.world.resource<UiPointer>().hovered.size(), 3u);
  p.ui.world.insert(veil, Visibility::Hidden);
  p.ui.world.insert(button, Visibility::Hidden);
  // Beyond the glass and the icon, so only the two hidden nodes cover this point.
  p.frame({{75, 75}});
  EXPECT_EQ(p.of(button), Interaction::None);  // hidden nodes are not picked
}

TEST(UiPicking, PressedLastsUntilTheButtonIsReleased) {
  Pointer p;
  const Entity b = p.button(absolute(0, 0, 100, 100));
  p.frame({{10, 10}});
  EXPECT_EQ(p.of(b), Interaction::Hovered);
  p.frame({{10, 10}}, true);
  EXPECT_EQ(p.of(b), Interaction::Pressed);
  EXPECT_TRUE(p.ui.world.resource<UiPointer>().pressed);
  p.frame({{300, 300}});  // dragged off, still held
  EXPECT_EQ(p.of(b), Interaction::Pressed);
  // The release happens away from the button, so it falls back to None rather than Hovered.
  p.frame({{300, 300}}, false, true);
  EXPECT_EQ(p.of(b), Interaction::None);
  // A click within one frame shows Pressed for that frame, then resets.
  p.frame({{10, 10}}, true, true);
  EXPECT_EQ(p.of(b), Interaction::Pressed);
  p.frame({{10, 10}});
  EXPECT_EQ(p.of(b), Interaction::Hovered);
  p.frame(std::nullopt);  // the pointer left the window
  EXPECT_EQ(p.of(b), Interaction::None);
}

TEST(UiPicking, ThePointerIsScaledIntoPhysicalPixels) {
  Pointer p(2.0f);
  const Entity b = p.button(absolute(100, 100, 50, 50));  // physical 200..300
  p.ui.world.insert(b, RelativeCursorPosition{});
  // The cursor is in logical pixels: (110, 120) at scale 2 is physical (220, 240).
  p.frame({{110, 120}});
  EXPECT_EQ(p.of(b), Interaction::Hovered);
  const RelativeCursorPosition& rel = *p.ui.world.get<RelativeCursorPosition>(b);
  ASSERT_TRUE(rel.normalized.has_value());
  // Measured from the node's top-left corner as a fraction of its size: (220 - 200) / 100 = 0.2
  // across and (240 - 200) / 100 = 0.4 down.
  EXPECT_NEAR(rel.normalized->x, 0.2f, 1e-5f);
  EXPECT_NEAR(rel.normalized->y, 0.4f, 1e-5f);
  EXPECT_TRUE(rel.mouse_over);
  // Physical x is 180, left of the node's edge at 200.
  p.frame({{90, 120}});
  EXPECT_EQ(p.of(b), Interaction::None);
  EXPECT_FALSE(p.ui.world.get<RelativeCursorPosition>(b)->mouse_over);
}

}  // namespace
