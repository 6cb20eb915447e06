// The party state from the server's packets and notices, and the answers they lead to.
#include "actors/actor.hpp"
#include "friends_core/messenger.hpp"
#include "guild_core/guild.hpp"
#include "net/events.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "party_core/party.hpp"
#include "party/messages.hpp"
#include "party/requests.hpp"
#include "party/windows.hpp"

#include "engine/core/app.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orv::party;
using Bytes = std::vector<std::uint8_t>;

// Builds one 24-byte member record: the name from byte 0, the number at 10, the map at 11, life at
// 16 and its maximum at 20. The name may take at most 10 bytes, since a longer one is overwritten
// by the number and the copy checks no length.
Bytes record(const std::string& name, std::uint8_t number, std::uint32_t life, std::uint32_t max) {
  Bytes r(24, 0);
  std::copy(name.begin(), name.end(), r.begin());
  r[10] = number;
  r[11] = 3;
  r[12] = 130;
  r[13] = 125;
  // Both values go lowest byte first: 500'000'000 is 0x1DCD6500 and is stored as 00 65 CD 1D.
  for (int i = 0; i < 4; ++i) {
    r[16 + i] = static_cast<std::uint8_t>(life >> (8 * i));
    r[20 + i] = static_cast<std::uint8_t>(max >> (8 * i));
  }
  return r;
}

