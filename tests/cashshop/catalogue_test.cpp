// The catalogue text read into products, and the item boxes built from them.
#include "cashshop/catalogue.hpp"
#include "cashshop/item_boxes.hpp"
#include "cashshop/window.hpp"
#include "items/item_names.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace cashshop_test {
namespace {

namespace cs = orv::cashshop;
using ::testing::ElementsAre;

// Joins the fields with tabs, with no tab before the first or after the last, so the number of
// columns in the text is exactly the number of fields passed. The short-line case depends on that.
std::string line(std::vector<std::string> fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "\t" : "") + fields[i];
  return out;
}
// Eleven columns, the fewest the tests show being accepted. Counting from 0, column 2 is the
// price, 3 the currency, 5 the package, 6 the price id, 7 and 8 the item's group and index, and 10
// the amount. The name is padded with spaces so that the parser's trimming is tested as well.
std::vector<std::string> seal(std::string price = "100", std::string kind = "0") {
  return {"1", " Seal ", price, kind, "0", "10", "20", "13", "43", "0", "1"};
}

TEST(CashShopCatalogue, LinesBecomeProductsOrAreSkipped) {
  const auto p = cs::parse_catalogue_line(line(seal()));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, "Seal");
  EXPECT_EQ(p->price, 100u);
  EXPECT_EQ(p->list_price, 100u);
  EXPECT_EQ(p->package, 10u);
  EXPECT_EQ(p->price_id, 20u);
  EXPECT_EQ(p->item.group, 13);
  EXPECT_EQ(p->item.index, 43);
  EXPECT_TRUE(p->tags.empty());
  // A leading plus sign is accepted in a number.
  EXPECT_EQ(cs::parse_catalogue_line(line(seal("+100")))->price, 100u);

  // Each skipped line differs from the good one in a single way: currency 1, a letter O inside the
  // price, item index 4000 in column 8, or ten columns in place of eleven.
  auto unknown = seal();
  unknown[8] = "4000";
  auto short_line = seal();
  short_line.pop_back();
  for (const auto& skipped : {seal("100", "1"), seal("1O0"), unknown, short_line})
    EXPECT_FALSE(cs::parse_catalogue_line(line(skipped))) << line(skipped);

  auto tagged = seal();
  // The optional twelfth column holds the tags, split at semicolons. This one has three pieces;
  // the middle one is blank once trimmed and is dropped, which leaves two.
  tagged.push_back("Rare: gold ; ;Odds: 5%");
  tagged.push_back("x");
  const auto t = cs::parse_catalogue_line(line(tagged));
  ASSERT_TRUE(t);
  EXPECT_THAT(t->tags, ElementsAre("Rare: gold", "Odds: 5%"));
  EXPECT_EQ(t->list_price, 100u) << "an unreadable list price is the price";
}

TEST(CashShopCatalogue, TheDealLineAndCarriageReturns) {
  EXPECT_TRUE(cs::parse_catalogue("deal\t15\n").empty());
  EXPECT_EQ(cs::catalogue_deal_percent("deal\t15\n"), 15u);
  // The deal line is found after a product line too, and the blanks and the plus sign around its
  // number do no harm.
  EXPECT_EQ(cs::catalogue_deal_percent(line(seal()) + "\ndeal\t +7 \n"), 7u);
  // Zero is the answer for a deal that can't be used: a negative number, 2^32, which is one more
  // than 32 bits hold, or a space where the tab belongs.
  EXPECT_EQ(cs::catalogue_deal_percent("deal\t-3"), 0u);
  EXPECT_EQ(cs::catalogue_deal_percent("deal\t4294967296"), 0u);
  EXPECT_EQ(cs::catalogue_deal_percent("deal 15"), 0u);
  // With \r\n endings the carriage return lands behind the last column, the amount. Both products
  // must still be read.
  EXPECT_EQ(cs::parse_catalogue(line(seal()) + "\r\n" + line(seal("5")) + "\r\n").size(), 2u);
}

TEST(CashShopCatalogue, LineColoursFollowTheHeadingWordExactly) {
  // The expected values are rounded to three decimals, hence the tolerance. Alpha is not compared.
  const auto is = [](engine::Color c, float r, float g, float b) {
    return std::abs(c.r - r) < 1e-3f && std::abs(c.g - g) < 1e-3f && std::abs(c.b - b) < 1e-3f;
  };
  EXPECT_TRUE(is(cs::line_colour("Odds: 1 in 5"), 0.710f, 0.710f, 0.710f));
  EXPECT_TRUE(is(cs::line_colour("Rare: Wings"), 1.0f, 0.8f, 0.102f));
  // A lower-case heading and a longer word that merely begins with "Rare" both fall back to the
  // pale colour, so the match is on case and on the whole word.
  EXPECT_TRUE(is(cs::line_colour("rare: Wings"), 1.0f, 0.902f, 0.824f));
  EXPECT_TRUE(is(cs::line_colour("Rarely"), 1.0f, 0.902f, 0.824f));
}

