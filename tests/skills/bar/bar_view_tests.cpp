// The skill bar on the canvas: where each piece lies while the pages slide and how much of its
// picture it shows, which sheet an icon comes from, what a node keeps when its sheet is missing,
// the greyed skills and the cooldown shades.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "party_core/party.hpp"
#include "pet/pets.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/bar/bar_view.hpp"
#include "skills/icons/icon_look.hpp"
#include "skills/icons/slot_icons.hpp"
#include "skills/icons/icon_sheets.hpp"
#include "player/skill_icon_caches.hpp"
#include "ui/art.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv::skills {
namespace {

namespace fs = std::filesystem;
using canvas::Virt;

// ---- geometry

bool near(const std::optional<Virt>& a, const Virt& b) {
  return a && std::abs(a->x0 - b.x0) < 1e-3f && std::abs(a->y0 - b.y0) < 1e-3f && std::abs(a->x1 - b.x1) < 1e-3f &&
         std::abs(a->y1 - b.y1) < 1e-3f;
}

TEST(BarLayout, SlotsIconsAndBackdropSlideAndAreCutToTheBar) {
  struct Case {
    std::uint8_t slot;
    float slide;
    std::optional<Virt> button;
    std::optional<Virt> icon;
    float icon_u0, icon_u1;
  };
  const Case cases[] = {
      {0, 0.0f, Virt{222, 431, 254, 469}, Virt{228, 437, 248, 465}, 0.0f, 1.0f},
      {4, 0.0f, Virt{350, 431, 382, 469}, Virt{356, 437, 376, 465}, 0.0f, 1.0f},
      {5, 0.0f, std::nullopt, std::nullopt, 0, 0},  // the second page waits right of the bar
      {9, 1.0f, Virt{350, 431, 382, 469}, Virt{356, 437, 376, 465}, 0.0f, 1.0f},
      {0, 1.0f, std::nullopt, std::nullopt, 0, 0},
      // Half way: slot 2 (x 206) shows its right half, slot 5 (x 302) is whole, slot 7 (x 366)
      // shows its left half and slot 8 is gone.
      {2, 0.5f, Virt{222, 431, 238, 469}, Virt{222, 437, 232, 465}, 0.5f, 1.0f},
      {5, 0.5f, Virt{302, 431, 334, 469}, Virt{308, 437, 328, 465}, 0.0f, 1.0f},
      {7, 0.5f, Virt{366, 431, 382, 469}, Virt{372, 437, 382, 465}, 0.0f, 0.5f},
      {8, 0.5f, std::nullopt, std::nullopt, 0, 0},
      // A sliver of half a unit or less is hidden: slot 4 keeps 0.4 units at x 190.4 .. 222.4.
      {4, 0.9975f, std::nullopt, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << int(c.slot) << " slide " << c.slide);
    const auto button = slot_button_cut(c.slot, c.slide);
    ASSERT_EQ(button.has_value(), c.button.has_value());
    if (button) EXPECT_EQ(button->rect, *c.button);
    const auto icon = slot_icon_cut(c.slot, c.slide);
    ASSERT_EQ(icon.has_value(), c.icon.has_value());
    if (!icon) continue;
    EXPECT_EQ(icon->rect, *c.icon);
    EXPECT_FLOAT_EQ(icon->u0, c.icon_u0);
    EXPECT_FLOAT_EQ(icon->u1, c.icon_u1);
  }
  EXPECT_FALSE(cut_to_bar(381.5f, 32.0f, 0, 1)) << "0.5 units in view is hidden";
  EXPECT_TRUE(cut_to_bar(381.4f, 32.0f, 0, 1));

  EXPECT_FALSE(page_backdrop_cut(0.0f)) << "page 1 shows no backdrop";
  const auto half = page_backdrop_cut(0.5f);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->rect, (Virt{302, 429, 382, 469}));
  EXPECT_FLOAT_EQ(half->u0, 0.0f);
  EXPECT_FLOAT_EQ(half->u1, 0.5f);
  const auto full = page_backdrop_cut(1.0f);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->rect, (Virt{222, 429, 382, 469}));
  EXPECT_FLOAT_EQ(full->u1, 1.0f);
}

