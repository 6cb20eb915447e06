/*
 * Builds small node trees in a UiWorld, runs a layout pass and compares the computed nodes with
 * numbers worked out by hand. Expected rectangles are x, y, width, height in physical pixels,
 * measured from the window's corner and not from the parent. Results are current only after
 * ui.layout(), so a test that edits a node, reparents one or resizes the viewport calls it again
 * before looking. Checks on the flex arithmetic itself read unrounded_size; the others read the
 * whole-pixel result.
 */
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;
using ui_test::absolute;
using ui_test::sized;
using ui_test::UiWorld;

TEST(UiLayout, AbsoluteInPercentOfTheParent) {
  UiWorld ui;
  const Entity parent = ui.node(absolute(10, 20, 400, 300));
  Node child;
  child.position_type = PositionType::Absolute;
  // Percentages resolve against the parent's 400 x 300: x is 10 + 100 = 110, y is 20 + 30 = 50,
  // and the size is 200 x 150.
  child.left = Val::percent(25);
  child.top = Val::percent(10);
  child.width = Val::percent(50);
  child.height = Val::percent(50);
  const Entity c = ui.node(child, parent);
  Node from_corner;  // right/bottom anchor against the same box
  from_corner.position_type = PositionType::Absolute;
  // With left and top unset, the far edges fix the position: x = 410 - 5 - 40 = 365. The bottom
  // offset is 10 % of 300 = 30, and the node's own height takes another 30, so y = 260.
  from_corner.right = Val::px(5);
  from_corner.bottom = Val::percent(10);
  from_corner.width = Val::px(40);
  from_corner.height = Val::px(30);
  const Entity corner = ui.node(from_corner, parent);
  ui.layout();
  EXPECT_EQ(ui.rect(parent), glm::vec4(10, 20, 400, 300));
  EXPECT_EQ(ui.rect(c), glm::vec4(110, 50, 200, 150));
  EXPECT_EQ(ui.rect(corner), glm::vec4(10 + 400 - 5 - 40, 20 + 300 - 30 - 30, 40, 30));
}

TEST(UiLayout, AbsoluteChildrenAreAgainstThePaddingBox) {
  UiWorld ui;
  Node parent = absolute(0, 0, 200, 100);
  parent.border = UiRect::all(Val::px(4));
  parent.padding = UiRect::all(Val::px(10));
  const Entity p = ui.node(parent);
  Node child;
  child.position_type = PositionType::Absolute;
  // The padding box is the node less its border: 192 x 92, starting at (4, 4). The parent's 10 px
  // padding neither shifts nor shrinks an absolute child, so 50 % of the height is 46.
  child.left = Val::px(0);
  child.top = Val::px(0);
  child.width = Val::percent(100);
  child.height = Val::percent(50);
  const Entity c = ui.node(child, p);
  ui.layout();
  EXPECT_EQ(ui.rect(c), glm::vec4(4, 4, 192, 46));
}

TEST(UiLayout, ColumnPackedToTheBottomOverflowsUpwardsUnderItsClip) {
  UiWorld ui;
  Node column = absolute(0, 100, 200, 100);
  column.flex_direction = FlexDirection::Column;
  // Three lines of 20 px fill 60 of the 100 px, so the first starts 40 px down, at 100 + 40 = 140.
  column.justify_content = JustifyContent::FlexEnd;
  column.overflow = Overflow::clip();
  const Entity box = ui.node(column);
  std::vector<Entity> lines;
  for (int i = 0; i < 3; ++i) {
    Node line;
    line.height = Val::px(20);
    lines.push_back(ui.node(line, box));
  }
  ui.layout();
  EXPECT_EQ(ui.rect(lines[0]), glm::vec4(0, 140, 200, 20));  // stretched across, packed to the bottom
  EXPECT_EQ(ui.rect(lines[2]), glm::vec4(0, 180, 200, 20));

  // Three more lines than fit: the newest stay at the bottom, the oldest leave at the top and are
  // clipped, not squeezed.
  for (int i = 0; i < 3; ++i) {
    Node line;
    line.height = Val::px(20);
    lines.push_back(ui.node(line, box));
  }
  ui.layout();
  // Six lines need 120 px, 20 more than the box has. The last still ends at 200, so the first
  // starts at 80, above the box's top edge at 100.
  EXPECT_EQ(ui.rect(lines[5]), glm::vec4(0, 180, 200, 20));
  EXPECT_EQ(ui.rect(lines[0]), glm::vec4(0, 80, 200, 20));
  const UiClipRect& clip = ui.computed(lines[0]).clip;
  EXPECT_EQ(clip.min, glm::vec2(0, 100));
  EXPECT_EQ(clip.max, glm::vec2(200, 200));
  // The point (50, 90) is inside the first line's own rectangle (80 to 100) but above the clip, so
  // contains() has to take the clip into account. The second line spans 100 to 120 and is still
  // hit.
  EXPECT_FALSE(ui.computed(lines[0]).contains({50, 90}));
  EXPECT_TRUE(ui.computed(lines[1]).contains({50, 105}));
}

