// The siege war on the running plugin: its packets into War, the process-wide flags, the siege
// frame and its buttons, the guild order, the lever and the message box.
#include "siege_rig.hpp"
#include "siege_war/guild_lookups.hpp"
#include "siege_war/siege_war.hpp"
#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "actors/motion/frame_rules.hpp"
#include "actors/motion/frame_systems.hpp"
#include "assets/models/animated.hpp"
#include "combat_core/pk_states.hpp"
#include "effects_core/buffs.hpp"
#include "canvas/canvas.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>

namespace {

using namespace siege_test;
using WarCtl = orv::siege_war::Ctl;
namespace sw = orv::siege_war;

// Puts a whole new terrain map resource in place, so a second call moves a running rig to another
// map. In these tests map 30 is the siege field and map 0 is not.
void on_map(SiegeRig& t, std::uint16_t map) {
  orv::world::TerrainMap m;
  m.record.map = map;
  t.world().insert_resource(std::move(m));
}

// Both the kind and the value must match, so a button with a value, such as group 6, needs it
// passed. False means no such button is drawn, which some tests check for.
bool press_war(SiegeRig& t, WarCtl::Kind kind, std::uint8_t value = 0) {
  return t.press<WarCtl>([=](const WarCtl& c) { return c.kind == kind && c.value == value; });
}

TEST(SiegeWarPackets, ShortPacketsAndPartialRecordsAreDropped) {
  EXPECT_FALSE(sw::parse_war_packet(std::vector<std::uint8_t>{0xC1, 0x07, 0xB2, 0x12, 0x01, 0x01, 0x00})) << "Operate needs 8";
  EXPECT_FALSE(sw::parse_war_packet(std::vector<std::uint8_t>{0xC2, 0x00, 0x05, 0xB2, 0x17})) << "B2 is a C1 family";
  // After the four header bytes comes the count, low byte first: 10. Seven bytes are left, and at
  // two bytes a record that makes three whole records and one odd byte, which is dropped.
  std::vector<std::uint8_t> members{0xC2, 0x00, 0x0F, 0xB6, 10, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
  const auto m = sw::parse_war_packet(members);
  ASSERT_TRUE(m && std::holds_alternative<sw::ev::Members>(*m));
  EXPECT_EQ(std::get<sw::ev::Members>(*m).list.size(), 3u) << "10 announced, 3 whole records";
}

TEST(SiegeWarPackets, OrdersGatesTimeAndTheBattlesEnd) {
  SiegeRig t;
  on_map(t, 30);
  t.raw({0xC1, 0x05, 0xB2, 0x17, 0x01});
  // Group 2 is ordered before and after group 3. Its second order replaces the first and goes
  // behind group 3's, so two orders remain and not three.
  t.raw({0xC1, 0x08, 0xB2, 0x1D, 0x02, 10, 20, 0});
  t.raw({0xC1, 0x08, 0xB2, 0x1D, 0x03, 11, 21, 1});
  t.raw({0xC1, 0x08, 0xB2, 0x1D, 0x02, 12, 22, 2});
  // The state comes first, then the gate's index with its high byte first: 0x00 0x2A is gate 42.
  t.raw({0xC1, 0x07, 0xB2, 0x13, 0x01, 0x00, 0x2A});
  // Hours, then minutes: 1 * 60 + 5 = 65.
  t.raw({0xC1, 0x06, 0xB2, 0x1E, 0x01, 0x05});
  // The result byte stands before a name field of eight bytes, filled up with zeros.
  t.raw({0xC1, 0x0D, 0xB2, 0x18, 0x00, 'L', 'i', 'o', 'n', 's', 0, 0, 0});
  t.raw({0xC1, 0x0D, 0xB2, 0x18, 0x03, 'W', 'o', 'l', 'v', 'e', 's', 0, 0});
  t.frame();
  const orv::chat::ChatLog& chat = t.world().resource<orv::chat::ChatLog>();
  ASSERT_GE(chat.lines.size(), 2u);
  // Counted from the end of the log, so that lines written before these two do not matter.
  EXPECT_EQ(chat.lines[chat.lines.size() - 2].text, "Lions won the castle") << "result 0";
  EXPECT_EQ(chat.lines[chat.lines.size() - 1].text, "Wolves failed") << "any other result";
  const sw::War& w = t.war_seen();
  ASSERT_EQ(w.orders.size(), 2u);
  EXPECT_EQ(w.orders.back().group, 2);
  EXPECT_EQ(w.orders.back().x, 12) << "the later order of group 2, at the end";
  EXPECT_EQ(w.gates.at(42), 1);
  ASSERT_TRUE(w.time_left);
  EXPECT_EQ(w.time_left->minutes, 65u);
  EXPECT_TRUE(sw::siege_battle());
  EXPECT_TRUE(sw::siege_on_field());

  t.tap(engine::KeyCode::Tab);
  ASSERT_TRUE(t.panes().is_open(sw::kFramePane)) << "Tab opens the siege frame on the field";
  EXPECT_EQ(t.war_seen().clearness, 100);

  // State 0 ends the battle while the frame is open. The frame must close by itself and the orders
  // go, but the gates keep their last known state.
  t.raw({0xC1, 0x05, 0xB2, 0x17, 0x00});
  t.frame();
  EXPECT_FALSE(t.panes().is_open(sw::kFramePane));
  EXPECT_TRUE(t.war_seen().orders.empty());
  EXPECT_EQ(t.war_seen().gates.at(42), 1) << "gate states stay";
  EXPECT_FALSE(sw::siege_on_field());
  EXPECT_FALSE(sw::siege_battle());
}

TEST(SiegeWarPackets, TheCrownFlagNeedsTheFieldAndLeavingTheWorldClearsEveryFlag) {
  SiegeRig t;
  on_map(t, 0);
  t.raw({0xC1, 0x05, 0xB2, 0x17, 0x01});
  // Crown state 0 means open. It arrives off the field, where it has to be remembered without
  // raising the flag.
  t.raw({0xC1, 0x05, 0xB2, 0x16, 0x00});
  t.frame();
  EXPECT_TRUE(sw::siege_battle());
  EXPECT_FALSE(sw::siege_on_field());
  EXPECT_FALSE(sw::crown_open()) << "off the siege field";
  on_map(t, 30);
  // No packet comes between the change of map and this frame: the flag must be worked out again
  // from the stored state, not just when a crown packet arrives.
  t.frame();
  EXPECT_TRUE(sw::crown_open());
  // The same packet under a 0xC3 header must be taken as well as under 0xC1.
  t.raw({0xC3, 0x05, 0xB2, 0x17, 0x00});
  t.frame();
  EXPECT_FALSE(sw::siege_battle());
  t.raw({0xC1, 0x05, 0xB2, 0x17, 0x01});
  t.frame();
  // The battle is running and the crown open at this point, so each flag has something to clear.
  // The War resource itself is reset too, not just the flags read through functions.
  t.go(orv::screen::Screen::Select);
  EXPECT_FALSE(sw::siege_battle());
  EXPECT_FALSE(sw::siege_on_field());
  EXPECT_FALSE(sw::crown_open());
  EXPECT_EQ(t.war_seen().battle, 0);
}

TEST(SiegeWarBox, ASealBoxShowsItsElapsedPartAndEndsOnTime) {
  // One seal packet: the milliseconds already gone, the line expected for them, and whether the
  // box is over before it can be seen.
  struct Case {
    std::uint32_t ms;
    const char* line;
    bool gone;
  };
  // Of a box of 30 s, 12 s gone leaves 18 s to show. 90 s gone is held to the full 30 s, so
  // nothing is left; for that case the loop checks just that the box is gone.
  for (const Case c : {Case{12000, "sealing 12 s", false}, Case{90000, "sealing 59 s", true}}) {
    SiegeRig t;
    t.frame();
    std::vector<std::uint8_t> p{0xC1, 0x09, 0xB2, 0x15, 0x00};
    // The time goes low byte first: 12000 is 0x2EE0 and is sent as E0 2E 00 00.
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<std::uint8_t>(c.ms >> (8 * i)));
    t.raw(p);
    t.frame();
    const auto& box = t.war_seen().message_box;
    if (c.gone) {
      EXPECT_FALSE(box) << "moved back by its whole 30 s, it ends at once";
      continue;
    }
    ASSERT_TRUE(box);
    EXPECT_EQ(box->lines, std::vector<std::string>{c.line});
    EXPECT_EQ(box->seconds, 30.0f);
    // The box starts in the past by the time already gone, so its usual end check needs no special
    // case. The tolerance covers the time of the frame itself.
    EXPECT_NEAR(t.now() - box->start, 12.0f, 0.5f);
    const auto texts = t.pane_texts("siege_box");
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.line), texts.end()) << "drawn";
    // The bar stands under the one-line box and shows the 12 s gone of 30 at once.
    std::optional<orv::canvas::Virt> bar;
    // The bar has no name to look for, so it is picked out by its left edge at 245.
    for (engine::Entity e : t.pane_nodes("siege_box"))
      if (const auto* r = t.world().get<orv::canvas::Virt>(e); r && r->x0 == 245.0f) bar = *r;
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->y0, 172.0f);
    // 12 / 30 = 0.4 of 150 units is 60; the margin of 3 units allows for the time that passes
    // between frames.
    EXPECT_NEAR(bar->width(), 150.0f * 0.4f, 150.0f * 0.02f) << "40 percent";
  }
}
// The switch and crown packets in the box for 3 s: a switch let go leaves the holders, a switch
// in use names its user and itself when they are in view (by their low 15 bits) and falls back
// to texts when not; the crown's fall opens it with its sound.
TEST(SiegeWarBox, SwitchAndCrownPacketsShowTheirLines) {
  // One packet and what must follow from it: the lines shown, whether the switch keeps its
  // holders, and the crown state stored. With `in_view` the two actors named in the packet are
  // spawned first.
  struct Case {
    std::vector<std::uint8_t> packet;
    bool in_view;
    std::vector<std::string> lines;
    bool holder_kept;
    std::uint8_t crown_open;
  };
  // The switch is 0x0050 and its user 0x8051. Without its top bit the user is 0x51, the index of
  // the actor spawned below; compared whole, it would find nobody.
  const auto sw_packet = [](std::uint8_t state) {
    return std::vector<std::uint8_t>{0xC1, 0x09, 0xB2, 0x14, 0x00, 0x50, 0x80, 0x51, state};
  };
  const std::vector<Case> cases{
      {sw_packet(0), false, {"switch free"}, false, 0},
      {sw_packet(1), false, {"switch taken"}, true, 0},
      {sw_packet(2), true, {"Aldo holds it", "switch of Crown Switch"}, true, 0},
      {sw_packet(2), false, {"someone holds it", "switch of a switch"}, true, 0},
      {{0xC1, 0x05, 0xB2, 0x16, 0x00}, false, {"crown open"}, true, 1},
      {{0xC1, 0x05, 0xB2, 0x16, 0x01}, false, {"crown shut"}, true, 0},
      {{0xC1, 0x05, 0xB2, 0x16, 0x07}, false, {"crown unknown"}, true, 0},
  };
  for (const Case& c : cases) {
    SiegeRig t;
    t.frame();
    // The actors must be in the world before the frame that handles the packet, so that their
    // names can go into the lines.
    if (c.in_view) {
      orv::actors::Actor user, switch_actor;
      user.index = 0x51;
      user.name = "Aldo";
      switch_actor.index = 0x50;
      switch_actor.name = "Crown Switch";
      t.world().spawn(user);
      t.world().spawn(switch_actor);
    }
    // Gives switch 0x50 its holders beforehand; without them the case of the switch let go would
    // have nothing to remove and would prove nothing. The packet is filled with zeros to the 27
    // bytes (0x1B) it announces.
    std::vector<std::uint8_t> held{0xC1, 0x1B, 0xB2, 0x20, 0x00, 0x50, 0x01, 0x00};
    held.resize(27, 0);
    t.raw(held);
    // Both packets are handled in one frame, in the order sent: the holders first, then the packet
    // under test.
    t.raw(c.packet);
    t.frame();
    const sw::War& w = t.war_seen();
    ASSERT_TRUE(w.message_box) << c.lines.front();
    EXPECT_EQ(w.message_box->lines, c.lines);
    EXPECT_EQ(w.message_box->seconds, 3.0f);
    // State 0 alone removes the holders. States 1 and 2 and the crown packets must leave them.
    EXPECT_EQ(w.switch_holders.contains(0x50), c.holder_kept) << c.lines.front();
    EXPECT_EQ(w.crown_open, c.crown_open) << c.lines.front();
    std::vector<std::string> sounds;
    // The whole list of sounds is compared, so a shut or unknown crown and each switch packet must
    // stay silent.
    for (const orv::audio::Sfx& s : t.world().read<orv::audio::Sfx>()) sounds.push_back(s.path);
    EXPECT_EQ(sounds, c.crown_open ? std::vector<std::string>{"Sound/BattleCastle/oProtectionDis.wav"}
                                   : std::vector<std::string>{})
        << c.lines.front();
  }
}


