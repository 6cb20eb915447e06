// The shop's flow through its systems: the open answer, a purchase by clicks with its exact
// packet, the answers that follow, taking a stored item, the window watch and the key.
#include "cashshop/item_boxes.hpp"
#include "cashshop/protocol.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_log.hpp"
#include "inventory/inventory.hpp"
#include "item_info/cash_catalogue.hpp"
#include "menu/menu_options.hpp"
#include "shop_rig.hpp"
#include "ui/fields.hpp"
#include "ui/social.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cashshop_test {
namespace {

using ::testing::ElementsAre;
using Kind = cs::ShopBox::Kind;

// Starts with the inventory, a quest pane and a chat room open. The open answer must close the
// first two, keep the chat room and add the shop, then ask for the wallets (D2 01) and for storage
// page 1 (D2 05, with the page as a little-endian number from the fifth byte on).
TEST(CashShopFlow, TheOpenAnswerClosesOtherPanesOpensTheShopAndAsksForItsState) {
  ShopRig rig;
  rig.world().resource_mut<orv::windows::Open>().inventory_open = true;
  rig.panes().open("quest", 10, 10, 100, 100);
  rig.panes().open("chat_room2", 10, 10, 100, 100);
  rig.raw(answer(0x02, {1}));
  rig.frame();
  EXPECT_TRUE(rig.seen().open);
  EXPECT_FALSE(rig.world().resource<orv::windows::Open>().inventory_open);
  std::vector<std::string> names;
  for (const auto& e : rig.world().resource<orv::ui::Panes>().entries) names.emplace_back(e.name);
  EXPECT_THAT(names, ElementsAre("chat_room2", "cashshop"));
  EXPECT_THAT(rig.packets(), ElementsAre("c104d201", "c10ad205010000005300"));
  rig.await_catalogue();
  ASSERT_TRUE(rig.seen().catalogue);
  // Three Seals, the Elixir box and the Charm. The deal line is no product; its 15 becomes
  // first_purchase_off.
  EXPECT_EQ(rig.seen().catalogue->size(), 5u);
  EXPECT_EQ(rig.seen().first_purchase_off, 15u);
  EXPECT_EQ(rig.fetches->size(), 1u) << "the entry's fetch and the open answer's ask share one fetch";
  EXPECT_TRUE(orv::item_info::in_cash_shop_catalogue(13, 43));
  EXPECT_FALSE(orv::item_info::in_cash_shop_catalogue(14, 1)) << "Skrimbit products keep their colour";

  // A refused open opens nothing more: game text 3051 as a red system notice.
  ASSERT_TRUE(kShopTexts);
  rig.raw(answer(0x02, {0}));
  rig.frame();
  EXPECT_TRUE(rig.packets().empty());
  const auto& ring = rig.world().resource<orv::chat::ChatLog>().notice_ring;
  ASSERT_FALSE(ring.empty());
  EXPECT_EQ(ring.back().text, "The shop is not open now.");
  EXPECT_EQ(ring.back().colour, engine::Color::linear_rgba(1.0f, 0.118f, 0.0f, 1.0f));
}

TEST(CashShopFlow, APurchaseByClicksSendsItsPacketAndTheAnswerRefreshesWalletsAndStorage) {
  ShopRig rig;
  rig.open_shop();
  // packets() empties the queue as it reads. Calling it here throws away the requests made on
  // opening, so the check at the end sees the purchase alone.
  rig.packets();
  // The Seal box (three sizes) is the first cell; its button opens the package popup.
  ASSERT_TRUE(rig.press([](const cs::Click& c) {
    const auto* b = std::get_if<cs::Click::Box>(&c.what);
    return b && b->box.sizes.size() == 3;
  }));
  rig.frame();
  ASSERT_EQ(rig.seen().boxes.size(), 1u);
  EXPECT_EQ(rig.seen().boxes.back().kind, Kind::Package);
  // press searches the nodes already in the world, so a frame runs between opening the popup and
  // looking for its size rows.
  rig.frame();
  // A window click while the popup is up does nothing; the size row picks the 10-pack.
  rig.press_kind<cs::Click::Category>();
  ASSERT_TRUE(rig.press([](const cs::Click& c) {
    const auto* s = std::get_if<cs::Click::Size>(&c.what);
    return s && s->index == 1;
  }));
  rig.frame();
  // The picked index counts from 0 in order of amount, so 1 is the 10-pack: package 12 in the
  // rig's catalogue.
  EXPECT_EQ(rig.seen().picked, 1u);
  EXPECT_EQ(rig.seen().boxes.size(), 1u);
  // Enter answers the package box: the confirm box for exactly that size.
  rig.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
  rig.frame();
  ASSERT_EQ(rig.seen().boxes.size(), 1u);
  ASSERT_EQ(rig.seen().boxes.back().kind, Kind::Confirm);
  EXPECT_EQ(std::get<cs::ItemBox>(rig.seen().boxes.back().payload).package, 12u);
  // Enter is let go before the confirm box is answered, so the purchase that follows comes from
  // the Ok button and not from the key.
  rig.key(engine::KeyCode::Enter, engine::NamedKey::Enter, std::nullopt, engine::ButtonState::Released);
  rig.frame();
  ASSERT_TRUE(rig.press_kind<cs::Click::Ok>());
  rig.frame();
  EXPECT_TRUE(rig.seen().boxes.empty());
  // C1 17 D2 03, id 2, 0, package 12, u16 0, buy code 508, 0.
  EXPECT_THAT(rig.packets(), ElementsAre("c117d20302000000000000000c0000000000fc01000000"));

  // The four answers arrive in one frame, in the order result, wallets, storage header, stored
  // item. The header announces one entry and the last answer delivers it.
  rig.raw(answer(0x03, {0}));
  // 4100 is the 5000 that open_shop starts with, less the 900 of the 10-pack.
  rig.raw(points_answer(4100, 0, 12.96));
  rig.raw(storage_answer(1, 1, 1, 1));
  // For the 10-pack, 22 is the price id of its catalogue line and 12 its package; a stored item
  // carries them in its product and price fields, in that order.
  rig.raw(stored_answer(77, 22, 12));
  rig.frame();
  EXPECT_EQ(rig.seen().purchases, 1u);
  ASSERT_EQ(rig.seen().boxes.size(), 1u);
  EXPECT_EQ(rig.seen().boxes.back().kind, Kind::Notice);
  EXPECT_DOUBLE_EQ((*rig.seen().wallets)[0], 4100);
  EXPECT_THAT(rig.seen().storage, ElementsAre(cs::StoredItem{77, 22, 12}));
  EXPECT_THAT(rig.packets(), ElementsAre("c104d201", "c10ad205010000005300"));
}

TEST(CashShopFlow, BuyAndTakeResultsPickTheirTextsAndThePageToAskFor) {
  EXPECT_EQ(cs::buy_result_texts(0), (std::pair<std::uint32_t, std::uint32_t>{2900, 2901}));
  EXPECT_EQ(cs::buy_result_texts(-2), (std::pair<std::uint32_t, std::uint32_t>{2902, 2953}));
  // Result codes such as -3 and 10, and 23 for a take, share the general pair 3028 and 890.
  EXPECT_EQ(cs::buy_result_texts(-3), (std::pair<std::uint32_t, std::uint32_t>{3028, 890}));
  EXPECT_EQ(cs::buy_result_texts(10), (std::pair<std::uint32_t, std::uint32_t>{3028, 890}));
  EXPECT_EQ(cs::take_result_texts(22), (std::pair<std::uint32_t, std::uint32_t>{2928, 3036}));
  EXPECT_EQ(cs::take_result_texts(23), (std::pair<std::uint32_t, std::uint32_t>{3028, 890}));

  // The storage position before the answer, the number of entries on that page, the take's result
  // code, and the page request expected in reply.
  struct Case {
    std::uint16_t page, pages;
    std::size_t entries;
    std::int8_t result;
    const char* asked;
  };
  // Only a successful take of the last entry on a page steps back, so 3 of 3 with one entry asks
  // for page 2. With two entries left, or after a failure, page 3 is asked for again. The page
  // never drops below 1, which covers page 1 and a page still at 0.
  for (const Case& c : {Case{3, 3, 1, 0, "c10ad205020000005300"}, Case{1, 1, 1, 0, "c10ad205010000005300"},
                        Case{3, 3, 2, 0, "c10ad205030000005300"}, Case{3, 3, 1, 1, "c10ad205030000005300"},
                        Case{0, 2, 1, 0, "c10ad205010000005300"}, Case{0, 0, 0, 1, "c10ad205010000005300"}}) {
    ShopRig rig;
    // The storage state is set by hand and the shop is not opened, so the one packet seen is the
    // page request.
    rig.shop().storage_page = c.page;
    rig.shop().storage_pages = c.pages;
    // 9080 is the product that extends the vault when a take is in flight. It is used here to show
    // that a bare success answer does not extend it.
    rig.shop().storage.assign(c.entries, cs::StoredItem{5, 9080, 1});
    rig.raw(answer(0x0B, {static_cast<std::uint8_t>(c.result)}));  // no take in flight: notice and page all the same
    rig.frame();
    EXPECT_THAT(rig.packets(), ElementsAre(c.asked)) << c.page << "/" << c.pages << " with " << c.entries;
    EXPECT_EQ(rig.seen().boxes.size(), 1u);
    EXPECT_FALSE(rig.world().resource<orv::windows::Hero>().vault_extended) << "no take was in flight";
  }
}

// The extension must be recognised by its product number whether or not the catalogue has arrived.
// The third case takes an ordinary catalogue product, the Elixir box, and must leave the vault as
// it is.
TEST(CashShopFlow, TakingTheVaultExtensionShowsTheExpandedVault) {
  struct Case {
    bool catalogue;
    std::uint32_t product, price;
    bool extended;
  };
  for (const Case& c : {Case{false, 9080, 1, true}, Case{true, 9080, 1, true}, Case{true, 24, 14, false}}) {
    ShopRig rig;
    if (c.catalogue) {
      rig.open_shop();
      rig.packets();
    }
    // Setting taking by hand stands for a take request already sent. The answer carries only a
    // result code, so this field is what tells the shop which product was taken.
    rig.shop().taking = cs::StoredItem{5, c.product, c.price};
    rig.raw(answer(0x0B, {0}));
    rig.frame();
    EXPECT_EQ(rig.world().resource<orv::windows::Hero>().vault_extended, c.extended) << c.product;
    // The field is cleared once the answer is in, so a later answer can't be matched with this
    // item.
    EXPECT_FALSE(rig.seen().taking);
  }
}

TEST(CashShopFlow, TheStorageFlowTakesTheChosenRow) {
  ShopRig rig;
  rig.open_shop();
  rig.raw(storage_answer(3, 3, 1, 1));
  // Serials 40, 41 and 42. The take below must name 42, the last of them.
  for (std::uint32_t i = 0; i < 3; ++i) rig.raw(stored_answer(40 + i, 21, 11));
  rig.frame();
  rig.packets();
  // Row 5 is past the three entries. It is stored as given and limited to the last entry only when
  // it is used.
  cs::apply_click(rig.world(), {cs::Click::StorageRow{5}});
  EXPECT_EQ(rig.seen().storage_row, 5u);
  cs::apply_click(rig.world(), {cs::Click::Use{}});  // the row in effect is the last entry
  // This Ok leads on to the Use box. The Ok of that box is what sends the take and sets taking.
  cs::apply_click(rig.world(), {cs::Click::Ok{}});
  ASSERT_EQ(rig.seen().boxes.back().kind, Kind::Use);
  cs::apply_click(rig.world(), {cs::Click::Ok{}});
  EXPECT_EQ(rig.seen().taking, (cs::StoredItem{42, 21, 11}));
  // C1 0F D2 0B, serial 42, price 11, 00 00 00; then the wallets.
  EXPECT_THAT(rig.packets(), ElementsAre("c10fd20b2a0000000b000000000000", "c104d201"));

  // The pagers keep to their ranges and send nothing when nothing changes.
  cs::apply_click(rig.world(), {cs::Click::StoragePage{-1}});
  cs::apply_click(rig.world(), {cs::Click::StoragePage{1}});
  EXPECT_TRUE(rig.packets().empty());
  rig.shop().storage.clear();
  cs::apply_click(rig.world(), {cs::Click::Use{}});
  EXPECT_EQ(rig.seen().boxes.back().kind, Kind::Notice) << "nothing stored";
}

TEST(CashShopFlow, PointsAnswersShorterThanTheirLayoutChangeNothing) {
  ShopRig rig;
  // The third wallet is a double at offset 37 and ends at byte 45. At 44 bytes the first two would
  // still fit, yet the whole answer is ignored, so the wallets are never half updated.
  rig.raw(points_answer(10, 20, 30, 44));
  rig.frame();
  EXPECT_FALSE(rig.seen().wallets);
  rig.raw(points_answer(10, 20, 30, 45));
  rig.frame();
  ASSERT_TRUE(rig.seen().wallets);
  EXPECT_EQ(*rig.seen().wallets, (std::array<double, 3>{10, 20, 30}));
}

TEST(CashShopFlow, EnterInATextFieldLeavesThePopupAlone) {
  ShopRig rig;
  // The word Lumark in a message is replaced by Tarn Gold as the notice is stored.
  cs::push_notice(rig.shop(), "Title", "Lumark were spent");
  EXPECT_EQ(std::get<cs::Notice>(rig.seen().boxes.back().payload).message, "Tarn Gold were spent");
  rig.frame();
  // With the focus on a text field, Enter belongs to that field, whichever pane it is in.
  rig.world().init_resource<orv::ui::Fields>().focus = orv::ui::FieldKey{"chat_room0", "line"};
  rig.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
  rig.frame();
  EXPECT_EQ(rig.seen().boxes.size(), 1u) << "the field's Enter is the field's";
  // Enter is released and the focus cleared, so that the next Enter is a new press and reaches the
  // popup.
  rig.key(engine::KeyCode::Enter, engine::NamedKey::Enter, std::nullopt, engine::ButtonState::Released);
  rig.frame();
  rig.world().resource_mut<orv::ui::Fields>().focus.reset();
  rig.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
  rig.frame();
  EXPECT_TRUE(rig.seen().boxes.empty());
}

// The chat line open beside the shop (a name's whisper opens it while the shop is up): its Enter
// sends the line and never the purchase, whichever of the two systems runs first in the frame.
TEST(CashShopFlow, TheChatLinesEnterSendsTheLineAndNoPurchase) {
  // Both orders are run because either system could otherwise see the Enter first: the shop before
  // the line is sent, or after the line has closed and given up the typing state.
  for (const bool line_first : {true, false}) {
    SCOPED_TRACE(line_first ? "the chat line runs first" : "the shop runs first");
    ShopRig rig;
    // The rig sets up the chat log but not the chat line, so its resource and the messages used
    // here are added by hand.
    rig.world().init_resource<orv::chat::Chat>();
    rig.app.add_message<orv::chat::SayTo>();
    rig.app.add_message<orv::chat::Said>();
    rig.app.add_message<orv::ui::Social>();
    if (line_first) rig.app.add_systems(engine::Update, orv::chat::chat_line_input).before(cs::handle_shop_clicks);
    else rig.app.add_systems(engine::Update, orv::chat::chat_line_input).after(cs::handle_shop_clicks);
    rig.open_shop();
    rig.packets();
    const std::vector<cs::ItemBox> boxes = cs::build_item_boxes(*rig.seen().catalogue, 0);
    ASSERT_FALSE(boxes.empty());
    // The confirm box is pushed directly, without the package popup, so a single Enter would be
    // enough to buy.
    rig.shop().boxes.push_back({Kind::Confirm, cs::size_as_box(boxes[0], 0)});
    rig.frame();
    // The whisper opens the chat line while the confirm box is up; the typing flag asserted below
    // shows that it did.
    rig.world().write(orv::ui::Social{orv::ui::SocialAction::Whisper, "Rowan"});
    rig.frame();
    ASSERT_TRUE(rig.world().resource<orv::canvas::Typing>().chat_typing);
    rig.type("hi");
    rig.frame();
    rig.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
    rig.frame();
    std::vector<orv::chat::Said> said;
    for (const orv::chat::Said& s : rig.world().read<orv::chat::Said>()) said.push_back(s);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "hi");
    EXPECT_TRUE(rig.packets().empty()) << "the line's Enter bought";
    ASSERT_EQ(rig.seen().boxes.size(), 1u);
    EXPECT_EQ(rig.seen().boxes.back().kind, Kind::Confirm);
    // With the line closed, Enter is the popup's again.
    rig.key(engine::KeyCode::Enter, engine::NamedKey::Enter, std::nullopt, engine::ButtonState::Released);
    rig.frame();
    rig.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
    rig.frame();
    EXPECT_TRUE(rig.seen().boxes.empty());
    // Only the start of the packet matters here: that Enter buys again. The purchase test checks
    // the exact bytes.
    EXPECT_THAT(rig.packets(), ElementsAre(::testing::StartsWith("c117d203")));
  }
}

