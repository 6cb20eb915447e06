/*
 * Drives the scripted actions that environment switches turn on: saying a line, opening windows,
 * holding an item, buying, moving, casting on the own summon and talking to an NPC. Each test sets
 * its switches, builds a DevRig, puts in the resources and actors the action looks at, and then
 * steps frames by hand. The results are read from the world's resources, the messages or the
 * packets the rig has sent. Time moves only with the frames, so the number of frames run decides
 * which timed entries are due.
 */
#include "actors/actor.hpp"
#include "chat/chat_log.hpp"
#include "dev_rig.hpp"
#include "engine/log/log.hpp"
#include "skills_core/skills.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using dev_test::DevRig;
using dev_test::Switches;
using orv::net::Packet;

TEST(ScriptedActions, SayOnceAfterFiveSeconds) {
  Switches env{{"ORV_SAY", "/hello there"}};
  DevRig rig(0.5);
  rig.app.add_message<orv::chat::Said>();
  // The list is shared because the watching system keeps its own copy of the pointer inside the
  // app; a plain copy of the vector would leave this one empty.
  auto said = std::make_shared<std::vector<std::pair<float, std::string>>>();
  rig.app.add_systems(engine::Update, engine::named("watch", [said](engine::World& w) {
                        for (const auto& s : w.read<orv::chat::Said>())
                          said->emplace_back(w.resource<engine::Time>().elapsed_secs, s.text);
                      }));
  // At half a second a frame, twenty frames go well past the 5.5 s at which the line is seen, so a
  // second one would be caught.
  rig.frames(20);
  ASSERT_EQ(said->size(), 1u);
  EXPECT_FLOAT_EQ(said->front().first, 5.5f);
  EXPECT_EQ(said->front().second, "/hello there");
}

// The developer target's lines, captured while it lives.
struct DevLines {
  // The layer holds a pointer to this object, so an instance must stay where it was built until
  // its destructor takes the layer out; a copy would also remove the same id twice.
  std::vector<std::string> lines;
  int id = 0;
  DevLines() {
    engine::log::init({});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target == "orv_client::dev") lines.emplace_back(r.message);
    });
  }
  ~DevLines() { engine::log::remove_layer(id); }
};

// The hooks log the lines they give and nothing else: no chat text goes into the log, and a
// clock step, a purchase or a bag move sent is not logged beyond them.
TEST(ScriptedActions, LogOnlyTheirOwnLinesAndNoChatText) {
  Switches env{{"ORV_TIME_STEP", "500"}, {"ORV_SAY", "/hello there"}, {"ORV_BUY", "7"}, {"ORV_MOVE", "1,20"}};
  // Declared before the rig and therefore destroyed after it, so lines logged while the rig is
  // torn down still find a living object.
  DevLines log;
  // Without a step of its own the rig leaves the pace to ORV_TIME_STEP. The first frame is at
  // zero, so 16 frames reach 15 * 0.5 = 7.5 s, late enough for the chat line to have been said.
  DevRig rig(std::nullopt);
  rig.app.add_message<orv::chat::Said>();
  // The purchase waits for an open shop, so without this window only the move would be sent.
  rig.world().init_resource<orv::windows::Open>().side = orv::windows::SideWindow{"shop"};
  rig.frames(16);  // 7.5 s
  EXPECT_EQ(test_support::drain(rig.sent).size(), 2u) << "the purchase and the move went out";
  EXPECT_EQ(log.lines, (std::vector<std::string>{"moving 1 -> 20"}));
}

// In the program's first frame, whatever the screen: the three flags as the switch names them,
// all off when it is unset, and a held cell of the expansion rows let go unless "invext" is named.
TEST(ScriptedActions, OpenWritesTheWindowFlagsInTheFirstFrame) {
  struct Case {
    const char* value;
    bool bag, expanded, character, held;
  } cases[] = {{nullptr, false, false, false, false}, {"char", false, false, true, false}, {"invext", true, true, false, true}};
  for (const Case& c : cases) {
    // The switch is set by hand because the first case needs it absent, not empty. It is taken
    // away again after the first frame so that it cannot reach the next case.
    if (c.value) ::setenv("ORV_OPEN", c.value, 1);
    DevRig rig(0.5);
    orv::windows::Open& start = rig.world().init_resource<orv::windows::Open>();
    // All three flags start on, so a flag that ends up off was really written and not just left
    // alone.
    start.inventory_open = start.expanded_open = start.character_open = true;
    start.held = {true, 0, 80};
    rig.frame();
    ::unsetenv("ORV_OPEN");
    const auto& open = rig.world().resource<orv::windows::Open>();
    const char* name = c.value ? c.value : "unset";
    EXPECT_EQ(open.inventory_open, c.bag) << name;
    EXPECT_EQ(open.expanded_open, c.expanded) << name;
    EXPECT_EQ(open.character_open, c.character) << name;
    EXPECT_EQ(open.held.held, c.held) << name;
    // The flag is turned against what the switch asked for; if entering the world applied the
    // switch again, it would flip back.
    rig.world().resource_mut<orv::windows::Open>().character_open = !c.character;
    rig.go(orv::screen::Screen::World);
    EXPECT_EQ(rig.world().resource<orv::windows::Open>().character_open, !c.character) << name << ": once only";
  }
}

