// The marks' rules (throttles, replacement, pin removal, visibility and slots) and the marks'
// travel through the real systems: Place in, party chat lines out, party lines back in.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "party_core/party.hpp"
#include "pings/marks.hpp"
#include "pings/pings_plugin.hpp"
#include "pings/mark_pointers.hpp"
#include "pings/scripted.hpp"
#include "pings/world_marks.hpp"
#include "player_core/hero_control.hpp"
#include "support/recording_session.hpp"
#include "ui/toolkit_fixture.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace orv;
using namespace orv::pings;

// Checks the marks in layers: the Marks store and its visibility by plain calls with times given
// by hand, then the chat tags and script entries as text, then the whole plugin through PingRig.
// In the rig a Place message is the hero's own mark, which in a party leaves as a chat line, and
// hear feeds in a chat packet as the server would send it. Time there moves only with frames of
// 0.25 s, and place and hear use up one frame each, so the counts of frames between steps decide
// which throttle or expiry is met.
MarkTag ping(std::int32_t x, std::int32_t y, std::uint16_t map = 0) { return {MarkKind::Ping, map, x, y}; }
MarkTag pin(std::int32_t x, std::int32_t y, std::uint16_t map = 0) { return {MarkKind::Pin, map, x, y}; }

// The third argument is true for a mark received from others and false for an own one, which
// changes the gap a pin needs. The last is the time in seconds.
TEST(Marks, ThrottlesReplaceAndRemove) {
  Marks m;
  EXPECT_TRUE(m.place("Ann", ping(1, 1), false, 10.0f));
  EXPECT_FALSE(m.place("Ann", ping(2, 2), false, 11.9f)) << "1.9 s after the last ping";
  EXPECT_TRUE(m.place("Ann", ping(3, 3), true, 12.0f)) << "2 s: replaces the first";
  ASSERT_EQ(m.marks.size(), 1u);
  EXPECT_EQ(m.marks[0].x, 3);

  EXPECT_TRUE(m.place("Bo", pin(5, 5), true, 0.0f));
  EXPECT_TRUE(m.place("Bo", pin(5, 5), true, 0.5f)) << "the same pin again changes nothing";
  EXPECT_EQ(m.pin_of("Bo")->placed_at, 0.0f) << "its 120 s are not restarted";
  // The gap runs from 0.0, not from the repeat at 0.5: had the repeat restarted it, only 1.0 s
  // would have passed and this pin would be refused.
  EXPECT_TRUE(m.place("Bo", pin(9, 9), true, 1.5f)) << "a received pin needs 1.5 s";
  EXPECT_TRUE(m.place("Me", pin(1, 1), false, 0.0f));
  EXPECT_FALSE(m.place("Me", pin(9, 9), false, 1.9f)) << "an own pin needs 2 s";
  // Only 0.1 s after the last pin: a removal does not wait for the gap, and it touches no other
  // owner's pin.
  EXPECT_TRUE(m.place("Bo", MarkTag{MarkKind::PinOff}, true, 1.6f));
  EXPECT_EQ(m.pin_of("Bo"), nullptr);
  EXPECT_NE(m.pin_of("Me"), nullptr);
}

// A mark shows if it is on the asked map, not expired and owned by a party member. Its slot is the
// owner's place in the party list.
TEST(Marks, VisibleOnTheirMapForThePartyWithTheirSlots) {
  Marks m;
  m.place("Me", ping(1, 1, 3), false, 0.0f);
  m.place("Ann", pin(2, 2, 3), true, 0.0f);
  m.place("Ann", ping(2, 3, 4), true, 0.0f);  // another map
  m.place("Zed", ping(4, 4, 3), true, 0.0f);  // not in the party
  const std::vector<std::string> party{"Me", "Ann"};
  auto v = visible_marks(m, 3, 3.9f, party, "Me");
  // Four marks are stored; Ann's ping is on map 4 and Zed is no member, which leaves two.
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].slot, 0u);
  EXPECT_EQ(v[1].slot, 1u);
  v = visible_marks(m, 3, 4.0f, party, "Me");
  ASSERT_EQ(v.size(), 1u) << "a ping is gone at 4 s, a pin stays";
  EXPECT_EQ(v[0].mark.owner, "Ann");
  EXPECT_EQ(visible_marks(m, 3, 0.0f, {}, "Me").size(), 1u) << "alone: only the hero's own, slot 0";
  // Results keep the order of the store, not of the party: the hero's ping was placed first and so
  // comes first, though its slot is 1.
  v = visible_marks(m, 3, 0.0f, {"Ann", "Me", "Me"}, "Me");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].slot, 1u) << "the hero in the party takes the first slot of its name";
  EXPECT_EQ(v[1].slot, 0u);
  EXPECT_TRUE(visible_marks(m, 3, 0.0f, {"ann"}, "me").empty()) << "names compare byte for byte";
  EXPECT_EQ(party_colour(5).r, party_colour(0).r);
}

