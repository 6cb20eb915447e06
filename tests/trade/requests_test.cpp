// The asking side: social actions turned into requests, the question boxes' answers, the number
// box and its Pelk offer, and the cancels that keep the server in step.
#include "engine/input/input.hpp"
#include "phone/phone.hpp"
#include "support/log_capture.hpp"
#include "trade/number_prompt.hpp"
#include "trade/packets.hpp"
#include "trade_rig.hpp"
#include "trade_core/state.hpp"
#include "trade_core/store_currency.hpp"
#include "world/terrain/terrain_map.hpp"
#include "canvas/canvas.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace trade_test {
namespace {

using orv::net::Packet;
using orv::ui::SocialAction;

TEST(TradeRequests, TradeNeedsLevelSixAndAFreePartner) {
  TradeRig rig;
  rig.world().resource_mut<orv::canvas::Stats>().level = 5;
  rig.social(SocialAction::Trade, 0x1234);
  rig.frame();
  EXPECT_TRUE(rig.packets().empty());
  EXPECT_EQ(rig.notices(), std::vector<std::string>{"T478"});
  rig.world().resource_mut<orv::canvas::Stats>().level = 6;
  rig.store().titles[0x1234] = "Cheap swords";
  rig.social(SocialAction::Trade, 0x1234);
  rig.frame();
  EXPECT_TRUE(rig.packets().empty());
  EXPECT_EQ(rig.notices().back(), "T493");
  rig.store().titles.clear();
  rig.social(SocialAction::Trade, 0x1234);
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC3, 0x05, 0x36, 0x12, 0x34})});
  EXPECT_TRUE(rig.trade().request_pending);
}

TEST(TradeRequests, BrowsingBuyingAndTheirAnswers) {
  TradeRig rig;
  rig.social(SocialAction::Buy, 7, "Ivo");
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{cat({{0xC3, 0x10, 0x3F, 0x05, 0x00, 0x07}, name10("Ivo")})});
  // "store buy" without a browsed store does nothing; with one it sends slot 0 as wire 204.
  rig.answer("store buy", true, 0);
  rig.frame();
  EXPECT_TRUE(rig.packets().empty());
  rig.store().viewed = orv::trade::ViewedStore{"Ivo", "t", 7, {}};
  rig.open().side = orv::windows::SideWindow{"purchase"};
  rig.answer("store buy", true, 0);
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{cat({{0xC3, 0x11, 0x3F, 0x06, 0x00, 0x07}, name10("Ivo"), {0xCC}})});
  EXPECT_EQ(rig.store().pending_buy, std::uint8_t{0});
  // A "trade" box answered no refuses and ends the request.
  rig.trade().request = std::make_pair(std::string("Ivo"), 0.0f);
  rig.trade().request_pending = true;
  rig.answer("trade", false);
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x04, 0x37, 0x00})});
  EXPECT_FALSE(rig.trade().request);
  EXPECT_FALSE(rig.trade().request_pending);
}

TEST(TradeRequests, TitlesSwitchAndDuels) {
  TradeRig rig;
  rig.social(SocialAction::StoreTitles, 0, {}, false);
  rig.frame();
  EXPECT_FALSE(rig.store().show_titles);
  EXPECT_EQ(rig.notices().back(), "T1139");
  rig.world().resource_mut<orv::canvas::Stats>().level = 29;
  rig.social(SocialAction::DuelStart, 3, "Ardo");
  rig.frame();
  EXPECT_TRUE(rig.packets().empty());
  EXPECT_EQ(rig.notices().back(), "T2704 30");
  rig.world().resource_mut<orv::canvas::Stats>().level = 30;
  rig.social(SocialAction::DuelStart, 3, "Ardo");
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{cat({{0xC3, 0x10, 0xAA, 0x01, 0x00, 0x03}, name10("Ardo")})});
  rig.social(SocialAction::DuelStop);
  rig.frame();
  EXPECT_TRUE(rig.packets().empty()) << "no duel runs";
}

