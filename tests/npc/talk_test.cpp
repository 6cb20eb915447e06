// The NPC talk on the running plugin: the partner found when a talk starts, the quest-state
// request, the window kinds, the close codes, and the ends by walking off and by server moves.
#include "actors/names/speech.hpp"
#include "npc_rig.hpp"
#include "npc/talk_systems.hpp"

#include <gtest/gtest.h>

namespace {

using namespace npc_test;
using orv::net::Packet;
using Packets = std::vector<Packet>;
using orv::windows::Open;

TEST(NpcTalk, ClosesWithTheCodeOfTheWindowKindItGot) {
  struct Case {
    std::uint8_t kind;
    std::uint16_t npc_class;
    std::uint8_t code;
  };
  // Kind 2 closes with 0x82 and kinds 3, 17, 18 and 19 with 0x87. Class 226 is the exception,
  // getting 0x31 even for kind 3, and the remaining kinds, 255 for none among them, get 0x31 as
  // well.
  for (const Case c : {Case{2, 230, 0x82}, Case{3, 230, 0x87}, Case{17, 230, 0x87}, Case{18, 230, 0x87},
                       Case{19, 230, 0x87}, Case{3, 226, 0x31}, Case{255, 230, 0x31}, Case{0, 230, 0x31}, Case{9, 230, 0x31}}) {
    NpcRig t;
    t.open().talk = Open::Talk{"Keeper", 1, 2};
    t.open().npc_class = c.npc_class;
    t.open().server_window_kind = c.kind;
    t.open().side = orv::windows::SideWindow{.name = "vault"};
    // Called directly with no frame run, so the packet and the cleared state come from this
    // function alone.
    orv::npc::end_npc_talk(t.open(), &t.world().resource<orv::net::Server>());
    EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, c.code}})) << int{c.kind} << " " << c.npc_class;
    EXPECT_FALSE(t.seen().talk);
    EXPECT_FALSE(t.seen().npc_class);
    EXPECT_EQ(t.seen().server_window_kind, 255);
    EXPECT_FALSE(t.seen().side) << "a vault, machine or shop window goes with its talk";
  }
  NpcRig t;
  t.open().talk = Open::Talk{"Trader", 1, 2};
  t.open().side = orv::windows::SideWindow{.name = "trade"};
  orv::npc::end_npc_talk(t.open(), &t.world().resource<orv::net::Server>());
  EXPECT_TRUE(t.seen().side) << "other windows are left to their modules";
}

TEST(NpcTalk, ATalkFindsItsPartnerAndAsksForTheQuestStateOnce) {
  NpcRig t;
  t.npc("Ardel", {131, 120}, 999, orv::actors::ActorKind::Player);  // a player of that name does not count
  t.npc("Ardel", {140, 120}, 998);                                   // nor an NPC on another tile
  // Name, tile and kind must all match: the two decoys spawned before it share the name but carry
  // the classes 999 and 998.
  const engine::Entity ardel = t.npc("Ardel", {131, 120}, 229);
  t.talk_to("Ardel", {131, 120});
  EXPECT_EQ(t.seen().npc_class, std::uint16_t{229});
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0xA0}}));
  t.frame();
  // Writes an equal talk record again, so a mere write to the resource must not count as a new
  // talk.
  t.talk_to("Ardel", {131, 120});
  EXPECT_TRUE(t.packets().empty()) << "the same partner again asks nothing";

  // The frame in between lets the plugin see that there is no talk, so the next partner counts as
  // new.
  t.open().talk.reset();
  t.frame();
  t.talk_to("Nobody", {1, 1});
  EXPECT_FALSE(t.seen().npc_class) << "no such actor: no class";
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0xA0}})) << "the quest request goes all the same";

  t.npc("Seer", {133, 121}, 705);
  t.talk_to("Seer", {133, 121});
  const auto said = t.messages<orv::actors::NpcSay>();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "The aurora... she wakes when the cold is deepest. Few who seek her come back.");
  (void)ardel;
}

TEST(NpcTalk, WindowKindsNoModuleHandlesEndTheTalk) {
  // Kind 200 stands in for numbers outside the known range, which must end the talk as well rather
  // than leave it hanging.
  for (std::uint8_t kind : {5, 8, 10, 11, 14, 15, 16, 20, 200}) {
    NpcRig t;
    // No actor stands there; the talk lasts all the same until the window kind arrives.
    t.talk_to("Odd", {1, 1});
    t.packets();
    t.net(orv::net::NpcTalk{kind});
    t.frame();
    EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}})) << int{kind};
    EXPECT_FALSE(t.seen().talk) << int{kind};
  }
  NpcRig t;
  t.talk_to("Keeper", {1, 1});
  t.packets();
  // Set by hand because the rig has no system that copies the kind from the event.
  t.open().server_window_kind = 2;  // the windows store the kind
  t.net(orv::net::NpcTalk{2});
  t.frame();
  EXPECT_TRUE(t.packets().empty()) << "the vault's window is the windows' own";
  ASSERT_TRUE(t.seen().talk);
  EXPECT_EQ(t.seen().talk->kind, "vault") << "the talk's kind, for the other modules";
}

