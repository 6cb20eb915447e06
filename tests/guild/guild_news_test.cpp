// The server's guild packets through the plugin: the guilds around us and our own, the schedule of
// the info requests, the info answer's length, the map switch, the kick and creation results,
// the war's centre lines, the notices kept, and the record left untouched by frames without news;
// the guild master's dialog, its pages, its close packet, its field's keyboard and the mark
// editor's strokes; the match ball as a rival.
#include "actors/actor.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "chat/centre_notices.hpp"
#include "engine/core/schedule.hpp"
#include "engine/input/events.hpp"
#include "engine/ui/node.hpp"
#include "guild/guild_core.hpp"
#include "guild_rig.hpp"
#include "monsters/monster_info.hpp"
#include "phone/phone.hpp"
#include "shell/name_table.hpp"
#include "ui/painter.hpp"
#include "ui/fields.hpp"
#include "windows_core/open.hpp"
#include "world/world_state.hpp"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace guild_test;
using guild::Btn;

// C2 65: one 12-byte record per (guild number, role, player index).
Bytes around(const std::vector<std::tuple<std::uint32_t, std::uint8_t, std::uint16_t>>& records) {
  Bytes p{0xC2, 0, 0, 0x65, static_cast<std::uint8_t>(records.size())};
  for (const auto& [number, role, index] : records) {
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    p.insert(p.end(), {role, 0, 0, static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index), 0, 0, 0});
  }
  p[1] = static_cast<std::uint8_t>(p.size() >> 8);
  p[2] = static_cast<std::uint8_t>(p.size());
  return p;
}

// C1 66 of the given length (57 is the whole answer).
Bytes info(std::uint32_t number, const std::string& name, std::size_t length = 57) {
  Bytes p(57, 0);
  p[0] = 0xC1;
  p[1] = 57;
  p[2] = 0x66;
  for (int i = 0; i < 4; ++i) p[4 + i] = static_cast<std::uint8_t>(number >> (8 * i));
  std::copy(name.begin(), name.end(), p.begin() + 17);
  p[25] = 0x12;  // a mark with a cell or two
  p.resize(length);
  return p;
}

std::size_t info_requests(const std::vector<net::Packet>& sent) {
  return static_cast<std::size_t>(
      std::count_if(sent.begin(), sent.end(), [](const net::Packet& p) { return p.size() >= 3 && p[2] == 0x66; }));
}

TEST(GuildNews, GuildsAroundUsAreAskedForFiveTimesAtMostAndKeptAcrossAMapSwitch) {
  GuildRig t;
  t.packet(around({{5, 0x80, 512}, {9, 0, 300}, {9, 0, 301}}));
  const guild::Guild& g = t.world().resource<guild::Guild>();
  EXPECT_TRUE(g.hero_in_guild);
  EXPECT_EQ(g.hero_guild_id, 5);
  EXPECT_FALSE(g.members.contains(512)) << "the hero is no player around";
  EXPECT_EQ(g.members.size(), 2u);
  EXPECT_EQ(info_requests(t.sent()), 2u) << "guild 5 once, guild 9 once for its two players";

  // Guild 5 answers; guild 9 never does: asked again every 5 s, five times in all.
  t.packet(info(5, "Oaks", 56));
  EXPECT_FALSE(t.world().resource<guild::Guild>().guilds.contains(5)) << "56 bytes are no answer";
  t.packet(info(5, "Oaks"));
  EXPECT_EQ(t.world().resource<guild::Guild>().guilds.at(5).name, "Oaks");
  std::vector<float> asked_at;
  for (int i = 0; i < 300; ++i) {
    t.frame();
    for (const net::Packet& p : t.sent())
      if (p.size() >= 8 && p[2] == 0x66) asked_at.push_back(t.world().resource<engine::Time>().elapsed_secs);
  }
  ASSERT_EQ(asked_at.size(), 4u) << "four more after the first";
  for (std::size_t i = 1; i < asked_at.size(); ++i) EXPECT_NEAR(asked_at[i] - asked_at[i - 1], 5.0f, 0.15f);

  // A map switch forgets the players around and keeps the guilds and our own.
  t.world().write(world::MapSwitched{});
  t.frame();
  EXPECT_TRUE(t.world().resource<guild::Guild>().members.empty());
  EXPECT_TRUE(t.world().resource<guild::Guild>().guilds.contains(5));
  EXPECT_EQ(t.world().resource<guild::Guild>().hero_guild_id, 5);
}

