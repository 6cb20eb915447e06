/*
 * Feeds raw server packets to a rig and checks what follows in the Vhoskar resource, the dialog,
 * the info box, the message boxes and the packets sent back. State carries over only between the
 * steps of one test, as each test that needs a world builds its own Rig. The incoming records
 * begin with 0xC1, their length, 0xD1 and a sub-code that selects the record. Entering runs from a
 * state record that offers it, through the Enter button and the check of the worn items, to the
 * machine's turn and the request sent during it.
 */
#include "vhoskar/vhoskar.hpp"

#include "vhoskar_rig.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/time.hpp"
#include "canvas/canvas.hpp"
#include "engine/ui/image_node.hpp"
#include "hud/hud_types.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "items/item.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "siege_war/nyrathe_fx.hpp"
#include "siege_war/vhoskar_state.hpp"
#include "support/log_capture.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using vhoskar_test::Rig;

using orv::net::Packet;
using orv::vhoskar::Vhoskar;
using orv::siege_war::NyratheFx;

// SetUp runs once before the first test. Only texts that a test compares by their words need a
// row; ids such as 2170 are compared as numbers.
struct Texts : ::testing::Environment {
  void SetUp() override {
    orv::item_info::provide_game_text_table({{2171, "Not now"}, {2175, "No rings"}, {2176, "You need wings"},
                                             {2172, "You need the ring"}, {2158, "Gateway"}, {2159, "%d min"}});
  }
};
// The pointer exists only so that the call runs during static initialisation, before
// RUN_ALL_TESTS. GoogleTest owns the object and deletes it.
const auto* const kTexts = ::testing::AddGlobalTestEnvironment(new Texts);

const Packet kTalkEnd{0xC1, 0x03, 0x31};

TEST(VhoskarPackets, StateRecordOpensTheDialogUnlessABoxOrTheTurnHoldsIt) {
  Rig r;
  // After the sub-code come state, detail, the enter offer, users and the remaining time in four
  // bytes, lowest first: 0x2C, 0x01 is 0x012C, or 300.
  r.raw({0xC1, 0x0C, 0xD1, 0x00, 1, 1, 1, 7, 0x2C, 0x01, 0, 0});
  ASSERT_TRUE(r.v().info);
  EXPECT_EQ(*r.v().info, (orv::vhoskar::Info{1, 1, true, 7, 300}));
  EXPECT_TRUE(r.dialog_open());

  // Too short: nothing changes.
  r.raw({0xC1, 0x0B, 0xD1, 0x00, 2, 1, 1, 7, 0, 0, 0});
  EXPECT_EQ(r.v().info->state, 1);

  // A box up: the record is dropped.
  r.world().resource_mut<orv::ui::Asks>().tell("busy");
  r.raw({0xC1, 0x0C, 0xD1, 0x00, 2, 1, 0, 7, 0, 0, 0, 0});
  EXPECT_EQ(r.v().info->state, 1);
}

// The dialog refreshes every 2 s while the remaining time runs down: a record is logged only when
// the state, detail, users or the enter offer change (or the dialog was closed meanwhile).
TEST(VhoskarPackets, StateRecordIsLoggedOnlyWhenWhatTheDialogOffersChanges) {
  struct Step {
    std::uint8_t state, detail, enter, users, remain;
    bool logged;
  };
  // The remaining time changes in every row, and each logged row after the first changes exactly
  // one other field: users from 7 to 8, then enter, detail and state in turn.
  const Step steps[] = {{1, 1, 1, 7, 200, true},  {1, 1, 1, 7, 198, false}, {1, 1, 1, 7, 196, false},
                        {1, 1, 1, 8, 194, true},  {1, 1, 0, 8, 192, true},  {1, 2, 0, 8, 190, true},
                        {2, 2, 0, 8, 188, true},  {2, 2, 0, 8, 186, false}};
  orv::test::LogCapture log;
  Rig r;
  int lines = 0;
  for (const Step& s : steps) {
    r.raw({0xC1, 0x0C, 0xD1, 0x00, s.state, s.detail, s.enter, s.users, s.remain, 0, 0, 0});
    EXPECT_EQ(r.v().info->remain, s.remain) << "every record is taken";
    lines += s.logged;
    EXPECT_EQ(log.count("vhoskar: state info state"), lines) << "remain " << int(s.remain);
  }
  // State, detail, users and enter stay as in the last row, so only the closed pane accounts for
  // the extra line.
  r.world().resource_mut<orv::ui::Panes>().close(orv::vhoskar::kDialogPane);
  r.raw({0xC1, 0x0C, 0xD1, 0x00, 2, 2, 0, 8, 184, 0, 0, 0});
  EXPECT_EQ(log.count("vhoskar: state info state"), lines + 1) << "the dialog opens again with its line";
  EXPECT_TRUE(r.dialog_open());
}

