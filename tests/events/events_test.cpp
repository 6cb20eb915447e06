// The timed events on the running plugin: the packet pass, the castle match, the gates, the boxes,
// the entry requests and Zaldrin Castle's floor.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/event_messages.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "events/castle_floor.hpp"
#include "events/entry.hpp"
#include "events/event_boxes.hpp"
#include "events/event_packets.hpp"
#include "events/event_texts.hpp"
#include "events/field_helpers.hpp"
#include "orv/models/bmd_model.hpp"
#include "player_core/orbit_cam.hpp"
#include "ui/components.hpp"
#include "world/terrain/frame_lights.hpp"
#include "events_rig.hpp"
#include "item_info/game_text.hpp"
#include "windows_core/records.hpp"
#include "support/log_capture.hpp"
#include "world/components.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace events_test;
using namespace orv::events;
using orv::net::Packet;
using Packets = std::vector<Packet>;

// Installs the numbered game texts before the first test runs. The boxes build their lines from
// these patterns, so the strings expected further down depend on them; changing an entry changes
// those expectations.
struct Texts : ::testing::Environment {
  void SetUp() override {
    orv::item_info::provide_game_text_table({{39, "Ombrath Court"}, {56, "Skarvane Keep"}, {57, "Zaldrin Castle"},
                                             {669, "Message 669"}, {830, "Message 830"}, {851, "%d s to %s"},
                                             {1164, "%d min "}, {852, "%s is full"}, {854, "Too late"},
                                             {826, "%s in %d"}, {864, "%d/%d"}, {1161, "kills %d of %d"}, {865, "Time"},
                                             {861, "Exp %d"}, {847, "Bracket %d: %d-%d"}});
  }
};
// Registering in a static initialiser puts the environment in place before the tests start.
// GoogleTest owns the object from here on and deletes it, so nothing else may.
const auto* const kTexts = ::testing::AddGlobalTestEnvironment(new Texts);

// Builds a court result with `count` as the announced number of rows and `rows_present` as the
// number that follows. A row takes 24 bytes: a 12-byte name padded with zeros and three
// little-endian 32-bit values. The first value is 100 plus the row number, so rows can be told
// apart. The length byte stays 0.
std::vector<std::uint8_t> court_packet(std::uint8_t my, std::uint8_t count, std::size_t rows_present) {
  std::vector<std::uint8_t> p{0xC1, 0, 0x93, my, count};
  for (std::size_t i = 0; i < rows_present; ++i) {
    const std::string name = "Player" + std::to_string(i);
    for (std::size_t k = 0; k < 12; ++k) p.push_back(k < name.size() ? static_cast<std::uint8_t>(name[k]) : 0);
    for (std::uint32_t v : {100u + static_cast<std::uint32_t>(i), 200u, 300u})
      for (int k = 0; k < 4; ++k) p.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  }
  return p;
}

TEST(EventTexts, PercentPlaceholdersTakeTheArgumentsInOrder) {
  const orv::item_info::TextArg five[] = {5};
  EXPECT_EQ(fill_percent_args("%d%%", five), "5%");
  const orv::item_info::TextArg two[] = {"a", 7};
  // Flags, width, precision and length letters are skipped, not applied: `%-5s` gives a plain "a"
  // and `%5.2lf` a plain 7.
  EXPECT_EQ(fill_percent_args("%-5s and %5.2lf, %d!", two), "a and 7, !") << "arguments used up: nothing";
  EXPECT_EQ(fill_percent_args("end %", five), "end 5") << "a % at the very end takes one";
  EXPECT_EQ(fill_percent_args("\xC3\xA9 %x", five), "\xC3\xA9 5") << "any conversion letter";
}

TEST(EventResults, ParsedByTheMap) {
  // On map 9 the packet is read as a court result. It announces and holds 12 rows, of which 10 are
  // kept.
  const auto court = parse_event_result(court_packet(2, 12, 12), 9);
  ASSERT_TRUE(court);
  const auto& c = std::get<CourtResult>(*court);
  EXPECT_EQ(c.rows.size(), 10u) << "at most 10 rows";
  EXPECT_EQ(c.rows[1], (Row{"Player1", 101, 200, 300}));
  auto cut = court_packet(1, 3, 3);
  // Three rows make 5 + 3 * 24 = 77 bytes. With 76 left the third row is one byte short, so it is
  // dropped and the two before it remain.
  cut.pop_back();
  EXPECT_EQ(std::get<CourtResult>(*parse_event_result(cut, 32)).rows.size(), 2u) << "a row that does not fit is skipped";

  std::vector<std::uint8_t> castle(29, 0);
  // Byte 3 is the won flag and 0xFF in byte 4 marks the Skarvane form. Bytes 17 to 20 are a signed
  // little-endian score, here -2, and the experience starts at byte 21.
  castle[0] = 0xC1, castle[2] = 0x93, castle[3] = 1, castle[4] = 0xFF, castle[17] = 0xFE, castle[18] = 0xFF, castle[19] = 0xFF,
  castle[20] = 0xFF, castle[21] = 50;
  EXPECT_EQ(parse_event_result(castle, 12), (std::optional<EventResult>(CastleResult{false, true, -2, 50, 0})));
  // The same bytes on map 20 give the same kind of result with the Zaldrin flag set: the map
  // decides that, not the packet.
  EXPECT_EQ(std::get<CastleResult>(*parse_event_result(castle, 20)).zc, true);
  castle[4] = 0xFE;
  EXPECT_FALSE(parse_event_result(castle, 12)) << "the Zaldrin form only on Zaldrin Castle maps";
  EXPECT_TRUE(std::holds_alternative<ZaldrinResult>(*parse_event_result(castle, 53)));
  // 28 bytes are too few for the fixed layout, so the parser returns nothing rather than a partly
  // filled result.
  castle.pop_back();
  EXPECT_FALSE(parse_event_result(castle, 53));
  EXPECT_EQ(debug_form(EventResult{CastleResult{true, false, 0, 0, 0}}), "Castle { zc: true, won: false, score: 0, exp: 0, pelk: 0 }");
}