// C2 E9: an 8-byte head, then one 41-byte record per allied guild: its member count, 32 bytes of
// mark (two cells a byte, high nibble first) and a name of up to 8 bytes.
TEST(GuildNews, TheAllianceListKeepsTheRecordsThePacketHolds) {
  GuildRig t;
  Bytes p{0xC2, 0, 0, 0xE9, 3, 0, 0, 0};
  const auto record = [&](std::uint8_t members, std::uint8_t mark, const Bytes& name) {
    p.push_back(members);
    for (int i = 0; i < 32; ++i) p.push_back(mark);
    Bytes field = name;
    field.resize(8, 0);
    p.insert(p.end(), field.begin(), field.end());
  };
  record(12, 0x3C, {'O', 'a', 'k', 's'});
  record(4, 0x05, {'R', 'o', 'o', 'k', 's', 0xFF, 'X', 'Y'});  // a byte that is no text
  p.resize(p.size() + 40, 0);  // the third record cut short: not a record
  p[1] = static_cast<std::uint8_t>(p.size() >> 8);
  p[2] = static_cast<std::uint8_t>(p.size());
  t.packet(p);
  const std::vector<guild::AllianceEntry>& allies = t.world().resource<guild::Guild>().alliance;
  ASSERT_EQ(allies.size(), 2u);
  EXPECT_EQ(allies[0].name, "Oaks");
  EXPECT_EQ(allies[0].members, 12);
  ASSERT_EQ(allies[0].mark.size(), 64u);
  EXPECT_EQ(allies[0].mark[0], 0x3);
  EXPECT_EQ(allies[0].mark[63], 0xC);
  EXPECT_EQ(allies[1].name, "Rooks\uFFFDXY");
  EXPECT_EQ(allies[1].members, 4);
}

TEST(GuildNews, KickCreationAndWarResultsShowTheirTexts) {
  struct Case {
    const char* what;
    Bytes packet;
    std::string notice;  // the newest notice, "" for none
    bool still_ours;
  };
  const std::vector<Case> cases = {
      {"a kick refused", {0xC1, 0x04, 0x53, 2}, "t513 (red)", true},
      {"our guild gone by a kick", {0xC1, 0x04, 0x53, 4}, "t515 (red)", false},
      {"a kick result beyond the texts", {0xC1, 0x04, 0x53, 5}, "", true},
      {"a failed creation", {0xC1, 0x05, 0x56, 0, 3}, "t516 (red)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuildRig t;
    t.our_guild(0);
    t.packet(c.packet);
    const auto notices = t.notices();
    EXPECT_EQ(notices.empty() ? std::string() : notices.back(), c.notice);
    EXPECT_EQ(t.world().resource<guild::Guild>().hero_in_guild, c.still_ours);
  }
  // The war's start and end are highlighted lines of the centre notices across the middle of the
  // screen; neither the chat log nor the notice ring takes them.
  GuildRig t;
  t.world().init_resource<chat::Notices>();
  t.our_guild(0);
  Bytes start{0xC1, 13, 0x62};
  const Bytes foes = name_field("Foes", 8);
  start.insert(start.end(), foes.begin(), foes.end());
  start.insert(start.end(), {0, 1});
  t.packet(start);
  t.packet({0xC1, 12, 0x63, 6, 'F', 'o', 'e', 's', 0, 0, 0, 0});
  t.packet({0xC1, 12, 0x63, 2, 'F', 'o', 'e', 's', 0, 0, 0, 0});
  std::vector<std::string> lines;
  for (const chat::CentreLine& l : t.world().resource<chat::Notices>().lines) {
    lines.push_back(l.text);
    EXPECT_TRUE(l.highlight) << l.text;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"t526 Foes ", "t480", "t529"}));
  EXPECT_TRUE(t.world().resource<chat::ChatLog>().lines.empty());
  EXPECT_TRUE(t.notices().empty());
}