// The box grows a 15-unit strip for each line past two, while its lines advance 16 units; a box
// of no time goes on the first draw after it was set.
TEST(SiegeWarBox, TheBoxGrowsByStripsAndABoxOfNoTimeGoesAtOnce) {
  // The height of the back, the top of the bottom piece, and the tops of the strips between, for a
  // given number of lines.
  struct Case {
    int lines;
    float back_height, bottom_y;
    std::vector<float> strips;
  };
  // Four lines are two past the limit: 2 * 15 = 30 units more, so the back grows from 107 to 137
  // and the bottom moves from 167 to 197, with strips at 167 and 182.
  for (const Case& c : {Case{2, 107.0f, 167.0f, {}}, Case{4, 137.0f, 197.0f, {167.0f, 182.0f}}}) {
    SiegeRig t;
    t.frame();
    std::vector<std::string> lines;
    for (int i = 1; i <= c.lines; ++i) lines.push_back("line " + std::to_string(i));
    sw::show_war_box(t.war(), lines, 5.0f, t.now());
    t.frame();
    std::optional<float> back, bottom;
    std::vector<float> strips;
    std::unordered_map<std::string, float> line_y;
    // The pieces are told apart by place and size: texts by their own string, and at the left edge
    // 205 the back by its top at 102, a strip by its height of 15 and the bottom by its height of
    // 50.
    for (engine::Entity e : t.pane_nodes("siege_box")) {
      const auto* r = t.world().get<orv::canvas::Virt>(e);
      if (!r) continue;
      if (const auto* text = t.world().get<engine::Text>(e)) line_y[text->text] = r->y0;
      if (r->x0 != 205.0f) continue;
      if (r->y0 == 102.0f) back = r->y1 - r->y0;
      else if (r->y1 - r->y0 == 15.0f) strips.push_back(r->y0);
      else if (r->y1 - r->y0 == 50.0f) bottom = r->y0;
    }
    // The nodes come in no promised order, so the strips are sorted before they are compared.
    std::sort(strips.begin(), strips.end());
    EXPECT_EQ(back, c.back_height) << c.lines << " lines";
    EXPECT_EQ(bottom, c.bottom_y) << c.lines << " lines";
    EXPECT_EQ(strips, c.strips) << c.lines << " lines";
    ASSERT_EQ(line_y.size(), lines.size());
    // Three steps of 16 make 48 units from the first of four lines to the last.
    EXPECT_EQ(line_y[lines.back()] - line_y["line 1"], 16.0f * static_cast<float>(c.lines - 1));
  }
  SiegeRig t;
  t.frame();
  // Its end is its start, so the next frame must take away both the stored box and its nodes.
  sw::show_war_box(t.war(), {"gone"}, 0.0f, t.now());
  t.frame();
  EXPECT_FALSE(t.war_seen().message_box);
  EXPECT_TRUE(t.pane_nodes("siege_box").empty());
}

