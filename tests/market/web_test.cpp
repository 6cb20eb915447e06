// The web front's data: the showcase, the hero's own showcase and a kind's week, read from the
// front's answers through the market's jobs; the paths and links made safe; the background.
#include "market/paper.hpp"
#include "market/web.hpp"
#include "market/web_links.hpp"
#include "market_rig.hpp"
#include "net/server_address.hpp"
#include "web/web_jobs.hpp"
#include "web/wiki_target_kinds.hpp"

#include <gtest/gtest.h>

#include <array>

#include <chrono>
#include <thread>

namespace market_test {
namespace {

using namespace orv::market;

TEST(MarketWebFront, TheHerosNameIsOnePathSegmentAndSellerNamesAreChecked) {
  EXPECT_EQ(orv::web::stall_path("50x", "Ivo"), "/stall/50x/Ivo");
  EXPECT_EQ(orv::web::stall_path("50x", "a/../b?x#y%"), "/stall/50x/a%2F..%2Fb%3Fx%23y%25");
  EXPECT_EQ(orv::web::stall_path("1x", "\xC3\xA9 e"), "/stall/1x/%C3%A9%20e");
  EXPECT_EQ(checked_seller_name("Ivo"), std::optional<std::string>("Ivo"));
  EXPECT_FALSE(checked_seller_name(""));
  EXPECT_FALSE(checked_seller_name("Elevenbytes"));
  EXPECT_FALSE(checked_seller_name("Iv\no"));
  EXPECT_FALSE(checked_seller_name("Iv o"));
  EXPECT_FALSE(checked_seller_name("/post")) << "a name read as a command";
}

// The web buttons ask the wiki for its market pages: the viewed kind's with its name, or the
// market's own (the wiki's opening, with its token and notice, is the wiki's test).
struct Asked {
  std::vector<orv::web::OpenWikiTarget> seen;
};
void collect_asked(engine::World& w) {
  for (const orv::web::OpenWikiTarget& a : w.read<orv::web::OpenWikiTarget>()) w.resource_mut<Asked>().seen.push_back(a);
}

TEST(MarketWebFront, TheWebButtonsAskTheWikiForItsMarketPages) {
  MarketRig rig;
  rig.world().init_resource<Asked>();
  rig.app.add_systems(engine::PostUpdate, collect_asked);
  rig.open_market();
  rig.click({Btn::Code::KindOnWeb, 0, 0});
  rig.frame();
  EXPECT_TRUE(rig.world().resource<Asked>().seen.empty()) << "no kind viewed";
  rig.m().kind = Kind{14, 13};
  rig.click({Btn::Code::KindOnWeb, 0, 0});
  rig.click({Btn::Code::MarketOnWeb, 0, 0});
  rig.frame();
  const auto& seen = rig.world().resource<Asked>().seen;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, (orv::web::WikiTarget{orv::web::MarketPage{std::pair<std::uint8_t, std::uint16_t>{14, 13}}}));
  EXPECT_EQ(seen[0].what, kind_title(rig.seen()));
  EXPECT_FALSE(seen[0].what.empty());
  EXPECT_EQ(seen[1].target, (orv::web::WikiTarget{orv::web::MarketPage{}}));
  EXPECT_EQ(seen[1].what, "");
}

void apply(Market& m, std::uint16_t kind, std::string body, const Bag& bag = {}) {
  apply_web_answer(m, {kind, 200, 14, 13, std::move(body)}, bag);
}

TEST(MarketWebFront, AnswersRead) {
  orv::net::set_world_offset(500);
  Market m;
  apply(m, 0, R"({"listings":[
      {"server":"50x","seller":"Ivo","item":{"g":14,"n":13},"price":{"kind":"gold","amount":120}},
      {"server":"50x","clerk":true,"seller":"Ivo","item":{"g":14,"n":13},"price":{"kind":"gold","amount":1}},
      {"server":"1x","seller":"Ivo","item":{"g":14,"n":13},"price":{"kind":"gold","amount":1}},
      {"server":"50x","clerk":false,"seller":"Ardo","item":{"g":14,"n":14},"price":{"kind":"Gold","amount":0.5}},
      {"server":"50x","item":{"g":14,"n":14},"price":{"kind":"pelk"}}]})");
  ASSERT_EQ(m.showcase.size(), 2u);
  EXPECT_EQ(m.showcase[0].price, 120u);
  EXPECT_EQ(m.showcase[1].currency, 3) << "\"Gold\" is not \"gold\"";
  EXPECT_TRUE(m.showcase[1].stall);
  apply(m, 0, "not json");
  EXPECT_TRUE(m.showcase.empty());
  // The hero's showcase: two live listings of one kind, one such item in the bag.
  Bag bag{{20, item(14, 13)}, {21, item(0, 1)}};
  apply(m, 1, R"({"listings":[{"state":"live","item":{"g":14,"n":13},"price":{"kind":"gold","amount":50}},
      {"state":"live","item":{"g":14,"n":13},"price":{"kind":"gold","amount":60}},
      {"state":"live","item":{"g":0,"n":1},"price":{"kind":"gold","amount":0.5}},
      {"item":{"g":0,"n":1}}]})", bag);
  EXPECT_EQ(m.stall_items, (std::vector<std::pair<std::uint8_t, std::uint32_t>>{{20, 50}}));
  EXPECT_EQ(m.stall_other, 1u);
  // A week: ten days give the last seven.
  apply(m, 2, R"({"kind":{"median7":118,"sold7":9},"days":[{"med":1},{"med":2},{"med":3},{"med":4},{"med":5},{"med":6},{"med":7},{"med":8},{"med":9},{"med":10}]})");
  EXPECT_EQ(m.week_days, (std::vector<std::uint32_t>{4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(m.week_usual, std::optional<std::uint32_t>(118));
  apply(m, 2, "[");
  EXPECT_EQ(m.week_sold, 9u) << "a failed parse leaves the week";
  // Deeper than 32 levels is refused.
  apply(m, 0, std::string(40, '[') + std::string(40, ']'));
  EXPECT_TRUE(m.showcase.empty());
  // An error status changes nothing.
  m.stall_other = 4;
  apply_web_answer(m, {1, 503, 0, 0, "{}"}, bag);
  EXPECT_EQ(m.stall_other, 4u);
}

// The web front's answers go through the one reader of web answers: a key repeated in an object
// counts at its first occurrence (in a listing, its price and its item alike), and a form feed is
// white space.
TEST(MarketWebFront, ARepeatedKeyCountsAtItsFirstOccurrence) {
  orv::net::set_world_offset(500);
  Market m;
  apply(m, 0, "{\"listings\":[\f{\"server\":\"50x\",\"server\":\"1x\",\"clerk\":false,\"clerk\":true,\"seller\":\"Ivo\",\"seller\":\"Ardo\","
              "\"item\":{\"g\":14,\"n\":13,\"level\":3,\"level\":9},\"price\":{\"kind\":\"gold\",\"kind\":\"pelk\",\"amount\":120,\"amount\":5}}]}\f");
  ASSERT_EQ(m.showcase.size(), 1u) << "the first \"server\" and \"clerk\" count, the form feeds are white space";
  EXPECT_EQ(m.showcase[0].seller, "Ivo");
  EXPECT_EQ(m.showcase[0].item.level, 3);
  EXPECT_EQ(m.showcase[0].currency, 0);
  EXPECT_EQ(m.showcase[0].price, 120u);
  Bag bag{{20, item(14, 13, 3)}};
  apply(m, 1, R"({"listings":[{"state":"live","state":"sold","item":{"g":14,"n":13,"level":3,"level":0},
      "price":{"kind":"gold","amount":50,"amount":0}}],"listings":[]})", bag);
  EXPECT_EQ(m.stall_items, (std::vector<std::pair<std::uint8_t, std::uint32_t>>{{20, 50}}));
  apply(m, 2, R"({"kind":{"median7":118,"median7":1,"sold7":9},"kind":{},"days":[{"med":4,"med":8},{"med":5}],"days":[]})");
  EXPECT_EQ(m.week_days, (std::vector<std::uint32_t>{4, 5}));
  EXPECT_EQ(m.week_usual, std::optional<std::uint32_t>(118));
  EXPECT_EQ(m.week_sold, 9u);
}