// A frame without guild news leaves the record untouched, so the windows that show it neither
// redraw nor copy it; every notice is kept, and the guild page shows the newest six.
TEST(GuildNews, TheRecordIsWrittenOnlyByNewsAndKeepsEveryNotice) {
  GuildRig t;
  int writes = 0;
  t.app.add_systems(engine::Last, engine::named("count guild writes", [&writes](engine::World& w) {
                      writes += w.resource_changed<guild::Guild>() ? 1 : 0;
                    }));
  t.our_guild(0);
  t.guild().members[300] = {7, 0};
  t.frame();
  writes = 0;
  for (int i = 0; i < 20; ++i) {
    t.world().write(net::NetEvent{net::Raw{{0xC1, 0x05, 0x0D, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'h', 'i'}}});  // not the guild's
    t.world().write(net::NetEvent{net::OutOfView{{301}}});  // nobody of ours
    t.frame();
  }
  EXPECT_EQ(writes, 0);
  for (int n = 1; n <= 10; ++n) {
    Bytes notice{0xC1, 0, 0x0D, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string text = "news " + std::to_string(n);
    notice.insert(notice.end(), text.begin(), text.end());
    notice[1] = static_cast<std::uint8_t>(notice.size());
    t.packet(notice);
  }
  EXPECT_EQ(writes, 10);
  const auto& notices = t.world().resource<guild::Guild>().notices;
  ASSERT_EQ(notices.size(), 10u);
  EXPECT_EQ(notices.front(), "news 1");
  EXPECT_EQ(notices.back(), "news 10");
  t.world().resource_mut<ui::Panes>().open_right("guild");
  t.frame();
  t.guild().tab = 0;
  t.frame();
  const std::vector<std::string> texts = t.pane_texts("guild");
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(std::ranges::count(texts, "news " + std::to_string(n)), n > 4 ? 1 : 0) << n;
}

TEST(GuildMaster, TheDialogLivesWithItsTalkAndTellsTheServerItClosed) {
  GuildRig t;
  const net::Packet closed{0xC1, 0x04, 0x54, 0x00};
  // Opened by the server without a talk: it closes in the frame it came, never having been open,
  // so the server hears nothing.
  t.packet({0xC1, 0x03, 0x54});
  t.frame();
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("guildmaster"));
  EXPECT_TRUE(t.sent().empty());

  // With the guild master's talk: it stays while the talk lasts, then closes and drops the name.
  auto& open = t.world().init_resource<windows::Open>();
  open.talk = windows::Open::Talk{"Guild Master", 130, 120};
  t.packet({0xC1, 0x03, 0x54});
  t.world().resource_mut<ui::Fields>().set("guildmaster", "name", "Oaks");
  for (int i = 0; i < 5; ++i) t.frame();
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("guildmaster"));
  EXPECT_TRUE(t.sent().empty());
  t.world().resource_mut<windows::Open>().talk.reset();
  t.frame();
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("guildmaster"));
  EXPECT_EQ(t.sent(), std::vector<net::Packet>{closed});
  EXPECT_EQ(t.world().resource<ui::Fields>().get("guildmaster", "name"), "");

  // A demonstration needs no talk, and its close sends nothing.
  t.world().resource_mut<ui::Panes>().open_right("guildmaster");
  t.world().resource_mut<guild::Maker>().demo = true;
  for (int i = 0; i < 3; ++i) t.frame();
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("guildmaster"));
  t.world().resource_mut<ui::Panes>().close("guildmaster");
  t.frame();
  EXPECT_TRUE(t.sent().empty());
  EXPECT_FALSE(t.world().resource<guild::Maker>().demo);
}