TEST(BarLayout, KeyDigitsAreFirstPageOnlyAndNeverDrawnCut) {
  EXPECT_TRUE(near(key_digit_rect(0, 0.0f), {243.8f, 457.0f, 252.2f, 468.2f}));
  EXPECT_TRUE(near(key_digit_rect(4, 0.0f), {371.8f, 457.0f, 380.2f, 468.2f}));
  EXPECT_FALSE(key_digit_rect(5, 0.0f));
  EXPECT_FALSE(key_digit_rect(9, 1.0f));
  EXPECT_TRUE(key_digit_rect(0, 0.13f)) << "x 223.0: whole";
  EXPECT_FALSE(key_digit_rect(0, 0.14f)) << "x 221.4: a part would be cut";
}

TEST(BarLayout, CutIconsShowTheMatchingShareOfTheirCell) {
  // Skill 9 is the first cell of the second row, (0, 84)-(60, 168) of the sheet as held: the
  // 20 x 28 units it is drawn at, three texels a unit.
  const IconCell cell = skill_icon_cell_with(9, false, {});
  EXPECT_EQ(cell_texels(cell), (TexelRect{0, 84, 60, 168}));
  EXPECT_EQ(cell_texels(cell, 0.5f, 1.0f), (TexelRect{30, 84, 60, 168}));
  EXPECT_EQ(cell_texels(skill_icon_cell_with(3, false, {}), 0.0f, 0.25f), (TexelRect{120, 0, 135, 84}));
  // Digits are cut as the main bar's readouts cut the same sheet: 36 x 42 texels as held.
  EXPECT_EQ(digit_texels(0), (TexelRect{0, 0, 36, 42}));
  EXPECT_EQ(digit_texels(7), (TexelRect{252, 0, 288, 42}));
}

TEST(BarLayout, ShadeHeightIsTheShareOfTheCooldownLeft) {
  // A 2000 ms cooldown cast at 10.0: full at 10.0, half at 11.0, none from 12.0 on.
  struct Case {
    double now;
    std::optional<float> share;
  };
  for (const Case c : {Case{10.0, 1.0f}, Case{11.0, 0.5f}, Case{12.0, std::nullopt}, Case{13.0, std::nullopt},
                       Case{9.0, 1.0f}}) {
    SCOPED_TRACE(c.now);
    EXPECT_EQ(cooldown_share(12.0, c.now, 2000), c.share);
  }
  EXPECT_FALSE(cooldown_share(12.0, 10.0, 0)) << "no delay, no shade";

  EXPECT_EQ(bar_shade_rect(0, 0.0f, 1.0f), (Virt{228, 437, 248, 465}));
  EXPECT_EQ(bar_shade_rect(0, 0.0f, 0.5f), (Virt{228, 451, 248, 465}));
  EXPECT_EQ(bar_shade_rect(-1, 0.5f, 0.25f), (Virt{392, 458, 412, 465})) << "the box does not slide";
  EXPECT_EQ(bar_shade_rect(7, 0.5f, 1.0f), (Virt{372, 437, 382, 465})) << "cut at 382 like the icon";
  EXPECT_FALSE(bar_shade_rect(8, 0.5f, 1.0f));
  EXPECT_EQ(list_shade_rect(100, 200, 1.5f, 0.5f), (Virt{100, 221, 130, 242}));
}

// ---- the bar's nodes in a world

struct Bar {
  engine::World world;
  Bar() {
    canvas::set_in_world(true);
    world.insert_resource(Skills{});
    world.insert_resource(engine::Time{});
    world.init_resource<SlotIcons>();
    world.init_resource<player::SkillIconCache>();
    world.run_system(skill_bar_spawn);
  }
  ~Bar() { canvas::set_in_world(false); }
  Skills& skills() { return world.resource_mut<Skills>(); }
  void learn(std::initializer_list<std::uint16_t> list) {
    std::uint8_t i = 0;
    for (std::uint16_t s : list) skills().learned.push_back({i++, s});
  }
  // One frame of the bar; the greying only where a test asks for it, so the others set `greyed`.
  void draw(bool greying = false) {
    if (greying) world.run_system(skill_greying);
    world.run_system(hot_bar_view);
    world.run_system(cache_skill_icons);
    world.run_system(current_skill_icon);
    world.run_system(cooldown_view);
  }
  template <class Marker, class Match>
  engine::Entity node(Match match) {
    for (auto [e, m] : world.query<const Marker>())
      if (match(m)) return e;
    ADD_FAILURE() << "no such node";
    return engine::Entity::null();
  }
  engine::Entity icon(std::uint8_t slot) { return node<HotIcon>([&](const HotIcon& m) { return m.slot == slot; }); }
  engine::Entity digit(std::uint8_t i) { return node<HotDigit>([&](const HotDigit& m) { return m.index == i; }); }
  engine::Entity shade(std::int16_t slot) { return node<Cool>([&](const Cool& m) { return m.slot == slot; }); }
  template <class Marker>
  engine::Entity single() {
    return node<Marker>([](const Marker&) { return true; });
  }
  bool shown(engine::Entity e) { return world.get<engine::Node>(e)->display == engine::Display::Flex; }
  Virt rect(engine::Entity e) { return *world.get<Virt>(e); }
  const engine::ImageNode& image(engine::Entity e) { return *world.get<engine::ImageNode>(e); }
};

