// The pieces that follow a finger, as their systems leave them on the nodes: the stick's ring and
// knob, the Ping drag's pin and the aim pictures over a dragged quick slot.
#include "canvas/on_top.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "menu/menu_options.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/icons/slot_icons.hpp"
#include "skills_core/skills.hpp"
#include "touch_core/touch.hpp"
#include "touch_core/aim.hpp"
#include "touch_core/buttons.hpp"
#include "touch_core/fingers.hpp"
#include "ui/panes.hpp"
#include "touch_core/pictures.hpp"
#include "touch/touch_nodes.hpp"
#include "touch/touch_plugin.hpp"
#include "ui/toolkit_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using orv::touch::Fingers;
namespace tp = orv::touch_play;

// Checks what the touch systems leave on their nodes when finger state is written straight into
// the resources, with no input events. The rig builds an 800x400 world with a fixed time step,
// runs four of the systems in the update and marks the device as touched; two tests add one more
// system, and the last calls a spawning function directly. The pin, the carried slot and the aim
// pictures are hidden when idle, so an entity found once can be used again, while the stick's
// parts are removed.
struct Rig : toolkit_test::Toolkit {
  Rig() : toolkit_test::Toolkit(true, 800, 400) {
    // The time step is fixed at 0.02, so frame counts in the tests stand for set spans: thirty
    // frames are 0.6 whatever the machine's speed.
    world().insert_resource(engine::TimeUpdateStrategy{0.02f});
    world().init_resource<Fingers>();
    world().init_resource<orv::touch::Aiming>();
    world().insert_resource(orv::touch::TouchPictures{});
    app.add_systems(engine::Update, {tp::show_stick, tp::show_ping_pin, tp::show_aim_pieces, tp::show_carried_slot});
    fingers().touched = true;  // the device is used by touch
  }
  Fingers& fingers() { return world().resource_mut<Fingers>(); }
  template <class T>
  std::vector<std::pair<engine::Entity, T>> nodes() {
    std::vector<std::pair<engine::Entity, T>> out;
    for (auto [e, t] : world().query<const T>()) out.emplace_back(e, t);
    return out;
  }
  const engine::Node& node(engine::Entity e) { return *world().get<engine::Node>(e); }
  // Looks at the entity's own visibility alone: a node without the component counts as not hidden,
  // and a hidden parent is not noticed.
  bool hidden(engine::Entity e) {
    const auto* v = world().get<engine::Visibility>(e);
    return v && *v == engine::Visibility::Hidden;
  }
};

TEST(TouchPieces, TheSticksKnobStaysOnItsRingAndBothGoWithTheDrag) {
  Rig t;
  t.frame();
  EXPECT_TRUE(t.nodes<tp::StickPart>().empty());
  t.fingers().stick = true;
  t.fingers().first_start = {300, 200};
  t.fingers().stick_vec = {200, 0};
  t.frame();
  const float s = orv::touch::layout_scale(400.0f), ring = 46.0f * s, knob = 18.0f * s;
  auto parts = t.nodes<tp::StickPart>();
  ASSERT_EQ(parts.size(), 2u);
  for (const auto& [e, p] : parts) {
    const engine::Node& n = t.node(e);
    // The drag of 200 is longer than the ring's radius, so the knob's centre stops on the ring at
    // 300 + ring; taking off its own radius gives the left edge.
    EXPECT_FLOAT_EQ(n.left.value, p.knob ? 300.0f + ring - knob : 300.0f - ring);
    EXPECT_FLOAT_EQ(n.width.value, p.knob ? 2.0f * knob : 2.0f * ring);
    EXPECT_TRUE(t.world().has<orv::canvas::OnTop>(e)) << "over the item pictures of open windows";
  }
  t.fingers().stick_vec = {0, 10};  // inside the ring: the knob is where the finger is
  t.frame();
  for (const auto& [e, p] : t.nodes<tp::StickPart>())
    if (p.knob) EXPECT_FLOAT_EQ(t.node(e).top.value, 210.0f - knob);
  t.fingers().stick = false;
  t.frame();
  t.frame();
  EXPECT_TRUE(t.nodes<tp::StickPart>().empty());
}