// The dialog's pages through their buttons: Create answers the master and hands the keyboard to
// the name; Next on page 2 refuses a short name with its box and takes a good one to page 3 with
// the mark's picture; Back on page 3 gives the name the keyboard again, and Next rebuilds the
// picture from the cells as they are; a demonstration sends nothing; Next on page 3 sends the
// guild and closes the dialog, which the server then hears closed.
TEST(GuildMaster, ThePagesGoForwardAndBackAndTheLastNextSendsTheGuild) {
  GuildRig t;
  t.world().init_resource<windows::Open>().talk = windows::Open::Talk{"Guild Master", 130, 120};
  t.packet({0xC1, 0x03, 0x54});
  const auto step = [&] { return t.world().resource<guild::Maker>().step; };
  const auto focus_on_name = [&] { return t.world().resource<ui::Fields>().has_keyboard("guildmaster", "name"); };
  ASSERT_EQ(step(), 1);
  t.sent();
  ASSERT_TRUE(t.press({Btn::Kind::Create}));
  EXPECT_EQ(t.sent(), (std::vector<net::Packet>{{0xC1, 0x04, 0x54, 0x01}}));
  EXPECT_EQ(step(), 2);
  t.frame();
  EXPECT_TRUE(focus_on_name());

  t.world().resource_mut<ui::Fields>().set("guildmaster", "name", "Run");
  t.world().resource_mut<guild::Maker>().cells[0] = 4;
  ASSERT_TRUE(t.press({Btn::Kind::Next}));
  EXPECT_EQ(step(), 2) << "a three-letter name";
  ASSERT_EQ(t.world().resource<ui::Asks>().queue.size(), 1u);
  EXPECT_EQ(t.world().resource<ui::Asks>().queue.front().text, "t390");
  t.world().resource_mut<ui::Asks>().queue.clear();
  t.world().resource_mut<ui::Fields>().set("guildmaster", "name", "Rune");
  ASSERT_TRUE(t.press({Btn::Kind::Next}));
  EXPECT_EQ(step(), 3);
  const auto pixel = [&](std::size_t cell) {
    const auto& image = *t.world().resource<guild::Maker>().image;
    const engine::Image* picture = t.world().resource<engine::Assets<engine::Image>>().get(image);
    return std::vector<std::uint8_t>(picture->data.pixels.begin() + 4 * cell, picture->data.pixels.begin() + 4 * cell + 4);
  };
  ASSERT_TRUE(t.world().resource<guild::Maker>().image);
  EXPECT_EQ(pixel(0), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(1), (std::vector<std::uint8_t>{0, 0, 0, 0}));

  t.world().resource_mut<ui::Fields>().focus.reset();
  ASSERT_TRUE(t.press({Btn::Kind::Back}));
  EXPECT_EQ(step(), 2);
  t.frame();
  EXPECT_TRUE(focus_on_name()) << "back on page 2, the name takes the keys";
  t.world().resource_mut<guild::Maker>().cells[1] = 5;
  ASSERT_TRUE(t.press({Btn::Kind::Next}));
  EXPECT_EQ(step(), 3);
  EXPECT_EQ(pixel(1), (std::vector<std::uint8_t>{255, 128, 0, 255})) << "the picture of the cells as they are now";

  t.world().resource_mut<guild::Maker>().demo = true;
  ASSERT_TRUE(t.press({Btn::Kind::Next}));
  t.frame();
  EXPECT_TRUE(t.sent().empty()) << "a demonstration sends nothing";
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("guildmaster"));
  t.world().resource_mut<guild::Maker>().demo = false;
  ASSERT_TRUE(t.press({Btn::Kind::Next}));
  t.frame();
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("guildmaster"));
  const std::vector<net::Packet> sent = t.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], guild::create_guild_packet("Rune", t.world().resource<guild::Maker>().cells));
  EXPECT_EQ(sent[0][12], 0x45) << "cells 0 and 1: colours 4 and 5";
  EXPECT_EQ(sent[1], (net::Packet{0xC1, 0x04, 0x54, 0x00}));

  // Back on page 2 goes to page 1.
  t.packet({0xC1, 0x03, 0x54});
  ASSERT_TRUE(t.press({Btn::Kind::Create}));
  ASSERT_TRUE(t.press({Btn::Kind::Back}));
  EXPECT_EQ(step(), 1);
}

TEST(GuildMaster, AFieldGivenTheKeyboardWithoutATapRaisesTheTypingBoard) {
  GuildRig t;
  (void)phone::take_keyboard_requests();
  t.world().init_resource<guild::FocusNext>().field = std::pair<std::string, std::string>{"guildmaster", "name"};
  t.frame();
  EXPECT_EQ(t.world().resource<ui::Fields>().focus, ui::FieldKey(std::string("guildmaster"), "name"));
  EXPECT_EQ(phone::take_keyboard_requests().up, std::optional<std::string_view>("a window's field takes typing"));
}

