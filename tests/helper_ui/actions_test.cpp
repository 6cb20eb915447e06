// What a click, a slider press and a typed field do to the settings, and the cost lines the
// window shows for them.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "helper_core/helper.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "skills_core/skills.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace helper_ui = orv::helper_ui;
using helper_ui::Action;
using helper_ui::ActionKind;
using helper_ui::Flag;
using helper_ui::FlagKey;

// Holds the resources the window's systems work on, so a test can run one system by itself without
// a frame loop or a drawn window. A test, or a case of a table, builds its own, so no setting
// carries over.
struct ClickWorld {
  engine::World world;

  ClickWorld() {
    world.init_resource<orv::helper::Setup>();
    world.init_resource<orv::helper::Helper>();
    world.init_resource<helper_ui::Ui>();
    world.init_resource<orv::ui::Panes>();
    world.init_resource<orv::ui::Fields>();
    world.init_resource<orv::skills::Skills>();
    orv::canvas::Stats stats;
    stats.level = 30;
    world.insert_resource(stats);
    world.insert_resource(engine::Time{});
    world.resource_mut<orv::ui::Panes>().open_right(helper_ui::kPane);
  }
  orv::helper::Setup& setup() { return world.resource_mut<orv::helper::Setup>(); }
  helper_ui::Ui& ui() { return world.resource_mut<helper_ui::Ui>(); }
  orv::ui::Fields& fields() { return world.resource_mut<orv::ui::Fields>(); }
  void learn(std::initializer_list<std::uint16_t> numbers) {
    auto& skills = world.resource_mut<orv::skills::Skills>();
    // The skill's place is the list's size before the push: learn({48, 27, 77}) gives places 0, 1
    // and 2, and a second call would go on from there.
    for (std::uint16_t n : numbers) skills.learned.push_back({static_cast<std::uint8_t>(skills.learned.size()), n});
  }
  // A press on a control of the window, as the toolkit reports it.
  void click(Action a) {
    // The control exists for one run of the system only. Left in the world it would still read as
    // pressed, and the next click would carry out this action again.
    const engine::Entity e = world.spawn(helper_ui::Ctl{a}, engine::Interaction::Pressed);
    helper_ui::settings_clicks(world);
    world.despawn(e);
  }
  // What a and b mean depends on the kind: a step for Hunt, a skill number for Choose, a group and
  // a place in it for Slot.
  void click(ActionKind kind, std::int32_t a = 0, std::int32_t b = 0) { click(Action{kind, a, b, {}}); }
  void flag(FlagKey key, std::uint8_t a = 0) { click(Action{ActionKind::Flag, 0, 0, Flag{key, a, 0}}); }
};

// Fault mended: the hunting range's minus at 0 wrapped round the byte to the widest range, 6.
TEST(HelperWindowClicks, SteppersKeepToTheirLimitsAndOneModeIsOn) {
  ClickWorld w;
  w.setup().hunt_range = 0;
  w.click(ActionKind::Hunt, -1);
  EXPECT_EQ(w.setup().hunt_range, 0);
  w.setup().stack = 8;
  w.click(ActionKind::Stack, 1);
  EXPECT_EQ(w.setup().stack, 8);
  // A fresh setup picks at range 8, so one step down gives 7: the limits do not get in the way of
  // an ordinary step.
  w.click(ActionKind::Pick, -1);
  EXPECT_EQ(w.setup().pick_range, 7);
  w.click(ActionKind::Roam, 9);
  EXPECT_EQ(w.setup().roam_size, 5);

  w.click(ActionKind::Mode, 1);
  EXPECT_TRUE(w.setup().roam);
  EXPECT_FALSE(w.setup().home);
  // Return home after, switched on while roaming, switches roaming off.
  w.flag(FlagKey::Home);
  EXPECT_TRUE(w.setup().home);
  EXPECT_FALSE(w.setup().roam);
  // The delay goes on first so that the condition has a rival to switch off; the later of the two
  // wins.
  w.flag(FlagKey::Delay, 1);
  w.flag(FlagKey::Cond, 1);
  EXPECT_TRUE(w.setup().act_cond_on[1]);
  EXPECT_FALSE(w.setup().act_delay_on[1]) << "a skill's condition and delay exclude each other";
}

