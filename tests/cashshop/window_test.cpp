// The shop window and its popup drawn: the grid's pages, the wallets, the redraw rule, the
// pictures, the boost card's sparkles, the popup's size and scrolling, the twinkle.
#include "cashshop/catalogue.hpp"
#include "cashshop/item_boxes.hpp"
#include "cashshop/protocol.hpp"
#include "cashshop/window.hpp"
#include "engine/input/events.hpp"
#include "engine/ui/node.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "shop_rig.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace cashshop_test {
namespace {

// Compares whole strings, so "Box 1" would not match a "Box 10" text, and a number must be the
// node's entire text to be found.
bool has(const std::vector<std::string>& texts, std::string_view text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); }

// Builds a tab-separated catalogue of n rows in which the first column, name, price and sixth
// column all change with i, so that any text on screen can be traced to one row. Row 9, for
// instance, begins with 109, "Box 9" and 19.
std::string many_products(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::to_string(100 + i) + "\tBox " + std::to_string(i) + "\t" + std::to_string(10 + i) + "\t0\t0\t" +
                                     std::to_string(500 + i) + "\t1\t14\t0\t0\t1\tRare: x\n";
  return out;
}

// Ten products are one more than the nine cells of a page, which gives a full first page and a
// second page with a single product.
TEST(CashShopWindow, TheGridPagesTheWalletsAndTheRedrawRule) {
  ShopRig rig(many_products(10));
  rig.open_shop(1234567, 12.96);
  auto texts = rig.pane_texts("cashshop");
  EXPECT_TRUE(has(texts, "Box 0"));
  EXPECT_FALSE(has(texts, "Box 9"));
  EXPECT_TRUE(has(texts, "1,234,567"));
  // 12.96 is cut to one decimal and not rounded, otherwise the text would be "13.0".
  EXPECT_TRUE(has(texts, "12.9"));
  EXPECT_TRUE(has(texts, "10 Tarn Gold"));
  EXPECT_TRUE(has(texts, "Hero"));
  // The nodes are compared and not the texts, because a needless redraw of the same content would
  // leave the texts equal.
  const auto nodes = rig.pane_nodes("cashshop");
  rig.frame();
  EXPECT_EQ(rig.pane_nodes("cashshop"), nodes) << "nothing changed, nothing redrawn";
  EXPECT_EQ(rig.world().resource<orv::windows::Pictures>().entries.size(), 9u) << "one item picture per filled cell";

  // The predicate picks the button by the click it carries: a ProductPage click with step 1 is the
  // forward one. The test stops if no such button is on the pane.
  ASSERT_TRUE(rig.press([](const cs::Click& c) {
    const auto* p = std::get_if<cs::Click::ProductPage>(&c.what);
    return p && p->step == 1;
  }));
  rig.frame();
  rig.frame();
  EXPECT_EQ(rig.seen().product_page, 1u);
  texts = rig.pane_texts("cashshop");
  EXPECT_TRUE(has(texts, "Box 9"));
  EXPECT_FALSE(has(texts, "Box 0"));
  EXPECT_TRUE(has(texts, "2") && has(texts, "/"));
  // 10 products less the 9 of the first page leave one filled cell, and the first page's pictures
  // must be gone from the resource as well.
  EXPECT_EQ(rig.world().resource<orv::windows::Pictures>().entries.size(), 1u);
  // The click is applied directly, without looking for a button, so the limit has to hold in
  // apply_click itself. Ten products have pages 0 and 1, and a step from 1 stays at 1.
  cs::apply_click(rig.world(), {cs::Click::ProductPage{1}});
  EXPECT_EQ(rig.seen().product_page, 1u) << "no page past the last";

  // The wallets are written straight into the shop's state, and the next frame has to pick up the
  // change without an answer from the server. The negative balance must not appear with a minus
  // sign.
  rig.shop().wallets = std::array<double, 3>{0, 0, -4};
  rig.frame();
  EXPECT_TRUE(has(rig.pane_texts("cashshop"), "0.0"));
}