// Price and list price are set equal, so no discount shows unless a test makes one. A package of 0
// means id + 100, and the price id is id + 200, which keeps the three numbers of a product
// distinct.
cs::Product product(std::uint32_t id, std::uint32_t price, std::uint32_t amount, std::uint8_t group, std::uint16_t index,
                    std::uint8_t level = 0, std::uint32_t package = 0) {
  cs::Product p;
  p.id = id;
  p.name = "P" + std::to_string(id);
  p.price = p.list_price = price;
  p.amount = amount;
  p.package = package ? package : id + 100;
  p.price_id = id + 200;
  p.item.group = group;
  p.item.index = index;
  p.item.level = level;
  return p;
}

TEST(CashShopBoxes, SinglesOfOneItemBecomeTheSizesOfOneBox) {
  // Given in the order 50, 1, 10, so the checks below prove that the sizes are sorted by amount
  // and that the box takes its id and price from the smallest.
  const std::vector<cs::Product> plain{product(3, 4000, 50, 13, 43), product(1, 100, 1, 13, 43), product(2, 900, 10, 13, 43)};
  const auto boxes = cs::build_item_boxes(plain, 0);
  ASSERT_EQ(boxes.size(), 1u);
  const cs::ItemBox& b = boxes[0];
  ASSERT_EQ(b.sizes.size(), 3u);
  EXPECT_EQ(b.sizes[0].amount, 1u);
  EXPECT_EQ(b.sizes[1].amount, 10u);
  EXPECT_EQ(b.sizes[2].amount, 50u);
  EXPECT_EQ(b.price, 100u) << "the headline is the smallest size";
  EXPECT_EQ(b.id, 1u);
  EXPECT_EQ(b.name, orv::items::item_display_name(b.item).text);
  // 900 for 10 is 90 each, against 100 for the single: 10% saved. The smallest size is the
  // yardstick, so its own note names no saving.
  EXPECT_EQ(cs::size_note(b, b.sizes[1]), "90 each, save 10%");
  EXPECT_EQ(cs::size_note(b, b.sizes[0]), "100 each");
  EXPECT_EQ(cs::size_label(b, b.sizes[1]), "x10");
  const cs::ItemBox one = cs::size_as_box(b, 7);
  EXPECT_EQ(one.package, b.sizes[2].package) << "an index past the end is the last size";
  EXPECT_TRUE(one.sizes.empty());

  // Even identical tags keep products from merging into the sizes of one box.
  auto tagged = plain;
  for (auto& p : tagged) p.tags = {"Rare: x"};
  EXPECT_EQ(cs::build_item_boxes(tagged, 0).size(), 3u) << "tagged products stay apart";
  EXPECT_TRUE(cs::build_item_boxes(plain, 2).empty());
}

TEST(CashShopBoxes, ContentLinesAndTimedSizes) {
  // Two products share id 5 and the second is flagged as content, so they form one box that lists
  // two contents and offers no sizes to choose from.
  auto content = product(5, 50, 1, 14, 1);
  content.flag = true;
  const std::vector<cs::Product> package{product(5, 300, 1, 14, 0), content};
  const auto boxes = cs::build_item_boxes(package, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].contents.size(), 2u);
  EXPECT_TRUE(boxes[0].sizes.empty());

  // A timed item under one id in 30, 1 and 7 days; a 30-day single of another id.
  const std::vector<cs::Product> timed{product(8, 2400, 1, 13, 44, 3), product(8, 100, 1, 13, 44, 0), product(8, 560, 1, 13, 44, 2),
                                       product(9, 1800, 1, 13, 44, 3)};
  // The item's level sets the length: 0 is 1 day, 2 is 7 days and 3 is 30 days. The sizes come out
  // shortest first.
  const auto t = cs::build_item_boxes(timed, 0);
  ASSERT_EQ(t.size(), 2u);
  ASSERT_EQ(t[0].sizes.size(), 3u);
  EXPECT_EQ(cs::size_label(t[0], t[0].sizes[0]), "1 day");
  EXPECT_EQ(cs::size_label(t[0], t[0].sizes[2]), "30 days");
  // 560 over 7 days is 80 a day, 20% below the 100 of the 1-day size.
  EXPECT_EQ(cs::size_note(t[0], t[0].sizes[1]), "80 a day, save 20%");
  EXPECT_EQ(cs::size_note(t[0], t[0].sizes[0]), "100 a day");
  // A box with sizes leaves the daily price to its size notes. The lone 30-day product carries it
  // on the box: 1800 / 30 is 60 a day, 40% below the 100 that the other id asks for one day.
  EXPECT_FALSE(t[0].has_per_day);
  EXPECT_TRUE(t[1].has_per_day);
  EXPECT_EQ(t[1].per_day, 60u);
  EXPECT_EQ(t[1].save, 40u);

  // Price 800 against list price 1000: a size sold below its list price starts its note with the
  // cut, 20%.
  cs::BoxSize listed{1, 1, 1, 800, 1000, {}};
  cs::ItemBox single;
  single.sizes = {listed};
  EXPECT_EQ(cs::size_note(single, listed), "-20%  800 each");
}