// The name field holds 10 bytes: a longer name is cut there, a letter of two bytes that would
// straddle the end is left out whole, and the packet stays as long as its size byte says.
TEST(TradeRequests, NameLongerThanTheFieldIsCutAndTheSizeStaysTrue) {
  const auto p = orv::trade::name_packet(0xC3, 0x10, 0x3F, 0x05, 0x0107, "Abcdefghijklmno");
  EXPECT_EQ(p, cat({{0xC3, 0x10, 0x3F, 0x05, 0x01, 0x07}, name10("Abcdefghij")}));
  EXPECT_EQ(p.size(), p[1]);
  const auto cut = orv::trade::name_packet(0xC3, 0x10, 0x3F, 0x05, 7, "Abcdefghi\xC3\xA9");  // "é" at bytes 9..10
  EXPECT_EQ(cut, cat({{0xC3, 0x10, 0x3F, 0x05, 0x00, 0x07}, name10("Abcdefghi")}));
  const auto whole = orv::trade::name_packet(0xC3, 0x10, 0x3F, 0x05, 7, "Ab\xC3\xA9");
  EXPECT_EQ(whole, cat({{0xC3, 0x10, 0x3F, 0x05, 0x00, 0x07}, name10("Ab\xC3\xA9")}));
}

TEST(TradePrompt, TheFieldKeepsDigitsAndReadsUpToTheTopOfTheRange) {
  TradeRig rig;
  orv::trade::open_number_prompt(rig.world(), orv::trade::kPelkBox, 0);
  rig.world().resource_mut<orv::ui::Fields>().set("trade_prompt", "amount", "12a3");
  rig.frame();
  EXPECT_EQ(rig.world().resource<orv::ui::Fields>().get("trade_prompt", "amount"), "123");
  EXPECT_EQ(orv::trade::read_box_number("4294967295"), 4294967295u);
  EXPECT_FALSE(orv::trade::read_box_number("4294967296"));
  EXPECT_FALSE(orv::trade::read_box_number(""));
}

TEST(TradePrompt, ANumberBoxAsksThePhonesKeyboardOnceItHasTheFocus) {
  TradeRig rig;
  rig.open_trade();
  orv::phone::take_keyboard_requests();
  orv::trade::open_number_prompt(rig.world(), orv::trade::kPelkBox, 0);
  rig.frame();
  EXPECT_EQ(orv::phone::take_keyboard_requests().up, "a box asks for a number");
}

TEST(TradePrompt, AnOfferWhileAcceptedTurnsAcceptOffFirstAndLocks) {
  TradeRig rig;
  rig.open_trade();
  (void)rig.packets();
  rig.trade().our_accept = true;
  rig.trade().our_pelk = 100;
  orv::trade::open_number_prompt(rig.world(), orv::trade::kPelkBox, 0);
  rig.world().resource_mut<orv::ui::Fields>().set("trade_prompt", "amount", "0");
  rig.world().write(orv::ui::Submit{"trade_prompt", "amount"});
  rig.frame();
  EXPECT_EQ(rig.world().resource<orv::trade::Prompt>().kind, orv::trade::kPelkBox) << "0 keeps the box";
  rig.world().resource_mut<orv::ui::Fields>().set("trade_prompt", "amount", "500");
  rig.world().write(orv::ui::Submit{"trade_prompt", "amount"});
  rig.frame();
  EXPECT_EQ(rig.packets(), (std::vector<Packet>{Packet({0xC1, 0x04, 0x3C, 0x00}), Packet({0xC1, 0x08, 0x3A, 0x00, 0xF4, 0x01, 0, 0})}));
  EXPECT_FALSE(rig.trade().our_accept);
  EXPECT_EQ(rig.trade().offered_pelk, 500u);
  EXPECT_GT(rig.trade().accept_unlock_at, rig.now() + 5.0f);
  EXPECT_EQ(rig.world().resource<orv::trade::Prompt>().kind, orv::trade::kNoBox);
}