TEST(SiegeWarFrame, MapGeometryFollowsTheHeroAndTheZoom) {
  // At zoom 0 the window is 128 tiles wide with the hero in the middle, and rows count down from
  // 256. Across, 200 - 64 = 136 is held to 128, the last place where the window still fits; down,
  // 256 - 100 - 64 = 92.
  const auto s = sw::map_scroll(200, 100, 0);
  EXPECT_EQ(s.sx, 128);
  EXPECT_EQ(s.sy, 92);
  // 200 - 128 = 72 and 156 - 92 = 64: near the map's edge the hero leaves the middle across, but
  // not down.
  const auto hero = sw::map_point(200, 100, 0, s);
  ASSERT_TRUE(hero);
  EXPECT_EQ(*hero, std::make_pair(72, 64));
  // Zoom 1 puts two tiles on a pixel, so row 0 lands on 256 / 2 = 128, one past the last pixel,
  // 127. Such a point gives no value.
  EXPECT_FALSE(sw::map_point(255, 0, 1, sw::map_scroll(200, 100, 1))) << "py 128 is outside";
  // The way back from a pixel to a tile: 10 * 2 = 20 across and 256 - 20 * 2 = 216 down.
  EXPECT_EQ(sw::order_tile(10.0f, 20.0f, 1, {0, 0}), std::make_pair(std::uint8_t{20}, std::uint8_t{216}));
  EXPECT_EQ(sw::order_tile(127.0f, 0.0f, 1, {0, 0}).first, 254);
  // The top row works out to 256, which does not fit the byte sent; without the clamp it would
  // wrap to 0, the other end of the map.
  EXPECT_EQ(sw::order_tile(0.0f, 0.0f, 0, {0, 0}).second, 255) << "clamped";
}