// The server's balances are doubles: one that is infinite or past what the display holds shows as 0
// or as the display's largest number, with its first decimal.
TEST(CashShopWindow, BalancesOfAnyDoubleShowSafely) {
  // This is 2^64 - 1 with thousands separators. Converting a larger double to a 64-bit integer is
  // undefined in C++, so infinity and 1e300 have to be limited before the conversion.
  constexpr const char* kMost = "18,446,744,073,709,551,615";
  struct Case {
    double amount;
    std::string shown;
  };
  // 99.95 checks the cut at a size where rounding would carry into the whole part: it shows as
  // 99.9, where rounding would give 100.0.
  const Case cases[] = {
      {-std::numeric_limits<double>::infinity(), "0.0"},
      {std::numeric_limits<double>::infinity(), std::string(kMost) + ".0"},
      {1e300, std::string(kMost) + ".0"},
      {99.95, "99.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ShopRig rig;
    // Both balances get the same amount, so the expected text is found whichever of them is drawn
    // with a decimal.
    rig.open_shop(c.amount, c.amount);
    const auto texts = rig.pane_texts("cashshop");
    EXPECT_TRUE(has(texts, c.shown));
  }
}

// A balance that is not a number is unknown, and shows as the balances do before the server's
// first answer: an empty amount, not a zero.
TEST(CashShopWindow, ABalanceThatIsNotANumberShowsAsUnknown) {
  // Every ordering comparison with NaN is false, so a limit made only of "less than" and "greater
  // than" tests would let it through. It needs a case of its own.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  ShopRig unknown;
  // The answer is fed in raw, not through open_shop, so the window opens with no balances. Its
  // texts are the reference for how an unknown balance looks.
  unknown.raw(answer(0x02, {1}));
  unknown.frame();
  unknown.await_catalogue();
  unknown.frame();
  ASSERT_FALSE(unknown.seen().wallets);
  // Takes its argument by value, so the caller's list keeps its order. Sorting makes the
  // comparison independent of the order in which nodes are visited, while still counting repeated
  // texts.
  auto sorted = [](std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  const std::vector<std::string> before_any_answer = sorted(unknown.pane_texts("cashshop"));

  ShopRig both;
  both.open_shop(kNaN, kNaN);
  // Here the wallets are present but hold NaN, which is a different state from the empty wallets
  // of the first rig. Both must lead to the same texts.
  ASSERT_TRUE(both.seen().wallets);
  EXPECT_EQ(sorted(both.pane_texts("cashshop")), before_any_answer);

  ShopRig one;
  one.open_shop(kNaN, 12.96);
  const auto texts = one.pane_texts("cashshop");
  EXPECT_TRUE(has(texts, "12.9")) << "the other wallet still shows";
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), std::count(before_any_answer.begin(), before_any_answer.end(), "0"))
      << "the unknown one shows no zero of its own (the storage pager's zeros stay)";
}

TEST(CashShopWindow, DiscountsAndTheBoostCardsSparkles) {
  // The row's last column is the price before the discount: 750 against 1000 is a quarter less,
  // which gives the "-25%" and both price texts.
  ShopRig rig("1\tBoost\t750\t0\t0\t5\t6\t13\t44\t0\t1\tRare: x\t1000\n");
  rig.open_shop();
  const auto texts = rig.pane_texts("cashshop");
  EXPECT_TRUE(has(texts, "-25%"));
  EXPECT_TRUE(has(texts, "1,000 Tarn Gold"));
  EXPECT_TRUE(has(texts, "750 Tarn Gold"));
  // One glow plus 5 x 3 sparkle fills makes 16 nodes.
  EXPECT_EQ(rig.with<cs::Twinkle>().size(), 16u) << "the glow and five sparkles of three fills";
  EXPECT_TRUE(rig.world().resource<orv::windows::Pictures>().entries.empty()) << "the boost is a card, not a model";
  // The option is switched off while the window is already open, so the twinkles that exist have
  // to be removed, not merely left out of the next opening.
  rig.world().insert_resource(orv::menu::MenuOptions{.enhanced_looks = false});
  rig.frame();
  rig.frame();
  EXPECT_TRUE(rig.with<cs::Twinkle>().empty());
}

