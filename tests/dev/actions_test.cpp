#include "actors/actor.hpp"
#include "chat/chat_log.hpp"
#include "dev_rig.hpp"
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
  auto said = std::make_shared<std::vector<std::pair<float, std::string>>>();
  rig.app.add_systems(engine::Update, engine::named("watch", [said](engine::World& w) {
                        for (const auto& s : w.read<orv::chat::Said>())
                          said->emplace_back(w.resource<engine::Time>().elapsed_secs, s.text);
                      }));
  rig.frames(20);
  ASSERT_EQ(said->size(), 1u);
  EXPECT_FLOAT_EQ(said->front().first, 5.5f);
  EXPECT_EQ(said->front().second, "/hello there");
}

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
  start.held = {true, orv::windows::kExpandedVaultGrid, 3};
  rig.go(orv::screen::Screen::World);
  const auto& open = rig.world().resource<orv::windows::Open>();
  EXPECT_TRUE(open.expanded_open);
  ASSERT_EQ(open.side->grids.size(), 1u);
  EXPECT_EQ(open.side->grids[0].kind, 2);
  EXPECT_TRUE(open.side->parked) << "the Expanded Vault is parked";
  EXPECT_FALSE(open.held.held) << "its item leaves the hand";
}

TEST(ScriptedActions, CastOnOurSummonSkipsBadEntries) {
  Switches env{{"ORV_CAST_SUMMON", "1 70000;1.5 12;2 13"}};
  DevRig rig(0.5);
  rig.world().init_resource<orv::skills::Skills>();
  orv::actors::Actor theirs, ours;
  theirs.owner = "Other";
  theirs.index = 30;
  ours.owner = "Hero";
  ours.index = 31;
  rig.world().spawn(std::move(theirs));
  rig.world().spawn(std::move(ours));
  rig.frames(3);
  const auto& skills = rig.world().resource<orv::skills::Skills>();
  ASSERT_TRUE(skills.pending);
  EXPECT_EQ(skills.pending->skill, 12) << "the skill above 65535 is skipped";
  EXPECT_EQ(skills.request, (orv::skills::CastAim{orv::skills::AimKind::Player, 31}));
}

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
  rig.player().talk_target.reset();
  rig.frames(2);
  EXPECT_FALSE(rig.player().talk_target) << "waits while the window is open";
  rig.world().resource_mut<orv::windows::Open>().side.reset();
  rig.frame();
  EXPECT_EQ(rig.player().talk_target, std::optional<std::uint16_t>(41)) << "and talks again once it closed";
}

}  // namespace
