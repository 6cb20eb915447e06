// The scripted pointer's picking in off-screen runs, where the engine sees no pointer.
#include "dev_core/input_records.hpp"
#include "dev_core/offscreen.hpp"
#include "dev/shot_cursor.hpp"
#include "dev_rig.hpp"
#include "engine/asset/assets.hpp"
#include "engine/input/events.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using dev_test::DevRig;
using engine::Interaction;

// A laid-out node with its top-left at (x, y); later nodes are on top.
engine::Entity node_at(DevRig& rig, float x, float y, float w, float h) {
  // The layout result is written by hand, as no layout pass places these nodes. The third column
  // of the transform holds the centre, not the corner: a 50x50 node at (100, 100) is centred on
  // (125, 125).
  engine::ComputedNode node;
  node.size = {w, h};
  node.position = {x, y};
  node.transform = glm::mat3(1.0f);
  node.transform[2] = glm::vec3(x + w * 0.5f, y + h * 0.5f, 1.0f);
  const engine::Entity e = rig.world().spawn(node);
  // The walk under the pointer goes through this stack, so a node that is not pushed here could
  // not be hit.
  rig.world().resource_mut<engine::UiStack>().nodes.push_back(e);
  return e;
}

// A node with an Interaction to be written and a policy that stops the walk at it.
engine::Entity button_at(DevRig& rig, float x, float y) {
  const engine::Entity e = node_at(rig, x, y, 50.0f, 50.0f);
  rig.world().insert(e, Interaction::None);
  rig.world().insert(e, engine::FocusPolicy::Block);
  return e;
}

// Two separate buttons of 50x50: a covers x 100 to 150, b covers x 300 to 350, both y 100 to 150.
// Tests point at 120 or 320 to be inside one of them.
struct ShotRig {
  DevRig rig;
  engine::Entity a, b;
  explicit ShotRig(bool offscreen = true) {
    // Has to come before the buttons, which push themselves onto this stack.
    rig.world().init_resource<engine::UiStack>();
    // The presence of this resource is what marks the run as off-screen and turns the scripted
    // picking on.
    if (offscreen) rig.world().insert_resource(orv::dev::OffscreenImage{});
    a = button_at(rig, 100.0f, 100.0f);
    b = button_at(rig, 300.0f, 100.0f);
  }
  // Places the fake pointer directly, without a script; the next frame picks with it.
  void point(glm::vec2 at) { rig.world().resource_mut<orv::dev::FakeCursor>().pos = at; }
  // Queues a message that the next frame reads. Without a further message the button counts as
  // held.
  void left(engine::ButtonState state) {
    rig.world().write(engine::MouseButtonInput{engine::MouseButton::Left, state, rig.window});
  }
  Interaction of(engine::Entity e) { return *rig.world().get<Interaction>(e); }
};

TEST(ShotCursor, PanelsAboveAButtonPassOrBlockByTheirPolicy) {
  struct Case {
    engine::FocusPolicy policy;
    bool veil;  // neither hovers nor blocks, whatever its policy
    Interaction button;
  };
  for (const Case& c : {Case{engine::FocusPolicy::Pass, false, Interaction::Hovered},
                        Case{engine::FocusPolicy::Block, false, Interaction::None},
                        Case{engine::FocusPolicy::Block, true, Interaction::Hovered}}) {
    ShotRig s;
    // Covers 80 to 180 on both axes, so all of button a lies below it. It is pushed after the
    // button and is therefore met first.
    const engine::Entity panel = node_at(s.rig, 80.0f, 80.0f, 100.0f, 100.0f);
    s.rig.world().insert(panel, c.policy);
    if (c.veil) s.rig.world().insert(panel, engine::Pickable::ignore());
    const engine::Entity bare = node_at(s.rig, 280.0f, 80.0f, 100.0f, 100.0f);  // no policy: passes
    s.point({120.0f, 120.0f});
    s.rig.frame();
    EXPECT_EQ(s.of(s.a), c.button);
    // Leaving a must also clear what the previous frame wrote to it.
    s.point({320.0f, 120.0f});
    s.rig.frame();
    EXPECT_EQ(s.of(s.a), Interaction::None);
    EXPECT_EQ(s.of(s.b), Interaction::Hovered) << "a node without a policy lets the walk go on";
    (void)bare;
  }
}