TEST(HelperWindowClicks, BuffPartyFillsEmptySlotsAndResetKeepsTheNames) {
  ClickWorld w;
  // Learned out of order on purpose: the slots follow the fixed list, so 27 comes before 48, and
  // 77, which is not on that list, leaves the third slot empty.
  w.learn({48, 27, 77});
  w.flag(FlagKey::PartyBuff);
  EXPECT_EQ(w.setup().party_buffs, (std::array<std::uint16_t, 3>{27, 48, 0})) << "the first learned of 26, 27, 28, 16, 48, 64";
  // This press switches party buffs off again, so that the next one switches them on with a slot
  // already chosen.
  w.flag(FlagKey::PartyBuff);
  w.setup().party_buffs = {0, 16, 0};
  w.flag(FlagKey::PartyBuff);
  EXPECT_EQ(w.setup().party_buffs, (std::array<std::uint16_t, 3>{0, 16, 0})) << "one chosen: left as it is";

  // The values set here differ from a fresh setup's, so the checks can tell what the reset kept
  // from what it put back.
  w.setup().names = {"Ring", "Orb"};
  w.setup().hunt_range = 2;
  w.setup().server_block = w.setup().sent = true;
  w.click(ActionKind::Reset);
  EXPECT_EQ(w.setup().names, (std::vector<std::string>{"Ring", "Orb"}));
  EXPECT_EQ(w.setup().hunt_range, 6);
  // The player's own buff slots are filled again from the learned skills, and here 77 does count,
  // unlike in the party slots.
  EXPECT_EQ(w.setup().buffs, (std::array<std::uint16_t, 3>{27, 48, 77}));
  EXPECT_TRUE(w.setup().server_block && w.setup().sent) << "the bookkeeping is not a setting";
  EXPECT_TRUE(w.ui().refresh_fields);
}

TEST(HelperWindowClicks, ThePickerRefusesAGreyedAttackSkill) {
  ClickWorld w;
  w.learn({17, 28});
  w.world.resource_mut<orv::skills::Skills>().greyed = {17};
  // The slot starts with a skill in it, so a refused choice can be told from one that empties the
  // slot.
  w.setup().skills[0] = 12;
  w.click(ActionKind::Slot, 0, 0);
  ASSERT_TRUE(w.ui().picker);
  w.click(ActionKind::Choose, 17);
  EXPECT_EQ(w.setup().skills[0], 12) << "the slot keeps its skill";
  EXPECT_FALSE(w.ui().picker);
  // The first number picks the group of slots, 0 for the attack skills and 2 for the party buffs;
  // the second is the slot within it.
  w.click(ActionKind::Slot, 2, 1);
  w.click(ActionKind::Choose, 28);
  EXPECT_EQ(w.setup().party_buffs[1], 28);
  w.click(ActionKind::Choose, 16);
  EXPECT_EQ(w.setup().party_buffs[1], 28) << "no picker open";
}

