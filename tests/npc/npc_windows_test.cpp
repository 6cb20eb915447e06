// The client-drawn NPC windows on the running plugin: the Lunethe Soldier, the Sollith
// registration, Dannoch's jewel menus and the Brennisk boxes.
#include "chat/notice_ring.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "npc/soldier.hpp"
#include "npc/talk_systems.hpp"
#include "npc_rig.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace npc_test;
using orv::net::Packet;
using Packets = std::vector<Packet>;
using orv::items::Item;

bool has_text(const std::vector<std::string>& texts, std::string_view t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Empty when no dialog button has this action, so callers assert before they press it.
std::optional<engine::Entity> dialog_button(NpcRig& t, std::uint8_t action) {
  for (auto [e, b] : t.world().query<const orv::npc::DialogButton>())
    if (b.action == action) return e;
  return std::nullopt;
}

// The level decides; below level 20 the refusal is game text 1123, which this binary's texts lack,
// so level 19 asks for the buff too (the server judges; the demo's data refuses, see the e2e run).
TEST(SoldierWindow, TheLevelDecidesAndWithoutTheRefusalTextTheServerDoes) {
  struct Case {
    std::uint16_t level;
    bool buff;
  };
  // The levels sit on both sides of the two limits: 19 and 20 around the refusal for low levels,
  // 100 and 101 around the end of the buff.
  for (const Case c : {Case{19, true}, Case{20, true}, Case{100, true}, Case{101, false}}) {
    NpcRig t;
    t.world().resource_mut<orv::canvas::Stats>().level = c.level;
    t.talk_to("Lunethe Soldier", {131, 120});
    // Drops the quest-state request that the start of the talk sends, so that the later checks see
    // only the soldier's packets.
    t.packets();
    // The second byte is the packet's length, 6 here; the highlight test below opens the same
    // window with a packet of 4.
    t.raw({0xC3, 0x06, 0xF9, 0x01, 0x2A, 0x00});
    t.frame();
    ASSERT_TRUE(t.world().resource<orv::ui::Panes>().is_open("soldier")) << c.level;
    const auto texts = t.pane_texts("soldier");
    EXPECT_TRUE(has_text(texts, "Greetings, hero") && has_text(texts, "Fight on")) << "two paragraphs";
    EXPECT_TRUE(has_text(texts, "1. Bless me, soldier"));
    EXPECT_FALSE(has_text(texts, "2. Not an option")) << "only kind 902 is an option";

    t.tap_digit(1);
    t.frame();
    if (c.buff) {
      EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x04, 0xF6, 0x31}, {0xC1, 0x03, 0x31}})) << c.level << ": the buff, then the talk's end";
      EXPECT_FALSE(t.seen().talk);
      continue;
    }
    EXPECT_TRUE(t.packets().empty()) << c.level;
    const auto& reply = t.world().resource<orv::npc::Talk>().soldier_reply;
    // Stops here when there is no reply, because the next lines dereference it.
    ASSERT_TRUE(reply) << c.level;
    EXPECT_EQ(*reply, "You're strong enough on your own.");
    // The reply is 33 bytes long, one over the wrap width of 32, so the pane holds "You're strong
    // enough on your" and "own." as separate texts and the whole sentence would not be found.
    EXPECT_TRUE(has_text(t.pane_texts("soldier"), orv::npc::wrap_words(*reply, 32)[0])) << "the refusal shows, the window stays";
  }
}

// The soldier's option lights half-transparent green while the pointer is on it.
TEST(SoldierWindow, TheOptionLightsUnderThePointer) {
  NpcRig t;
  t.talk_to("Lunethe Soldier", {131, 120});
  t.raw({0xC3, 0x04, 0xF9, 0x01});
  t.frame();
  std::optional<engine::Entity> option;
  for (auto [e, mark] : t.world().query<const orv::npc::Hilite>()) option = e;
  ASSERT_TRUE(option);
  const auto fill = [&] { return t.world().get<engine::BackgroundColor>(*option)->color; };
  // The hover comes first, so that the second pass shows the fill going back to transparent rather
  // than never having changed.
  for (const auto state : {engine::Interaction::Hovered, engine::Interaction::None}) {
    t.set_interaction(*option, state);
    t.frame();
    EXPECT_EQ(fill(), state == engine::Interaction::None ? engine::colors::transparent : engine::Color::srgba_u8(128, 179, 77, 128))
        << static_cast<int>(state);
  }
}