TEST(CashShopWindow, ThePopupOverTheWorldAndItsSize) {
  ShopRig rig;
  cs::push_notice(rig.shop(), "Shop", "one line");
  rig.frame();
  EXPECT_TRUE(rig.pane_nodes("cashshop").empty());
  EXPECT_TRUE(has(rig.pane_texts("cashshop_box"), "one line")) << "a notice shows with the window closed";
  const cs::ShopBox& box = rig.seen().boxes.back();
  EXPECT_EQ(cs::shop_box_size(box), (std::pair<float, float>{190, 109}));
  // 225 + 190 / 2 = 320, so the box is centred on x = 320. A change of its width has to move the
  // corner too.
  EXPECT_EQ(cs::shop_box_corner(box), (std::pair<float, float>{225, 160}));
  // '#' separates the lines of a notice. Five lines need a height of 129 where the single line
  // above needed 109.
  cs::ShopBox five{cs::ShopBox::Kind::Notice, cs::Notice{"t", "a#b#c#d#e"}};
  EXPECT_EQ(cs::shop_box_size(five).second, 129.0f);
}

TEST(CashShopWindow, TheWheelScrollsThePackageSizes) {
  ShopRig rig;
  cs::ItemBox b;
  b.name = "Seal";
  // Every size gets its own amount, so the texts "x1" to "x5" tell which rows are on screen.
  for (std::uint32_t a = 1; a <= 5; ++a) b.sizes.push_back({a, a, a, 10 * a, 10 * a, {}});
  rig.shop().boxes.push_back({cs::ShopBox::Kind::Package, b});
  rig.frame();
  const auto [x0, y0] = cs::shop_box_corner(rig.seen().boxes.back());
  // The pointer is put over the popup before the wheel turns. Its position is taken from the box's
  // own corner, so it follows the box if the layout moves.
  rig.pointer(x0 + 50, y0 + 200);
  // Sends one wheel event in line units and runs a frame to handle it. A positive y scrolls
  // towards the first size, a negative one towards the last.
  const auto wheel = [&](float y) {
    rig.world().write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0, y, rig.window});
    rig.frame();
  };
  wheel(1);
  EXPECT_EQ(rig.seen().choices_from, 0u) << "up at the top";
  // With five sizes and three shown, the first visible index goes 1, 2, 2, 2. At 2 the popup lists
  // x3, x4 and x5, so x2 has scrolled off.
  for (int i = 0; i < 4; ++i) wheel(-1);
  EXPECT_EQ(rig.seen().choices_from, 2u) << "limited to sizes - 3";
  EXPECT_TRUE(has(rig.pane_texts("cashshop_box"), "x5"));
  EXPECT_FALSE(has(rig.pane_texts("cashshop_box"), "x2"));
  // With both numbers 0 a step down still gives 0, so nothing scrolls when there is nothing to
  // scroll to.
  EXPECT_EQ(cs::wheel_step(0, 0, -1), 0u);
}

TEST(CashShopWindow, TwinkleAndEllipsis) {
  const cs::Twinkle glow{120, 1.3f, 0, {255, 215, 90}, 0};
  // At time 0 the pulse is halfway up, 120 / 2 = 60. A quarter period later, at pi / 2 / 1.3
  // seconds, it reaches its peak of 120.
  EXPECT_EQ(cs::twinkle_alpha(glow, 0), 60);
  EXPECT_NEAR(cs::twinkle_alpha(glow, 3.14159265 / 2 / 1.3), 120, 1);
  cs::Twinkle sharp = glow;
  sharp.sharp = 1;
  EXPECT_EQ(cs::twinkle_alpha(sharp, 0), 1);
  cs::Twinkle bright = glow;
  bright.peak = 400;
  // A peak of 400 would not fit a colour byte, so the result stops at 255.
  EXPECT_EQ(cs::twinkle_alpha(bright, 3.14159265 / 2 / 1.3), 255);

  const std::string name = "A very long name of an item that does not fit";
  const std::string cut = cs::ellipsize(name, 0, 104);
  EXPECT_TRUE(cut.ends_with("...")) << cut;
  // The measured width includes the three dots: the name has to be cut far enough to leave room
  // for them.
  EXPECT_LE(cs::shop_text_width(cut, 0), 104.0f);
  EXPECT_NE(cut[cut.size() - 4], ' ') << "no space before the dots";
  EXPECT_EQ(cs::ellipsize("Short", 0, 104), "Short");
}