engine::ImageRect texels(const TexelRect& t) { return {{t.x0, t.y0}, {t.x1, t.y1}}; }

TEST(BarView, IconsComeFromTheirSheetCutAsTheSlideLeavesThem) {
  test::IconSheets data("orv_bar_icons", true);
  Bar bar;
  bar.learn({1, 9, 3});
  bar.skills().hot_slots = {1, 9, 3, std::nullopt, std::nullopt, 3};
  bar.skills().greyed = {3};
  bar.skills().current_skill = 9;
  bar.draw();

  const auto normal = ui::interface_art(bar.world, "newui_skill.OZJ");
  const auto greyed = ui::interface_art(bar.world, "newui_non_skill.OZJ");
  ASSERT_TRUE(normal && greyed);
  const engine::Entity first = bar.icon(0), second = bar.icon(1), third = bar.icon(2);
  ASSERT_TRUE(bar.shown(first));
  EXPECT_EQ(bar.rect(first), (Virt{228, 437, 248, 465}));
  EXPECT_EQ(bar.image(first).image, normal->image);
  EXPECT_EQ(bar.image(first).rect, texels(cell_texels(skill_icon_cell_with(1, false, {}))));
  EXPECT_EQ(bar.image(second).rect, texels(cell_texels(skill_icon_cell_with(9, false, {}))));
  EXPECT_EQ(bar.image(third).image, greyed->image) << "a greyed skill draws from the non sheet";
  EXPECT_FALSE(bar.shown(bar.icon(3)));
  // The current skill's slot has the frame, its box the icon.
  EXPECT_EQ(bar.rect(bar.single<HotBox>()), (Virt{254, 431, 286, 469}));
  EXPECT_EQ(bar.image(bar.single<SkillIcon>()).rect, texels(cell_texels(skill_icon_cell_with(9, false, {}))));
  // Key digits 1 to 3 over the icons, from their cells of the number sheet.
  EXPECT_TRUE(bar.shown(bar.digit(0)));
  EXPECT_EQ(bar.image(bar.digit(1)).rect, texels(digit_texels(2)));
  EXPECT_FALSE(bar.shown(bar.digit(3)));
  EXPECT_FALSE(bar.shown(bar.digit(5))) << "keys 6 to 0 have no digit";

  // Half way to page 2: slot 2's icon shows the right half of its greyed cell, slot 5 is whole.
  bar.skills().page_slide = 0.5f;
  bar.draw();
  EXPECT_FALSE(bar.shown(first));
  EXPECT_EQ(bar.rect(third), (Virt{222, 437, 232, 465}));
  EXPECT_EQ(bar.image(third).rect, texels(cell_texels(skill_icon_cell_with(3, true, {}), 0.5f, 1.0f)));
  EXPECT_EQ(bar.rect(bar.icon(5)), (Virt{308, 437, 328, 465}));
  EXPECT_EQ(bar.rect(bar.single<HotPage>()), (Virt{302, 429, 382, 469}));
  EXPECT_TRUE(bar.shown(bar.digit(2))) << "digit 3 at x 227.8 is still whole";
  EXPECT_FALSE(bar.shown(bar.digit(0)));
  EXPECT_FALSE(bar.shown(bar.single<HotBox>())) << "the current skill's slot slid out";
}