TEST(SiegeWarFrame, AGuildMasterPicksAGroupAndAnOrderAndTheMapClickSendsIt) {
  SiegeRig t;
  on_map(t, 30);
  // The order buttons need a guild master. The hero gets the master's status 0x80 in a guild whose
  // record names itself as its alliance, so it is the head guild.
  auto& guild = t.world().resource_mut<orv::guild::Guild>();
  guild.hero_in_guild = true;
  guild.hero_guild_id = 7;
  guild.hero_status = 0x80;
  guild.guilds[7] = orv::guild::GuildRecord{7, "Lions", "Lions", {}, std::nullopt};
  t.raw({0xC1, 0x05, 0xB2, 0x17, 0x01});
  t.raw({0xC1, 0x05, 0xB2, 0x19, 0x02});
  t.frame();
  t.tap(engine::KeyCode::Tab);
  ASSERT_TRUE(t.panes().is_open(sw::kFramePane));
  t.frame();

  ASSERT_TRUE(press_war(t, WarCtl::Kind::Clearness));
  EXPECT_EQ(t.war_seen().clearness, 90);
  // Set by hand to reach the low end of the range without pressing down to it.
  t.war().clearness = 50;
  t.frame();
  ASSERT_TRUE(press_war(t, WarCtl::Kind::Clearness));
  EXPECT_EQ(t.war_seen().clearness, 100) << "50 goes back to 100";

  // Orders go in three steps, each needing the one before: a group, then an order, then a click on
  // the map. Nothing is sent until the click.
  ASSERT_TRUE(press_war(t, WarCtl::Kind::Group, 6));
  EXPECT_EQ(t.war_seen().order_mode, 1);
  EXPECT_EQ(t.war_seen().order_group, 6);
  ASSERT_TRUE(press_war(t, WarCtl::Kind::Order, 1));
  EXPECT_EQ(t.war_seen().awaiting_click, 1);
  // Empties what was sent so far, so that the comparison below sees the order packet alone.
  t.packets();

  // The hero at (130, 120), zoom 0: scroll (66, 72). A click at canvas (531, 292) is (20, 30).
  t.pointer(531.0f, 292.0f);
  // The pointer has to be placed before the press, since the tile comes from where it stands.
  ASSERT_TRUE(press_war(t, WarCtl::Kind::Map)) << "the map picture takes clicks";
  // Pixel (20, 30) plus the scroll gives 20 + 66 = 86 across and 256 - (30 + 72) = 154 down. The
  // packet carries the group, the tile and then the order.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x08, 0xB2, 0x1D, 6, 86, 154, 1}}));
  EXPECT_EQ(t.war_seen().awaiting_click, 0);
  EXPECT_EQ(t.war_seen().order_mode, 1) << "order mode stays for the next order";

  ASSERT_TRUE(press_war(t, WarCtl::Kind::Group, 6));
  EXPECT_EQ(t.war_seen().order_mode, 0) << "the picked group again drops it";
}

