// The skill list window: where its entries go on the desktop and on a small phone, what each
// entry shows, the box press that opens it, the entry presses that pick, and its rebuilds.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "inventory/inventory.hpp"
#include "pet/pets.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/list/list_layout.hpp"
#include "skills/list/list_window.hpp"
#include "skills_core/skills.hpp"
#include "touch_core/touch.hpp"
#include "ui/missing_art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

namespace sk = orv::skills;
using sk::EntryPlace;
using sk::GridCell;

TEST(SkillListPlaces, DesktopFansOutAboveTheBoxThenFillsTheSecondRow) {
  const std::vector<std::pair<std::size_t, EntryPlace>> cases = {
      {0, {385, 390}}, {1, {353, 390}}, {2, {417, 390}}, {3, {321, 390}},  {12, {577, 390}},
      {13, {161, 390}}, {14, {129, 390}}, {17, {33, 390}}, {18, {33, 352}}, {19, {65, 352}},
  };
  for (const auto& [i, want] : cases) EXPECT_EQ(sk::desktop_entry_place(i), want) << "entry " << i;
  EXPECT_EQ(sk::desktop_command_place(0), (EntryPlace{353, 352}));
  EXPECT_EQ(sk::desktop_command_place(3), (EntryPlace{449, 352}));
}

TEST(SkillListPlaces, PhoneRowsFillFromTheMiddleOutward) {
  // Room for five columns (240 pixels), C in the middle: ranks 0, 1, 2 take the middle place, the
  // one left of it and the one right of it.
  const sk::PhoneGrid grid{100.0f, 340.0f, 220.0f};
  ASSERT_EQ(sk::phone_columns(grid), 5u);
  const std::vector<GridCell> cells = sk::phone_grid_cells(7, grid);
  ASSERT_EQ(cells.size(), 7u);
  const float start = 220.0f - 236.0f / 2.0f;  // five entries are 236 wide
  EXPECT_EQ(cells[0], (GridCell{start + 96, 0}));
  EXPECT_EQ(cells[1], (GridCell{start + 48, 0}));
  EXPECT_EQ(cells[2], (GridCell{start + 144, 0}));
  EXPECT_EQ(cells[3], (GridCell{start + 0, 0}));
  EXPECT_EQ(cells[4], (GridCell{start + 192, 0}));
  // The last row of two is centred on C as well, then pushed by nothing.
  EXPECT_EQ(cells[5], (GridCell{220.0f - 92.0f / 2.0f, 1}));
  EXPECT_EQ(cells[6], (GridCell{220.0f - 92.0f / 2.0f + 48, 1}));

  // A centre near the right bound: the row ends at R; near the left bound: it starts at L.
  EXPECT_EQ(sk::phone_grid_cells(3, {100.0f, 340.0f, 339.0f})[0].x, 340.0f - 140.0f + 96.0f);
  EXPECT_EQ(sk::phone_grid_cells(3, {100.0f, 340.0f, 101.0f})[0].x, 100.0f);
  // Too narrow for one column still gives one.
  EXPECT_EQ(sk::phone_columns({100.0f, 120.0f, 110.0f}), 1u);
}

sk::Skills learned(std::vector<std::uint16_t> numbers) {
  sk::Skills s;
  for (std::size_t i = 0; i < numbers.size(); ++i) s.learned.push_back({static_cast<std::uint8_t>(i), numbers[i]});
  return s;
}

TEST(SkillListEntries, SmallPhoneEntriesAreGridCellsInCanvasUnitsAndTheRavenRowFollows) {
  sk::Skills s = learned({1, 2, 3});
  s.raven_out = true;
  sk::ListLayout layout;
  layout.small_phone = true;
  layout.bottom = {2.0f, 10.0f, 0.0f};   // canvas scale 2, origin (10, 0)
  layout.phone = {1.0f, -50.0f, -20.0f};  // rows from 431 - 20 - 58 = 353
  layout.grid = {10.0f, 10.0f + 4 * 48.0f, 110.0f};  // four columns
  const auto entries = sk::list_entries(s, {}, layout);
  ASSERT_EQ(entries.size(), 7u);
  const auto cells = sk::phone_grid_cells(7, layout.grid);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const float y = 353.0f - 56.0f * static_cast<float>(cells[i].row);
    EXPECT_EQ(entries[i].rect, (sk::CanvasRect{(cells[i].x - 10.0f) / 2.0f, y / 2.0f, 22.0f, 26.0f})) << i;
    EXPECT_FLOAT_EQ(entries[i].k, 22.0f / 32.0f);
  }
  EXPECT_TRUE(entries[3].command);
  EXPECT_EQ(entries[3].number, 120);
  EXPECT_EQ(cells[4].row, 1u);  // the second command starts the second row
}

