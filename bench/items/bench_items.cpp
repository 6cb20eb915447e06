// Lookups that bag drawing, tooltips and the auto-play loop make every frame.
#include "items/item_def.hpp"
#include "items/item_models.hpp"
#include "items/item_names.hpp"
#include "items/item_wire.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "monsters/monster_look.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace orv::items;

void BM_ItemDefLookup(benchmark::State& state) {
  std::uint32_t k = 0;
  for (auto _ : state) {
    // The low four bits of k give a group from 0 to 15, and seven times k, cut to eight bits,
    // gives the index: k = 37 asks for group 5, index 3. As 7 is odd, the index takes all 256
    // values before the pairs repeat.
    auto def = item_def(static_cast<std::uint8_t>(k & 15), static_cast<std::uint16_t>((k * 7) & 255));
    benchmark::DoNotOptimize(def);
    ++k;
  }
}
BENCHMARK(BM_ItemDefLookup);

void BM_ItemModelFile(benchmark::State& state) {
  std::uint32_t k = 0;
  for (auto _ : state) {
    auto row = item_model_file(static_cast<std::uint8_t>(k & 15), static_cast<std::uint16_t>((k * 7) & 255));
    benchmark::DoNotOptimize(row);
    ++k;
  }
}
BENCHMARK(BM_ItemModelFile);

void BM_ParseItemListedKind(benchmark::State& state) {
  // The predicate is state held outside this benchmark, so it is set before the timed loop and put
  // back to null after it; otherwise it would stay set for whatever runs next.
  set_item_kind_listed([](std::uint8_t g, std::uint16_t i) { return item_model_file(g, i).has_value(); });
  const std::vector<std::uint8_t> wire = {0x00, 0x1F, 0x07, 0xFF, 0x39, 0x53, 0x3F, 0x12, 0xA4};
  for (auto _ : state) benchmark::DoNotOptimize(parse_item(wire));
  set_item_kind_listed(nullptr);
}
BENCHMARK(BM_ParseItemListedKind);

void BM_ItemDisplayName(benchmark::State& state) {
  const NameSources sources{};
  Item item{.index = 31, .group = 0, .level = 9, .luck = true};
  for (auto _ : state) benchmark::DoNotOptimize(item_display_name(item, sources));
}
BENCHMARK(BM_ItemDisplayName);

void BM_MonsterInfoAndLook(benchmark::State& state) {
  std::uint16_t c = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(orv::monsters::monster_info(c));
    benchmark::DoNotOptimize(orv::monsters::monster_look(c));
    // 37 and 800 share no factor, so c takes all 800 values before it repeats: after 777 comes
    // 814, which wraps to 14.
    c = static_cast<std::uint16_t>((c + 37) % 800);
  }
}
BENCHMARK(BM_MonsterInfoAndLook);

void BM_MonsterActionSpeeds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(orv::monsters::monster_action_speeds("Monster/Monster108.bmd"));
}
BENCHMARK(BM_MonsterActionSpeeds);

}  // namespace