TEST(EventPackets, MapsEntryWindowsAnswersAndTheResultsQueue) {
  EventsRig t;
  t.enter(11);
  EXPECT_EQ(t.seen().event_map, std::optional<std::uint16_t>(11));
  // A respawn moves last_map but not event_map, so the two may differ from here on.
  t.net(orv::net::Respawned{20, 1, 1});
  EXPECT_EQ(t.seen().event_map, std::optional<std::uint16_t>(11)) << "a respawn leaves the event map";
  EXPECT_EQ(t.seen().last_map, std::optional<std::uint16_t>(20));

  t.world().resource_mut<orv::windows::Open>().talk = orv::windows::Open::Talk{"Herald", 129, 120};
  // Talking to this kind of NPC opens the entry box in place of a conversation, so the client
  // closes the talk with the server at once.
  t.net(orv::net::NpcTalk{6});
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}}));
  EXPECT_FALSE(t.world().resource<orv::windows::Open>().talk) << "the talk is over on the client too";
  EXPECT_EQ(t.seen().entry_window, std::optional<std::uint8_t>(6));
  ASSERT_TRUE(t.panes().is_open("ev_enter"));
  t.raw({0xC1, 0x05, 0xAF, 0x02, 0x02});
  EXPECT_TRUE(t.panes().is_open("ev_enter")) << "AF with byte 3 other than 1 is ignored";
  // The answer closes the box whatever it says; a non-zero result also explains itself in a
  // message box, as the 0x02 below does with the "is full" text.
  t.raw({0xC1, 0x04, 0x9A, 0x00});
  EXPECT_FALSE(t.panes().is_open("ev_enter"));
  EXPECT_TRUE(t.asks().queue.empty()) << "result 0: no box";
  // The pane closes in the frame of the answer, and entry_window is checked after one frame more.
  t.frame();
  EXPECT_FALSE(t.seen().entry_window);
  t.raw({0xC1, 0x04, 0x9A, 0x02});
  EXPECT_EQ(t.box_texts(), (std::vector<std::string>{"Skarvane Keep is full"}));

  // Opening times of Zaldrin Castle: seconds below a minute show the seconds alone.
  t.asks().queue.clear();
  // The last byte is in seconds here: 59 shows alone, while 60 becomes "1 min 0 s", with the
  // minutes text put in front of the seconds text.
  t.raw({0xC1, 0x07, 0x91, 0x04, 0x00, 0x00, 59});
  t.raw({0xC1, 0x07, 0x91, 0x04, 0x00, 0x00, 60});
  EXPECT_EQ(t.box_texts(), (std::vector<std::string>{"59 s to Zaldrin Castle", "1 min 0 s to Zaldrin Castle"}));

  // A result waits while a box is up; a second replaces the first.
  std::vector<std::uint8_t> result(29, 0);
  // A Skarvane result whose experience, at byte 21, serves as a mark: 7 for the first and 8 for
  // the second, to tell which one is shown in the end.
  result[0] = 0xC1, result[2] = 0x93, result[4] = 0xFF, result[21] = 7;
  t.raw(result);
  result[21] = 8;
  t.raw(result);
  // The two opening-time boxes are still queued, so both results have to wait; emptying the queue
  // below lets the later one through.
  EXPECT_FALSE(t.seen().shown_result);
  t.asks().queue.clear();
  t.frame();
  ASSERT_TRUE(t.seen().shown_result);
  EXPECT_EQ(std::get<CastleResult>(*t.seen().shown_result).exp, 8u);
  EXPECT_TRUE(t.panes().is_open("ev_result"));

  t.world().write(orv::world::MapSwitched{});
  t.frame();
  EXPECT_EQ(t.seen().event_map, std::optional<std::uint16_t>(11)) << "the map switch keeps the maps";
  EXPECT_FALSE(t.seen().shown_result);
}