TEST(VhoskarPackets, RefusalTellsItsTextStopsTheMachineAndEndsTheTalk) {
  Rig r;
  const engine::Entity machine = r.machine();
  r.world().get_mut<orv::assets::Animated>(machine)->action = 1;
  // Puts the rig where the request has already gone out: an unset enter is no turn, false is a
  // turn that has yet to ask, true is one that has asked.
  r.world().resource_mut<Vhoskar>().enter = true;
  r.raw({0xC1, 0x05, 0xD1, 0x01, 1});
  EXPECT_EQ(r.boxes(), (std::vector<std::string>{"Not now"}));
  EXPECT_FALSE(r.v().enter);
  EXPECT_EQ(r.world().get<orv::assets::Animated>(machine)->action, 0u);
  EXPECT_FALSE(r.dialog_open());
  const auto sent = r.packets();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), kTalkEnd);

  struct Case { std::uint8_t code; std::uint32_t text; };
  for (Case c : {Case{0, 2170}, {2, 2172}, {3, 2173}, {4, 2170}, {5, 569}, {6, 2175}, {7, 2176}, {9, 2170}})
    EXPECT_EQ(orv::vhoskar::refusal_text(c.code), c.text) << int(c.code);
}

TEST(VhoskarPackets, StatesMirrorInfoBoxAndNyratheOnlyOnTheTower) {
  Rig r;
  r.raw({0xC1, 0x06, 0xD1, 0x03, 4, 2});
  EXPECT_TRUE(r.v().tower_open);
  const auto& mirror = r.world().resource<orv::vhoskar::VhoskarState>();
  EXPECT_TRUE(mirror.tower_open);
  EXPECT_EQ(mirror.state, 4);
  EXPECT_EQ(mirror.detail, 2);

  struct Case { std::uint8_t state, detail; bool box; };
  // All cases run on one rig, so a false row after a true one also shows that an open box is
  // closed again. State counts as well as detail: detail 3 shows the box in states 2 and 3 but not
  // in 1.
  for (Case c : {Case{2, 3, true}, {2, 5, false}, {2, 9, true}, {2, 12, false}, {2, 14, true}, {3, 3, true}, {3, 4, false}, {1, 3, false}}) {
    r.raw({0xC1, 0x06, 0xD1, 0x03, c.state, c.detail});
    EXPECT_EQ(r.v().info_box, c.box) << int(c.state) << " " << int(c.detail);
  }
  // The last case left the box closed, so it is opened again first. State 2 with detail 5 closed
  // it under sub-code 0x03 and leaves it alone under 0x02.
  r.raw({0xC1, 0x06, 0xD1, 0x03, 2, 3});
  r.raw({0xC1, 0x06, 0xD1, 0x02, 2, 5});  // a current state keeps the box
  EXPECT_TRUE(r.v().info_box);
  EXPECT_FALSE(r.v().tower_open);

  r.raw({0xC1, 0x06, 0xD1, 0x03, 2, 16});
  r.world().write(orv::net::NetEvent{orv::net::Raw{{0xC1, 0x07, 0xD1, 0x06, 0, 0, 1}}});
  r.frame();
  EXPECT_EQ(r.acts(), (std::vector<NyratheFx>{NyratheFx::BattleEnd, NyratheFx::StoneRain}));

  Rig off(38);
  off.raw({0xC1, 0x06, 0xD1, 0x03, 2, 16});
  off.raw({0xC1, 0x07, 0xD1, 0x06, 0, 0, 0});
  EXPECT_TRUE(off.acts().empty());
}