// The numbers are map, x and y. Coordinates end at 255, so 256 is refused; so are a missing, empty
// or extra number, missing brackets and an unknown kind.
TEST(MarkTags, WrittenAndReadBack) {
  EXPECT_EQ(format_mark_tag(ping(10, 12, 3)), "[ping:3:10:12]");
  EXPECT_EQ(format_mark_tag(MarkTag{MarkKind::PinOff}), "[pin:off]");
  EXPECT_EQ(read_mark_tag("[pin:3:255:0]"), pin(255, 0, 3));
  EXPECT_EQ(read_mark_tag("[ping:+3:+1:+2]"), ping(1, 2, 3));
  EXPECT_EQ(read_mark_tag("[pin:off]"), MarkTag{MarkKind::PinOff});
  for (const char* bad : {"[pin:3:256:0]", "[ping:1:2:3:4]", "[ping:1:2]", "ping:1:2:3", "[pin::1:2]", "[flag:1:2:3]"})
    EXPECT_EQ(read_mark_tag(bad), std::nullopt) << bad;
}

TEST(ScriptedPings, EntriesRead) {
  const auto entries = script_entries("1 ping 10,12; 3 pin 20,20;5 pin off; 6 ping 10 12; x ping 1,1;  ");
  // Five entries and the blank after the last semicolon, which is kept as a sixth and reads as
  // nothing.
  ASSERT_EQ(entries.size(), 6u);
  auto e = read_script_entry(entries[0]);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->at, 1.0f);
  EXPECT_EQ(std::get<ScriptPing>(e->ask).tile, (std::pair{10, 12}));
  EXPECT_EQ(std::get<ScriptPin>(read_script_entry(entries[1])->ask).tile, (std::pair{20, 20}));
  EXPECT_TRUE(std::holds_alternative<ScriptPinOff>(read_script_entry(entries[2])->ask));
  // The two failures differ: a readable time with a bad command still gives an entry, one that
  // does nothing, while a bad time gives no entry at all.
  EXPECT_TRUE(std::holds_alternative<ScriptNothing>(read_script_entry(entries[3])->ask)) << "no comma: used up, nothing";
  EXPECT_FALSE(read_script_entry(entries[4])) << "not a number: passed over";
  EXPECT_FALSE(read_script_entry(entries[5]));
}

// The plugin in the world screen with the hero "Me", a recording session and 0.25 s frames.
struct PingRig : toolkit_test::Toolkit {
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  PingRig() : toolkit_test::Toolkit(false) {
    app.add_plugins(PingsPlugin{});
    world().insert_resource(engine::TimeUpdateStrategy{0.25});
    // This name is how the plugin tells the hero's own marks and lines from those of others.
    world().insert_resource(canvas::Stats{.name = "Me"});
    world().init_resource<party::Party>();
    world().insert_resource(test_support::recording_server(out, shared));
    go(screen::Screen::Playing);
  }
  // Replaces the whole list without stepping a frame, so the plugin notices the change on the next
  // one.
  void party(std::vector<std::string> names) {
    auto& p = world().resource_mut<party::Party>();
    p.members.clear();
    for (auto& n : names) p.members.push_back({n});
  }
  // The chat lines that left, as their texts.
  std::vector<std::string> lines() {
    // Draining empties the receiver, so a call returns only the lines sent since the call before
    // it.
    std::vector<std::string> texts;
    for (const net::Packet& p : test_support::drain(out))
      if (p.size() > 13 && p[0] == 0xC1 && p[2] == 0x00) {
        // The text starts after 3 header bytes and a 10-byte name, 3 + 10 = 13, and ends at the
        // first zero byte.
        std::string t(p.begin() + 13, p.end());
        texts.push_back(t.substr(0, t.find('\0')));
      }
    return texts;
  }
  void place(bool is_pin, int x, int y) {
    world().write(Place{is_pin, {x, y}});
    frame();
  }
  // Builds the layout that lines() reads, with the name cut or zero-filled to 10 bytes. The size
  // byte is written last, once the length is known: "~[pin:0:30:30]" gives 3 + 10 + 14 + 1 = 28.
  void hear(const std::string& from, const std::string& text) {
    net::Packet p{0xC1, 0, 0x00};
    std::string name = from;
    name.resize(10, '\0');
    p.insert(p.end(), name.begin(), name.end());
    p.insert(p.end(), text.begin(), text.end());
    p.push_back(0);
    p[1] = static_cast<std::uint8_t>(p.size());
    world().write(net::NetEvent{net::Raw{p}});
    frame();
  }
  const Marks& marks() { return world().resource<Marks>(); }
};