TEST(SollithWindow, RegistersTheFirstPlainSollithAndClosesWithItsOwnPacket) {
  NpcRig t;
  auto& inv = t.world().resource_mut<orv::inventory::Inventory>();
  // Slot 30 is filled before slot 14 to show that the search goes by slot number and not by the
  // order of arrival.
  inv.items[30] = Item{.index = 21, .group = 14};
  inv.items[14] = Item{.index = 21, .group = 14};
  inv.items[15] = Item{.index = 21, .group = 14, .level = 1};  // counted, never registered
  t.talk_to("Sollith Keeper", {131, 120});
  t.packets();
  t.raw({0xC1, 0x0A, 0x94, 0x01, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00});
  t.frame();
  ASSERT_TRUE(t.world().resource<orv::ui::Panes>().is_open("sollith"));
  const auto texts = t.pane_texts("sollith");
  // The count takes in the item of level 1, so it is 3 although only two can be registered.
  EXPECT_TRUE(has_text(texts, "    X    3")) << "the bag's Sollith";
  EXPECT_TRUE(has_text(texts, "    X    5")) << "the registered count";
  const auto reg = dialog_button(t, 1);
  ASSERT_TRUE(reg);
  t.set_interaction(*reg, engine::Interaction::Pressed);
  t.frame();
  // The last byte is the inventory slot itself, 0x0E for 14, with nothing taken off for the worn
  // slots below 12.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0x95, 0x00, 0x0E}})) << "slot 14 before slot 30";

  t.panes().close("sollith");
  t.frame();
  // The exact comparison also proves that the usual 0x31 close is not sent along with this one.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x97}})) << "no generic close";
  EXPECT_FALSE(t.seen().talk);
  // The packet that opened the window above, cut by its last byte and with its length set to 9 to
  // match.
  t.raw({0xC1, 0x09, 0x94, 0x01, 0x05, 0x00, 0x00, 0x00, 0x02});
  t.frame();
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("sollith")) << "a short answer is ignored";
}

// Starts with Dannoch's first menu open: the talk begins, its request is dropped, and window kind
// 9 from the server brings the menu up.
struct DannochRig : NpcRig {
  DannochRig() {
    talk_to("Dannoch", {131, 120});
    packets();
    net(orv::net::NpcTalk{9});
    frame();
  }
  // Valid only while a menu is open; a test whose last tap closed it must look at the Choice
  // resource instead.
  const orv::npc::ChoiceMenu& menu() { return *world().resource<orv::npc::Choice>().menu; }
  std::vector<std::string> buttons() {
    std::vector<std::string> out;
    // The menu's text lines are left out, and the close button is no entry, so an empty list means
    // there is nothing to pick.
    for (const auto& e : menu().entries)
      if (e.button) out.push_back(e.text);
    return out;
  }
};

TEST(DannochMenus, CombineOffersTheSizesTheBagHoldsAndAsksForThePelk) {
  DannochRig t;
  ASSERT_TRUE(t.world().resource<orv::npc::Choice>().menu);
  EXPECT_EQ(t.menu().what, "dannoch");
  auto& inv = t.world().resource_mut<orv::inventory::Inventory>();
  // Slots 12 to 36 make 25 jewels, enough for sizes 10 and 20 but not for 30, hence the two offers
  // below. The price is 500000 for each ten.
  for (std::uint8_t slot = 12; slot < 37; ++slot) inv.items[slot] = Item{.index = 13, .group = 14};  // 25 of kind 0
  t.tap_digit(1);
  EXPECT_EQ(t.menu().what, "dannoch jewel");
  ASSERT_EQ(t.buttons().size(), 1u);
  EXPECT_TRUE(t.buttons()[0].ends_with(" (25)")) << t.buttons()[0];
  t.tap_digit(1);
  EXPECT_EQ(t.menu().what, "dannoch size");
  EXPECT_EQ(t.buttons(), (std::vector<std::string>{"10 jewels for 500000 pelk", "20 jewels for 1000000 pelk"}));

  // One short of the 1000000 that the second size costs.
  t.world().resource_mut<orv::canvas::Stats>().pelk = 999999;
  t.tap_digit(2);
  EXPECT_TRUE(t.packets().empty());
  EXPECT_EQ(t.menu().what, "dannoch") << "the first menu again";
  EXPECT_EQ(t.menu().entries[0].text, "You lack the pelk.");

  t.world().resource_mut<orv::canvas::Stats>().pelk = 1000000;
  // The refusal led back to the first menu, so the whole path is walked again: combine, the jewel,
  // the size of 20.
  t.tap_digit(1);
  t.tap_digit(1);
  t.tap_digit(2);
  // The byte after 0xBC is 0 for combining and 1 for disbanding, as the next test shows; the 0x01
  // further on is the second size, counted from 0.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x07, 0xBC, 0x00, 0x00, 0x01, 0x00}}));
  EXPECT_FALSE(t.world().resource<orv::npc::Choice>().menu);
}