// The running shop's twinkle: every frame the node's background takes the pulse's colour and its
// alpha of the frame's clock, both over 255.
TEST(CashShopWindow, TheTwinkleWritesItsColourAndAlphaEveryFrame) {
  ShopRig rig;
  const cs::Twinkle glow{120, 1.3f, 0, {255, 0, 51}, 0};
  // The node starts white, a colour the pulse never has, so the comparison below can only pass if
  // the frame wrote it.
  const engine::Entity node = rig.world().spawn(glow, engine::BackgroundColor{engine::colors::white});
  std::set<float> alphas;
  for (int i = 0; i < 4; ++i) {
    rig.frame();
    // The clock is read after the frame, so it is the same time the twinkle was drawn with. The
    // blue of 51 becomes 51 / 255 = 0.2.
    const double t = rig.world().resource<engine::Time>().elapsed_secs_f64;
    const engine::Color seen = rig.world().get<engine::BackgroundColor>(node)->color;
    EXPECT_EQ(seen, engine::Color::linear_rgba(1.0f, 0.0f, 0.2f, cs::twinkle_alpha(glow, t) / 255.0f)) << t;
    alphas.insert(seen.a);
  }
  EXPECT_GT(alphas.size(), 1u) << "the pulse moves from frame to frame";
}

}  // namespace
}  // namespace cashshop_test

namespace cashshop_test {
namespace {

const bool kTexts = kShopTexts;

TEST(CashShopWindow, ThePopupsFillTheirTexts) {
  ASSERT_TRUE(kTexts);
  ShopRig rig;
  cs::ItemBox charm;
  charm.name = "Charm";
  charm.price = 40;
  // With kind 2 the price is named in Skrimbit, where the grid's prices above are in Tarn Gold.
  charm.kind = 2;
  rig.shop().boxes.push_back({cs::ShopBox::Kind::Confirm, charm});
  rig.frame();
  EXPECT_TRUE(has(rig.pane_texts("cashshop_box"), "Price: 40 Skrimbit"));

  // The open box is replaced and not stacked on, so the pane shows one popup at a time. Nothing in
  // the catalogue fits this stored item, and its name falls back to its number.
  rig.shop().boxes.back() = {cs::ShopBox::Kind::Info, cs::StoredItem{1, 123, 5}};
  rig.frame();
  EXPECT_TRUE(has(rig.pane_texts("cashshop_box"), "Product 123"));
  EXPECT_TRUE(has(rig.pane_texts("cashshop_box"), "Amount 1")) << "no product matches";
  rig.shop().catalogue = cs::parse_catalogue("7\tBadge\t5\t0\t0\t9\t8\t14\t0\t0\t0\n");
  // This check matters: if the row failed to parse, no product would match and the box would say
  // "Amount 1" for that reason instead.
  ASSERT_EQ(rig.seen().catalogue->size(), 1u);
  rig.shop().boxes.back() = {cs::ShopBox::Kind::Info, cs::StoredItem{2, 8, 9}};
  rig.frame();
  EXPECT_TRUE(has(rig.pane_texts("cashshop_box"), "Amount 1")) << "a product's amount of 0 is shown as 1";

  rig.shop().boxes.back() = {cs::ShopBox::Kind::Use, cs::StoredItem{1, 8801, 5}};
  rig.frame();
  const auto texts = rig.pane_texts("cashshop_box");
  EXPECT_TRUE(has(texts, "Rudav one"));
  EXPECT_TRUE(has(texts, "six"));
  EXPECT_FALSE(has(texts, "seven")) << "a paragraph past seven lines is dropped";
}

}  // namespace
}  // namespace cashshop_test