TEST(PingLines, AloneNothingLeavesInAPartyOneLineASecond) {
  PingRig t;
  t.place(false, 10, 12);
  EXPECT_EQ(t.marks().marks.size(), 1u);
  EXPECT_TRUE(t.lines().empty()) << "alone: shown only to us";
  t.frame(), t.frame(), t.frame(), t.frame(), t.frame(), t.frame(), t.frame(), t.frame();  // 2 s later
  // The ping placed while alone is not sent afterwards; the next check expects only the new one.
  t.party({"Me", "Ann"});
  t.place(false, 11, 12);
  EXPECT_EQ(t.lines(), (std::vector<std::string>{"~[ping:0:11:12]"}));
  t.place(true, 40, 40);  // 0.25 s after the line: stored at once, its line waits
  EXPECT_NE(t.marks().pin_of("Me"), nullptr);
  EXPECT_TRUE(t.lines().empty());
  // With the frame of the pin's own place call these make four frames, 1 s after the ping's line.
  t.frame(), t.frame(), t.frame();
  EXPECT_EQ(t.lines(), (std::vector<std::string>{"~[pin:0:40:40]"})) << "announced once the second is over";
  t.frame(), t.frame(), t.frame(), t.frame();
  EXPECT_TRUE(t.lines().empty()) << "announced pins are not sent again";
  t.frame(), t.frame(), t.frame(), t.frame();  // past the own ping's 2 s gap
  t.place(false, 20, 20);
  t.place(false, 21, 20);  // within the second of the line: dropped, not even shown
  EXPECT_EQ(t.lines().size(), 1u);
  // The pin at 40,40 and the ping at 20,20, which replaced the one at 11,12.
  EXPECT_EQ(t.marks().marks.size(), 2u);
  t.frame(), t.frame(), t.frame(), t.frame(), t.frame(), t.frame(), t.frame(), t.frame();
  // One tile off in x and in y, so this place call removes the pin instead of moving it.
  t.place(true, 41, 39);  // within 2 tiles of the own pin: it goes
  EXPECT_EQ(t.marks().pin_of("Me"), nullptr);
  t.frame(), t.frame(), t.frame(), t.frame();
  EXPECT_EQ(t.lines(), (std::vector<std::string>{"~[pin:off]"}));
}

TEST(PingLines, PartyLinesBecomeMarksAndPartyChangesPrune) {
  PingRig t;
  t.party({"Me", "Ann", "Bo"});
  t.hear("Ann", "~[pin:0:30:30]");
  ASSERT_NE(t.marks().pin_of("Ann"), nullptr);
  EXPECT_EQ(t.marks().pin_of("Ann")->x, 30);
  // Four lines that must leave no mark: a sender outside the party, the hero's own name, a y of
  // 300 and plain talk.
  t.hear("Zed", "~[ping:0:1:1]");
  t.hear("Me", "~[ping:0:2:2]");
  t.hear("Bo", "~[ping:0:3:300]");
  t.hear("Bo", "hello");
  EXPECT_EQ(t.marks().marks.size(), 1u) << "strangers, our own echo and bad tags are not marks";
  t.hear("Bo", "~[ping:0:3:3]");
  EXPECT_EQ(t.marks().marks.size(), 2u);
  t.hear("Ann", "~[pin:off]");
  EXPECT_EQ(t.marks().pin_of("Ann"), nullptr);
  t.place(false, 5, 5);
  t.party({"Me", "Bo"});  // Ann left; Bo's ping stays
  t.frame();
  // Ann's pin is already off, so these are Bo's ping and the hero's own.
  EXPECT_EQ(t.marks().marks.size(), 2u);
  // Bo's ping is only about 1 s old here, so it goes because of the party and not by its 4 s
  // expiry.
  t.party({});
  t.frame();
  ASSERT_EQ(t.marks().marks.size(), 1u) << "the party gone: only the hero's own pings stay";
  EXPECT_EQ(t.marks().marks[0].owner, "Me");
  // Leaving the world lets everything go.
  t.go(screen::Screen::Login);
  EXPECT_TRUE(t.marks().marks.empty());
}