TEST(CastleMatch, ARingFallsOnceAndOnlyInZaldrinCastle) {
  EventsRig t(12);
  t.enter(12);
  // State 8 drops a ring. Map 12 takes the same packet without any effect, which the Zaldrin rig
  // below contrasts with.
  t.raw({0xC1, 0x04, 0x9B, 0x08});
  EXPECT_EQ(t.seen().fallen_rings, 0) << "a Skarvane Keep map changes nothing";
  EventsRig z(18);
  z.enter(18);
  // Type 3 belongs to the outer ring and must start to sink; type 30 does not and must stay as it
  // is.
  const engine::Entity piece = z.world().spawn(orv::world::MapObject{.type = 3}, engine::Transform{});
  const engine::Entity other = z.world().spawn(orv::world::MapObject{.type = 30}, engine::Transform{});
  // Sounds waiting up to now are read and dropped, so the count at the end covers the two packets
  // alone.
  z.messages<orv::audio::Sfx>();
  z.raw({0xC1, 0x04, 0x9B, 0x08});
  // A repeat of the same state must not count as a second ring or play the sound again.
  z.raw({0xC1, 0x04, 0x9B, 0x08});
  EXPECT_EQ(z.seen().fallen_rings, 1);
  // The fall blocks the ring's tiles by setting bit 0x08 in their attributes; tile (45, 80) is not
  // among them and keeps 0.
  EXPECT_EQ(z.tile(23, 75) & 0x08, 0x08);
  EXPECT_EQ(z.tile(44, 108) & 0x08, 0x08);
  EXPECT_EQ(z.tile(45, 80), 0);
  EXPECT_TRUE(z.world().has<Sink>(piece));
  EXPECT_FALSE(z.world().has<Sink>(other));
  EXPECT_EQ(z.messages<orv::audio::Sfx>().size(), 1u) << "one fall, one sound";
  EXPECT_GT(z.seen().shake_until, 0.0f);
}

TEST(CastleMatch, StatesTimerCarrierTilesAndSky) {
  EventsRig t(12);
  t.enter(12);
  // The seconds left are little-endian in bytes 4 and 5: 0x012C = 300. Bytes 10 and 11 name the
  // carrier and byte 12 the item carried.
  t.raw({0xC1, 0x0D, 0x9B, 0x03, 0x2C, 0x01, 0xFF, 0xFF, 0x02, 0x00, 0xFF, 0xFF, 0x02});
  ASSERT_TRUE(t.seen().castle_timer);
  EXPECT_EQ(t.seen().castle_timer->secs, 300);
  EXPECT_FALSE(t.seen().weapon_carrier) << "carrier bytes FF FF are nobody";
  t.raw({0xC1, 0x0D, 0x9B, 0x03, 0x2B, 0x01, 0xFF, 0xFF, 0x02, 0x00, 0x05, 0x80, 0x02});
  EXPECT_EQ(t.seen().castle_timer->secs, 299) << "the same state refreshes the timer";
  // Carrier bytes 05 80 come out as 5: the 0x80 is not part of the number.
  EXPECT_EQ(t.seen().weapon_carrier, (std::optional<std::pair<std::uint16_t, std::uint8_t>>(std::pair{5, 2})));

  // The gate starts hidden and the wall has no visibility set. The accepted packet must swap them,
  // showing the first and hiding the second.
  const engine::Entity gate = t.world().spawn(orv::world::MapObject{.type = 9}, engine::Visibility::Hidden);
  const engine::Entity wall = t.world().spawn(orv::world::MapObject{.type = 36});
  t.raw({0xC1, 0x0B, 0x46, 0x01, 0x08, 0x01, 0x01, 10, 10, 12, 12});
  EXPECT_EQ(*t.world().get<engine::Visibility>(gate), engine::Visibility::Hidden) << "byte 3 = 1: ignored whole";
  t.world().resource_mut<orv::world::TerrainMap>().terrain.attributes[11 + 256 * 11] = 0x08;
  // The last four bytes are the rectangle, (10, 10) to (12, 12), so the tile set by hand at (11,
  // 11) lies inside and loses its 0x08.
  t.raw({0xC1, 0x0B, 0x46, 0x00, 0x08, 0x01, 0x01, 10, 10, 12, 12});
  EXPECT_EQ(t.tile(11, 11), 0) << "mode 1 clears the bits";
  EXPECT_EQ(*t.world().get<engine::Visibility>(gate), engine::Visibility::Inherited);
  EXPECT_EQ(*t.world().get<engine::Visibility>(wall), engine::Visibility::Hidden);

  t.raw({0xC1, 0x05, 0x0B, 0x01, 0x09});
  EXPECT_EQ(t.seen().sky_bits, 0) << "byte 4 = 9 names no bit";
  t.raw({0xC1, 0x05, 0x0B, 0x01, 0x03});
  // The number in byte 4 selects a bit and is not the value itself: 3 gives 1 << 3 = 8.
  EXPECT_EQ(t.seen().sky_bits, 8);
}