TEST(HelperWindowClicks, TheNamedItemsList) {
  ClickWorld w;
  // Add takes its text from the field, so the field has to be set before the press.
  const auto add = [&](std::string typed) {
    w.fields().set(helper_ui::kPane, "name", std::move(typed));
    w.click(ActionKind::Add);
  };
  add("  Jewel of Bless  ");
  add("Jewel of Bless");
  add("   ");
  EXPECT_EQ(w.setup().names, std::vector<std::string>{"Jewel of Bless"}) << "trimmed once; a repeat and a blank dropped";
  // The last entry was only blanks, so the field is emptied even when nothing joins the list.
  EXPECT_TRUE(w.fields().get(helper_ui::kPane, "name").empty());
  // Fourteen characters, of which the last ones do not fit the server's 14 bytes whole.
  add("\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4");
  // Eight letters of two bytes each make 16 bytes; seven fill the 14 exactly, and the eighth is
  // dropped whole.
  EXPECT_EQ(w.setup().names.back(), "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4") << "kept as the server keeps it";
  // Two names are in already, so "Item 0" to "Item 9" fill the list to its twelve and the last two
  // are turned away.
  for (int i = 0; i < 12; ++i) add("Item " + std::to_string(i));
  EXPECT_EQ(w.setup().names.size(), 12u);

  // Twelve names with four rows in view leave 8 as the furthest scroll, so 20 ends there.
  w.click(ActionKind::Scroll, 20);
  EXPECT_EQ(w.ui().names_scroll, 8u) << "the list shows four rows";
  w.click(ActionKind::Delete);
  EXPECT_EQ(w.setup().names.size(), 12u) << "no row selected";
  // The row number counts from the start of the whole list, not from the first row in view: with
  // the list scrolled to 8, row 0 still removes "Jewel of Bless".
  w.click(ActionKind::Row, 0);
  w.click(ActionKind::Delete);
  EXPECT_EQ(w.setup().names.front(), "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4");
  // The selection goes with the deleted name, so a second Delete does not take the name that moved
  // up into its place.
  EXPECT_FALSE(w.ui().selected_name);
}

TEST(HelperWindowFields, TypedNumbersAreTakenWithinTheirLimits) {
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;
    std::uint16_t value;
  };
  // A number past the limit is pulled back to it, in the field as well as in the setting. Text
  // that is no number, or none at all, stays in the field while the setting keeps its fresh value:
  // 30 for "every", 10 for "away".
  const Case cases[] = {
      {"every", "0012", "12", 12}, {"every", "5000", "999", 999}, {"every", "12a", "12a", 30}, {"every", "+7", "7", 7},
      {"lv1", "16", "15", 15},     {"away", "", "", 10},
  };
  for (const Case& c : cases) {
    ClickWorld w;
    helper_ui::sync_number_fields(w.world);
    // The field needs the keyboard before the sync, because a field without it is rewritten from
    // the setting and the typed text would be lost.
    w.fields().focus = orv::ui::FieldKey(std::string(helper_ui::kPane), c.field);
    w.fields().set(helper_ui::kPane, c.field, c.typed);
    helper_ui::sync_number_fields(w.world);
    EXPECT_EQ(w.fields().get(helper_ui::kPane, c.field), c.shown) << c.field << " " << c.typed;
    const orv::helper::Setup& s = w.world.resource<orv::helper::Setup>();
    const std::uint16_t value = std::string_view(c.field) == "every" ? s.recast_every_secs
                                : std::string_view(c.field) == "lv1" ? s.gear_rows[1].least
                                                                      : s.home_after_secs;
    EXPECT_EQ(value, c.value) << c.field << " " << c.typed;
    // Once the field lets go of the keyboard it shows the value again.
    w.fields().focus.reset();
    // For "12a" this is where the field goes back to "30", and the empty one to "10".
    helper_ui::sync_number_fields(w.world);
    EXPECT_EQ(w.fields().get(helper_ui::kPane, c.field), std::to_string(c.value));
  }
}

