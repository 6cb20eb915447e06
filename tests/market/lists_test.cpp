// The market's lists: the favourites file, the filter, the orders, the ladders, the variants and
// the cheapest picks, and the kind key and class of an item.
#include "market/kinds.hpp"
#include "market/lists.hpp"
#include "market/texts.hpp"
#include "market_rig.hpp"

#include "market/answers.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace market_test {
namespace {

using namespace orv::market;

// Stands for one row of the kinds answer, so the price and the number available are what the kind
// orders compare. The id, level and end time keep their defaults.
Listing kind_row(std::uint8_t g, std::uint16_t i, std::uint32_t price, std::uint16_t count = 1) {
  Listing l;
  l.item.group = g;
  l.item.index = i;
  l.price = price;
  l.count = count;
  return l;
}
// Every listing built here is of kind 14/13, so two of them differ only in id, price, level and
// time left, the values the listing orders and the ladder work on.
Listing listing(std::uint32_t id, std::uint32_t price, std::uint8_t level = 0, std::uint32_t ends = 100) {
  Listing l;
  l.id = id;
  l.price = price;
  l.item = item(14, 13, level);
  l.ends_in = ends;
  return l;
}

// Blanks around a line and a carriage return are dropped, but blanks inside the pair, as in "14 -
// 14", spoil it. 300 is too large for a group byte, so that line is skipped like "x" and the empty
// one, while a plus sign before a number is accepted: "+3-+10" reads as 3-10.
TEST(MarketLists, FavouritesFile) {
  EXPECT_EQ(read_favourites("12-15\n  14-13  \r\n14 - 14\n300-1\nx\n\n+3-+10"),
            (std::vector<Kind>{{12, 15}, {14, 13}, {3, 10}}));
  // Each kind ends with its own newline, the last one too, and no favourites give an empty text.
  EXPECT_EQ(write_favourites({{3, 10}, {12, 15}}), "3-10\n12-15\n");
  EXPECT_EQ(write_favourites({}), "");
}

// A favourites file that cannot be read is the player's still: kept aside, and the next save starts
// a new one beside it.
TEST(MarketLists, AnUnreadableFavouritesFileIsKeptAside) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder, and the removal
  // clears what an earlier run with the same id left.
  const fs::path home = fs::temp_directory_path() / ("orv-market-favourites-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "orv-client");
  const char* before = std::getenv("XDG_DATA_HOME");
  // The value is copied before setenv, which may invalidate the pointer getenv gave. A null
  // pointer means the variable was not set, and the empty optional keeps that apart from a
  // variable set to nothing.
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  const fs::path file = home / "orv-client" / "market-favourites.txt";
  // 1,048,577 bytes, one more than 1 MiB, is a size the loader refuses. It also tells the old file
  // from the new one below, which holds six bytes.
  const std::string oversized((1u << 20) + 1, '1');
  // The unnamed stream closes at the end of this statement, so the bytes are written out before
  // the load reads them.
  std::ofstream(file, std::ios::binary) << oversized;

  EXPECT_TRUE(load_favourites().empty());
  save_favourites({{14, 13}});
  std::ifstream fresh(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fresh), {}), "14-13\n");
  // The full size shows that the old file was set aside whole, neither cut nor overwritten by the
  // save.
  EXPECT_EQ(fs::file_size(home / "orv-client" / "market-favourites.txt.unreadable"), oversized.size());

  // The environment belongs to the whole process, so later tests would otherwise look for their
  // files in the folder removed below.
  if (saved) ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  fs::remove_all(home);
}