TEST(DannochMenus, DisbandLabelsBundlesAndDismissalEndsTheTalk) {
  DannochRig t;
  t.world().resource_mut<orv::inventory::Inventory>().items[40] = Item{.index = 137, .group = 12, .level = 2};
  t.tap_digit(2);
  EXPECT_EQ(t.menu().what, "dannoch disband");
  ASSERT_EQ(t.buttons().size(), 1u);
  EXPECT_TRUE(t.buttons()[0].ends_with(" x30"));
  t.tap_digit(1);
  // The last two bytes are the bundle's level, 2, and its slot, 0x28 for 40.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x07, 0xBC, 0x01, 0x03, 0x02, 0x28}}));

  // Disbanding sent no close packet, so the talk still stands and the server's kind 9 opens the
  // first menu again.
  t.net(orv::net::NpcTalk{9});
  t.frame();
  t.tap_digit(1);  // no jewels: the jewel menu has its lines and the close button only
  EXPECT_TRUE(t.buttons().empty());
  t.panes().close("choice");
  // The closed pane yields its dismissal within a frame; the second frame lets the talk end on it.
  t.frame();
  t.frame();
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}})) << "dismissed: the talk ends";
  EXPECT_FALSE(t.seen().talk);
}

TEST(BrenniskBoxes, OkAsksTheServerWhenThePelkIsThere) {
  struct Case {
    std::uint16_t npc_class;
    std::uint32_t pelk;
    std::uint8_t button;
    Packets sent;
  };
  // Class 407 asks for 3000000 pelk, tried at the exact sum and one below, while 408 goes through
  // with none. Button 0 declines. Both the decline and the lack of pelk end the talk with the
  // common close.
  for (const Case& c : {Case{407, 3000000, 1, {{0xC1, 0x04, 0xD0, 0x07}}}, Case{407, 2999999, 1, {{0xC1, 0x03, 0x31}}},
                        Case{408, 0, 1, {{0xC1, 0x04, 0xD0, 0x08}}}, Case{408, 0, 0, {{0xC1, 0x03, 0x31}}}}) {
    NpcRig t;
    t.world().resource_mut<orv::canvas::Stats>().pelk = c.pelk;
    t.npc("Vorrask", {131, 120}, c.npc_class);
    t.talk_to("Vorrask", {131, 120});
    t.packets();
    ASSERT_EQ(t.asks().queue.size(), 1u);
    EXPECT_EQ(t.asks().queue.front().id, "brennisk");
    EXPECT_EQ(t.asks().queue.front().style->top, 50.0f);
    // An answer to some other box, with the same class number and an OK, must be passed over;
    // taken as this box's answer it would send a packet too early or twice.
    t.world().write(orv::ui::Answer{"other box", c.npc_class, 1});
    t.asks().answer(t.world(), c.button);
    t.frame();
    EXPECT_EQ(t.packets(), c.sent) << c.npc_class << " " << c.pelk;
    EXPECT_FALSE(t.seen().talk);
    EXPECT_FALSE(t.world().resource<orv::npc::Talk>().brennisk_box);
    // Only the case that is one pelk short leaves a notice to look at.
    if (c.pelk == 2999999) EXPECT_EQ(t.world().resource<orv::chat::ChatLog>().notice_ring.back().text, "Not enough pelk.");
  }
}

// Short of pelk, Vorrask's notice is drawn in the system box in the red-orange (255, 30, 0), an
// sRGB colour like every colour given in 0..255.
TEST(BrenniskBoxes, TheShortOfPelkNoticeIsDrawnInItsRedOrange) {
  NpcRig t;
  // The rig does not draw notices by itself, so the test adds the system and spawns the box it
  // draws into.
  t.app.add_systems(engine::Update, orv::chat::draw_notice_ring);
  orv::chat::spawn_system_box(t.world());
  t.world().resource_mut<orv::canvas::Stats>().pelk = 10;
  t.npc("Vorrask", {131, 120}, 407);
  t.talk_to("Vorrask", {131, 120});
  t.world().write(orv::ui::Answer{"other box", 407, 1});
  t.asks().answer(t.world(), 1);
  // One frame for the answer to put the notice in the ring and one more for the row to be drawn,
  // whichever system runs first.
  t.frame();
  t.frame();
  std::vector<std::pair<std::string, engine::Color>> drawn;
  for (auto [e, text, colour, parent] : t.world().query<const engine::Text, const engine::TextColor, const engine::ChildOf>())
    if (t.world().has<orv::chat::NoticeRingRow>(parent.parent)) drawn.emplace_back(text.text, colour.color);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].first, "Not enough pelk.");
  EXPECT_EQ(drawn[0].second, engine::Color::srgb_u8(255, 30, 0));
}

}  // namespace