// An offer above our Pelk in the bag and in the box is refused with a plain box of text 423 and
// nothing is sent; the number box is closed all the same.
TEST(TradePrompt, AnOfferAboveWhatWeHoldIsRefused) {
  TradeRig rig;
  rig.open_trade();
  (void)rig.packets();
  rig.trade().our_pelk = 200;  // with the 1000 carried: 1200
  orv::trade::open_number_prompt(rig.world(), orv::trade::kPelkBox, 0);
  rig.world().resource_mut<orv::ui::Fields>().set("trade_prompt", "amount", "1201");
  rig.world().write(orv::ui::Submit{"trade_prompt", "amount"});
  rig.frame();
  EXPECT_TRUE(rig.packets().empty());
  ASSERT_EQ(rig.asks().queue.size(), 1u);
  EXPECT_EQ(rig.asks().queue.front().text, "T423");
  EXPECT_TRUE(rig.asks().queue.front().id.empty()) << "no answer wanted";
  EXPECT_FALSE(rig.asks().queue.front().two_buttons);
  EXPECT_EQ(rig.world().resource<orv::trade::Prompt>().kind, orv::trade::kNoBox);
  EXPECT_EQ(rig.trade().offered_pelk, 0u);
}

// A price box on map 0 names the jewel right of the field; with the Pelk-only flag it names none.
TEST(TradePrompt, APriceBoxOnAJewelMapNamesItsJewel) {
  for (const bool pelk_only : {false, true}) {
    TradeRig rig;
    orv::world::TerrainMap map;
    map.record.map = 0;
    rig.world().insert_resource(std::move(map));
    orv::trade::set_pelk_only_stores(pelk_only);
    rig.social(orv::ui::SocialAction::OpenStore);  // a price box lives with the store window
    rig.frame();
    orv::trade::open_number_prompt(rig.world(), orv::trade::kPriceBox, 3);
    rig.frame();
    bool labelled = false;
    for (auto [e, text, rect] : rig.world().query<const engine::Text, const orv::canvas::Virt>())
      labelled |= text.text == "Wyndrel" && rect.x0 == 359.0f && rect.y0 == 158.0f;
    EXPECT_EQ(labelled, !pelk_only);
    orv::trade::set_pelk_only_stores(false);
  }
}

// Fault mended: the Pelk check added the bag's Pelk and our offer in 32 bits, so a sum near the
// top wrapped and let an over-large offer through.
TEST(TradePrompt, TheOfferCheckDoesNotWrap) {
  EXPECT_TRUE(orv::trade::offer_fits(4'000'000'000u, 400'000'000u, 4'294'967'295u));
  TradeRig rig;
  rig.open_trade();
  (void)rig.packets();
  orv::trade::open_number_prompt(rig.world(), orv::trade::kPelkBox, 0);
  rig.world().resource_mut<orv::canvas::Stats>().pelk = 10;
  rig.trade().our_pelk = 4'294'967'290u;  // 10 + this wraps to 4 in 32 bits
  rig.world().resource_mut<orv::ui::Fields>().set("trade_prompt", "amount", "4294967295");
  rig.world().write(orv::ui::Submit{"trade_prompt", "amount"});
  rig.frame();
  EXPECT_EQ(rig.packets().size(), 1u) << "10 + 4294967290 covers the offer";
  rig.world().resource_mut<orv::canvas::Stats>().pelk = 3;
  rig.trade().our_pelk = 4'294'967'295u;  // wraps to 2 in 32 bits, which would refuse 100
  orv::trade::open_number_prompt(rig.world(), orv::trade::kPelkBox, 0);
  rig.world().resource_mut<orv::ui::Fields>().set("trade_prompt", "amount", "100");
  rig.world().write(orv::ui::Submit{"trade_prompt", "amount"});
  rig.frame();
  EXPECT_TRUE(rig.asks().queue.empty()) << "no refusal box";
  EXPECT_FALSE(rig.packets().empty());
}