TEST(CashShopFlow, TheWatchClosesTheShopForAnotherWindowDeathOrAnUnsafeTile) {
  // Each cause must close the shop except ChatRoom, the one case where it stays open. It is paired
  // with ChatRoom8 because not every chat pane is allowed beside the shop.
  enum class Cause { Key, Inventory, ChatRoom, ChatRoom8, Dead, Unsafe };
  for (Cause cause : {Cause::Key, Cause::Inventory, Cause::ChatRoom, Cause::ChatRoom8, Cause::Dead, Cause::Unsafe}) {
    ShopRig rig;
    rig.open_shop();
    // A notice is up in each case, so the checks at the end also show that closing the shop clears
    // its popups.
    cs::push_notice(rig.shop(), "t", "m");
    rig.frame();
    rig.packets();
    switch (cause) {
      case Cause::Key:
        // The shop key does nothing while a popup is up, so the notice is removed first in this
        // case.
        rig.shop().boxes.clear();
        rig.frame();
        rig.tap(engine::KeyCode::KeyX);
        break;
      case Cause::Inventory: rig.world().resource_mut<orv::windows::Open>().inventory_open = true; break;
      case Cause::ChatRoom: rig.panes().open("chat_room0", 0, 0, 10, 10); break;
      case Cause::ChatRoom8: rig.panes().open("chat_room8", 0, 0, 10, 10); break;
      case Cause::Dead: rig.world().get_mut<orv::player::Player>(rig.hero)->dead = true; break;
      // The rig marks only tile 130, 120 as a safe zone, so one step along x is enough to leave
      // it.
      case Cause::Unsafe: rig.world().get_mut<orv::player::Player>(rig.hero)->tile = {131, 120}; break;
    }
    rig.frame();
    rig.frame();
    const bool stays = cause == Cause::ChatRoom;
    EXPECT_EQ(rig.seen().open, stays) << static_cast<int>(cause);
    EXPECT_EQ(rig.world().resource<orv::ui::Panes>().is_open("cashshop"), stays);
    if (stays) {
      EXPECT_TRUE(rig.packets().empty());
      continue;
    }
    // The last byte tells the two requests under D2 02 apart: 01 reports the shop closed, 00 asks
    // to open it.
    EXPECT_THAT(rig.packets(), ElementsAre("c105d20201"));
    // Death and the way off the safe zone close it by itself: its closing makes no window sound.
    const bool by_itself = cause == Cause::Dead || cause == Cause::Unsafe;
    // A click guard that is not zero marks the silent closings; after the key or another window it
    // stays 0.
    EXPECT_EQ(rig.world().resource<orv::ui::Panes>().click_guard != 0, by_itself) << static_cast<int>(cause);
    EXPECT_TRUE(rig.seen().boxes.empty()) << "the popups go with the window";
    EXPECT_FALSE(rig.world().resource<orv::ui::Panes>().is_open("cashshop_box"));
  }
}