// The count is given apart from the records, so a test can announce more members than the packet
// holds.
Bytes member_list(std::uint8_t count, const std::vector<Bytes>& records, std::uint8_t flag = 1) {
  Bytes p{0xC1, 0, 0x42, flag, count};
  for (const Bytes& r : records) p.insert(p.end(), r.begin(), r.end());
  // The size is known only once the records are in. It is one byte, so ten records (245 bytes) are
  // the most that fit.
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

// The text starts at byte 13 and ends with a zero. The one-byte size leaves room for 241
// characters.
Bytes notice(const std::string& text) {
  Bytes p{0xC1, 0, 0x0D, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  p.insert(p.end(), text.begin(), text.end());
  p.push_back(0);
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

// Feeds packets one at a time into the same state. The view is made anew for each packet, so
// settings, guild and seen characters may be changed between feeds, while the outcome keeps
// collecting notices, replies and questions over all of them.
struct Rig {
  Party party;
  Rules rules;
  Settings settings;
  orv::guild::Guild guild;
  std::vector<SeenCharacter> seen;
  std::string hero = "Hero";
  PartyOutcome out;
  void feed(const Bytes& p) {
    PartyView view{hero, seen, {}, &guild, &settings};
    apply_party_packet(p, party, rules, view, out);
  }
};

TEST(PartyMessages, MemberListsHealthAndLeaving) {
  Rig t;
  // Three announced, two whole records: two members.
  t.feed(member_list(3, {record("Hero", 0, 100, 100), record("Aria", 4, 30, 100)}));
  ASSERT_EQ(t.party.members.size(), 2u);
  EXPECT_EQ(t.party.members[1].name, "Aria");
  // 30 of 100 life is 3 tenths.
  EXPECT_EQ(t.party.members[1].hp_tenths, 3);
  EXPECT_EQ(t.party.members[1].map, 3);
  // A list without its flag changes nothing.
  t.feed(member_list(1, {record("Zed", 1, 1, 1)}, 0));
  EXPECT_EQ(t.party.members.size(), 2u);
  // Health 0x4F: member 4 at 15 tenths, capped at 10; a new list keeps the known tenths.
  t.feed({0xC1, 5, 0x44, 1, 0x4F});
  EXPECT_EQ(t.party.members[1].hp_tenths, 10);
  // Aria's 1 of 100 life would be 0 tenths, so the 10 below can only come from the health packet.
  t.feed(member_list(2, {record("Hero", 0, 100, 100), record("Aria", 4, 1, 100)}));
  EXPECT_EQ(t.party.members[1].hp_tenths, 10);
  // Another member leaving only removes him; the hero's own number ends the party.
  t.feed({0xC1, 4, 0x43, 4});
  ASSERT_EQ(t.party.members.size(), 1u);
  EXPECT_TRUE(t.out.notices.empty());
  // Set beforehand so that the reset of the rules can be seen when the hero leaves.
  t.rules.pelk_shared = true;
  t.feed({0xC1, 4, 0x43, 0});
  EXPECT_TRUE(t.party.members.empty());
  EXPECT_FALSE(t.rules.pelk_shared);
  EXPECT_EQ(t.out.notices, std::vector<std::uint32_t>{502});
}

TEST(PartyMessages, LifeTenthsAndBarWidthsHoldForHugeLives) {
  Rig t;
  // 500 million of 1 billion: 32-bit arithmetic would wrap life x 10 and give nonsense.
  t.feed(member_list(1, {record("Hero", 0, 500'000'000u, 1'000'000'000u)}));
  EXPECT_EQ(t.party.members[0].hp_tenths, 5);
  EXPECT_EQ(life_fill_width(4'000'000'000u, 4'000'000'000u), 147u);
  // 147 units are a full bar and fractions are cut off: half is 73.5 and gives 73, and 1 of 200 is
  // 0.735 and gives 0. Life above the maximum still gives 147, and a maximum of 0 gives 0 instead
  // of a division by zero.
  EXPECT_EQ(life_fill_width(2'000'000'000u, 4'000'000'000u), 73u);
  EXPECT_EQ(life_fill_width(300, 200), 147u);
  EXPECT_EQ(life_fill_width(1, 200), 0u);
  EXPECT_EQ(life_fill_width(5, 0), 0u);
}

TEST(PartyMessages, NoticesSetTheRulesAndTheAsker) {
  Rig t;
  t.feed(notice("[Party] pelk shared, join requests on"));
  EXPECT_TRUE(t.rules.pelk_shared);
  EXPECT_TRUE(t.rules.join_on);
  t.feed(notice("[Party] Alice (level 150, east gate) asks to join your party."));
  EXPECT_EQ(t.rules.asker, "Alice");
  EXPECT_EQ(t.rules.asker_has_level, 1);
  EXPECT_EQ(t.rules.asker_level, 150);
  // The description is the text in brackets without its comma.
  EXPECT_EQ(t.rules.asker_text, "level 150 east gate");
  // A newer asker replaces the former one whole: Bob's notice has no brackets, so Alice's level
  // and text must not stay with him.
  t.feed(notice("[Party] Bob asks to join your party."));
  EXPECT_EQ(t.rules.asker, "Bob");
  EXPECT_EQ(t.rules.asker_has_level, 0);
  EXPECT_FALSE(t.rules.asker_text);
  // The same wording under another heading is no party notice, so the pelk rule stays shared.
  t.feed(notice("[Guild] pelk picker, join requests off"));
  EXPECT_TRUE(t.rules.pelk_shared);
}

TEST(PartyMessages, RequestsAreAnsweredByThePreferencesOrAsked) {
  struct Case {
    const char* what;
    bool lead;
    std::string notice;  // a join-request notice before the request, or none
    AutoMode requests, invites;
    // A 0 leaves that end of the range open. With a limit set, an asker whose level is unknown is
    // not accepted unasked, even with AutoMode::Anyone.
    std::uint16_t join_level, max_level;
    bool guild_mate;
    bool accepted;
    std::string question;  // when asked
  };
  // The same request packet is a join request when the hero leads or a notice named the asker
  // before it, and an invite otherwise. Join requests follow auto_requests and invites
  // auto_invites; where the two modes differ, using the wrong one would change the result.
  const std::vector<Case> cases{
      {"invite, asked with the class", false, "", AutoMode::Ask, AutoMode::Ask, 0, 0, false, false,
       "Rowan (Knight)\nrequests you to join their party."},
      {"leading without notice: a join request", true, "", AutoMode::Ask, AutoMode::Anyone, 0, 0, false, false,
       "Rowan (Knight)\nwants to join your party."},
      {"join request from anyone", true, "", AutoMode::Anyone, AutoMode::Ask, 0, 0, false, true, ""},
      {"level range met", false, "[Party] Rowan (level 120) asks to join your party.", AutoMode::Anyone, AutoMode::Ask,
       100, 150, false, true, ""},
      {"level range, no level read", false, "[Party] Rowan asks to join your party.", AutoMode::Anyone, AutoMode::Ask,
       100, 0, false, false, "Rowan (Knight)\nwants to join your party."},
      {"described join request", false, "[Party] Rowan (level 90, by the well) asks to join your party.", AutoMode::Ask,
       AutoMode::Ask, 0, 0, false, false, "Rowan, level 90 by the well\nwants to join your party."},
      {"invite from a guild mate seen around", false, "", AutoMode::Ask, AutoMode::Friends, 0, 0, true, true, ""},
      {"invite from a stranger with Friends", false, "", AutoMode::Ask, AutoMode::Friends, 0, 0, false, false,
       "Rowan (Knight)\nrequests you to join their party."},
  };
  for (const Case& c : cases) {
    Rig t;
    t.seen.push_back({0x1234, "Rowan", "Knight"});
    // The first member is the leader, so the hero alone in the list leads.
    if (c.lead) t.party.members.push_back({"Hero"});
    t.settings.auto_requests = c.requests;
    t.settings.auto_invites = c.invites;
    t.settings.join_level = c.join_level;
    t.settings.max_level = c.max_level;
    if (c.guild_mate) {
      t.guild.hero_in_guild = true;
      t.guild.hero_guild_id = 7;
      // Guild members are found by character index, and sharing the hero's guild id 7 makes Rowan
      // count as a friend.
      t.guild.members[0x1234] = {7, 0};
    }
    if (!c.notice.empty()) t.feed(notice(c.notice));
    // 0x92 without bit 7 is 0x12, so the index is 0x1234, high byte first. The reply carries it
    // without the flag.
    t.feed({0xC1, 5, 0x40, 0x92, 0x34});  // bit 7 of the high byte is a flag
    // The request uses up the notice whether it is accepted or asked about, so a later request
    // can't be taken for this asker's.
    EXPECT_FALSE(t.rules.asker) << c.what;
    if (c.accepted) {
      EXPECT_EQ(t.out.sent, (std::vector<Bytes>{{0xC1, 0x06, 0x41, 0x01, 0x12, 0x34}})) << c.what;
      EXPECT_TRUE(t.out.questions.empty()) << c.what;
    } else {
      EXPECT_TRUE(t.out.sent.empty()) << c.what;
      ASSERT_EQ(t.out.questions.size(), 1u) << c.what;
      EXPECT_EQ(t.out.questions[0].text, c.question) << c.what;
      // The question keeps the index, as the answer has to name the asker by it.
      EXPECT_EQ(t.out.questions[0].index, 0x1234) << c.what;
    }
  }
}

// The inviter is known by his character in view, also while it is being removed.
TEST(PartyMessages, AnInviteFromAFriendOnTheMessengersListIsAcceptedWithFriends) {
  // Runs the whole system instead of the rule alone. No guild is put into the world, so only the
  // messenger's list can make Rowan a friend.
  for (const auto [on_list, dying] : {std::pair{true, false}, std::pair{false, false}, std::pair{true, true}}) {
    engine::App app;
    app.add_message<orv::net::NetEvent>();
    engine::World& w = app.world();
    w.init_resource<Party>();
    w.init_resource<Rules>();
    w.init_resource<orv::ui::Asks>();
    Settings settings;
    settings.auto_invites = AutoMode::Friends;
    w.insert_resource(settings);
    orv::friends::Messenger messenger;
    if (on_list) messenger.friend_list.push_back({"Rowan", 0});
    w.insert_resource(std::move(messenger));
    engine::Receiver<orv::net::Packet> out;
    std::shared_ptr<orv::net::SessionShared> shared;
    w.insert_resource(test_support::recording_server(out, shared));
    orv::actors::Actor rowan;
    rowan.kind = orv::actors::ActorKind::Player;
    rowan.index = 0x1234;
    rowan.name = "Rowan";
    rowan.dying = dying;
    w.spawn(std::move(rowan));
    app.add_systems(engine::Update, party_messages);
    // Written before the update, so this single frame reads the request and answers it.
    w.write(orv::net::NetEvent{orv::net::Raw{{0xC1, 5, 0x40, 0x92, 0x34}}});
    app.update();
    const auto sent = test_support::drain(out);
    if (on_list) EXPECT_EQ(sent, (std::vector<orv::net::Packet>{{0xC1, 0x06, 0x41, 0x01, 0x12, 0x34}}));
    else EXPECT_TRUE(sent.empty()) << "a stranger is asked about";
    EXPECT_EQ(w.resource<orv::ui::Asks>().queue.size(), on_list ? 0u : 1u);
  }
}

TEST(PartyMessages, ResultsPostTheirTextUpToCodeFive) {
  Rig t;
  t.feed({0xC1, 4, 0x41, 2});
  t.feed({0xC1, 4, 0x41, 6});
  EXPECT_EQ(t.out.notices, std::vector<std::uint32_t>{499});
}

TEST(FakeParty, PacketsCycleThePartnersLives) {
  const auto [list, health] = fake_party_packets("Hero", 1, 0);
  // The header takes 5 bytes and each member 24, so the second record, with the partner's name,
  // starts at byte 29.
  ASSERT_EQ(list.size(), 24u * 2 + 5);
  EXPECT_EQ(list[4], 2);  // a count below 2 gives 2
  EXPECT_EQ(std::string(list.begin() + 29, list.begin() + 37), "Partner1");
  // Each health byte holds the member's number in its high half and the tenths in its low half: 10
  // is the hero, number 0, at full life, and 0x17 is member 1 at 7 tenths.
  EXPECT_EQ(health, (Bytes{0xC1, 6, 0x44, 2, 10, 0x17}));
  // One step later member 1 has gone from 7 to 6 tenths, while the hero stays at 10.
  EXPECT_EQ(fake_party_packets("Hero", 5, 1).second, (Bytes{0xC1, 9, 0x44, 5, 10, 0x16, 0x23, 0x30, 0x48}));
  // A count above 5 gives 5, the hero included.
  EXPECT_EQ(fake_party_packets("Hero", 9, 0).first[4], 5);
}

}  // namespace