TEST(NpcTalk, WalkingOffEndsTheTalkOnceTheWalkHasTiles) {
  NpcRig t;
  t.talk_to("Smith", {131, 120});
  t.packets();
  // A goal alone does not count as walking; the talk ends only when the path has a tile in it.
  t.player().goal = orv::player::Tile{140, 120};  // a new destination, the path search not done yet
  t.frame();
  EXPECT_TRUE(t.seen().talk) << "an empty path keeps the talk";
  t.player().path = {{131, 120}};
  // Menu and talk state are filled in first, so that the checks below show them being cleared
  // along with the talk.
  t.choice().menu = orv::npc::ChoiceMenu{.what = "dannoch"};
  t.talk().dannoch_open = true;
  t.frame();
  EXPECT_FALSE(t.seen().talk);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}}));
  EXPECT_GE(t.world().resource<orv::ui::Panes>().click_guard, 3) << "the guard mark 4 (the toolkit counts it down)";
  EXPECT_FALSE(t.world().resource<orv::npc::Choice>().menu);
  EXPECT_EQ(t.world().resource<orv::npc::Talk>(), orv::npc::Talk{});

  // The vault without a partner is watched too; an open machine window with a partner is not.
  t.player() = {};
  // There is no partner here, so the side window's name alone has to start the watch.
  t.open().side = orv::windows::SideWindow{.name = "vault"};
  t.frame();
  t.player().goal = orv::player::Tile{100, 100};
  t.player().path = {{129, 120}};
  t.frame();
  EXPECT_FALSE(t.seen().side);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}}));

  t.player() = {};
  t.open().talk = Open::Talk{"Zaldrin", 1, 2};
  t.open().side = orv::windows::SideWindow{.name = "zaldrin"};
  t.frame();
  t.player().goal = orv::player::Tile{100, 100};
  t.player().path = {{129, 120}};
  t.frame();
  EXPECT_TRUE(t.seen().talk) << "walking never closes the machine";
}

TEST(NpcTalk, AServerMoveOfFourTilesOrToAnotherMapEndsTheTalk) {
  using orv::net::Moved;
  NpcRig t;
  t.net(orv::net::EnteredWorld{.map = 0, .x = 130, .y = 120});
  // Read in the same frame as the world entry. The move is 20 tiles from the hero on one axis and
  // 30 on the other, which would end the talk if it were compared.
  t.net(Moved{std::nullopt, std::nullopt, 150, 150});  // after a world entry: no tile to compare
  t.talk_to("Guard", {131, 120});
  t.packets();
  EXPECT_TRUE(t.seen().talk);

  t.player().tile = {130, 120};
  t.frame();
  // Three tiles off on both axes still counts as 3: the larger axis decides, not the sum of 6 or
  // the straight line of about 4.2.
  t.net(Moved{std::nullopt, std::nullopt, 133, 117});  // 3 tiles
  t.frame();
  EXPECT_TRUE(t.seen().talk);
  t.net(Moved{std::uint16_t{7}, std::nullopt, 133, 117});  // another object: ignored
  t.frame();
  EXPECT_TRUE(t.seen().talk);
  // Measured from the hero's own tile, 134 - 130 = 4. From the last reported position it would be
  // only 3, and the talk would stay.
  t.net(Moved{std::nullopt, std::nullopt, 134, 120});  // 4 tiles from the hero's tile
  t.frame();
  EXPECT_FALSE(t.seen().talk);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}}));

  // The machine window with its partner: a server move closes it.
  t.open().talk = Open::Talk{"Zaldrin", 1, 2};
  t.open().side = orv::windows::SideWindow{.name = "zaldrin"};
  t.frame();
  t.packets();
  t.net(orv::net::EnteredWorld{.map = 0, .x = 130, .y = 120});
  // The position equals the hero's tile, so the distance is 0 and only the change from map 0 to
  // map 3 can close the window.
  t.net(Moved{std::nullopt, std::uint16_t{3}, 130, 120});  // a teleport to another map
  t.frame();
  EXPECT_FALSE(t.seen().talk);
  EXPECT_FALSE(t.seen().side);
}

TEST(NpcTalk, TheZaldrinGoblinTurnsLowLevelsAway) {
  orv::chat::ChatLog chat;
  // True means turned away. That takes all three: an NPC, class 238 and a level below 10; each
  // call further down breaks one of them and must add no notice.
  EXPECT_TRUE(orv::npc::zaldrin_goblin_gate(true, 238, 9, &chat));
  ASSERT_EQ(chat.notice_ring.size(), 1u);
  EXPECT_EQ(chat.notice_ring.back().text, "Come back at level 10.");
  EXPECT_EQ(chat.notice_ring.back().colour, engine::Color::srgb_u8(100, 150, 255)) << "an sRGB colour, as given in 0..255";
  EXPECT_FALSE(orv::npc::zaldrin_goblin_gate(true, 238, 10, &chat));
  EXPECT_FALSE(orv::npc::zaldrin_goblin_gate(true, 237, 1, &chat));
  EXPECT_FALSE(orv::npc::zaldrin_goblin_gate(false, 238, 1, &chat)) << "a player of that class number";
  EXPECT_EQ(chat.notice_ring.size(), 1u);
}

}  // namespace