TEST(CashShopFlow, ClosingThePopupPaneDropsTheTopBoxOnly) {
  ShopRig rig;
  cs::push_notice(rig.shop(), "a", "first");
  cs::push_notice(rig.shop(), "b", "second");
  rig.frame();
  ASSERT_TRUE(rig.world().resource<orv::ui::Panes>().is_open("cashshop_box"));
  // The pane is closed from outside, not by a button in the popup. The shop takes that as
  // dismissing the top box, "b", and must open the pane again for "a" in the same frame.
  rig.panes().close("cashshop_box");
  rig.frame();
  ASSERT_EQ(rig.seen().boxes.size(), 1u);
  EXPECT_EQ(std::get<cs::Notice>(rig.seen().boxes.back().payload).title, "a");
  EXPECT_TRUE(rig.world().resource<orv::ui::Panes>().is_open("cashshop_box")) << "reopened for the box below";
}

TEST(CashShopFlow, TheKeyAndTheBarButton) {
  ShopRig rig;
  rig.tap(engine::KeyCode::KeyX);
  EXPECT_THAT(rig.packets(), ElementsAre("c105d20200"));
  rig.world().resource_mut<orv::canvas::Typing>().chat_typing = true;
  rig.tap(engine::KeyCode::KeyX);
  EXPECT_TRUE(rig.packets().empty());
  // The bar button leaves its request in a shared flag that the shop takes up on its next frame.
  orv::canvas::cash_shop_request.store(true);
  rig.frame();
  EXPECT_THAT(rig.packets(), ElementsAre("c105d20200")) << "the bar button works while typing";
  cs::push_notice(rig.shop(), "t", "m");
  // A request made while a popup is up is used up without effect, so it can't open the shop later,
  // once the popup is gone.
  orv::canvas::cash_shop_request.store(true);
  rig.frame();
  EXPECT_TRUE(rig.packets().empty()) << "not while a popup is up";
  EXPECT_FALSE(orv::canvas::cash_shop_request.load()) << "the request is taken all the same";
}