TEST(BarView, SlotsWithoutAPresentSkillShowNothingAndTheFirstHolderGetsTheFrame) {
  test::IconSheets data("orv_bar_present", true);
  Bar bar;
  bar.learn({16});
  bar.skills().hot_slots = {40, 16, 16, 121};
  bar.skills().current_skill = 16;
  bar.draw();
  EXPECT_FALSE(bar.shown(bar.icon(0))) << "skill 40 is not learned";
  EXPECT_FALSE(bar.shown(bar.digit(0)));
  EXPECT_FALSE(bar.shown(bar.icon(3))) << "a raven command while the raven is in";
  EXPECT_EQ(bar.rect(bar.single<HotBox>()), (Virt{254, 431, 286, 469}));

  bar.skills().raven_out = true;
  bar.world.insert_resource(pet::Pets{});
  bar.world.resource_mut<pet::Pets>().armed = true;
  bar.world.resource_mut<pet::Pets>().picked = 1;
  bar.draw();
  EXPECT_TRUE(bar.shown(bar.icon(3)));
  EXPECT_EQ(bar.rect(bar.single<HotBox>()), (Virt{318, 431, 350, 469})) << "the shown raven command is current";
  EXPECT_EQ(bar.image(bar.single<SkillIcon>()).rect, texels(cell_texels(skill_icon_cell_with(16, false, {}))))
      << "the command sheet is missing here: the box keeps skill 16's picture";

  bar.skills() = Skills{};  // leaving the world
  bar.draw();
  EXPECT_FALSE(bar.shown(bar.icon(1)));
  EXPECT_FALSE(bar.shown(bar.icon(3)));
}

// Without the sheets every piece keeps the engine's default image it was made with (it draws
// white): no plain boxes, frames or numbers of the bar's own, and the slot buttons are as bare as
// with the pictures.
TEST(BarView, WithoutTheSheetsThePiecesKeepTheDefaultImage) {
  test::IconSheets data("orv_bar_no_sheets", false);
  Bar bar;
  bar.learn({16, 57});
  bar.skills().hot_slots = {16, 57};
  bar.skills().greyed = {57};
  bar.skills().current_skill = 16;
  bar.skills().page_slide = 0.0625f;  // the backdrop slides in too
  bar.draw();
  const engine::Entity pieces[] = {bar.icon(0), bar.icon(1), bar.digit(1), bar.single<HotBox>(), bar.single<SkillIcon>(),
                                   bar.single<HotPage>()};
  for (engine::Entity e : pieces) {
    ASSERT_TRUE(bar.shown(e));
    EXPECT_EQ(bar.image(e), engine::ImageNode{}) << "the default image, white and uncut";
    EXPECT_FALSE(bar.world.has<engine::Children>(e)) << "no number over it";
    EXPECT_FALSE(bar.world.has<engine::BackgroundColor>(e));
  }
  for (auto [e, slot] : bar.world.query<const HotSlot>()) {
    EXPECT_FALSE(bar.world.has<engine::BackgroundColor>(e)) << "slot " << int(slot.slot);
    EXPECT_FALSE(bar.world.has<engine::BorderColor>(e)) << "slot " << int(slot.slot);
  }
}

// A sheet that is there for one skill and not for the next: the node keeps the picture it had.
TEST(BarView, ASheetThatCannotBeLoadedLeavesThePreviousPicture) {
  test::IconSheets data("orv_bar_one_sheet", true);
  Bar bar;
  bar.learn({16, 57});
  bar.skills().hot_slots = {16};
  bar.draw();
  const engine::ImageNode before = bar.image(bar.icon(0));
  ASSERT_EQ(before.rect, texels(cell_texels(skill_icon_cell_with(16, false, {}))));
  bar.skills().hot_slots = {57};  // skill 57's sheet (newui_skill2.OZJ) is not in the data
  bar.draw();
  EXPECT_TRUE(bar.shown(bar.icon(0)));
  EXPECT_EQ(bar.image(bar.icon(0)), before);
}