TEST(TouchPieces, ThePinShowsOnceAPingDragIsLongerThanTenUnits) {
  Rig t;
  t.fingers().touched = false;
  t.frame();
  EXPECT_TRUE(t.nodes<tp::PingDrag>().empty()) << "nothing of the touch layout on a desktop no finger touched";
  t.fingers().touched = true;
  t.frame();
  const auto pins = t.nodes<tp::PingDrag>();
  ASSERT_EQ(pins.size(), 1u);
  const engine::Entity pin = pins[0].first;
  EXPECT_TRUE(t.world().has<orv::canvas::OnTop>(pin)) << "over the item pictures of open windows";
  Fingers& f = t.fingers();
  f.ping_finger = 4;
  f.ping_start = {100, 100};
  // Exactly 10 units from the start is still no drag; the 110.01 below is just beyond the limit.
  f.ping_pos = {110, 100};
  t.frame();
  EXPECT_TRUE(t.hidden(pin));
  t.fingers().ping_pos = {110.01f, 100};
  t.frame();
  EXPECT_FALSE(t.hidden(pin));
  EXPECT_NEAR(t.node(pin).left.value, 110.01f - 17.0f, 1e-3f);
  // The pin's corner is 17 left of the finger and 50 above it, so the top is 100 - 50.
  EXPECT_FLOAT_EQ(t.node(pin).top.value, 50.0f);
  t.fingers().ping_finger.reset();
  t.frame();
  EXPECT_TRUE(t.hidden(pin));
}

// Makes a handle with a fixed id and loads nothing; different numbers give handles that compare
// unequal, which is all the tests need.
engine::Handle<engine::Image> picture(std::uint32_t n) {
  return engine::Handle<engine::Image>::weak(engine::AssetId{engine::AssetIdKind::fixed, n, 7});
}

TEST(TouchPieces, ACarriedQuickSlotRidesAboveTheFingerAsItsSquaredPicture) {
  Rig t;
  orv::skills::SlotIcons icons;
  icons.entries[0] = orv::skills::SlotPicture{picture(1), engine::ImageRect{{0, 0}, {64, 40}}, false};
  // Same rectangle as entry 0 but with the last flag set, which keeps the picture from being
  // cropped. Entry 1 stays empty for the slot without a picture.
  icons.entries[2] = orv::skills::SlotPicture{picture(2), engine::ImageRect{{0, 0}, {64, 40}}, true};
  t.world().insert_resource(icons);
  t.frame();
  const auto roots = t.nodes<tp::CarriedSlot>();
  const auto glyphs = t.nodes<tp::CarriedGlyph>();
  ASSERT_EQ(roots.size(), 1u);
  ASSERT_EQ(glyphs.size(), 1u);
  const engine::Entity root = roots[0].first, glyph = glyphs[0].first;
  EXPECT_TRUE(t.hidden(root));
  const auto image = [&] { return *t.world().get<engine::ImageNode>(glyph); };
  struct Case {
    const char* what;
    std::uint8_t slot;
    bool moved;
    bool shown;
    std::optional<engine::ImageRect> rect;
  };
  // The centred square of a 64x40 cell has side 40 and starts at (64 - 40) / 2 = 12, hence 12 to
  // 52. The cases share one world and the second follows a shown one, so the picture must go away
  // again, not just stay unseen.
  for (const Case& c : {Case{"an atlas cell: its centred square", 0, true, true, engine::ImageRect{{12, 0}, {52, 40}}},
                        Case{"not yet dragged past the slop", 0, false, false, std::nullopt},
                        Case{"a slot with no picture", 1, true, false, std::nullopt},
                        Case{"a round picture: whole", 2, true, true, engine::ImageRect{{0, 0}, {64, 40}}}}) {
    SCOPED_TRACE(c.what);
    Fingers& f = t.fingers();
    f.drag_finger = 3;
    f.drag_slot = c.slot;
    f.drag_moved = c.moved;
    f.drag_pos = {300, 200};
    t.frame();
    EXPECT_EQ(t.hidden(root), !c.shown);
    if (!c.shown) continue;
    // The corner sits 25 left of the finger and 35 above it: 300 - 25 and 200 - 35.
    EXPECT_FLOAT_EQ(t.node(root).left.value, 275.0f);
    EXPECT_FLOAT_EQ(t.node(root).top.value, 165.0f);
    EXPECT_EQ(image().image, c.slot == 0 ? picture(1) : picture(2));
    EXPECT_EQ(image().rect, c.rect);
  }
  // The last case left the picture showing, so hiding it here is the work of the lifted finger.
  t.fingers().drag_finger.reset();
  t.frame();
  EXPECT_TRUE(t.hidden(root));
}