TEST(SkillListEntries, HighlightKeyDigitAndGreyFollowTheState) {
  sk::Skills s = learned({9, 12, 17});
  s.current_skill = 12;
  s.hot_slots[9] = 9;  // the key 0
  s.hot_slots[3] = 17;
  s.hot_slots[7] = 17;  // the first slot counts
  s.greyed = {17};
  s.raven_out = true;
  auto entries = sk::list_entries(s, {}, {});
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[0].digit, 0);
  EXPECT_EQ(entries[1].digit, std::nullopt);
  EXPECT_EQ(entries[2].digit, 4);
  EXPECT_TRUE(entries[1].highlighted);
  EXPECT_FALSE(entries[0].highlighted);
  EXPECT_TRUE(entries[2].greyed);
  EXPECT_FALSE(entries[1].greyed);
  for (std::size_t c = 3; c < 7; ++c) EXPECT_FALSE(entries[c].highlighted);

  // While the raven takes commands no skill is lit, the chosen command is.
  entries = sk::list_entries(s, {true, 2}, {});
  EXPECT_FALSE(entries[1].highlighted);
  EXPECT_TRUE(entries[5].highlighted);
  EXPECT_EQ(entries[5].number, 122);
  EXPECT_EQ(entries[5].rect, (sk::CanvasRect{417, 352, 32, 38}));
}

// A desktop window of 1024 x 768 (canvas scale 1.6) with the current-skill box.
struct ListWorld : ::testing::Test {
  engine::World world;
  engine::Entity box;
  void SetUp() override {
    engine::Window w;
    w.resolution.physical_width = 1024;
    w.resolution.physical_height = 768;
    world.spawn(std::move(w), engine::PrimaryWindow{});
    world.insert_resource(engine::Time{});
    world.insert_resource(orv::pet::Pets{});
    world.insert_resource(orv::inventory::Inventory{});
    sk::Skills s = learned({17, 13});
    world.insert_resource(std::move(s));
    box = world.spawn(engine::Node{}, engine::Interaction::None, sk::CurrentBox{});
    orv::touch::set_quick_slot_choice(255);
    frame();
  }
  void TearDown() override {
    orv::touch::set_quick_slot_choice(255);
    orv::touch::set_touch_active(false);
  }
  void frame() { world.run_system(sk::skill_list_window); }
  sk::Skills& skills() { return world.resource_mut<sk::Skills>(); }
  void press(engine::Entity e) {
    *world.get_mut<engine::Interaction>(e) = engine::Interaction::Pressed;
    frame();
  }
  void release(engine::Entity e) { *world.get_mut<engine::Interaction>(e) = engine::Interaction::None; }
  // The entry buttons by skill, with their canvas rectangles.
  std::map<std::uint16_t, std::pair<engine::Entity, orv::canvas::Virt>> entries() {
    std::map<std::uint16_t, std::pair<engine::Entity, orv::canvas::Virt>> out;
    for (auto [e, b, v] : world.query<const sk::ListedButton, const orv::canvas::Virt>(engine::With<engine::Button>{}))
      out[b.skill] = {e, v};
    return out;
  }
  std::size_t list_nodes() { return world.count<orv::canvas::ListPart>(); }
};

TEST_F(ListWorld, TheBoxPressOpensTheListAboveTheBarAndASecondPressClosesIt) {
  skills().current_skill = 17;
  EXPECT_EQ(list_nodes(), 0u);
  press(box);
  ASSERT_TRUE(skills().list_open);
  auto shown = entries();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[17].second, orv::canvas::Virt::from_rect(385, 390, 32, 38));
  EXPECT_EQ(shown[13].second, orv::canvas::Virt::from_rect(353, 390, 32, 38));
  EXPECT_EQ(skills().list_rect, (sk::CanvasRect{353, 390, 64, 38}));
  // No interface pictures here: each entry is a button's plain box (ui/missing_art.hpp) whose frame
  // shows no icon, and has a hidden cooldown shade; nothing else is drawn.
  EXPECT_EQ(list_nodes(), 4u) << "two entries and two shades";
  for (const auto& [skill, entry] : shown) {
    const auto* look = world.get<orv::ui::StandInButton>(entry.first);
    ASSERT_TRUE(look) << skill;
    EXPECT_EQ(look->normal == look->pressed, skill == 17) << skill << ": only the current skill's entry is held lit";
  }
  std::size_t shades = 0;
  for (auto [e, cool, node] : world.query<const sk::Cool, const engine::Node>()) {
    ++shades;
    EXPECT_EQ(node.display, engine::Display::None);
    EXPECT_EQ(cool.slot, -2);
  }
  EXPECT_EQ(shades, 2u);
  // Held: no second toggle.
  frame();
  EXPECT_TRUE(skills().list_open);
  release(box);
  frame();
  press(box);
  EXPECT_FALSE(skills().list_open);
  EXPECT_EQ(list_nodes(), 0u);
  EXPECT_EQ(skills().list_rect, std::nullopt);
}