// The hold entry reads as a time in seconds, a grid and a cell: at 2 s, grid 0, cell 80, with the
// space after the comma allowed. "+7" is read as 7, the last byte of the purchase packet.
TEST(ScriptedActions, HoldOpenAndBuy) {
  Switches env{{"ORV_HOLD", "2 0, 80"}, {"ORV_OPEN", "invext"}, {"ORV_BUY", "+7"}};
  DevRig rig(0.5);
  rig.world().init_resource<orv::windows::Open>();
  rig.go(orv::screen::Screen::World);
  const auto& open = rig.world().resource<orv::windows::Open>();
  EXPECT_TRUE(open.inventory_open) << "\"invext\" holds \"inv\"";
  EXPECT_TRUE(open.expanded_open);
  EXPECT_FALSE(open.character_open);
  rig.frames(2);
  EXPECT_FALSE(open.held.held);
  rig.frames(2);
  EXPECT_EQ(open.held, (orv::windows::HeldItem{true, 0, 80}));
  // The purchase is held back, not lost: it goes out once a shop is the side window, and only one
  // packet comes in the three frames after that.
  EXPECT_TRUE(test_support::drain(rig.sent).empty()) << "no shop is open";
  rig.world().resource_mut<orv::windows::Open>().side = orv::windows::SideWindow{"shop"};
  rig.frames(3);
  EXPECT_EQ(test_support::drain(rig.sent), (std::vector<Packet>{{0xC3, 0x04, 0x32, 7}}));
}

TEST(ScriptedActions, TheExpandedInventoryPutsAVaultsExpandedVaultAway) {
  Switches env{{"ORV_OPEN", "invext"}};
  DevRig rig(0.5);
  orv::windows::Open& start = rig.world().init_resource<orv::windows::Open>();
  orv::windows::WindowGrid vault, expanded;
  vault.kind = 2;
  expanded.kind = orv::windows::kExpandedVaultGrid;
  start.side = orv::windows::SideWindow{"vault", {vault, expanded}};
  // The held item is in the very grid that gets parked. Left in the hand, it would point into a
  // grid that is no longer among the window's grids.
  start.held = {true, orv::windows::kExpandedVaultGrid, 3};
  rig.go(orv::screen::Screen::World);
  const auto& open = rig.world().resource<orv::windows::Open>();
  EXPECT_TRUE(open.expanded_open);
  ASSERT_EQ(open.side->grids.size(), 1u);
  EXPECT_EQ(open.side->grids[0].kind, 2);
  EXPECT_TRUE(open.side->parked) << "the Expanded Vault is parked";
  EXPECT_FALSE(open.held.held) << "its item leaves the hand";
}

// Entries are a time and a skill, parted by semicolons. A bad one must not stop those after it:
// 70000 does not fit in 16 bits and is passed over, 12 is due at 1.5 s, and the three frames end
// before 13 is due at 2 s.
TEST(ScriptedActions, CastOnOurSummonSkipsBadEntries) {
  Switches env{{"ORV_CAST_SUMMON", "1 70000;1.5 12;2 13"}};
  DevRig rig(0.5);
  rig.world().init_resource<orv::skills::Skills>();
  orv::actors::Actor theirs, ours;
  theirs.owner = "Other";
  theirs.index = 30;
  ours.owner = "Hero";
  ours.index = 31;
  // The other player's summon is spawned first, so taking the first summon met would aim at 30 and
  // fail the test.
  rig.world().spawn(std::move(theirs));
  rig.world().spawn(std::move(ours));
  rig.frames(3);
  const auto& skills = rig.world().resource<orv::skills::Skills>();
  ASSERT_TRUE(skills.pending);
  EXPECT_EQ(skills.pending->skill, 12) << "the skill above 65535 is skipped";
  EXPECT_EQ(skills.request, (orv::skills::CastAim{orv::skills::AimKind::Player, 31}));
}

// No Guard is in view, so the search goes on to the next name in the list.
TEST(ScriptedActions, TalksToTheFirstNamedNpcInView) {
  Switches env{{"ORV_TALK", "Guard|Merchant"}};
  DevRig rig(0.5);
  rig.world().init_resource<orv::windows::Open>();
  orv::actors::Actor merchant;
  merchant.name = "Merchant";
  merchant.index = 40;
  merchant.tile = {133, 120};
  rig.world().spawn(std::move(merchant));
  rig.frame();
  EXPECT_EQ(rig.player().talk_target, std::optional<std::uint16_t>(40));
}

TEST(ScriptedActions, APipedTalkStartsAgainAfterEachWindowUntilTheLastKind) {
  Switches env{{"ORV_TALK", "Guard|Merchant"}};
  DevRig rig(0.5);
  rig.world().init_resource<orv::windows::Open>();
  orv::actors::Actor guard;
  guard.name = "Guard";
  guard.index = 41;
  rig.world().spawn(std::move(guard));
  rig.frame();
  EXPECT_EQ(rig.player().talk_target, std::optional<std::uint16_t>(41));
  rig.world().resource_mut<orv::windows::Open>().side = orv::windows::SideWindow{"npc"};
  // Nothing here runs the talk itself, so the test clears the order as a finished talk would;
  // otherwise the old target would still stand and prove nothing.
  rig.player().talk_target.reset();
  rig.frames(2);
  EXPECT_FALSE(rig.player().talk_target) << "waits while the window is open";
  rig.world().resource_mut<orv::windows::Open>().side.reset();
  rig.frame();
  EXPECT_EQ(rig.player().talk_target, std::optional<std::uint16_t>(41)) << "and talks again once it closed";
}

}  // namespace