// While the skill box shows the main skill's picture the big button shows it and the small one the
// weapon; else the big button shows the weapon and the small one nothing.
TEST(TouchPieces, TheAttackAndSkillButtonsSwapTheirPicturesWithTheMainSkill) {
  Rig t;
  orv::touch::TouchPictures pictures;
  pictures.pictures.emplace("sword", picture(9));
  t.world().insert_resource(pictures);
  orv::skills::SlotIcons icons;
  // The picture is known from the start, so the first checks show that this alone does not swap
  // the buttons.
  icons.entries[orv::skills::kCurrentSkillEntry] = orv::skills::SlotPicture{picture(5), std::nullopt, true};
  t.world().insert_resource(icons);
  t.world().init_resource<orv::skills::Skills>();
  t.app.add_systems(engine::Update, tp::layout_touch_buttons);
  orv::touch::set_touch_active(true);
  // Finds the picture node by button and part. If there is none it records a failure and returns
  // an empty node, so the test goes on instead of reading through nothing.
  const auto glyph = [&](std::uint8_t button) {
    for (auto [e, c, img] : t.world().query<const tp::PadChild, const engine::ImageNode>())
      if (c.index == button && c.part == tp::PadPart::Glyph) return img;
    ADD_FAILURE() << "no glyph on button " << int(button);
    return engine::ImageNode{};
  };
  t.frame();
  t.frame();
  EXPECT_EQ(glyph(0).image, picture(9));  // Attack: the weapon
  EXPECT_EQ(glyph(1).color, engine::colors::transparent);  // Skill: nothing until a main skill is chosen
  t.world().resource_mut<orv::skills::Skills>().main_skill = 17;
  t.frame();
  EXPECT_EQ(glyph(0).image, picture(9)) << "the skill box shows no picture yet";
  engine::Node box;
  box.display = engine::Display::None;
  const engine::Entity icon = t.world().spawn(orv::skills::SkillIcon{}, box);
  t.frame();
  EXPECT_EQ(glyph(0).image, picture(9)) << "the box's picture is hidden";
  t.world().get_mut<engine::Node>(icon)->display = engine::Display::Flex;
  t.frame();
  EXPECT_EQ(glyph(0).image, picture(5));
  EXPECT_EQ(glyph(1).image, picture(9));
  EXPECT_NE(glyph(1).color, engine::colors::transparent);
  // The box's icon is still displayed and the main skill still set; only the picture is taken
  // away, and that alone must undo the swap.
  t.world().resource_mut<orv::skills::SlotIcons>().entries[orv::skills::kCurrentSkillEntry].reset();
  t.frame();
  EXPECT_EQ(glyph(0).image, picture(9)) << "no picture known: the weapon";
  EXPECT_EQ(glyph(1).color, engine::colors::transparent);
  orv::touch::set_touch_active(false);
}

// The bar tab gives way to an open pane over it, and to the game menu's panel.
TEST(TouchPieces, TheBarTabHidesUnderAnOpenPaneOrTheGameMenu) {
  Rig t;
  t.world().init_resource<orv::menu::MenuOptions>();
  t.world().init_resource<orv::ui::Panes>();
  t.app.add_systems(engine::Update, tp::show_bar_tab);
  orv::touch::set_touch_active(true);
  // Knows the tab by its size, 64 by 14, so a change to that size has to be made here too.
  const auto tab = [&]() -> std::optional<engine::Entity> {
    for (auto [e, n, img] : t.world().query<const engine::Node, const engine::ImageNode>())
      if (n.width.value == 64.0f && n.height.value == 14.0f) return e;
    return std::nullopt;
  };
  t.frame();
  t.frame();
  ASSERT_TRUE(tab());
  EXPECT_FALSE(t.hidden(*tab()));
  t.world().resource_mut<orv::menu::MenuOptions>().menu_open = true;
  t.frame();
  EXPECT_TRUE(t.hidden(*tab())) << "under the game menu's panel";
  t.world().resource_mut<orv::menu::MenuOptions>().menu_open = false;
  t.frame();
  EXPECT_FALSE(t.hidden(*tab()));
  // The pane reaches from 0, 0 to 640, 480, so it lies over the tab without the test working out
  // where the tab is.
  t.world().resource_mut<orv::ui::Panes>().entries.emplace_back("msgbox", orv::canvas::Virt{0.0f, 0.0f, 640.0f, 480.0f});
  t.frame();
  EXPECT_TRUE(t.hidden(*tab()));
  t.world().resource_mut<orv::ui::Panes>().entries.clear();
  t.frame();
  EXPECT_FALSE(t.hidden(*tab()));
  orv::touch::set_touch_active(false);
}