// X is the system menu's while it is up; the options window (choosing Option closes the system
// menu) leaves it to the shop. The bar's button works either way.
TEST(CashShopFlow, TheKeyWithTheMenuWindowsUp) {
  struct Case {
    const char* what;
    bool system_menu, options_window, sends;
  };
  for (const Case c : {Case{"system menu", true, false, false}, Case{"options window", false, true, true}}) {
    SCOPED_TRACE(c.what);
    ShopRig rig;
    rig.world().insert_resource(orv::menu::MenuOptions{.options_open = c.options_window, .menu_open = c.system_menu});
    rig.tap(engine::KeyCode::KeyX);
    EXPECT_EQ(rig.packets(), c.sends ? std::vector<std::string>{"c105d20200"} : std::vector<std::string>{});
    orv::canvas::cash_shop_request.store(true);
    rig.frame();
    EXPECT_THAT(rig.packets(), ElementsAre("c105d20200")) << "the bar button";
  }
}

TEST(CashShopFlow, AFailedFetchShowsANoticeAndTheNextOpenFetchesAgain) {
  ShopRig rig(kCatalogue, true);
  // The fetch made on entering the world fails before the shop is open, so it stays silent.
  rig.await_catalogue();
  EXPECT_FALSE(rig.seen().catalogue);
  EXPECT_TRUE(rig.seen().boxes.empty()) << "the shop was not open";
  rig.raw(answer(0x02, {1}));
  // Opening the shop with no catalogue starts a second fetch. This failure happens with the shop
  // open, so the player gets the notice.
  rig.frame();
  rig.await_catalogue();
  EXPECT_EQ(rig.fetches->size(), 2u);
  ASSERT_EQ(rig.seen().boxes.size(), 1u);
  EXPECT_EQ(std::get<cs::Notice>(rig.seen().boxes.back().payload).message,
            "The shop's item list could not be loaded. Close the shop and open it again.");
}