TEST(HelperWindowSliders, APressSetsATenthTheHealPartySliderStaysWithinOneAndNine) {
  struct Case {
    std::uint8_t which;
    float at;  // of the track's width
    std::uint8_t value;
  };
  // A twentieth of the track already counts as 1, not 0. On slider 3 the far left is held at 1,
  // and 0.99, which would be ten tenths, at 9.
  for (const Case& c : {Case{0, 0.0f, 0}, Case{0, 0.05f, 1}, Case{1, 1.0f, 10}, Case{3, 0.0f, 1}, Case{3, 0.99f, 9}}) {
    ClickWorld w;
    const engine::Entity e = w.world.spawn(helper_ui::Bar{0, 100, c.which}, engine::Interaction::Pressed,
                                           engine::RelativeCursorPosition{glm::vec2(c.at, 0.5f), true});
    helper_ui::percent_slider_press(w.world);
    w.world.despawn(e);
    const orv::helper::Setup& s = w.world.resource<orv::helper::Setup>();
    const std::uint8_t got = c.which == 0 ? s.heal_potion_at : c.which == 1 ? s.mana_potion_at : s.heal_party_at;
    EXPECT_EQ(got, c.value) << int{c.which} << " at " << c.at;
  }
}

// The cost lines: level x the hour's step (20, 25, 30, 40, 50) x the price percent / 100 a
// minute, a fifth off for a golden member, and the minutes until the next step.
TEST(HelperCostLines, PerMinuteAndAboutAnHour) {
  struct Case {
    const char* what;
    std::uint16_t level;
    orv::helper::Setup setup;
    bool golden;
    // Seconds the helper has been running; they choose the hour's step, so 59 * 60 is still on 20
    // and 3600 is on 25.
    std::uint32_t running;
    const char* first;
    const char* second;
  };
  orv::helper::Setup stand, party, roam5, all;
  party.party_buff = true;
  roam5.roam = true;
  roam5.home = false;
  roam5.roam_size = 5;
  // Seven switches and the two skills below bring the price to 325 percent: 10 x 20 x 325 / 100 =
  // 650 a minute.
  all.combo = all.pick_all = all.pick_named = all.repair = all.heal_party = all.party_buff = all.auto_summon = true;
  all.skills = {0, 12, 17};
  // Worked through: party buffs make the price 125 percent, so 30 x 20 x 125 / 100 = 750, and
  // roaming at size 5 makes it 1000 percent, so 10 x 20 x 10 = 2,000. The hourly figure is sixty
  // times the minute's, after the golden fifth is off: 2,400 x 60 = 144,000. From the fourth hour
  // on the step is the last one, so the line drops its "Rises in" part.
  const Case cases[] = {
      {"stopped", 150, stand, false, 0, "Costs 3,000 Pelk per minute", "About 180,000 an hour. Rises in 60 min"},
      {"golden", 150, stand, true, 0, "Costs 2,400 Pelk per minute  (Golden Member -20%)", "About 144,000 an hour. Rises in 60 min"},
      {"party buffs at level 30", 30, party, false, 0, "Costs 750 Pelk per minute", "About 45,000 an hour. Rises in 60 min"},
      {"59 minutes in", 100, stand, false, 59 * 60, "Costs 2,000 Pelk per minute", "About 120,000 an hour. Rises in 1 min"},
      {"an hour in", 100, stand, false, 3600, "Costs 2,500 Pelk per minute", "About 150,000 an hour. Rises in 60 min"},
      {"four hours in", 100, stand, false, 4 * 3600, "Costs 5,000 Pelk per minute", "About 300,000 an hour."},
      {"roam size 5", 10, roam5, false, 0, "Costs 2,000 Pelk per minute", "About 120,000 an hour. Rises in 60 min"},
      {"every feature", 10, all, false, 0, "Costs 650 Pelk per minute", "About 39,000 an hour. Rises in 60 min"},
      {"level 0", 0, all, false, 0, "Costs 0 Pelk per minute", "About 0 an hour. Rises in 60 min"},
  };
  for (const Case& c : cases) {
    const auto [first, second] = helper_ui::helper_cost_lines(c.level, c.setup, c.golden, c.running);
    EXPECT_EQ(first, c.first) << c.what;
    EXPECT_EQ(second, c.second) << c.what;
  }
  EXPECT_EQ(helper_ui::group_thousands(999), "999");
  EXPECT_EQ(helper_ui::group_thousands(1234567), "1,234,567");
}

}  // namespace