// Order 2 is by price, lowest first. The favourite 0/5 leads although it costs 900, then comes 2/7
// at 100, and the two at 300 follow as they stood in the answer, 1/2 before 4/1.
TEST(MarketLists, TheKindOrderPutsFavouritesFirst) {
  Market m;
  m.category = 1;
  m.kinds_order = 2;
  m.favourites = {{0, 5}};
  m.kinds = {kind_row(1, 2, 300), kind_row(0, 5, 900), kind_row(4, 1, 300), kind_row(2, 7, 100)};
  const auto sorted = sorted_item_kinds(m);
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_EQ(sorted[0].item.group, 0);
  EXPECT_EQ(sorted[1].item.group, 2);
  EXPECT_EQ(sorted[2].item.group, 1);
  EXPECT_EQ(sorted[3].item.group, 4);
  // Prices above 2^31 are unsigned.
  m.favourites.clear();
  // Read as a signed 32-bit number, 3,000,000,000 would be -1,294,967,296 and would sort before 5.
  m.kinds = {kind_row(1, 1, 3'000'000'000u), kind_row(1, 2, 5)};
  EXPECT_EQ(sorted_item_kinds(m)[0].price, 5u);
}

// By name the bytes decide (capitals first, a prefix before the longer name); by number available
// the most first; equal keys keep the answer's order, and a favourite still leads.
TEST(MarketLists, TheKindOrderByNameAndByNumberAvailable) {
  // The index of an item picks its name, so the expected orders below can be read as indexes.
  // Indexes 2 and 5 share "Sword" to make a tie by name. The source is set for the whole program
  // and has to be taken away again at the end of the test.
  set_list_name_source([](const orv::items::Item& i) {
    constexpr std::string_view kNames[] = {"", "sword", "Sword", "Sword of Ash", "Axe", "Sword"};
    return std::string(kNames[i.index]);
  });
  Market m;
  m.category = 1;
  m.kinds = {kind_row(0, 1, 1, 3), kind_row(0, 2, 1, 7), kind_row(0, 3, 1, 3), kind_row(0, 4, 1, 9), kind_row(0, 5, 1, 1)};
  // The market is captured by reference, so each call sorts with the order and favourites set just
  // before it.
  const auto indexes = [&] {
    std::vector<std::uint16_t> out;
    for (const Listing& l : sorted_item_kinds(m)) out.push_back(l.item.index);
    return out;
  };
  struct Case {
    std::uint8_t mode;
    std::vector<Kind> favourites;
    std::vector<std::uint16_t> want;
  };
  // By name, "Axe" (4) comes first, then both "Sword" rows (2, 5), "Sword of Ash" (3), and "sword"
  // (1) last, since a small s has a higher byte than a capital. By number available the counts run
  // 9, 7, 3, 3, 1, with 1 before 3 at the tie.
  const Case cases[] = {
      {1, {}, {4, 2, 5, 3, 1}},
      {1, {{0, 1}}, {1, 4, 2, 5, 3}},
      {0, {}, {4, 2, 1, 3, 5}},
      {0, {{0, 5}}, {5, 4, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    m.kinds_order = c.mode;
    m.favourites = c.favourites;
    EXPECT_EQ(indexes(), c.want) << "mode " << int(c.mode) << ", " << c.favourites.size() << " favourite(s)";
  }
  set_list_name_source(nullptr);
}

TEST(MarketLists, CategoriesFilter) {
  Market m;
  m.kinds = {kind_row(4, 1, 1), kind_row(0, 1, 1), kind_row(6, 1, 1)};
  m.category = 7;  // Bows
  EXPECT_EQ(sorted_item_kinds(m).size(), 1u);
  m.category = 2;  // Weapons
  EXPECT_EQ(sorted_item_kinds(m).size(), 2u);
  // Category 0 takes its rows from the favourites alone, so with none set the list is empty
  // whatever kinds the answer held.
  m.category = 0;  // Favourites, none
  EXPECT_TRUE(sorted_item_kinds(m).empty());
  EXPECT_EQ(category_at(40).name, "Other");
}

// The search looks in the kind's short name, for the web's showcase rows as for the kind rows:
// the row's own level or options in its item's name do not count.
TEST(MarketLists, TheSearchReadsTheKindsName) {
  // The level is written into the name only when it is not 0, so "+7" can match only if the row's
  // own item is named instead of its kind.
  set_list_name_source([](const orv::items::Item& i) {
    return std::string("Sword") + (i.level ? " +" + std::to_string(i.level) : std::string());
  });
  Market m;
  m.category = 1;
  Listing web = kind_row(0, 1, 500);
  web.item.level = 7;
  web.stall = true;
  // The search text is in small letters while the name has a capital, so the match also needs the
  // name lowered.
  m.search = "sword";
  EXPECT_TRUE(kind_passes(m, web));
  EXPECT_TRUE(kind_passes(m, kind_row(0, 1, 500)));
  m.search = "+7";
  EXPECT_FALSE(kind_passes(m, web)) << "the showcase item's level searched";
  set_list_name_source(nullptr);
}

// Order 0 gives 2, 1, 3, 4: three listings cost 10, level 4 goes before level 1, and number 1
// before number 3. Order 1 starts from the highest price, 12.
TEST(MarketLists, ListingOrdersLaddersAndPicks) {
  const std::vector<Listing> l = {listing(3, 10, 1), listing(1, 10, 1), listing(2, 10, 4), listing(4, 12, 0)};
  const auto by_price = sort_listings(l, 0);
  EXPECT_EQ(by_price[0].id, 2u) << "equal price: the higher level first";
  EXPECT_EQ(by_price[1].id, 1u) << "then the lower number";
  EXPECT_EQ(sort_listings(l, 1)[0].id, 4u);
  // A step holds the price, how many listings share it and the soonest end among them, here 20 out
  // of 50 and 20.
  EXPECT_EQ(group_listings({listing(1, 10, 0, 50), listing(2, 10, 0, 20), listing(3, 12)}),
            (std::vector<Step>{{10, 2, 20}, {12, 1, 100}}));
  // Only neighbours of equal price join, so 10, 12, 10 stays three steps and the listings have to
  // be sorted by price first.
  EXPECT_EQ(group_listings({listing(1, 10), listing(2, 12), listing(3, 10)}).size(), 3u);
  // Our own cheapest listing is skipped.
  MineRow own;
  own.id = 2;
  // The picks come cheapest first although the input is not sorted by number, and each carries its
  // price beside its id.
  EXPECT_EQ(cheapest_picks(l, {own}, 3), (std::vector<Pick>{{1, 10}, {3, 10}, {4, 12}}));
}

// Five wanted: the step at 10 gives three and the step at 12 the other two of its four, so a step
// used in part counts as covered. Nothing is left to take at 15.
TEST(MarketLists, LadderRowsCoverTheQuantity) {
  MarketRig rig;
  Market m;
  m.tab = Tab::Buy;
  m.kind = Kind{14, 13};
  for (std::uint32_t i = 0; i < 3; ++i) m.listings.push_back(listing(1 + i, 10));
  for (std::uint32_t i = 0; i < 4; ++i) m.listings.push_back(listing(10 + i, 12));
  for (std::uint32_t i = 0; i < 2; ++i) m.listings.push_back(listing(20 + i, 15));
  rig.fields().set("market", "qty", "5");
  // The wanted quantity comes from the typed field, not from the market's state, which is why the
  // test needs the rig's fields beside its own Market.
  const auto rows = view_rows(m, &rig.fields());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(std::get<row::LadderRow>(rows[0]).covered);
  EXPECT_TRUE(std::get<row::LadderRow>(rows[1]).covered);
  EXPECT_FALSE(std::get<row::LadderRow>(rows[2]).covered);
}

TEST(MarketKinds, KeysAndClasses) {
  orv::items::Item lucky = item(14, 13);
  lucky.luck = true;
  EXPECT_FALSE(item_kind_key(lucky));
  orv::items::Item exc = item(14, 13);
  exc.excellent = 1;
  EXPECT_FALSE(item_kind_key(exc));
  // The fourth argument is the durability. For 14/29 it is part of the key, so 3 and 5 are
  // different kinds; for 14/28 it is not.
  EXPECT_NE(item_kind_key(item(14, 29, 0, 3)), item_kind_key(item(14, 29, 0, 5)));
  EXPECT_EQ(item_kind_key(item(14, 28, 0, 3)), item_kind_key(item(14, 28, 0, 5)));
  // Within groups 12 and 13 the index decides the class too, so the group alone is not enough
  // there.
  EXPECT_EQ(kind_class(12, 7), 6);
  EXPECT_EQ(kind_class(12, 30), 5);
  EXPECT_EQ(kind_class(13, 37), 7);
  EXPECT_EQ(kind_class(13, 21), 8);
  EXPECT_EQ(kind_class(13, 50), 9);
  EXPECT_EQ(kind_class(3, 1), 1);
}

TEST(MarketTexts, NumbersTimesAndCuts) {
  // Commas, points, blanks and apostrophes are dropped wherever they stand, which leaves 10000005.
  // A point is therefore no decimal sign. A minus sign is refused, and so is 4294967296, one more
  // than 32 bits hold.
  EXPECT_EQ(read_amount("1,000.000 '5"), 10000005u);
  EXPECT_FALSE(read_amount("-5"));
  EXPECT_FALSE(read_amount("4294967296"));
  // The time is rounded down to its largest whole unit, so 3599 seconds are 59 minutes, but it
  // never reads less than one minute.
  EXPECT_EQ(time_left_short(0), "1m");
  EXPECT_EQ(time_left_short(3599), "59m");
  EXPECT_EQ(time_left_short(3600), "1h");
  EXPECT_EQ(time_left_short(86399), "23h");
  EXPECT_EQ(time_left_short(86400), "1d");
  EXPECT_EQ(sort_header_label("Price", 0, 1), "Price \u25BC");
  EXPECT_EQ(sort_header_label("Price", 0, 2), "Price");
  EXPECT_EQ(price_text_by_currency(3, 5), "Contact me");
  // A stacked row's detail: traits first, else a worn kind's life below its full durability
  // (the wings' row carries durability 200).
  EXPECT_EQ(stack_row_detail(item(12, 3, 0, 150)), "life 150/200");
  EXPECT_EQ(stack_row_detail(item(12, 3, 0, 200)), "") << "at full durability";
  EXPECT_EQ(stack_row_detail(item(14, 13, 0, 3)), "") << "a jewel is not worn";
  orv::items::Item lucky = item(12, 3, 0, 150);
  lucky.luck = true;
  EXPECT_EQ(stack_row_detail(lucky), item_traits_text(lucky));
  const std::string text = "Crossbow of the North";
  const float w = text_width(text, 0);
  // A text exactly as wide as the room stays whole; one unit less and it is cut.
  EXPECT_EQ(fit_text_ellipsis(text, 0, w), text);
  const std::string cut = fit_text_ellipsis(text, 0, w - 1);
  EXPECT_TRUE(cut.ends_with("...")) << cut;
  const std::string letters = fit_text_ellipsis("\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", 0, 25.0f);
  // Each letter here is two bytes, the first of them C3. A cut between the two would leave C3
  // right before the dots.
  EXPECT_EQ(letters.find("\xC3."), std::string::npos) << "no letter split: " << letters;
  // A price of 80 is over the 50 that may be spent, so the limit is told although 100 is owned.
  // With the limit at 500 the line tells the rest, 100 - 80 = 20.
  EXPECT_EQ(buy_footnote(100, 50, 80), "You can spend 50 Tarn Gold now.");
  EXPECT_EQ(buy_footnote(100, 500, 80), "You will have 20 Tarn Gold left.");
}

}  // namespace
}  // namespace market_test