// Until `shake_until` the one camera moves by up to 8 units on each axis, from three draws of the
// shared random state; with two cameras, or once the time is past, nothing moves.
TEST(CastleMatch, TheCameraShakesUntilItsTime) {
  EventsRig t(18);
  const engine::Entity camera = t.world().spawn(orv::player::OrbitCam{}, engine::Transform::from_translation({100, 200, 300}));
  t.events().shake_until = 5.4f;
  auto& clock = t.world().init_resource<engine::Time>();
  clock.elapsed_secs = 5.0f;
  // A fixed seed lets the test make the same three draws itself and compare the camera position
  // exactly.
  orv::effects::shared_rng_reset(1234u);
  std::uint32_t x = 1234u;
  glm::vec3 expected(100, 200, 300);
  // One draw for each axis, in the order x, y, z. The remainder by 10000 is scaled to a range from
  // -1 up to just under 1 and then by 8 units. Another order, or an extra draw in between, would
  // change the result.
  for (int axis = 0; axis < 3; ++axis) {
    x = orv::effects::xorshift32(x);
    expected[axis] += (2.0f * static_cast<float>(x % 10000) / 10000.0f - 1.0f) * 8.0f;
  }
  orv::events::shake_camera(t.world());
  EXPECT_EQ(t.world().get<engine::Transform>(camera)->translation, expected);
  // The end time is exclusive: at exactly 5.4 the camera already stays put.
  t.world().resource_mut<engine::Time>().elapsed_secs = 5.4f;
  orv::events::shake_camera(t.world());
  EXPECT_EQ(t.world().get<engine::Transform>(camera)->translation, expected) << "the shake is over";
  // The clock goes back inside the shaking time, so it is the second camera alone that keeps this
  // frame still.
  t.world().resource_mut<engine::Time>().elapsed_secs = 5.0f;
  t.world().spawn(orv::player::OrbitCam{}, engine::Transform{});
  orv::events::shake_camera(t.world());
  EXPECT_EQ(t.world().get<engine::Transform>(camera)->translation, expected) << "two cameras: the frame is skipped";
  // The random state is shared by the whole process; resetting it keeps the seed from reaching the
  // tests that follow.
  orv::effects::shared_rng_reset();
}

TEST(CastleMatch, TheHerosDeathBuildsOneFailureBox) {
  EventsRig t(19);
  t.enter(19);
  t.net(orv::net::Killed{std::nullopt, 7});
  // The second death must leave the single failure box as it is.
  t.net(orv::net::Killed{std::nullopt, 7});
  // The flag marks that the hero no longer takes part. The failure result is made on the client,
  // without waiting for the server.
  EXPECT_TRUE(t.seen().out_of_match);
  ASSERT_TRUE(t.seen().shown_result);
  EXPECT_EQ(*t.seen().shown_result, (EventResult{CastleResult{true, false, 0, 0, 0}}));
  std::vector<std::uint8_t> castle(29, 0);
  castle[0] = 0xC1, castle[2] = 0x93, castle[4] = 0xFF;
  t.raw(castle);
  EXPECT_FALSE(t.seen().pending_result) << "the Skarvane Keep form after the death is skipped";
  // 0xFE in byte 4 selects the Zaldrin form. It takes the place of the box on screen at once,
  // unlike the results that wait behind an open message box.
  castle[4] = 0xFE, castle[21] = 9;
  t.raw(castle);
  EXPECT_EQ(std::get<ZaldrinResult>(*t.seen().shown_result).exp, 9u) << "the Zaldrin form replaces the shown box";
}

TEST(Gates, EveryReportAddsALabel) {
  EventsRig t;
  // A C2 packet has a two-byte length, here 0x0018 = 24. Bytes 5 and 6 hold the index, which reads
  // as 7 without the 0x80, and bytes 7 and 8 the class, with the high byte first.
  std::vector<std::uint8_t> p{0xC2, 0x00, 0x18, 0x1F, 0x01, 0x80, 0x07, 0x00, 0x10};
  p.resize(24, 0);
  t.raw(p);
  EXPECT_TRUE(t.seen().gate_labels.empty()) << "a monster first adds no label";
  // Class 155 turns the same report into a gate. The owner's name fills the ten bytes from 14 on,
  // padded with zeros.
  p[8] = 155;
  const std::string owner = "Keeper";
  std::copy(owner.begin(), owner.end(), p.begin() + 14);
  t.raw(p);
  t.raw(p);
  ASSERT_EQ(t.seen().gate_labels.size(), 2u) << "the same gate twice: two labels";
  for (const auto& label : t.seen().gate_labels) {
    EXPECT_EQ(label.text, "Gate to Nethrine 4 of Keeper");
    EXPECT_EQ(label.index, 7);
    EXPECT_TRUE(label.fresh);
  }
  // One byte less cuts into the owner field, so the name is left out entirely while the label
  // itself is still added.
  p.resize(23);
  p[6] = 8;
  t.raw(p);
  ASSERT_EQ(t.seen().gate_labels.size(), 3u);
  EXPECT_EQ(t.seen().gate_labels[2].text, "Gate to Nethrine 4 of ") << "23 bytes: no owner";

  t.raw({0xC1, 0x06, 0xF3, 0x40, 0x01, 19});
  t.raw({0xC1, 0x06, 0xF3, 0x40, 0x01, 20});
  EXPECT_EQ(t.box_texts(), (std::vector<std::string>{"Message 669", "Message 830"}));
}