TEST(UiLayout, PaddingAndBorderAreInsideTheSize) {
  UiWorld ui;
  Node parent = absolute(0, 0, 200, 120);
  // The order is left, right, top, bottom, which is why the width below loses 10 + 20 and the
  // height 6 + 4.
  parent.padding = UiRect{Val::px(10), Val::px(20), Val::px(6), Val::px(4)};
  parent.border = UiRect::all(Val::px(5));
  parent.flex_direction = FlexDirection::Column;
  const Entity p = ui.node(parent);
  Node child;
  child.width = Val::percent(100);
  child.height = Val::percent(50);
  // The margin moves the child by 2 px but does not reduce what its percentage width refers to: it
  // stays 160 wide and ends 2 px past the content box.
  child.margin.left = Val::px(2);
  const Entity c = ui.node(child, p);
  ui.layout();
  const ComputedNode& pc = ui.computed(p);
  EXPECT_EQ(pc.size, glm::vec2(200, 120));
  EXPECT_EQ(pc.padding, (BorderRect{10, 20, 6, 4}));
  EXPECT_EQ(pc.border, (BorderRect{5, 5, 5, 5}));
  // Content box: 200 - 10 - 20 - 10 = 160 wide, 120 - 6 - 4 - 10 = 100 high.
  EXPECT_EQ(ui.rect(c), glm::vec4(5 + 10 + 2, 5 + 6, 160, 50));
}

TEST(UiLayout, DisplayNoneTakesANodeOutOfLayoutAndBack) {
  UiWorld ui;
  const Entity row = ui.node(absolute(0, 0, 300, 40));
  std::vector<Entity> items;
  for (int i = 0; i < 3; ++i) items.push_back(ui.node(sized(50, 40), row));
  const Entity grandchild = ui.node(sized(10, 10), items[1]);
  ui.layout();
  EXPECT_EQ(ui.rect(items[2]).x, 100);

  // Hiding the middle item closes its gap, so the third slides from 100 to 50. The grandchild's
  // own display is unchanged, yet it must also shrink to zero and leave the stack, because its
  // parent is hidden.
  ui.world.get_mut<Node>(items[1])->display = Display::None;
  ui.layout();
  EXPECT_EQ(ui.rect(items[2]).x, 50);
  EXPECT_EQ(ui.computed(items[1]).size, glm::vec2(0));
  EXPECT_EQ(ui.computed(grandchild).size, glm::vec2(0));
  const std::vector<Entity>& stack = ui.world.resource<UiStack>().nodes;
  EXPECT_EQ(std::count(stack.begin(), stack.end(), items[1]), 0);
  EXPECT_EQ(std::count(stack.begin(), stack.end(), grandchild), 0);

  // Switching display back is enough to restore the subtree; nothing is spawned or inserted again.
  ui.world.get_mut<Node>(items[1])->display = Display::Flex;
  ui.layout();
  EXPECT_EQ(ui.rect(items[2]).x, 100);
  EXPECT_EQ(ui.rect(grandchild), glm::vec4(50, 0, 10, 10));
}