TEST(BarView, GreyingKeepsTheLearnedSkillsThatCannotBeCast) {
  test::IconSheets data("orv_bar_grey", true);
  Bar bar;
  SkillTable table;
  table.records.resize(20);
  for (auto& r : table.records) r.name = "Fixture";
  table.records[12].energy_base = 500;  // needs more energy than the hero has
  bar.world.insert_resource(std::move(table));
  bar.world.insert_resource(canvas::Stats{});
  bar.learn({3, 15, 12});
  bar.skills().current_skill = 3;
  bar.draw(true);
  EXPECT_EQ(bar.skills().greyed, (std::vector<std::uint16_t>{15, 12})) << "15 wants a party, 12 energy";
  const auto normal = ui::interface_art(bar.world, "newui_skill.OZJ");
  const auto greyed = ui::interface_art(bar.world, "newui_non_skill.OZJ");
  ASSERT_TRUE(normal && greyed);
  EXPECT_EQ(bar.image(bar.single<SkillIcon>()).image, normal->image);

  bar.world.insert_resource(party::Party{{{"Rowan"}}});
  bar.world.resource_mut<canvas::Stats>().energy = 600;
  bar.skills().current_skill = 12;
  bar.draw(true);
  EXPECT_TRUE(bar.skills().greyed.empty());
  EXPECT_EQ(bar.image(bar.single<SkillIcon>()).image, normal->image);
  bar.world.resource_mut<canvas::Stats>().energy = 10;
  bar.draw(true);
  EXPECT_EQ(bar.skills().greyed, (std::vector<std::uint16_t>{12}));
  EXPECT_EQ(bar.image(bar.single<SkillIcon>()).image, greyed->image) << "the box turns grey in the same frame";
}

TEST(BarView, ShadesFollowTheCooldownSlideWithTheBarAndSkipTheRavenAndSkill77) {
  test::IconSheets data("orv_bar_cool", false);
  Bar bar;
  SkillTable table;
  table.records.resize(80);
  for (auto& r : table.records) r.name = "Fixture", r.delay_ms = 2000;
  table.records[5].name.clear();
  bar.world.insert_resource(std::move(table));
  bar.learn({16, 77, 5});
  bar.skills().hot_slots = {16, 77, 5, std::nullopt, std::nullopt, 16};
  bar.skills().current_skill = 16;
  bar.skills().cooldowns = {{16, 12.0}, {77, 12.0}, {5, 12.0}};
  // A list entry's shade, spawned by the list with its entry.
  const engine::Entity listed = bar.world.spawn(engine::Node{}, Virt{}, Cool{-2, 100.0f, 200.0f, 1.5f}, ListedButton{16});

  struct Case {
    double now;
    float slide;
    std::optional<Virt> slot0, slot5, box, list;
  };
  const Case cases[] = {
      {10.0, 0.0f, Virt{228, 437, 248, 465}, std::nullopt, Virt{392, 437, 412, 465}, Virt{100, 200, 130, 242}},
      {11.0, 0.0f, Virt{228, 451, 248, 465}, std::nullopt, Virt{392, 451, 412, 465}, Virt{100, 221, 130, 242}},
      {11.0, 0.5f, std::nullopt, Virt{308, 451, 328, 465}, Virt{392, 451, 412, 465}, Virt{100, 221, 130, 242}},
      {12.0, 0.0f, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "now " << c.now << " slide " << c.slide);
    bar.world.resource_mut<engine::Time>().elapsed_secs_f64 = c.now;
    bar.skills().page_slide = c.slide;
    bar.draw();
    const std::pair<engine::Entity, std::optional<Virt>> expected[] = {
        {bar.shade(0), c.slot0}, {bar.shade(5), c.slot5}, {bar.shade(-1), c.box}, {listed, c.list}};
    for (const auto& [node, want] : expected) {
      EXPECT_EQ(bar.shown(node), want.has_value());
      if (want && bar.shown(node)) EXPECT_EQ(bar.rect(node), *want);
    }
    EXPECT_FALSE(bar.shown(bar.shade(1))) << "skill 77 never shows a shade";
    EXPECT_FALSE(bar.shown(bar.shade(2))) << "a skill without a name shows none";
  }

  bar.world.resource_mut<engine::Time>().elapsed_secs_f64 = 10.0;
  bar.world.insert_resource(pet::Pets{});
  bar.world.resource_mut<pet::Pets>().armed = true;
  bar.draw();
  EXPECT_TRUE(bar.shown(bar.shade(0)));
  EXPECT_FALSE(bar.shown(bar.shade(-1))) << "the raven command mode's box shows no shade";
}

}  // namespace
}  // namespace orv::skills
