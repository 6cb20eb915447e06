// The market's lists with 2,000 rows, rebuilt as on each key press in the search field: the
// kinds list (2,000 kinds, the search text one letter longer each time, filtered by category,
// search and "Usable" and sorted in each of its three orders) and one kind's listing view
// (2,000 listings, sorted in each of the six listing orders; and a stacked kind's ladders).
#include "market/lists.hpp"
#include "market/market.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orv::market;

Market kinds_market() {
  Market m;
  m.open = true;
  m.category = 1;
  for (std::uint32_t i = 0; i < 2000; ++i) {
    Listing l;
    l.item.group = static_cast<std::uint8_t>(i % 16);
    l.item.index = static_cast<std::uint16_t>(i / 16);
    l.price = (i * 7919u) % 100'000;
    l.count = static_cast<std::uint16_t>(1 + (i * 31u) % 200);
    m.kinds.push_back(l);
  }
  m.favourites = {{0, 3}, {5, 10}, {12, 15}};
  return m;
}

Market listings_market(std::uint8_t group, std::uint16_t index) {
  Market m;
  m.open = true;
  m.kind = Kind{group, index};
  for (std::uint32_t i = 0; i < 2000; ++i) {
    Listing l;
    l.id = i + 1;
    l.item.group = group;
    l.item.index = index;
    l.item.level = static_cast<std::uint8_t>(i % 16);
    l.item.durability = 1;
    l.price = 100 + (i * 7919u) % 5000;
    l.ends_in = (i * 104729u) % 604'800;
    m.listings.push_back(l);
  }
  return m;
}

// One key press in the search field: the next prefix of a word, the rows built again.
void BM_KindsListPerKeyPress(benchmark::State& state) {
  Market m = kinds_market();
  m.kinds_order = static_cast<std::uint8_t>(state.range(0));
  const std::string word = "item 1";
  std::size_t n = 0;
  for (auto _ : state) {
    m.search = word.substr(0, n % (word.size() + 1));
    ++n;
    benchmark::DoNotOptimize(view_rows(m, nullptr));
  }
}
BENCHMARK(BM_KindsListPerKeyPress)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ListingViewPerKeyPress(benchmark::State& state) {
  Market m = listings_market(0, 3);  // swords: one listing a row
  m.listing_order = static_cast<std::uint8_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(view_rows(m, nullptr));
}
BENCHMARK(BM_ListingViewPerKeyPress)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_LadderViewPerKeyPress(benchmark::State& state) {
  Market m = listings_market(14, 13);  // a jewel: variant ladders
  for (auto _ : state) benchmark::DoNotOptimize(view_rows(m, nullptr));
}
BENCHMARK(BM_LadderViewPerKeyPress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