TEST(TouchPieces, AimPicturesShowForAShapedAimAndSpringBackOnTheLift) {
  Rig t;
  t.frame();
  ASSERT_EQ(t.nodes<tp::AimPart>().size(), 4u);
  orv::touch::Aiming& aim = t.world().resource_mut<orv::touch::Aiming>();
  aim.kind = -1;  // a skill with no aim shape draws nothing
  aim.active = true;
  aim.start = {600, 300};
  aim.current = {700, 300};
  aim.id = 1;
  aim.size_class = 1;
  t.frame();
  for (const auto& [e, p] : t.nodes<tp::AimPart>()) EXPECT_TRUE(t.hidden(e));
  t.world().resource_mut<orv::touch::Aiming>().kind = 2;
  // The pictures move to their places over time, so the test waits 0.6 and then allows half a
  // pixel.
  for (int i = 0; i < 30; ++i) t.frame();
  const float s = orv::touch::layout_scale(400.0f);
  for (const auto& [e, p] : t.nodes<tp::AimPart>()) {
    EXPECT_FALSE(t.hidden(e)) << int(p.kind);
    if (p.kind != 3) continue;
    const engine::Node& n = t.node(e);
    // The finger is 100 to the right of the start, but part 3 is centred only 74 * s from it.
    EXPECT_NEAR(n.left.value + n.width.value / 2.0f, 600.0f + 74.0f * s, 0.5f);  // on the wheel's reach
  }
  // A default Aiming is the lifted finger. One frame later all four are still seen; after fifteen
  // more, 0.32 in all, they must be hidden.
  t.world().resource_mut<orv::touch::Aiming>() = orv::touch::Aiming{};
  t.frame();
  for (const auto& [e, p] : t.nodes<tp::AimPart>()) EXPECT_FALSE(t.hidden(e));  // springing back
  for (int i = 0; i < 15; ++i) t.frame();
  for (const auto& [e, p] : t.nodes<tp::AimPart>()) EXPECT_TRUE(t.hidden(e));
}

TEST(TouchPieces, HeadBarsAreAColumnOfTwoFramedFillsAndFiveTicks) {
  Rig t;
  const engine::Entity root = t.world().spawn(engine::Node{});
  {
    // The block ends the use of the command queue before the flush, which puts the queued nodes
    // into the world for the queries below.
    auto commands = t.world().commands();
    tp::spawn_head_bars(commands, root);
  }
  t.world().flush();
  // Climbs the parents, at most eight steps, so that nodes made elsewhere in this world are not
  // counted. The root itself does not count, as the climb starts at its parent.
  const auto under_root = [&](engine::Entity e) {
    for (int depth = 0; depth < 8; ++depth) {
      const auto* up = t.world().get<engine::ChildOf>(e);
      if (!up) return false;
      if (up->parent == root) return true;
      e = up->parent;
    }
    return false;
  };
  int nodes = 0;
  for (auto [e, n] : t.world().query<const engine::Node>()) nodes += under_root(e);
  // One column, two frames, two fills and five ticks make ten.
  EXPECT_EQ(nodes, 10);
  std::vector<int> fills;
  for (auto [e, f] : t.world().query<const tp::HeadFill>())
    if (under_root(e)) fills.push_back(f.life);
  std::ranges::sort(fills);
  EXPECT_EQ(fills, (std::vector<int>{0, 1}));  // the mana fill and the life fill
}

}  // namespace