TEST(EventBoxes, CountdownsTimersAndBrackets) {
  EXPECT_TRUE(countdown_text(7, 10).empty());
  EXPECT_EQ(countdown_text(12, 10), "Zaldrin Castle in 10") << "kind 12 uses game text 826";
  // Level 12 lies below the keep's lowest bracket, which starts at 15, so the function falls back
  // to index 0 and always has a row to mark.
  EXPECT_EQ(active_bracket(entry_brackets(6, 0), 12), 0u) << "no bracket holds 12: the first";
  // The second argument picks the list of ranges: 4 starts at 10 to 60, while 0 starts at 15 to
  // 80.
  EXPECT_EQ(entry_brackets(6, 4)[0], (std::pair{10, 60}));

  EventsRig t(20);
  t.enter(20);
  // 0x012B is 299 s, shown as 04:59. The count and total of 0xFFFF mean there is nothing to count,
  // and the first line stays in place but empty.
  t.raw({0xC1, 0x0A, 0x9B, 0x03, 0x2B, 0x01, 0xFF, 0xFF, 0x02, 0x00});
  t.frame();
  const auto texts = t.pane_texts("ev_timer");
  EXPECT_EQ(texts, (std::vector<std::string>{"", "Time", "04:59"})) << "total 0xFFFF: an empty first line";
}

// The keep's timer turns red under five minutes; the result box's frame, OK and lines; the entry
// box's brackets with the hero's own the one that takes a click.
TEST(EventBoxes, TheTimerAtFiveMinutesTheResultBoxAndTheEntryBox) {
  // Finds a node by its pane and its exact text. Several matches would give the last one visited
  // and none gives an empty result, so callers assert before they dereference.
  const auto node_with = [](EventsRig& t, std::string_view pane, std::string_view text) {
    std::optional<engine::Entity> out;
    for (auto [e, part, txt] : t.world().query<const orv::ui::Part, const engine::Text>())
      if (part.pane == pane && txt.text == text) out = e;
    return out;
  };
  const engine::Color orange = engine::Color::linear_rgba(1.0f, 0.588f, 0.0f, 1.0f);
  const engine::Color red = engine::Color::linear_rgba(1.0f, 0.125f, 0.125f, 1.0f);
  struct Tick {
    std::uint8_t low;
    const char* clock;
    engine::Color colour;
  };
  EventsRig t(20);
  t.enter(20);
  // The low byte alone moves the timer across the limit: 0x012C = 300 s is still orange, 0x012B =
  // 299 s is red.
  for (const Tick k : {Tick{0x2C, "05:00", orange}, Tick{0x2B, "04:59", red}}) {
    t.raw({0xC1, 0x0A, 0x9B, 0x03, k.low, 0x01, 0xFF, 0xFF, 0x02, 0x00});
    t.frame();
    const auto clock = node_with(t, "ev_timer", k.clock);
    ASSERT_TRUE(clock) << k.clock;
    EXPECT_EQ(t.world().get<engine::TextColor>(*clock)->color, k.colour) << k.clock;
    EXPECT_EQ(t.world().get<orv::canvas::Virt>(*clock)->y0, 398.0f);
  }

  // The hero dies in the keep: the failure box, 207 high at (205, 100).
  EventsRig r(19);
  r.enter(19);
  r.net(orv::net::Killed{std::nullopt, 7});
  r.frame();
  r.frame();
  ASSERT_TRUE(r.panes().is_open("ev_result"));
  // The button is found by the pane it closes, which at the same time proves that a click on it
  // would close the result box.
  std::optional<engine::Entity> ok;
  for (auto [e, close, virt] : r.world().query<const orv::ui::Close, const orv::canvas::Virt>())
    if (close.pane == "ev_result") ok = e;
  ASSERT_TRUE(ok) << "the OK button closes the box";
  EXPECT_EQ(r.world().get<orv::canvas::Virt>(*ok)->x0, 205.0f + 88.0f);
  // The button sits 50 above the lower edge of the box, so its place follows from the box's
  // height: 100 + 207 - 50 = 257.
  EXPECT_EQ(r.world().get<orv::canvas::Virt>(*ok)->y0, 100.0f + 207.0f - 50.0f);
  // Three outcome lines from y 140, 16 apart, then the experience 14 below them, in green.
  const auto exp = node_with(r, "ev_result", "Exp 0");
  ASSERT_TRUE(exp);
  EXPECT_EQ(r.world().get<orv::canvas::Virt>(*exp)->y0, 100.0f + 40.0f + 3 * 16.0f + 14.0f);
  EXPECT_EQ(r.world().get<engine::TextColor>(*exp)->color, engine::Color::linear_rgba(0.824f, 1.0f, 0.824f, 1.0f));

  // The keep's entry box for a hero of level 150: seven brackets, the third the hero's.
  EventsRig e;
  // Level 150 falls into 131 to 180, the bracket with index 2.
  e.world().resource_mut<orv::canvas::Stats>().level = 150;
  e.net(orv::net::NpcTalk{6});
  e.frame();
  // Rows are measured from the pane's own left edge, so the check holds wherever the box is
  // placed.
  const auto x = e.panes().rect_of("ev_enter")->x0;
  for (int i = 0; i < 7; ++i) {
    static const std::pair<int, int> kKeep[] = {{15, 80}, {81, 130}, {131, 180}, {181, 230}, {231, 280}, {281, 330}, {331, 400}};
    const auto row = node_with(e, "ev_enter", fmt::format("Bracket {}: {}-{}", i + 1, kKeep[i].first, kKeep[i].second));
    ASSERT_TRUE(row) << i;
    // Rows are 33 apart with the text 9 below each row's top: the first is at y 134, the second at
    // 167.
    EXPECT_EQ(e.world().get<orv::canvas::Virt>(*row)->y0, 125.0f + 33.0f * i + 9.0f);
    EXPECT_EQ(e.world().get<orv::canvas::Virt>(*row)->x0, x + 6.0f);
    EXPECT_EQ(e.world().get<engine::TextColor>(*row)->color,
              i == 2 ? engine::colors::white : engine::Color::linear_rgba(0.588f, 0.588f, 0.588f, 1.0f))
        << i;
  }
  // The buttons carry the bracket counted from 0, while the row's text counts from 1.
  std::vector<std::uint8_t> clickable;
  for (auto [entity, b] : e.world().query<const EnterButton>()) clickable.push_back(b.bracket);
  EXPECT_EQ(clickable, std::vector<std::uint8_t>{2}) << "only the hero's bracket takes a click";
}