// NPCs are green on the battle map; monsters and players of no side of ours red.
TEST(SiegeWarFrame, TheBattleMapShowsNpcsGreen) {
  SiegeRig t;
  on_map(t, 30);
  t.raw({0xC1, 0x05, 0xB2, 0x17, 0x01});
  t.frame();
  // Left with its default kind and without `plain_monster`, an actor counts as an NPC.
  orv::actors::Actor npc;
  npc.index = 70;
  npc.tile = {130, 125};
  orv::actors::Actor monster;
  monster.index = 71;
  monster.plain_monster = true;
  monster.tile = {130, 128};
  // A copy of the monster that differs in being on its way out. It has a tile of its own, so that
  // its missing dot cannot be hidden by the other's.
  orv::actors::Actor leaving = monster;
  leaving.index = 72;
  leaving.tile = {130, 126};
  leaving.dying = true;
  t.world().spawn(npc);
  t.world().spawn(monster);
  t.world().spawn(leaving);
  t.raw({0xC1, 0x06, 0xB2, 0x1E, 1, 5});  // 65 minutes left
  t.tap(engine::KeyCode::Tab);
  ASSERT_TRUE(t.panes().is_open(sw::kFramePane));
  t.frame();
  // The hero at (130, 120) scrolls the map to (66, 72): tile (130, y) is at (64, 184 - y) on it.
  const auto dot_at = [&](float px, float py) -> std::optional<engine::Color> {
    // A dot is 3 units wide and centred on its pixel, with the map's corner at (511, 262). For
    // pixel (64, 59) the dot's corner is therefore at (574, 320).
    for (auto [e, part, rect, bg] : t.world().query<const orv::ui::Part, const orv::canvas::Virt, const engine::BackgroundColor>())
      if (part.pane == sw::kFramePane && rect.x0 == 511.0f + px - 1.0f && rect.y0 == 262.0f + py - 1.0f &&
          rect.x1 - rect.x0 == 3.0f)
        return bg.color;
    return std::nullopt;
  };
  // By 184 - y, the NPC in row 125 is at 59 and the monster in row 128 at 56; the leaving one in
  // row 126 would be at 58.
  const auto green = dot_at(64.0f, 59.0f), red = dot_at(64.0f, 56.0f);
  ASSERT_TRUE(green && red);
  // Alpha is left out, so the hue counts whatever opacity the dots are drawn with.
  const auto same_hue = [](engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  EXPECT_TRUE(same_hue(*green, orv::ui::rgb255(80, 220, 80))) << "the NPC";
  EXPECT_TRUE(same_hue(*red, orv::ui::rgb255(255, 60, 40))) << "the monster";
  EXPECT_FALSE(dot_at(64.0f, 58.0f)) << "an actor leaving the view has no dot";

  // The picture (256 pixels, one a tile, three texels a pixel) shows tiles 66..194 across and
  // 72..200 down: the 128-tile window around the hero.
  std::optional<engine::ImageRect> shown;
  for (auto [e, c, img] : t.world().query<const WarCtl, const engine::ImageNode>())
    if (c.kind == WarCtl::Kind::Map) shown = img.rect;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->min, glm::vec2(66.0f * 3.0f, 72.0f * 3.0f));
  EXPECT_EQ(shown->max, glm::vec2(194.0f * 3.0f, 200.0f * 3.0f));

  // The time left, larger than the frame's other texts.
  std::optional<float> clock;
  // Either separator is accepted, so the check does not depend on which one is drawn in this
  // frame. The pane is checked as well, since other panes have texts too.
  for (auto [e, part, text, size] : t.world().query<const orv::ui::Part, const engine::Text, const orv::canvas::CanvasText>())
    if (part.pane == sw::kFramePane && (text.text == "1:04" || text.text == "1 04")) clock = size.size;  // 64 and a bit
  ASSERT_TRUE(clock) << "the time left is drawn";
  EXPECT_EQ(*clock, 14.0f);
}