TEST(MarketWebFront, TheOpeningFetchesTheShowcaseThroughTheJobs) {
  MarketRig rig;
  orv::net::set_world_offset(500);
  rig.front["/market"] = {200, R"({"listings":[{"server":"50x","seller":"Ivo","item":{"g":14,"n":13},"price":{"kind":"gold","amount":77}}]})"};
  rig.front["/stall/50x/Hero"] = {200, R"({"listings":[]})"};
  rig.open_market();
  for (int i = 0; i < 100 && rig.seen().showcase.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    rig.frame();
  }
  ASSERT_EQ(rig.seen().showcase.size(), 1u);
  EXPECT_EQ(rig.seen().showcase[0].seller, "Ivo");
}

TEST(MarketPaper, SeamlessAndTheSameEveryRun) {
  const auto a = paper_pixels();
  ASSERT_EQ(a.size(), std::size_t{384} * 384 * 4);
  // Pixels worked out by hand from the noise formulas (pixel (0, 0) reads lattice point (0, 0) of
  // every layer's salt): the texture is the same on every run and machine.
  const auto rgb = [&](std::size_t r, std::size_t c) {
    const std::size_t i = (r * 384 + c) * 4;
    return std::array<int, 3>{a[i], a[i + 1], a[i + 2]};
  };
  EXPECT_EQ(rgb(0, 0), (std::array<int, 3>{23, 21, 18}));
  EXPECT_EQ(rgb(100, 37), (std::array<int, 3>{21, 20, 17}));
  EXPECT_EQ(rgb(200, 150), (std::array<int, 3>{21, 20, 17}));
  // Row 0 continues row 383: neighbours across the seam differ as little as neighbours inside.
  int seam = 0, inside = 0;
  for (std::size_t c = 0; c < 384; ++c) {
    seam += std::abs(int(a[c * 4]) - int(a[(383 * 384 + c) * 4]));
    inside += std::abs(int(a[(100 * 384 + c) * 4]) - int(a[(101 * 384 + c) * 4]));
  }
  EXPECT_LT(seam, inside * 3 + 384);
  for (std::size_t i = 3; i < a.size(); i += 4) ASSERT_EQ(a[i], 255);
}

}  // namespace
}  // namespace market_test