TEST(EventEntry, SwitchButtonsAndEventItems) {
  // The form is kind, colon, number, both of which must fit a byte and may have a leading plus
  // sign. An empty side, another separator or 256 makes the whole text invalid.
  EXPECT_EQ(parse_enter_switch("6:0"), (std::optional<std::pair<std::uint8_t, std::uint8_t>>(std::pair{6, 0})));
  EXPECT_EQ(parse_enter_switch("+4:+3"), (std::optional<std::pair<std::uint8_t, std::uint8_t>>(std::pair{4, 3})));
  for (const char* bad : {"4:256", "4:", ":3", "4-3", "x:1"}) EXPECT_FALSE(parse_enter_switch(bad)) << bad;

  EventsRig t;
  t.net(orv::net::NpcTalk{6});
  // Throws away the packet that closed the talk, so the comparison below sees the entry request
  // alone.
  t.packets();
  t.frame();
  engine::Entity row = engine::Entity::null();
  for (auto [e, b] : t.world().query<const EnterButton>()) row = e;
  ASSERT_FALSE(row.is_null());
  // Overwrites the row's button with the largest bracket a byte can hold: 255 + 1 wraps to 0,
  // which is the 0x00 in byte 3 of the request.
  t.world().insert(row, EnterButton{0, 255});
  t.set_interaction(row, engine::Interaction::Pressed);
  t.frame();
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0x9A, 0x00, 0xFF}})) << "the number plus one, wrapping";
  EXPECT_FALSE(t.panes().is_open("ev_enter"));
  EXPECT_TRUE(t.asks().swallow) << "the press stays the box's while it is held";

  auto& inv = t.world().resource_mut<orv::inventory::Inventory>();
  // Two items of the same kind at levels 0 and 3, then the armour at level 2. The slot is the
  // second value of UseItem, by which the item is looked up.
  inv.items[20] = orv::items::Item{.index = 18, .group = 13, .level = 0};
  inv.items[21] = orv::items::Item{.index = 18, .group = 13, .level = 3};
  inv.items[22] = orv::items::Item{.index = 29, .group = 13, .level = 2};
  t.world().write(orv::windows::UseItem{0, 20, 13, 18});
  t.world().write(orv::windows::UseItem{0, 21, 13, 18});
  t.world().write(orv::windows::UseItem{0, 30, 13, 18});  // an empty slot
  t.world().write(orv::windows::UseItem{0, 22, 13, 29});  // the armour off a safe tile
  t.frame();
  // The level goes out less one but not below zero: 0 stays 0 and 3 becomes 2. The empty slot and
  // the armour send nothing.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0x91, 0x02, 0x00}, {0xC1, 0x05, 0x91, 0x02, 0x02}}));
  EXPECT_FALSE(t.seen().castle_armour);
  // Using the armour off a safe tile brings up a box instead of a request.
  EXPECT_EQ(t.asks().queue.size(), 1u);

  t.world().resource_mut<orv::world::TerrainMap>().terrain.attributes[30 + 256 * 90] = 0x01;  // the hero's tile is safe
  t.world().write(orv::windows::UseItem{0, 22, 13, 29});
  t.frame();
  // On a safe tile the armour asks for the opening time of event 4, with its level 2 sent as it
  // is.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0x91, 0x04, 0x02}}));
  t.world().write(orv::ui::Answer{"Zaldrin castle", 0, 1});
  t.world().write(orv::ui::Answer{"zaldrin castle", 0, 1});
  t.frame();
  // Of the two answers just the lower-case id counts. The request carries the armour's level, 2,
  // and its inventory slot, 22.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x06, 0xAF, 0x01, 0x02, 22}})) << "the id matches exactly";
}