TEST(UiLayout, OverflowClipCutsDescendantsToThePaddingBox) {
  UiWorld ui;
  Node outer = absolute(100, 100, 100, 100);
  outer.border = UiRect::all(Val::px(2));
  // Only x is limited, to the padding box: 100 + 2 = 102 up to 200 - 2 = 198. The y range stays
  // infinite.
  outer.overflow = Overflow::clip_x();
  const Entity o = ui.node(outer);
  // The offset counts from the outer padding box, so this node starts at 102 - 50 = 52 on both
  // axes and ends at 352. It has no border, so that is also the clip it hands down.
  Node inner = absolute(-50, -50, 300, 300);
  inner.overflow = Overflow::clip();
  const Entity i = ui.node(inner, o);
  const Entity deep = ui.node(absolute(0, 0, 500, 500), i);
  ui.layout();
  EXPECT_EQ(ui.computed(o).clip, UiClipRect{});  // a node is not cut by its own overflow
  const UiClipRect& ci = ui.computed(i).clip;
  EXPECT_EQ(ci.min.x, 102);
  EXPECT_EQ(ci.max.x, 198);
  EXPECT_TRUE(std::isinf(ci.min.y));  // only x is clipped
  const UiClipRect& cd = ui.computed(deep).clip;
  // Clips of nested nodes intersect: x keeps the narrower 102 to 198, while y has only the inner
  // node's 52 to 352.
  EXPECT_EQ(cd.min, glm::vec2(102, 52));  // x from the outer, y from the inner node
  EXPECT_EQ(cd.max, glm::vec2(198, 352));
}