TEST(ShotCursor, OnlyTheNodeUnderTheCursorKeepsItsPress) {
  ShotRig s;
  s.point({120.0f, 120.0f});
  // Pointer and press are both set before the frame, so the press is judged at the new position.
  s.left(engine::ButtonState::Pressed);
  s.rig.frame();
  EXPECT_EQ(s.of(s.a), Interaction::Pressed);
  s.rig.frame();
  EXPECT_EQ(s.of(s.a), Interaction::Pressed) << "held: stays pressed";
  // The button is still down here. A press begins with the press message, so b can be hovered but
  // not pressed, and a loses its press as soon as the pointer leaves.
  s.point({320.0f, 120.0f});
  s.rig.frame();
  EXPECT_EQ(s.of(s.a), Interaction::None);
  EXPECT_EQ(s.of(s.b), Interaction::Hovered) << "held over another node: no new press";
  s.point({120.0f, 120.0f});
  s.left(engine::ButtonState::Released);
  s.rig.frame();
  EXPECT_EQ(s.of(s.a), Interaction::Hovered);
  EXPECT_EQ(s.of(s.b), Interaction::None);
}

TEST(ShotCursor, HiddenNodesAndWindowRunsAreLeftAlone) {
  ShotRig hidden;
  // Buttons without this component are picked in the other tests; an explicit false takes the node
  // out of the walk.
  hidden.rig.world().insert(hidden.a, engine::InheritedVisibility{false});
  hidden.point({120.0f, 120.0f});
  hidden.rig.frame();
  EXPECT_EQ(hidden.of(hidden.a), Interaction::None);

  ShotRig windowed(false);
  // A mark that picking would wipe: with the pointer over a, a running walk would set b to None
  // and a to Pressed.
  windowed.rig.world().insert(windowed.b, Interaction::Hovered);
  windowed.point({120.0f, 120.0f});
  windowed.left(engine::ButtonState::Pressed);
  windowed.rig.frame();
  EXPECT_EQ(windowed.of(windowed.a), Interaction::None);
  EXPECT_EQ(windowed.of(windowed.b), Interaction::Hovered);
}

TEST(ShotCursor, TheCursorPictureFollowsThePointerWithItsHotSpot) {
  for (const bool offscreen : {true, false}) {
    ShotRig s(offscreen);
    engine::World& w = s.rig.world();
    w.init_resource<engine::Assets<engine::Image>>();
    // A picture of 2 by 3 pixels with 4 bytes each, 24 bytes in all, and its hot spot at (1, 2).
    engine::CustomCursor custom{std::vector<std::uint8_t>(2 * 3 * 4, 200), 2, 3, 1, 2};
    w.insert(s.rig.window, engine::CursorIcon{engine::SystemCursor::Default, custom});
    s.point({100.0f, 50.0f});
    // The picture is shown at one place first and then moved, so a system that spawned a node for
    // each move would fail the count below.
    s.rig.frames(2);
    s.point({10.0f, 20.0f});
    s.rig.frame();
    std::vector<engine::Entity> nodes;
    for (auto [e, mark] : w.query<const orv::dev::ShotCursor>()) nodes.push_back(e);
    if (!offscreen) {
      EXPECT_TRUE(nodes.empty()) << "a window run has its real cursor";
      continue;
    }
    ASSERT_EQ(nodes.size(), 1u);
    const auto& node = *w.get<engine::Node>(nodes[0]);
    EXPECT_EQ(node.position_type, engine::PositionType::Absolute);
    // The hot spot, not the corner, sits on the pointer: 10 - 1 = 9 across and 20 - 2 = 18 down.
    EXPECT_EQ(node.left, engine::Val::px(9.0f));
    EXPECT_EQ(node.top, engine::Val::px(18.0f));
    EXPECT_EQ(node.width, engine::Val::px(2.0f));
    EXPECT_EQ(node.height, engine::Val::px(3.0f));
    EXPECT_EQ(w.get<engine::GlobalZIndex>(nodes[0])->value, std::numeric_limits<std::int32_t>::max());
    // The picture lies under the pointer and above everything else, so without this it would
    // itself be hit and block the buttons.
    EXPECT_EQ(*w.get<engine::Pickable>(nodes[0]), engine::Pickable::ignore());
    const auto* image = w.resource<engine::Assets<engine::Image>>().get(w.get<engine::ImageNode>(nodes[0])->image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->data.pixels, custom.rgba);

    // An icon with no custom picture. The node is hidden and kept, not despawned, so the same
    // entity can be shown again.
    w.insert(s.rig.window, engine::CursorIcon{});
    s.rig.frame();
    EXPECT_EQ(w.get<engine::Node>(nodes[0])->left, engine::Val::px(9.0f)) << "a system cursor leaves the node alone";
    // Visibility may be absent from the node, so it is read as an optional; a missing component
    // then fails the comparison instead of being dereferenced.
    const auto seen = [&] {
      const auto* v = w.get<engine::Visibility>(nodes[0]);
      return v ? std::optional(*v) : std::nullopt;
    };
    EXPECT_EQ(seen(), engine::Visibility::Hidden) << "and out of the shots";
    w.insert(s.rig.window, engine::CursorIcon{engine::SystemCursor::Default, custom});
    s.rig.frame();
    EXPECT_EQ(seen(), engine::Visibility::Inherited) << "the picture is back";
  }
}

}  // namespace