TEST(PingLines, AJoiningMemberGetsThePinAgain) {
  PingRig t;
  t.party({"Me", "Ann"});
  t.place(true, 50, 50);
  EXPECT_EQ(t.lines(), (std::vector<std::string>{"~[pin:0:50:50]"}));
  // 1.25 s, past the one-second gap between lines, so the repeat for the new member can leave at
  // once.
  for (int i = 0; i < 5; ++i) t.frame();
  t.party({"Me", "Ann", "Bo"});
  t.frame();
  EXPECT_EQ(t.lines(), (std::vector<std::string>{"~[pin:0:50:50]"}));
  // The party gone takes every pin; one set and removed while alone sends no pin-off on a join.
  t.party({});
  t.frame();
  EXPECT_EQ(t.marks().pin_of("Me"), nullptr);
  t.place(true, 60, 60);
  EXPECT_NE(t.marks().pin_of("Me"), nullptr);
  // 2 s, the gap an own pin needs, before the next place call one tile away takes the pin off.
  for (int i = 0; i < 8; ++i) t.frame();
  t.place(true, 60, 61);
  EXPECT_EQ(t.marks().pin_of("Me"), nullptr);
  t.party({"Me", "Ann"});
  // Long enough for a line held back by the one-second gap to leave, so an empty result means that
  // none was waiting.
  for (int i = 0; i < 5; ++i) t.frame();
  EXPECT_TRUE(t.lines().empty());
}

TEST(WorldMarks, AnOwnersPingAndPinArrivingTogetherKeepTheirOwnLabels) {
  PingRig t;
  world::TerrainMap map;
  map.root = t.world().spawn(engine::Transform{});
  t.world().insert_resource(std::move(map));
  player::Player hero;
  // The pin lies 52 tiles east and 2 off in y, sqrt(2704 + 4) = 52.04, hence the 52m of its label.
  hero.tile = {128, 122};
  t.world().spawn(hero);
  t.party({"Me", "Ann"});
  // Like hear but without a frame, since both lines have to arrive in the same one.
  const auto line = [](const std::string& text) {
    net::Packet p{0xC1, 0, 0x00, 'A', 'n', 'n', 0, 0, 0, 0, 0, 0, 0};
    p.insert(p.end(), text.begin(), text.end());
    p.push_back(0);
    p[1] = static_cast<std::uint8_t>(p.size());
    return net::NetEvent{net::Raw{p}};
  };
  // The ping and the pin in one frame: stored at the same time.
  t.world().write(line("~[ping:0:129:119]"));
  t.world().write(line("~[pin:0:180:120]"));
  t.frame();
  t.frame();
  std::vector<std::string> labels;
  for (auto [e, mark] : t.world().query<const WorldMark>())
    if (const auto* children = t.world().get<engine::Children>(mark.label); children && !children->empty())
      labels.push_back(t.world().get<engine::Text>((*children)[0])->text);
  // Sorted because the query promises no order of the marks.
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"Ann", "Ann 52m"})) << "the ping is named plainly, the pin with its distance";
  // Both marks have the same owner and time, so neither is enough to tell them apart.
  EXPECT_EQ(t.world().query<const MarkPointer>().count(), 2u) << "each mark its own arrow nodes";
}

TEST(PingLines, MarksExpire) {
  PingRig t;
  t.place(false, 1, 1);
  // 15 * 0.25 = 3.75 s. The next frame makes exactly 4 s, and the mark is gone at that age, not
  // after it.
  for (int i = 0; i < 15; ++i) t.frame();
  EXPECT_EQ(t.marks().marks.size(), 1u) << "3.75 s";
  t.frame();
  EXPECT_TRUE(t.marks().marks.empty()) << "4 s";
}

}  // namespace
