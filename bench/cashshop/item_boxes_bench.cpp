// The cash shop's grid built from catalogues of 2,000 and 8,000 products, as on every redraw and
// page click: the time should grow with the catalogue (about 4x), not with its square (16x). Two
// catalogues: many items in a few amounts each (the usual form), and one item in one amount
// throughout (every product its own box, the worst case for finding a box to join).
#include "cashshop/item_boxes.hpp"
#include "cashshop/shop.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using orv::cashshop::Product;

std::vector<Product> catalogue(std::uint32_t n, bool one_item) {
  std::vector<Product> out;
  out.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    Product p;
    p.id = i + 1;
    p.name = "Box";
    p.price = 10 + i % 97;
    p.package = 100 + i;
    p.item.group = 14;
    p.item.index = one_item ? 1 : static_cast<std::uint16_t>(i / 4 % 500);
    p.amount = one_item ? 1 : 1 + i % 4;
    out.push_back(std::move(p));
  }
  return out;
}

void BM_ItemBoxes(benchmark::State& state) {
  const std::vector<Product> products = catalogue(static_cast<std::uint32_t>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(orv::cashshop::build_item_boxes(products, 0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ItemBoxes)->Args({2000, 0})->Args({8000, 0})->Args({2000, 1})->Args({8000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