TEST(CashShopFlow, LeavingTheWorldResetsTheShopAndItsPictures) {
  ShopRig rig;
  rig.open_shop();
  cs::push_notice(rig.shop(), "t", "m");
  rig.frame();
  auto& pictures = rig.world().resource_mut<orv::windows::Pictures>();
  // A picture owned by another pane. Leaving the world must remove the shop's entries by their
  // pane and keep this one.
  pictures.entries.push_back({orv::items::Item{}, "market", 0, 0, 1, 1});
  ASSERT_GT(rig.world().resource<orv::windows::Pictures>().entries.size(), 1u) << "the grid's items are pictured";
  rig.go(orv::screen::Screen::Select);
  EXPECT_FALSE(rig.seen().open);
  EXPECT_FALSE(rig.seen().catalogue);
  EXPECT_TRUE(rig.seen().boxes.empty());
  ASSERT_EQ(rig.world().resource<orv::windows::Pictures>().entries.size(), 1u);
  EXPECT_EQ(rig.world().resource<orv::windows::Pictures>().entries[0].pane, "market");
}

}  // namespace
}  // namespace cashshop_test

namespace cashshop_test {
namespace {

// Holds the environment variable for the length of a scope. The destructor also runs when an
// ASSERT returns early, so the setting can't reach the tests that follow.
struct ShopSwitch {
  explicit ShopSwitch(const char* value) { ::setenv("ORV_SHOP", value, 1); }
  ~ShopSwitch() { ::unsetenv("ORV_SHOP"); }
};

TEST(CashShopTestHook, BuysTakesAndUsesOnlyAgainstAServerOnThisComputer) {
  // Declared before both rigs, so the variable is set when they are built and outlives them. The
  // uneven blanks around the commas check that each step's name is trimmed; buy names a package.
  const ShopSwitch hook("buy:12, take ,use");
  {
    ShopRig rig;
    rig.open_shop();
    rig.packets();
    rig.frame();
    EXPECT_TRUE(rig.packets().empty()) << "a server elsewhere: the hook buys nothing";
  }
  ShopRig rig;
  // The address is changed before the shop opens, so that the hook finds a loopback server when it
  // first has something to buy.
  rig.world().resource_mut<orv::net::Server>().state->host = "127.0.0.1";
  rig.open_shop();
  rig.frame();
  // Package 12 is the Seal's 10-pack, a size of the Seal box.
  EXPECT_THAT(rig.packets(), ::testing::Contains("c117d20302000000000000000c0000000000fc01000000"));
  rig.frame();
  EXPECT_TRUE(rig.packets().empty()) << "each buy item once";
  rig.raw(answer(0x03, {0}));
  rig.raw(storage_answer(1, 1, 1, 1));
  // 22 and 12 match the price id and package of the Seal 10-pack, which is how the take step can
  // tell that this entry is the product just bought.
  rig.raw(stored_answer(9, 22, 12));
  rig.frame();
  rig.frame();
  EXPECT_THAT(rig.packets(), ::testing::Contains("c10fd20b090000000c000000000000")) << "the bought product's stored item";
  orv::items::Item seal;
  seal.group = 13;
  seal.index = 43;
  // The use step waits until the item is in the bag. The inventory is first filled here, with the
  // Seal's group and index, and two frames then show that it is used only once.
  rig.world().init_resource<orv::inventory::Inventory>().items[20] = seal;
  rig.frame();
  rig.frame();
  EXPECT_EQ(rig.packets().size(), 1u) << "the item used from bag slot 20, once";
}

}  // namespace
}  // namespace cashshop_test

namespace cashshop_test {
namespace {

TEST(CashShopKey, AnNpcWindowBlocksTheKeyAndTheButtonAndTheLoginScreensHearNothing) {
  ShopRig rig;
  // An NPC window is up when both the key and the button ask for the shop. Closing it and running
  // another frame shows that neither request was held back.
  rig.world().resource_mut<orv::canvas::Typing>().npc_window = true;
  orv::canvas::cash_shop_request.store(true);
  rig.tap(engine::KeyCode::KeyX);
  rig.world().resource_mut<orv::canvas::Typing>().npc_window = false;
  rig.frame();
  EXPECT_TRUE(rig.packets().empty()) << "the request is lost, not kept for later";
  rig.go(orv::screen::Screen::Select);
  rig.tap(engine::KeyCode::KeyX);
  EXPECT_TRUE(rig.packets().empty()) << "X is a letter of a name there";
}

}  // namespace
}  // namespace cashshop_test