// An opened gate holds its open action after it has played (its standing rule would swing it
// shut); closed, it goes back to its standing action.
TEST(SiegeWarGates, AnOpenedGateStaysOpenUntilTheServerClosesIt) {
  SiegeRig t;
  on_map(t, 30);
  orv::actors::Actor gate;
  gate.index = 42;
  gate.class_number = 277;
  // Action 2 is this gate's standing action and action 1 the opening one. The model starts in the
  // standing action, as a closed gate would.
  gate.idle.action = 2;
  orv::assets::Animated model;
  model.action = 2;
  model.looping = true;
  gate.tile = {120, 120};
  const glm::vec2 at = orv::actors::tile_centre(gate.tile);
  const engine::Entity e = t.world().spawn(gate, model, engine::Transform::from_xyz(at.x, at.y, 0.0f));
  t.raw({0xC1, 0x05, 0xB2, 0x17, 0x01});
  t.frame();
  ASSERT_EQ(t.world().get<orv::assets::Animated>(e)->action, 2u) << "closed at first sight";

  t.raw({0xC1, 0x07, 0xB2, 0x13, 0x01, 0x00, 0x2A});
  t.frame();
  const auto& open = *t.world().get<orv::assets::Animated>(e);
  EXPECT_EQ(open.action, 1u);
  // The opening action must play once; looping, the gate would keep swinging.
  EXPECT_FALSE(open.looping);
  // The movement system runs by itself a few times to give the standing rule its chance to put
  // action 2 back.
  for (int i = 0; i < 3; ++i) t.world().run_system(orv::actors::move_actors);
  EXPECT_EQ(t.world().get<orv::assets::Animated>(e)->action, 1u) << "the standing rule leaves an open gate open";

  // A gate on its way out of view is left as it is.
  gate.index = 43;
  // Reuses the first gate's values under index 43 (0x2B in the packet below); the only other
  // difference is that it is leaving.
  gate.dying = true;
  const engine::Entity going = t.world().spawn(gate, model, engine::Transform::from_xyz(at.x, at.y, 0.0f));
  t.raw({0xC1, 0x07, 0xB2, 0x13, 0x01, 0x00, 0x2B});
  t.frame();
  EXPECT_EQ(t.world().get<orv::assets::Animated>(going)->action, 2u) << "a leaving gate does not swing open";

  // State 0 closes gate 42. The standing action starts from its first frame and blends from action
  // 1, so the gate swings shut without a jump, and `acting` is back at 0.
  t.raw({0xC1, 0x07, 0xB2, 0x13, 0x00, 0x00, 0x2A});
  t.frame();
  const auto& closed = *t.world().get<orv::assets::Animated>(e);
  EXPECT_EQ(closed.action, 2u);
  EXPECT_EQ(closed.frame, 0.0f);
  ASSERT_TRUE(closed.blend);
  EXPECT_EQ(closed.blend->from_action, 1u);
  EXPECT_EQ(t.world().get<orv::actors::Actor>(e)->acting, 0u);
}

TEST(SiegeWarLever, TheLeverAsksTheOppositeOfTheGatesStateAndCloses) {
  // The gate state known beforehand, if any, and the state the lever must ask for. A gate never
  // heard of counts as closed, so it is asked to open.
  struct Case {
    std::optional<std::uint8_t> stored;
    std::uint8_t request;
  };
  for (const Case c : {Case{std::nullopt, 1}, Case{1, 0}, Case{0, 1}}) {
    SiegeRig t;
    t.world().resource_mut<orv::windows::Open>().talk = orv::windows::Open::Talk{"lever", 131, 120};
    // Stored under the index the lever packet names in its last two bytes, high byte first.
    if (c.stored) t.war().gates[0x0123] = *c.stored;
    t.raw({0xC1, 0x07, 0xB2, 0x11, 0x01, 0x01, 0x23});
    t.frame();
    ASSERT_TRUE(t.panes().is_open(sw::kLeverPane));
    // One more frame, so that the open pane has its button for the press to find.
    t.frame();
    ASSERT_TRUE(press_war(t, WarCtl::Kind::Lever));
    // The request leaves with the press. The lever record and the talk end one frame later, once
    // the pane is seen to be closed; since reading the packets also empties them, the second check
    // sees just the closing one.
    EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x07, 0xB2, 0x12, c.request, 0x01, 0x23}}));
    EXPECT_FALSE(t.panes().is_open(sw::kLeverPane));
    t.frame();
    EXPECT_FALSE(t.war_seen().lever);
    EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}})) << "the window gone, the talk ends";
    // With no state stored before, there must be none after the press either: the gate's state
    // comes from the server's answer.
    EXPECT_FALSE(t.war_seen().gates.contains(0x0123) && !c.stored) << "the client changes no gate on its own";
  }
}