// The developer switch at chosen moments of the hour: one request per run, 3..49 s past the hour,
// logged in one line with the number as given; another kind spends it, bad text does not.
TEST(EventEntry, TheSwitchAsksOnceInsideTheWindow) {
  // Cuts the time down to a full hour, so the offsets in the steps are plain seconds past the
  // hour.
  constexpr std::int64_t hour = 1'800'000'000 - 1'800'000'000 % 3600;
  // One call of the switch: the time it is made at and the packet expected, empty when nothing may
  // be sent.
  struct Step {
    std::int64_t at;
    std::optional<Packet> sent;
  };
  struct Case {
    const char* text;
    std::vector<Step> steps;
    bool spent;
    const char* line;  // the one line logged, or none
  };
  // For kind 6 the number goes out plus one, for kind 4 as given: "6:0" sends 0x01 and "+4:+7"
  // sends 0x07. Seconds 3 and 49 still count, 2 and 50 do not, and a call outside the window
  // leaves the switch unspent for the next hour.
  const std::vector<Case> cases = {
      {"6:0", {{hour + 10, Packet{0xC1, 0x05, 0x9A, 0x01, 0xFF}}, {hour + 11, {}}, {hour + 3610, {}}}, true,
       "events: ORV_ENTER request 6 0 at 10 s past the hour"},
      {"6:0", {{hour + 50, {}}, {hour + 3602, {}}, {hour + 3603, Packet{0xC1, 0x05, 0x9A, 0x01, 0xFF}}}, true,
       "events: ORV_ENTER request 6 0 at 3 s past the hour"},
      {"+4:+7", {{hour + 49, Packet{0xC1, 0x05, 0x90, 0x07, 0xFF}}}, true, "events: ORV_ENTER request 4 7 at 49 s past the hour"},
      {"5:1", {{hour + 10, {}}, {hour + 3610, {}}}, true, nullptr},
      {"4:256", {{hour + 10, {}}}, false, nullptr},
      {"4:", {{hour + 10, {}}}, false, nullptr},
  };
  for (const Case& c : cases) {
    orv::test::LogCapture log;
    // The flag lives outside the function and is carried through the steps of a case; once it is
    // set, later calls send nothing, even in the next hour.
    bool used = false;
    for (const Step& step : c.steps)
      EXPECT_EQ(enter_switch_request(c.text, step.at, used), step.sent) << c.text << " at " << step.at % 3600;
    EXPECT_EQ(used, c.spent) << c.text;
    std::vector<std::string> lines;
    for (const std::string& line : log.lines)
      if (line.starts_with("events:")) lines.push_back(line);
    EXPECT_EQ(lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{}) << c.text;
  }
}

TEST(CastleFloor, PiecesRingsAndSinking) {
  // The second argument has a bit for each fallen ring. With 0b011, types 3, 31 and 19 are gone
  // and 25 still stands. A type that is no floor piece, such as 40, gives no answer at all, so it
  // is left alone.
  EXPECT_EQ(floor_piece_drawn(3, 0b011), false);
  EXPECT_EQ(floor_piece_drawn(31, 0b011), false);
  EXPECT_EQ(floor_piece_drawn(25, 0b011), true);
  EXPECT_EQ(floor_piece_drawn(19, 0b011), false);
  EXPECT_EQ(floor_piece_drawn(40, 0b111), std::nullopt);
  // A count of 46 warns of ring 0 while it still stands. Once its bit is set the same count warns
  // of nothing, and neither does 40.
  EXPECT_EQ(warned_ring(46, 0), std::optional<std::size_t>(0));
  EXPECT_EQ(warned_ring(46, 1), std::nullopt);
  EXPECT_EQ(warned_ring(40, 0), std::nullopt);

  EventsRig t(18);
  t.events().fallen_rings = 1;  // the outer ring is down, its pieces sink
  // Moves the clock by a fixed 0.5 s each frame, so the depth reached can be worked out exactly.
  t.world().insert_resource(engine::TimeUpdateStrategy{0.5});
  const engine::Entity piece = t.world().spawn(orv::world::MapObject{.translation = {0, 0, 100}, .type = 3}, Sink{},
                                               engine::Transform::from_translation({0, 0, 100}));
  t.frame();
  // The fall is quadratic: 0.2 * 2.5 * 2.5 = 1.25, so the piece stands at 98.75 after the first
  // frame.
  EXPECT_FLOAT_EQ(t.world().get<engine::Transform>(piece)->translation.z, 100.0f - 0.2f * 2.5f * 2.5f)
      << "a first frame of 0.5 s skips the puffs and falls from H = 2.5";
  for (int i = 0; i < 4; ++i) t.frame();
  // At the end the piece is hidden and loses its Sink, but the entity itself stays in the world.
  EXPECT_FALSE(t.world().has<Sink>(piece));
  EXPECT_EQ(*t.world().get<engine::Visibility>(piece), engine::Visibility::Hidden);
}

TEST(CastleFloor, TheWarnedRingSmokesNearTheHeroAndNowhereForAHeroOffEveryMap) {
  // One ordinary position and three that cannot be turned into a tile number; those must be
  // rejected before the conversion to an integer, which is undefined for them.
  for (const float x : {3050.0f, std::numeric_limits<float>::quiet_NaN(), 1e12f, -1e12f}) {
    EventsRig t(18);
    t.events().castle_timer = orv::events::CastleTimer{.secs = 10, .total = 300, .count = 46};  // the outer ring warned
    // Smoke is made by effect ticks, so five are declared due for the frame that follows.
    t.world().insert_resource(orv::effects::Clock{.ticks_due = 5});
    t.world().get_mut<engine::Transform>(t.hero)->translation.x = x;
    t.frame();
    const std::vector<orv::effects::CastleSmoke> smokes = t.messages<orv::effects::CastleSmoke>();
    if (x == 3050.0f) {
      EXPECT_FALSE(smokes.empty()) << "tile 30 lies within 12 tiles of the ring's west side (23, 24)";
    } else {
      EXPECT_TRUE(smokes.empty()) << x;
    }
  }
}