TEST(VhoskarPackets, ResultTimeLimitCountsAndMapSwitches) {
  Rig r;
  // The current state decides which results are taken: in state 2 a success (1) is ignored while a
  // failure (0) is shown.
  r.raw({0xC1, 0x06, 0xD1, 0x02, 2, 1});
  r.raw({0xC1, 0x05, 0xD1, 0x04, 1});
  EXPECT_FALSE(r.v().result) << "a success outside state 3 shows nothing";
  r.raw({0xC1, 0x05, 0xD1, 0x04, 0});
  ASSERT_TRUE(r.v().result);
  EXPECT_FALSE(*r.v().result);
  // 17 frames of half a second stop just short of the limit; the two after them pass it.
  for (int i = 0; i < 17; ++i) r.frame();  // 8.5 s
  EXPECT_TRUE(r.v().result);
  r.frame();
  r.frame();
  EXPECT_FALSE(r.v().result) << "gone after 8.6 s";

  r.raw({0xC1, 0x08, 0xD1, 0x05, 0x5F, 0xEA, 0x00, 0x00});  // 59,999 ms
  // The bytes read lowest first give 0xEA5F, and the division to whole seconds drops the rest
  // instead of rounding up to 60.
  EXPECT_EQ(r.v().time_limit, 59u);
  r.raw({0xC1, 0x06, 0xD1, 0x07, 12, 5});
  EXPECT_EQ(r.v().monsters, 12);
  EXPECT_EQ(r.v().players, 5);

  r.raw({0xC1, 0x06, 0xD1, 0x03, 4, 1});
  r.raw({0xC1, 0x06, 0xD1, 0x03, 2, 3});
  // Set by hand so that the switch to 39 has something to keep and the switch to 3 something to
  // clear, whatever the records above left in it.
  r.world().resource_mut<Vhoskar>().tower_open = true;
  r.switch_to(39);
  EXPECT_TRUE(r.v().tower_open);
  EXPECT_TRUE(r.v().info_box);
  r.switch_to(3);
  EXPECT_FALSE(r.v().tower_open);
  EXPECT_FALSE(r.v().info_box);
}

// The time box writes its minutes and seconds in the HUD's digit sheet, as part of its pane.
TEST(VhoskarPanes, TheTimeBoxShowsItsTimeInTheDigitSheet) {
  Rig r;
  const auto sheet = engine::Handle<engine::Image>::weak(engine::AssetId{engine::AssetIdKind::fixed, 7, 1});
  r.world().init_resource<orv::hud::Sheets>().images[1] = sheet;
  r.raw({0xC1, 0x06, 0xD1, 0x03, 2, 3});
  r.raw({0xC1, 0x08, 0xD1, 0x05, 0x48, 0xE8, 0x01, 0x00});  // 125 s
  ASSERT_TRUE(r.v().info_box);
  r.frame();
  struct Glyph {
    float left, source_x;
  };
  const auto glyphs = [&] {
    std::vector<Glyph> out;
    for (auto [e, part, image] : r.world().query<const orv::ui::Part, const engine::ImageNode>())
      if (part.pane == orv::vhoskar::kInfoPane && image.image == sheet && image.rect)
        out.push_back({r.world().get<orv::canvas::Virt>(e)->x0, image.rect->min.x});
    // Query order says nothing about screen position, so the glyphs are sorted from left to right
    // before they are compared by index.
    std::ranges::sort(out, {}, &Glyph::left);
    return out;
  };
  const std::vector<Glyph> now = glyphs();
  ASSERT_EQ(now.size(), 2u) << "one digit for 2 minutes, one for the seconds below 10";
  EXPECT_FLOAT_EQ(now[0].left, 576.0f - 4.2f);
  EXPECT_FLOAT_EQ(now[0].source_x, 72.0f) << "the digit 2";
  EXPECT_FLOAT_EQ(now[1].left, 606.0f - 4.2f);

  r.switch_to(3);
  r.frame();
  EXPECT_TRUE(glyphs().empty()) << "leaving the tower clears the box with its digits";
}