TEST(TradeClosing, ClosedWindowsKeepTheServerInStep) {
  TradeRig rig;
  rig.open_trade();
  (void)rig.packets();
  // A talk begun during the trade is dropped without its close, and leaves no window kind behind
  // (the window sounds read a kept kind as a talk).
  rig.open().talk = orv::windows::Open::Talk{"Hilde", 10, 12};
  rig.open().npc_class = 226;
  rig.open().server_window_kind = 0;
  rig.frame();
  EXPECT_TRUE(rig.packets().empty()) << "no NPC close during a trade";
  EXPECT_FALSE(rig.open().talk);
  EXPECT_FALSE(rig.open().npc_class);
  EXPECT_EQ(rig.open().server_window_kind, orv::windows::kNoWindowKind);
  EXPECT_TRUE(rig.trade().open);
  // Another window replacing the trade cancels it.
  rig.open().side = orv::windows::SideWindow{"shop"};
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{Packet({0xC1, 0x03, 0x3D})});
  EXPECT_FALSE(rig.trade().open);
  // The purchase window closed stops browsing.
  rig.store().viewed = orv::trade::ViewedStore{"Ivo", "t", 7, {}};
  rig.frame();
  EXPECT_EQ(rig.packets(), std::vector<Packet>{cat({{0xC3, 0x10, 0x3F, 0x07, 0x00, 0x07}, name10("Ivo")})});
  EXPECT_FALSE(rig.store().viewed);
  // Esc on a store price box whose slot had a re-price puts the old price back.
  rig.open().side = orv::windows::SideWindow{"store"};
  rig.store().reprice = std::make_pair(std::uint8_t{3}, 900u);
  orv::trade::open_number_prompt(rig.world(), orv::trade::kPriceBox, 3);
  rig.key(engine::KeyCode::Escape, engine::NamedKey::Escape);
  rig.frame();
  EXPECT_EQ(rig.store().prices.at(3), 900u);
  EXPECT_EQ(rig.world().resource<orv::trade::Prompt>().kind, orv::trade::kNoBox);
}

// Leaving the world during a trade: every trade resource back to its start, the line with our
// side, and no packet.
TEST(TradeLeftGame, EveryTradeResourceResetsWithTheLine) {
  orv::test::LogCapture log;
  TradeRig rig;
  rig.open_trade();
  ASSERT_TRUE(rig.trade().open);
  ASSERT_TRUE(rig.world().resource<orv::trade::Ledger>().tracking);
  rig.store().titles[7] = "Cheap swords";
  rig.store().open = true;
  rig.raw(cat({{0xC1, 0x10, 0xAA, 0x02, 0x34, 0x12}, name10("Ardo")}));
  rig.frame();
  ASSERT_TRUE(rig.world().resource<orv::trade::Duel>().challenge);
  (void)rig.packets();
  rig.go(orv::screen::Screen::Select);
  EXPECT_EQ(log.count("trade: left the game during a trade; our side: nothing"), 1);
  EXPECT_EQ(rig.world().resource<orv::trade::Trade>(), orv::trade::Trade{});
  EXPECT_EQ(rig.world().resource<orv::trade::Store>(), orv::trade::Store{});
  EXPECT_EQ(rig.world().resource<orv::trade::Duel>(), orv::trade::Duel{});
  EXPECT_EQ(rig.world().resource<orv::trade::Prompt>(), orv::trade::Prompt{});
  EXPECT_EQ(rig.world().resource<orv::trade::Ledger>(), orv::trade::Ledger{});
  EXPECT_TRUE(rig.packets().empty()) << "leaving sends nothing";
}

}  // namespace
}  // namespace trade_test