TEST(UiLayout, FlexGrowShrinkAndClamping) {
  // The vectors run in parallel: entry k of each one describes item k. A max_width of 0 stands for
  // no maximum.
  struct Case {
    const char* name;
    float container;
    std::vector<float> basis, grow, shrink, max_width;
    std::vector<float> expected;
  };
  // Case by case: 200 px are free and split 1 to 3, giving 50 + 50 and 50 + 150. Equal shares
  // would make both 150, but the first stops at 80 and the second takes the remaining 220. Then
  // 100 px are missing, and weights of 200 and 100 take away 66.67 and 33.33. In the last case
  // only the second item may shrink, so it loses all 100.
  const std::vector<Case> cases = {
      {"free space goes by grow factor", 300, {50, 50}, {1, 3}, {1, 1}, {0, 0}, {100, 200}},
      {"a max clamps and the rest goes on", 300, {50, 50}, {1, 1}, {1, 1}, {80, 0}, {80, 220}},
      {"shrink in proportion to basis times factor", 200, {200, 100}, {0, 0}, {1, 1}, {0, 0}, {133.33f, 66.67f}},
      {"no shrink factor keeps the basis", 200, {150, 150}, {0, 0}, {0, 1}, {0, 0}, {150, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld ui;
    const Entity row = ui.node(absolute(0, 0, c.container, 20));
    std::vector<Entity> items;
    for (std::size_t k = 0; k < c.basis.size(); ++k) {
      Node n;
      n.flex_basis = Val::px(c.basis[k]);
      n.flex_grow = c.grow[k];
      n.flex_shrink = c.shrink[k];
      // An explicit zero minimum keeps any automatic minimum out of the sum, so the basis, the
      // factors and the maximum alone decide the widths.
      n.min_width = Val::px(0);
      if (c.max_width[k] > 0) n.max_width = Val::px(c.max_width[k]);
      items.push_back(ui.node(n, row));
    }
    ui.layout();
    for (std::size_t k = 0; k < items.size(); ++k) {
      // Shares such as 133.33 would be lost in the rounded size, hence the unrounded one and a
      // tolerance.
      EXPECT_NEAR(ui.computed(items[k]).unrounded_size.x, c.expected[k], 0.01f) << "item " << k;
      EXPECT_EQ(ui.computed(items[k]).size.y, 20);  // stretched across
    }
  }
}

TEST(UiLayout, JustifyAlignGapAndWrap) {
  UiWorld ui;
  Node row = absolute(0, 0, 200, 100);
  // The items use 120 of 200 px, which leaves two gaps of 40: they start at 0, 80 and 160. Across
  // the row each is centred by its own height, (100 - 20) / 2 = 40 or (100 - 40) / 2 = 30.
  row.justify_content = JustifyContent::SpaceBetween;
  row.align_items = AlignItems::Center;
  const Entity r = ui.node(row);
  const Entity a = ui.node(sized(40, 20), r);
  const Entity b = ui.node(sized(40, 40), r);
  const Entity c = ui.node(sized(40, 20), r);
  Node wrapping = absolute(0, 200, 100, 100);
  wrapping.flex_wrap = FlexWrap::Wrap;
  // The column gap separates tiles within a line and the row gap separates the lines. The second
  // tile is at 30 + 10 = 40, and the lines start 30 + 5 = 35 px apart, at 200, 235 and 270.
  wrapping.column_gap = Val::px(10);
  wrapping.row_gap = Val::px(5);
  wrapping.align_content = AlignContent::FlexStart;
  const Entity w = ui.node(wrapping);
  std::vector<Entity> tiles;
  for (int i = 0; i < 5; ++i) tiles.push_back(ui.node(sized(30, 30), w));
  Node centred = absolute(300, 0, 100, 100);
  // The single item sits at 300 + (100 - 20) / 2 = 340 and, aligned to the end, at 100 - 10 = 90.
  centred.justify_content = JustifyContent::Center;
  centred.align_items = AlignItems::FlexEnd;
  const Entity ce = ui.node(centred);
  const Entity only = ui.node(sized(20, 10), ce);
  ui.layout();
  EXPECT_EQ(ui.rect(a), glm::vec4(0, 40, 40, 20));
  EXPECT_EQ(ui.rect(b), glm::vec4(80, 30, 40, 40));
  EXPECT_EQ(ui.rect(c), glm::vec4(160, 40, 40, 20));
  // 30 + 10 + 30 + 10 + 30 = 110 > 100: two per line.
  EXPECT_EQ(ui.rect(tiles[1]), glm::vec4(40, 200, 30, 30));
  EXPECT_EQ(ui.rect(tiles[2]), glm::vec4(0, 235, 30, 30));
  EXPECT_EQ(ui.rect(tiles[4]), glm::vec4(0, 270, 30, 30));
  EXPECT_EQ(ui.rect(only), glm::vec4(340, 90, 20, 10));
}

TEST(UiLayout, AutoSizedContainersFitTheirContentAndAutoMarginsCentre) {
  UiWorld ui;
  // No width or height is given, so both come from the content: 100 + 2 * 5 = 110 wide and 10 + 4
  // + 10 + 2 * 5 = 34 high.
  Node column;
  column.position_type = PositionType::Absolute;
  column.flex_direction = FlexDirection::Column;
  column.padding = UiRect::all(Val::px(5));
  column.row_gap = Val::px(4);
  const Entity col = ui.node(column);
  const Entity wide = ui.node(sized(100, 10), col);
  Node centred = sized(20, 10);
  // Two auto margins share the free width equally: (100 - 20) / 2 = 40, plus the padding of 5,
  // puts the node at x 45.
  centred.margin.left = Val::Auto;
  centred.margin.right = Val::Auto;
  const Entity mid = ui.node(centred, col);
  ui.layout();
  EXPECT_EQ(ui.rect(col), glm::vec4(0, 0, 110, 34));
  EXPECT_EQ(ui.rect(wide), glm::vec4(5, 5, 100, 10));
  EXPECT_EQ(ui.rect(mid), glm::vec4(45, 19, 20, 10));
}

TEST(UiLayout, ScaleFactorUiScaleAndViewportUnits) {
  // The size is physical. Pixel values are multiplied by 2 * 1.5 = 3, so 10 becomes 30 and 20
  // becomes 60. Viewport units are taken from the physical size and not scaled again: 10 % of 500
  // is 50, and 50 % of 1000 is 500.
  UiWorld ui({1000.0f, 500.0f}, 2.0f);
  ui.world.resource_mut<UiScale>().scale = 1.5f;
  Node n;
  n.position_type = PositionType::Absolute;
  n.left = Val::px(10);
  n.top = Val::vh(10);
  n.width = Val::vw(50);
  n.height = Val::px(20);
  const Entity e = ui.node(n);
  ui.layout();
  EXPECT_EQ(ui.rect(e), glm::vec4(30, 50, 500, 60));
  EXPECT_FLOAT_EQ(ui.computed(e).inverse_scale_factor, 1.0f / 3.0f);
  EXPECT_NEAR(ui.computed(e).logical_size().x, 500.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(ui.computed(e).logical_size().y, 20.0f, 1e-3f);

  // A window resize lays everything out again.
  ui.world.resource_mut<UiViewports>().list[0].physical_size = {2000.0f, 500.0f};
  ui.layout();
  // Half of the new 2000 px width, although the node itself was not touched.
  EXPECT_EQ(ui.rect(e).z, 1000);
}

TEST(UiLayout, RoundingKeepsNeighboursTouching) {
  UiWorld ui;
  const Entity row = ui.node(absolute(0, 0, 100, 10));
  std::vector<Entity> thirds;
  for (int i = 0; i < 3; ++i) {
    Node n;
    // Each item gets 33.33 px. Rounding every width by itself would give 33 three times and leave
    // a 1 px hole at the end, so the loop below demands that each item starts where the previous
    // one ended and that the widths add up to exactly 100.
    n.flex_grow = 1;
    thirds.push_back(ui.node(n, row));
  }
  ui.layout();
  float x = 0;
  for (Entity t : thirds) {
    EXPECT_EQ(ui.rect(t).x, x);
    x += ui.rect(t).z;
  }
  EXPECT_EQ(x, 100);
}

TEST(UiLayout, OnlyChangedTreesAreLaidOutAgain) {
  UiWorld ui;
  const Entity a = ui.node(absolute(0, 0, 100, 100));
  const Entity a_child = ui.node(sized(10, 10), a);
  const Entity b = ui.node(absolute(200, 0, 100, 100));
  const Entity b_child = ui.node(sized(10, 10), b);
  ui.layout();
  ui.world.get_mut<Node>(a_child)->width = Val::px(30);
  ui.world.get_mut<Node>(b)->width = Val::px(100);  // touched but equal: a relayout changes nothing
  ui.layout();
  EXPECT_EQ(ui.rect(a_child).z, 30);

  // ComputedNode is written only where the result differs.
  struct Seen {
    // Filled by the probe below, which captures nothing and so needs a resource to hand its
    // findings to the test.
    std::vector<Entity> changed;
  };
  constexpr auto probe = [](World& w) {
    for (auto [e, cn] : w.query<const ComputedNode>(Changed<ComputedNode>{})) w.resource_mut<Seen>().changed.push_back(e);
  };
  ui.world.insert_resource(Seen{});
  // The first run takes in the changes made so far, and the list is then emptied. The second run
  // is relied on to report only what was written since the first.
  ui.world.run_system(probe);
  ui.world.resource_mut<Seen>().changed.clear();
  ui.world.get_mut<Node>(a_child)->width = Val::px(40);
  ui.layout();
  ui.world.run_system(probe);
  const std::vector<Entity>& changed = ui.world.resource<Seen>().changed;
  // The edited child must be reported. Its parent has a fixed 100 x 100 size, so its result is the
  // same as before and it must stay unmarked, just like the child in the other tree.
  EXPECT_NE(std::find(changed.begin(), changed.end(), a_child), changed.end());
  EXPECT_EQ(std::find(changed.begin(), changed.end(), b_child), changed.end());
  EXPECT_EQ(std::find(changed.begin(), changed.end(), a), changed.end());
}

TEST(UiLayout, DespawnedChildrenLeaveRoomAndReparentingMovesANode) {
  UiWorld ui;
  const Entity row = ui.node(absolute(0, 0, 300, 20));
  const Entity first = ui.node(sized(50, 20), row);
  const Entity second = ui.node(sized(50, 20), row);
  const Entity other = ui.node(absolute(0, 100, 300, 20));
  ui.layout();
  ui.world.despawn(first);
  ui.layout();
  EXPECT_EQ(ui.rect(second).x, 0);
  // Inserting ChildOf again replaces the earlier parent, so the node leaves the first row and
  // lands at the start of the other, at y 100.
  ui.world.insert(second, ChildOf{other});
  ui.layout();
  EXPECT_EQ(ui.rect(second), glm::vec4(0, 100, 50, 20));
}

TEST(UiLayout, UiTransformRotatesAndScalesAboutTheCentre) {
  UiWorld ui;
  const Entity e = ui.node(absolute(100, 100, 40, 20));
  // A percentage translation refers to the node's own size: -50 % of 40 is -20, which moves the
  // centre from x 120 to 100.
  ui.world.insert(e, UiTransform{.translation = {Val::percent(-50), Val::px(0)}, .scale = {2, 2}});
  const Entity child = ui.node(absolute(0, 0, 10, 10), e);
  ui.layout();
  const ComputedNode& cn = ui.computed(e);
  EXPECT_EQ(cn.position, glm::vec2(100, 100));  // layout is untouched
  EXPECT_EQ(cn.centre(), glm::vec2(100, 110));  // moved left by half its width
  // Scaled by two about (100, 110), the box covers 60 to 140 by 90 to 130. Without the scale it
  // would be 80 to 120 by 100 to 120 and miss this point.
  EXPECT_TRUE(cn.contains({65, 95}));           // inside only when scaled
  EXPECT_FALSE(cn.contains({55, 110}));
  // The child follows: its centre (5, 5) from the parent's top-left, scaled about the centre.
  EXPECT_EQ(ui.computed(child).centre(), glm::vec2(100 + (5 - 20) * 2, 110 + (5 - 10) * 2));

  // This replaces the whole component, so the earlier translation and scale are gone and the
  // centre is back at (120, 110). The turned box spans 110 to 130 by 90 to 130; the point (135,
  // 110) lies only in the unturned one.
  ui.world.insert(e, UiTransform{.rotation = std::numbers::pi_v<float> / 2});
  ui.layout();
  EXPECT_TRUE(ui.computed(e).contains({120, 125}));   // the rotated box is 20 wide, 40 high
  EXPECT_FALSE(ui.computed(e).contains({135, 110}));
}

TEST(UiLayout, BootScreenNodes) {
  // The loading picture: a full-window column with the lettering and a bar absolutely placed.
  UiWorld ui({1280.0f, 720.0f});
  Node backdrop;
  backdrop.position_type = PositionType::Absolute;
  backdrop.width = Val::percent(100);
  backdrop.height = Val::percent(100);
  backdrop.flex_direction = FlexDirection::Column;
  backdrop.align_items = AlignItems::Center;
  backdrop.justify_content = JustifyContent::FlexStart;
  backdrop.padding.top = Val::vh(7);
  backdrop.row_gap = Val::px(22);
  const Entity root = ui.node(backdrop);
  ui.world.insert(root, GlobalZIndex{INT32_MAX}, BackgroundColor{Color::srgb(0.0431373f, 0.0470588f, 0.054902f)});
  Node letters;
  // 30 % of 1280 is 384, and the ratio of 3 makes the height 128. The maximum of 40 % of 720 = 288
  // is not reached. Centring gives x = (1280 - 384) / 2 = 448.
  letters.width = Val::percent(30);
  letters.max_height = Val::vh(40);
  letters.aspect_ratio = 3.0f;
  const Entity l = ui.node(letters, root);
  Node frame;
  frame.position_type = PositionType::Absolute;
  frame.left = Val::percent(27);
  frame.top = Val::percent(90);
  frame.width = Val::percent(46);
  frame.height = Val::px(8);
  // Border and padding take 2 px from each side, leaving 8 - 4 = 4 px of height for the fill,
  // which starts at 648 + 2 = 650.
  frame.padding = UiRect::all(Val::px(1));
  frame.border = UiRect::all(Val::px(1));
  const Entity f = ui.node(frame, root);
  Node fill;
  fill.width = Val::percent(40);
  fill.height = Val::percent(100);
  const Entity bar = ui.node(fill, f);
  ui.layout();
  EXPECT_EQ(ui.rect(root), glm::vec4(0, 0, 1280, 720));
  EXPECT_EQ(ui.rect(l), glm::vec4(448, 50, 384, 128));  // 7 % of 720 is 50.4, rounded
  // The width is the distance between rounded edges: 345.6 becomes 346 and 934.4 becomes 934,
  // which gives 588, where rounding 588.8 directly would give 589.
  EXPECT_EQ(ui.rect(f), glm::vec4(346, 648, 588, 8));   // 27 % of 1280 = 345.6, 46 % = 588.8
  // The fill: 40 % of the frame's content box (588.8 - 4), inside the border and padding.
  EXPECT_EQ(ui.rect(bar).y, 650);
  EXPECT_EQ(ui.rect(bar).w, 4);
  EXPECT_NEAR(ui.computed(bar).unrounded_size.x, 0.4f * 584.8f, 0.01f);
}

}  // namespace