TEST(CashShopBoxes, NumberAndPriceTexts) {
  EXPECT_EQ(cs::group_digits(1234567), "1,234,567");
  // Fractions are cut off, not rounded, and negative amounts show as 0.
  EXPECT_EQ(cs::group_digits(999.9), "999");
  EXPECT_EQ(cs::group_digits(-5), "0");
  EXPECT_EQ(cs::shop_price_text(1500, 0), "1,500 Tarn Gold");
  EXPECT_EQ(cs::shop_price_text(40, 2), "40 Skrimbit");
  EXPECT_EQ(cs::shop_price_text(7, 1), "7 ");
  EXPECT_EQ(cs::discount_percent(1000, 750), 25u);
  EXPECT_EQ(cs::discount_percent(1000, 1000), 0u);
  // Without a catalogue the name falls back to the product number, except for numbers such as 8801
  // that have a name built in.
  EXPECT_EQ(cs::product_name(std::nullopt, {1, 123, 0}), "Product 123");
  EXPECT_EQ(cs::product_name(std::nullopt, {1, 8801, 0}), "Rudav");
}

TEST(CashShopBoxes, DescriptionLines) {
  cs::ItemBox box;
  box.name = "Bag";
  box.contents = {"Bag"};
  box.tags = {"Rare: Wings", "rare: Wings"};
  box.item.group = 14;
  box.item.index = 162;
  const auto lines = cs::box_description_lines(box, {});
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Rare: Wings") << "a box that is only its own name lists no contents";
  EXPECT_EQ(lines[0].colour, cs::line_colour("Rare: Wings"));
  // A tag takes its heading's colour, linear as line_colour gives it (a lower-case heading: its
  // pale); the other lines are the shop's sRGB pale.
  EXPECT_EQ(lines[1].colour, cs::line_colour("rare: Wings"));
  EXPECT_EQ(lines[1].colour, orv::ui::rgb255(255, 230, 210));
  EXPECT_EQ(lines.back().colour, cs::kPale);
  std::string special;
  // The text is wrapped over several lines. Joining them from index 2, behind the two tags, up to
  // the one holding "character." keeps the check independent of where the breaks fall.
  for (std::size_t i = 2; i < lines.size() && special.find("character.") == std::string::npos; ++i) special += (i > 2 ? " " : "") + lines[i].text;
  EXPECT_EQ(special, "Adds 32 slots to your inventory. Max 4 per character.");
  // With more than the box's own name in it, the contents are listed one to a line, ahead of the
  // tags.
  box.contents = {"First", "Second"};
  EXPECT_EQ(cs::box_description_lines(box, {})[1].text, "Second");

  orv::items::Item level9;
  level9.group = 99;  // no definition: durability from the level alone
  level9.level = 9;
  EXPECT_EQ(cs::max_durability(level9), 14);
  level9.level = 15;
  EXPECT_EQ(cs::max_durability(level9), 47);
}

}  // namespace
}  // namespace cashshop_test

namespace cashshop_test {
namespace {

// The price list decides what a click buys: a file in its place is a trust switch, which a
// player's build ignores and names once.
TEST(CashShopCatalogue, TheCatalogueFileIsATrustSwitch) {
  orv::test::ScopedEnv env;
  orv::test::LogCapture log;
  env.set("ORV_CATALOG", "/tmp/prices.txt");
  EXPECT_EQ(cs::catalogue_file_switch(true), "/tmp/prices.txt") << "a developer's build takes it";
  EXPECT_EQ(cs::catalogue_file_switch(false), std::nullopt) << "a player's build asks the front";
  EXPECT_EQ(log.count("settings: ORV_CATALOG is ignored: this build takes no switch that changes whom it trusts"), 1);
  env.unset("ORV_CATALOG");
  EXPECT_EQ(cs::catalogue_file_switch(true), std::nullopt);
}

TEST(CashShopCatalogue, AnOrvCatalogFileIsReadAsTheCatalogue) {
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("orv-catalog-" + std::to_string(::getpid()) + ".txt");
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before fetch_catalogue reads it.
  std::ofstream(file) << "deal\t5\n";
  const cs::CatalogueOutcome outcome = cs::fetch_catalogue(file.string(), {});
  std::filesystem::remove(file);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.text, "deal\t5\n");
}

}  // namespace
}  // namespace cashshop_test