// The catapult's three targets (the picked one drawn from its third frame), the fire packet, and
// the notices for a refused catapult and a miss.
TEST(SiegeWarCatapult, APickedTargetArmsTheFireButtonAndTheServerAnswersInNotices) {
  SiegeRig t;
  t.world().resource_mut<orv::windows::Open>().talk = orv::windows::Open::Talk{"catapult", 131, 120};
  t.raw({0xC1, 0x08, 0xB7, 0x00, 0x01, 0x02, 0x01, 0x05});  // granted, a round catapult, index 0x0105
  t.frame();
  ASSERT_TRUE(t.panes().is_open(sw::kCatapultPane));
  t.frame();
  // Gives the part of the picture that target button `n` shows, or nothing when there is no such
  // button. The button's state can be read from the rows it is cut from.
  const auto target_rows = [&](std::uint8_t n) -> std::optional<engine::ImageRect> {
    for (auto [e, c, image] : t.world().query<const WarCtl, const engine::ImageNode>())
      if (c.kind == WarCtl::Kind::Target && c.value == n) return image.rect;
    return std::nullopt;
  };
  const std::optional<engine::ImageRect> plain = target_rows(2);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->min.y, 0.0f) << "unpicked: the first frame";
  EXPECT_FALSE(press_war(t, WarCtl::Kind::Fire)) << "no target, no fire button";

  ASSERT_TRUE(press_war(t, WarCtl::Kind::Target, 2));
  EXPECT_EQ(t.war_seen().catapult->target, 2);
  const std::optional<engine::ImageRect> picked = target_rows(2);
  ASSERT_TRUE(picked);
  // Compared as a ratio, so the three texels a pixel cancel out: the rows are 282 to 423 in the
  // picture, and 282 * 141 equals 423 * 94.
  EXPECT_FLOAT_EQ(picked->min.y * 141.0f, picked->max.y * 94.0f) << "rows 94 to 141 of the 47-high button";
  EXPECT_EQ(target_rows(1)->min.y, 0.0f);

  ASSERT_TRUE(press_war(t, WarCtl::Kind::Fire));
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x07, 0xB7, 0x01, 0x01, 0x05, 0x02}})) << "index big-endian, then the target";
  EXPECT_FALSE(t.panes().is_open(sw::kCatapultPane));
  t.frame();
  EXPECT_FALSE(t.war_seen().catapult);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}})) << "the window gone, the talk ends";

  // A gate catapult: three 46 x 36 buttons in one row.
  t.world().resource_mut<orv::windows::Open>().talk = orv::windows::Open::Talk{"catapult", 131, 120};
  // The sixth byte picks the kind: 1 for a gate catapult, 2 for a round one. The index is now
  // 0x0106, which the last check relies on.
  t.raw({0xC1, 0x08, 0xB7, 0x00, 0x01, 0x01, 0x01, 0x06});
  t.frame();
  t.frame();
  std::vector<orv::canvas::Virt> gates;
  for (auto [e, c, rect] : t.world().query<const WarCtl, const orv::canvas::Virt>())
    if (c.kind == WarCtl::Kind::Target) gates.push_back(rect);
  ASSERT_EQ(gates.size(), 3u);
  for (const auto& r : gates) {
    EXPECT_EQ(r.y0, 135.0f);
    EXPECT_EQ(r.x1 - r.x0, 46.0f);
    EXPECT_EQ(r.y1 - r.y0, 36.0f);
  }

  auto& log = t.world().resource_mut<orv::chat::ChatLog>();
  // Emptied so that the list below holds nothing but the answers to the next three packets.
  log.notice_ring.clear();
  // A refusal names catapult 0x0107. It must not replace the one held, so the index is checked at
  // the end.
  t.raw({0xC1, 0x08, 0xB7, 0x00, 0x00, 0x02, 0x01, 0x07});  // refused
  t.raw({0xC1, 0x0A, 0xB7, 0x01, 0x00, 0x01, 0x06, 0x01, 0x40, 0x50});  // a miss
  t.raw({0xC1, 0x0A, 0xB7, 0x01, 0x01, 0x01, 0x06, 0x01, 0x40, 0x50});  // a hit: no notice
  t.frame();
  std::vector<std::string> notices;
  for (const auto& n : t.world().resource<orv::chat::ChatLog>().notice_ring) {
    notices.push_back(n.text);
    EXPECT_EQ(n.colour, orv::ui::rgb255(255, 30, 0)) << n.text;
  }
  EXPECT_EQ(notices, (std::vector<std::string>{"no catapult for you", "the stone missed"}));
  EXPECT_EQ(t.war_seen().catapult->index, 0x0106) << "a refusal keeps the catapult held";
}

TEST(SiegeGuildLookups, OnlyAMasterOfAHeadGuildLeads) {
  orv::guild::Guild g;
  g.guilds[1] = orv::guild::GuildRecord{1, "Lions", "Lions", {}, std::nullopt};
  g.guilds[2] = orv::guild::GuildRecord{2, "Cubs", "Lions", {}, std::nullopt};
  // The status has the master's 0x80, so it is the guild alone, whose alliance bears another name,
  // that rules this one out.
  g.members[40] = {1, 0x80};
  g.members[41] = {2, 0x80};
  g.members[42] = {1, 0x20};
  // Index 512 is the hero. The table's entry would pass as a master of a head guild, which shows
  // that it is not consulted for him.
  g.members[512] = {1, 0x80};
  EXPECT_TRUE(sw::leads_alliance(g, 40));
  EXPECT_FALSE(sw::leads_alliance(g, 41)) << "its alliance is another guild's";
  EXPECT_FALSE(sw::leads_alliance(g, 42)) << "not the master";
  EXPECT_FALSE(sw::leads_alliance(g, 512)) << "the hero's own entry decides, not the table";
  // The hero is now a master by his own fields, but guild 9 has no record, so there is no alliance
  // to compare and he leads nothing.
  g.hero_in_guild = true;
  g.hero_guild_id = 9;
  g.hero_status = 0x80;
  EXPECT_FALSE(sw::own_guild_entry(g)) << "no record of the hero's guild";
  EXPECT_FALSE(sw::leads_alliance(g, 512));
}