TEST(FieldHelpers, RectanglesClampAndTouchTheSecondGridOnlyForBit3) {
  orv::terrain::Terrain grids;
  grids.attributes.assign(256 * 256, 0);
  grids.attributes_at_load = grids.attributes;
  // The corners are pulled into the grid and both ends are included: x runs from 0 to 2 and y from
  // 0 to 255, so (2, 255) is marked and (3, 0) is not.
  mark_tile_rect(grids, -5, -5, 2, 300, 4, true);
  EXPECT_EQ(grids.attributes[2 + 256 * 255], 4);
  EXPECT_EQ(grids.attributes[3], 0);
  EXPECT_FALSE(grids.changed);
  EXPECT_EQ(grids.attributes_at_load[0], 0);
  // 12 is 8 + 4 and so contains bit 3. That bit makes the call write the second grid too and raise
  // the changed flag, which the plain 4 above did not.
  mark_tile_rect(grids, 0, 0, 0, 0, 12, true);
  EXPECT_EQ(grids.attributes_at_load[0], 12);
  EXPECT_TRUE(grids.changed);
  const glm::quat q = quat_from_euler(0.0f, 0.0f, 3.14159265f);
  // Half a turn about z: z = sin(90°) = 1 and w = cos(90°) = 0.
  EXPECT_NEAR(q.z, 1.0f, 1e-6f);
  EXPECT_NEAR(q.w, 0.0f, 1e-6f);
}

}  // namespace

namespace {

TEST(EventScenery, StatuesStandFrozenUntilARecordLetsOneRise) {
  EventsRig t;
  auto bmd = std::make_shared<orv::bmd::BmdModel>();
  // The model has a single action of 10 frames, so a statue held at its end stands at 8.99, just
  // before frame 9.
  bmd->actions.push_back({10, false, 0});
  orv::actors::Actor statue;
  statue.kind = orv::actors::ActorKind::Monster;
  statue.class_number = 155;
  statue.index = 7;
  orv::assets::Animated model;
  model.model = bmd;
  // The actor starts in another action and moving, so the frozen pose checked below must have been
  // set by the plugin.
  model.action = 2;
  model.speed = 7.0f;
  const engine::Entity e = t.world().spawn(statue, model);
  t.frame();
  const auto* m = t.world().get<orv::assets::Animated>(e);
  EXPECT_EQ(m->action, 0u);
  EXPECT_FLOAT_EQ(m->frame, 8.99f) << "the last frame of action 0";
  EXPECT_EQ(m->speed, 0.0f);

  // A record holds a name, a time, the index of the actor it is for and a flag. Index 8 matches
  // nobody here, so this one can leave the list by age alone.
  t.events().rises.push_back({"Old", -10.0f, 8, true});  // for another actor, and long ago
  t.events().rises.push_back({"Risen Guard", 0.0f, 7, true});
  t.frame();
  EXPECT_EQ(t.world().get<orv::actors::Actor>(e)->name, "Risen Guard");
  EXPECT_EQ(t.world().get<orv::assets::Animated>(e)->speed, 3.75f) << "it rises";
  EXPECT_TRUE(t.world().has<Statue>(e));
  EXPECT_TRUE(t.seen().rises.empty()) << "the used record goes, the old one expires";
  EXPECT_FALSE(t.world().has<orv::assets::Tint>(e)) << "only class 158 is tinted";

  // The class-158 statue takes its red tint with its record.
  statue.class_number = 158;
  // A new index keeps this statue apart from the first, which shares the world with it and has
  // used up its own record.
  statue.index = 9;
  const engine::Entity red = t.world().spawn(statue, model);
  t.events().rises.push_back({"Red Guard", 0.0f, 9, false});
  t.frame();
  ASSERT_TRUE(t.world().has<orv::assets::Tint>(red));
  EXPECT_EQ(t.world().get<orv::assets::Tint>(red)->colour, (orv::Rgb{1.0f, 0.1f, 0.1f}));
}

TEST(EventScenery, TheSkyShowDarkensAndEndsWithItsFlags) {
  EventsRig t;
  const engine::Entity dragon = t.world().spawn(Flyer{true, 0.0f, 0.0f, -10.0f, 0.0f, 100.0f}, engine::Transform{});
  t.events().sky_bits = 8;
  // Starts from an empty list, so the last light after the frame is one that the sky show added.
  t.world().init_resource<orv::world::TerrainLights>().lights.clear();
  t.frame();
  const auto& lights = t.world().resource<orv::world::TerrainLights>().lights;
  ASSERT_FALSE(lights.empty());
  // The colour is negative: the light takes brightness away from the ground instead of adding it.
  EXPECT_EQ(lights.back().colour, glm::vec3(-0.3f, -0.3f, -0.2f));
  EXPECT_TRUE(t.world().alive(dragon));
  t.events().sky_bits = 0;
  t.frame();
  EXPECT_FALSE(t.world().alive(dragon)) << "flags off: every flyer goes";
}

}  // namespace