TEST_F(ListWorld, AnOpenListWithoutSkillsHasNoEntriesAndCoversNothing) {
  skills().learned.clear();
  press(box);
  EXPECT_TRUE(skills().list_open);
  EXPECT_EQ(list_nodes(), 0u);
  ASSERT_TRUE(skills().list_rect);
  EXPECT_LT(skills().list_rect->w, 0.0f);
}

TEST_F(ListWorld, ItIsRebuiltWhenLearnedGreyedOrTheRavenChangeAndOnlyThen) {
  press(box);
  const auto first = entries();
  frame();
  EXPECT_EQ(entries(), first) << "rebuilt without a change";

  skills().greyed = {13};
  frame();
  const auto regreyed = entries();
  EXPECT_NE(regreyed.at(13).first, first.at(13).first);

  skills().learned.push_back({2, 40});
  frame();
  EXPECT_EQ(entries().size(), 3u);
  EXPECT_EQ(entries().at(40).second, orv::canvas::Virt::from_rect(417, 390, 32, 38));

  // Wearing the raven brings its four commands in the second row.
  world.resource_mut<orv::inventory::Inventory>().items[1] = orv::items::Item{.index = 5, .group = 13};
  frame();
  EXPECT_TRUE(skills().raven_out);
  std::vector<std::pair<std::uint8_t, orv::canvas::Virt>> commands;
  for (auto [e, c, v] : world.query<const sk::ListedCommand, const orv::canvas::Virt>()) commands.emplace_back(c.command, v);
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].second, orv::canvas::Virt::from_rect(353, 352, 32, 38));
  EXPECT_EQ(commands[3].second, orv::canvas::Virt::from_rect(449, 352, 32, 38));
  EXPECT_EQ(skills().list_rect, (sk::CanvasRect{353, 352, 96 + 32, 76}));

  world.resource_mut<orv::inventory::Inventory>().items.erase(1);
  frame();
  EXPECT_FALSE(skills().raven_out);
  EXPECT_EQ(world.count<sk::ListedCommand>(), 0u);
}

TEST_F(ListWorld, PressingAnEntryPicksItOrFillsTheTouchQuickSlot) {
  skills().current_skill = 17;
  world.resource_mut<orv::pet::Pets>().armed = true;
  press(box);
  press(entries().at(13).first);
  EXPECT_EQ(skills().current_skill, 13);
  EXPECT_FALSE(world.resource<orv::pet::Pets>().armed);
  EXPECT_FALSE(skills().list_open);
  EXPECT_EQ(list_nodes(), 0u);

  // Opened to fill quick slot 1: bar slot 6 takes the skill, the current skill stays.
  release(box);
  frame();
  press(box);
  orv::touch::set_quick_slot_choice(1);
  press(entries().at(17).first);
  EXPECT_EQ(skills().hot_slots[6], 17);
  EXPECT_EQ(skills().current_skill, 13);
  EXPECT_FALSE(skills().list_open);
}

TEST_F(ListWorld, PressingARavenCommandSwitchesTheRavenAndKeepsTheSkill) {
  world.resource_mut<orv::inventory::Inventory>().items[1] = orv::items::Item{.index = 5, .group = 13};
  skills().current_skill = 17;
  press(box);
  engine::Entity third{};
  for (auto [e, c] : world.query<const sk::ListedCommand>())
    if (c.command == 2) third = e;
  press(third);
  EXPECT_TRUE(world.resource<orv::pet::Pets>().armed);
  EXPECT_EQ(world.resource<orv::pet::Pets>().picked, 2);
  EXPECT_EQ(skills().current_skill, 17);
  EXPECT_FALSE(skills().list_open);
}

TEST_F(ListWorld, OnASmallPhoneTheTapThatOpensTheListPicksNothing) {
  // A touch screen 360 pixels high: the phone layout, where a tap (not the box button) opens it.
  for (auto [e, w] : world.query<engine::Window>()) w.resolution.physical_height = 360;
  orv::touch::set_touch_active(true);
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 10.0;
  skills().list_open = true;
  frame();
  ASSERT_EQ(entries().size(), 2u);
  press(entries().at(13).first);
  EXPECT_TRUE(skills().list_open) << "the opening tap was taken as a pick";
  EXPECT_EQ(skills().current_skill, std::nullopt);
  release(entries().at(13).first);
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 10.31;
  frame();
  press(entries().at(13).first);
  EXPECT_EQ(skills().current_skill, 13);
  EXPECT_FALSE(skills().list_open);
}

}  // namespace