// The mark editor on page 2: a left press paints the picked colour and the stroke goes on while
// held, the right button erases, a button held since before the page paints nothing, and a press
// on the palette picks its colour, which the square of the current colour then shows.
TEST(GuildMaster, TheMarkIsPaintedByStrokesThatStartWithAPress) {
  GuildRig t;
  t.world().init_resource<windows::Open>().talk = windows::Open::Talk{"Guild Master", 130, 120};
  t.world().resource_mut<ui::Panes>().open_right("guildmaster");
  t.frame();
  const float x = t.world().resource<ui::Panes>().rect_of("guildmaster")->x0;
  const auto cell = [&](int k) { return glm::vec2(x + 57 + 15 * (k % 8), 107 + 15 * (k / 8)); };
  const auto button = [&](engine::MouseButton b, engine::ButtonState state) {
    t.world().write(engine::MouseButtonInput{b, state, t.window});
  };
  const auto cells = [&] { return t.world().resource<guild::Maker>().cells; };
  // A press at the first point, held over the others, let go after the last.
  const auto stroke = [&](engine::MouseButton b, std::initializer_list<glm::vec2> points) {
    for (const glm::vec2& p : points) {
      t.pointer(p.x, p.y);
      if (&p == points.begin()) button(b, engine::ButtonState::Pressed);
      t.frame();
    }
    button(b, engine::ButtonState::Released);
    t.frame();
  };
  t.world().resource_mut<guild::Maker>().colour = 4;

  // Held from page 1 onto the grid of page 2: no stroke.
  t.pointer(cell(9).x, cell(9).y);
  button(engine::MouseButton::Left, engine::ButtonState::Pressed);
  t.frame();
  t.world().resource_mut<guild::Maker>().step = 2;
  t.frame();
  EXPECT_EQ(cells()[9], 0);
  button(engine::MouseButton::Left, engine::ButtonState::Released);
  t.frame();

  // A left stroke over two cells, then a right stroke over them.
  stroke(engine::MouseButton::Left, {cell(9), cell(10)});
  EXPECT_EQ(cells()[9], 4);
  EXPECT_EQ(cells()[10], 4);
  stroke(engine::MouseButton::Right, {cell(10), cell(9)});
  EXPECT_EQ(cells()[9], 0);
  EXPECT_EQ(cells()[10], 0);

  // The palette square in row 1, column 3 is colour 11.
  stroke(engine::MouseButton::Left, {glm::vec2(x + 85, 290)});
  t.frame();
  EXPECT_EQ(t.world().resource<guild::Maker>().colour, 11);
  std::vector<engine::Color> current;
  for (auto [e, swatch, back] : t.world().query<const guild::Swatch, const engine::BackgroundColor>())
    if (swatch.kind == guild::Swatch::Kind::Current) current.push_back(back.color);
  EXPECT_EQ(current, std::vector<engine::Color>{ui::rgb255(0, 128, 255)});
}

// In the ball game (a war of kind one) the match ball is a rival: the actor that is not a
// character and bears the name the monster table gives the kickable ball. Without that name in
// the game data no actor is the ball, a nameless one neither.
TEST(GuildRivals, TheMatchBallIsARivalInTheBallGameOnly) {
  GuildRig t;
  t.our_guild(0);
  shell::NameTable names;
  names.names.resize(201);
  names.names[200] = "Trimmok Ball";
  names.rows = 1;
  monsters::set_monster_name_table(names);
  const auto spawn = [&](std::uint16_t index, std::uint16_t class_number, std::string name) {
    actors::Actor a;
    a.kind = actors::ActorKind::Monster;
    a.class_number = class_number;
    a.index = index;
    a.name = std::move(name);
    return t.world().spawn(std::move(a));
  };
  const engine::Entity ball = spawn(900, 200, "Trimmok Ball");
  const engine::Entity stone = spawn(901, 201, "Stone");
  const engine::Entity nameless = spawn(902, 202, "");
  const auto rivals = [&] {
    std::vector<bool> out;
    for (engine::Entity e : {ball, stone, nameless}) out.push_back(t.world().get<actors::Actor>(e)->rival);
    return out;
  };
  t.guild().war = guild::War{"Foes", 0, 0, false, 0};
  t.frame();
  EXPECT_EQ(rivals(), (std::vector<bool>{false, false, false})) << "another kind of war";
  t.guild().war = guild::War{"Foes", 0, 0, true, 0};
  t.frame();
  EXPECT_EQ(rivals(), (std::vector<bool>{true, false, false}));
  t.guild().war.reset();
  t.frame();
  EXPECT_EQ(rivals(), (std::vector<bool>{false, false, false})) << "the war over";
  monsters::set_monster_name_table({});
  t.guild().war = guild::War{"Foes", 0, 0, true, 0};
  t.frame();
  EXPECT_EQ(rivals(), (std::vector<bool>{false, false, false})) << "no name for the ball in the game data";
}

}  // namespace