TEST(SiegeWarSides, MarksAndFoesFollowTheSideBytes) {
  EXPECT_EQ(sw::mark_kind(1, true), 7);
  EXPECT_EQ(sw::mark_kind(4, false), 2);
  EXPECT_EQ(sw::mark_kind(2, true), 3);
  // Side 0 has no mark, which is an empty value and not a mark numbered 0.
  EXPECT_FALSE(sw::mark_kind(0, true));
  const std::vector<std::uint8_t> both{15, 18};
  EXPECT_EQ(sw::siege_side_of(both), 2);
  // A result of 2 is no foe, 1 a foe in sight and 0 a cloaked one. Side 3 and side 2 both attack,
  // so they are not foes though their numbers differ.
  EXPECT_EQ(sw::foe_kind(3, both), 2) << "all attackers are allies";
  EXPECT_EQ(sw::foe_kind(1, both), 0) << "a cloaked foe for the defenders";
  EXPECT_EQ(sw::foe_kind(1, std::vector<std::uint8_t>{}), 1);
  // With side 0 for ourselves there is nobody to fight, so even a player without buffs is no foe.
  EXPECT_EQ(sw::foe_kind(0, std::vector<std::uint8_t>{}), 2);
}

// The target rule's sides come from the siege war: every other player on the field is a foe
// (cloaked or not) or one of ours, and the sides are gone with the battle.
TEST(SiegeWarSides, PlayersOnTheFieldBecomeTheTargetRulesFoesAndAllies) {
  SiegeRig t;
  on_map(t, 30);
  // Set straight into War; the packet that starts the battle must leave it as it is.
  t.war().side = 1;  // the defenders
  t.world().init_resource<orv::combat::PkStates>();  // the combat module's
  auto& buffs = t.world().init_resource<orv::effects::Buffs>();
  buffs.by_index[40] = {14};  // a defender
  buffs.by_index[41] = {18};  // a cloaked attacker
  // Spawns other kinds of actor too: index 43 is a monster, there to show that it gets no side.
  const auto player = [&](std::uint16_t index, orv::actors::ActorKind kind) {
    orv::actors::Actor a;
    a.kind = kind;
    a.index = index;
    t.world().spawn(std::move(a), engine::Transform{});
  };
  player(40, orv::actors::ActorKind::Player);
  player(41, orv::actors::ActorKind::Player);
  player(42, orv::actors::ActorKind::Player);  // no buff list: a visible foe
  player(43, orv::actors::ActorKind::Monster);
  // Reads the resource afresh at each call and returns a copy, so that no check looks at an
  // earlier frame's sides.
  const auto foes = [&] { return t.world().resource<orv::combat::PkStates>().foes; };
  t.frame();
  EXPECT_TRUE(foes().empty()) << "no battle yet";
  t.raw({0xC1, 0x05, 0xB2, 0x17, 0x01});
  // Two frames, so the sides are there whether they are worked out before or after the packet is
  // handled within a frame.
  t.frame();
  t.frame();
  // True is a foe, false one of ours. The cloaked attacker is as much a foe as the visible one,
  // and the monster must have no entry at all, since the whole map is compared.
  const std::unordered_map<std::uint16_t, bool> sides{{40, false}, {41, true}, {42, true}};
  EXPECT_EQ(foes(), sides);
  t.raw({0xC1, 0x05, 0xB2, 0x17, 0x00});
  t.frame();
  t.frame();
  EXPECT_TRUE(foes().empty()) << "the battle is over";
}

}  // namespace

namespace {

TEST(SiegeWarStones, ALifeStoneShowsItsBuildingStepUntilItIsBuilt) {
  SiegeRig t;
  orv::actors::Actor stone;
  stone.class_number = 278;
  stone.index = 300;
  t.world().spawn(std::move(stone), engine::Transform{}, engine::GlobalTransform{});
  // Returns the width of the fill, the bar's first child, or nothing when no stone has a bar. An
  // empty bar and a missing one are thus different answers.
  auto fill_width = [&]() -> std::optional<engine::Val> {
    for (auto [e, bar, kids] : t.world().query<const sw::StoneBar, const engine::Children>())
      return t.world().get<engine::Node>(kids.entities.at(0))->width;
    return std::nullopt;
  };
  // 0x812C without its top bit is 0x012C, or 300, the stone's index. The last byte is the building
  // step.
  t.raw({0xC1, 0x07, 0xB9, 0x01, 0x81, 0x2C, 0x00});  // the top bit of the index is not the stone's
  t.frame();
  t.frame();
  ASSERT_TRUE(fill_width()) << "step 0 shows an empty bar";
  EXPECT_EQ(*fill_width(), engine::Val::percent(0.0f));
  // Each step is a fifth of the bar: 4 * 20 = 80 percent.
  t.raw({0xC1, 0x07, 0xB9, 0x01, 0x01, 0x2C, 0x04});
  t.frame();
  ASSERT_TRUE(fill_width());
  EXPECT_EQ(*fill_width(), engine::Val::percent(80.0f));
  // Step 5 would be 100 percent, but a finished stone loses its bar instead of showing a full one.
  t.raw({0xC1, 0x07, 0xB9, 0x01, 0x01, 0x2C, 0x05});
  t.frame();
  t.frame();
  EXPECT_FALSE(fill_width()) << "a built stone has no bar";
}

}  // namespace