TEST(VhoskarEntry, ChecksTheWornItemsInOrder) {
  using orv::items::Item;
  auto item = [](std::uint8_t group, std::uint16_t index, std::uint8_t dur = 255) {
    Item i;
    i.group = group;
    i.index = index;
    i.durability = dur;
    return i;
  };
  struct Case {
    std::map<std::uint8_t, Item> worn;
    std::optional<std::uint32_t> text;
  };
  const Item wings = item(12, 1), key = item(13, 38);
  // The map keys are the worn slots. The empty bag answers 2176 and not 2172, so the means to fly
  // are checked before the key, which passes in slot 10 or 11.
  const std::vector<Case> cases = {
      {{}, 2176},
      {{{8, item(13, 2)}, {7, wings}, {10, key}}, 569},
      {{{11, item(13, 10)}, {7, wings}, {10, key}}, 2175},  // the ring before the wings
      {{{10, key}, {7, item(12, 1, 0)}}, 2176},             // broken wings
      {{{10, key}, {8, item(13, 4)}}, std::nullopt},       // a mount flies too
      {{{7, wings}, {0, item(0, 1)}}, 2172},
      {{{7, wings}, {11, key}}, std::nullopt},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    orv::inventory::Inventory bag;
    bag.items = cases[i].worn;
    EXPECT_EQ(orv::vhoskar::entry_refusal(bag), cases[i].text) << i;
  }
}

TEST(VhoskarEntry, EnterTurnsTheMachineAndAsksAtFrame42) {
  Rig r;
  const engine::Entity machine = r.machine();
  auto& bag = r.world().resource_mut<orv::inventory::Inventory>();
  bag.items[7].group = 12;
  bag.items[7].durability = 10;
  bag.items[10].group = 13;
  bag.items[10].index = 38;
  r.raw({0xC1, 0x0C, 0xD1, 0x00, 2, 1, 1, 3, 0, 0, 0, 0});
  r.frame();  // the dialog's nodes exist
  r.packets();
  r.press(orv::vhoskar::Btn::Enter);
  EXPECT_FALSE(r.dialog_open());
  ASSERT_TRUE(r.v().enter);
  EXPECT_FALSE(*r.v().enter);
  EXPECT_EQ(r.world().get<orv::assets::Animated>(machine)->action, 1u);
  // The turn is set by hand to either side of the threshold: frame 41 sends nothing, frame 42
  // sends the request once.
  r.world().get_mut<orv::assets::Animated>(machine)->frame = 41.0f;
  r.frame();
  EXPECT_TRUE(r.packets().empty());
  r.world().get_mut<orv::assets::Animated>(machine)->frame = 42.0f;
  r.frame();
  EXPECT_EQ(r.packets(), (std::vector<Packet>{{0xC1, 0x04, 0xD1, 0x01}}));
  EXPECT_TRUE(*r.v().enter);
  r.world().get_mut<orv::assets::Animated>(machine)->action = 0;
  r.frame();
  EXPECT_FALSE(r.v().enter) << "the turn is over";
}

TEST(VhoskarEntry, EnterNotOfferedIsGreyAndRefusalsNeverReachTheServer) {
  Rig r;
  r.raw({0xC1, 0x0C, 0xD1, 0x00, 2, 1, 0, 3, 0, 0, 0, 0});
  r.frame();
  // With the offer byte at 0 no entity carries Btn::Enter, so there is nothing to press.
  for (auto [e, b] : r.world().query<const orv::vhoskar::Btn>()) EXPECT_NE(b, orv::vhoskar::Btn::Enter);
  r.raw({0xC1, 0x0C, 0xD1, 0x00, 2, 1, 1, 3, 0, 0, 0, 0});
  r.frame();
  r.packets();
  r.press(orv::vhoskar::Btn::Enter);  // nothing worn
  EXPECT_EQ(r.boxes(), (std::vector<std::string>{"You need wings"}));
  // The match is exact: the talk's end is the sole packet, so the entry request 0xC1, 0x04, 0xD1,
  // 0x01 was not sent.
  EXPECT_EQ(r.packets(), (std::vector<Packet>{kTalkEnd}));
  EXPECT_FALSE(r.v().enter);
}

}  // namespace
