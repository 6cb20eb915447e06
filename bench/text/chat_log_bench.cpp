// A 40-line chat log as the chat box lays it out every frame: each line a coloured name span and
// a message span, wrapped at the box width.
#include "engine/text/layout.hpp"
#include "engine/text/layout_cache.hpp"
#include "engine/text/system_fonts.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace engine::text;

constexpr int kLines = 40;
constexpr float kBoxWidth = 360;

struct ChatLine {
  std::string name;
  std::string text;
};

std::vector<ChatLine> make_log(int first) {
  static const char* const names[] = {"[Tarn] ", "Lysse: ", "[Guild] Orvik: ", "~Whisper~ Ka: ", "[System] "};
  static const char* const texts[] = {
      "anyone selling a blessed jewel? paying well \xE2\x99\xA5",
      "party for the lower caves, need one more healer \xE2\x80\x93 pm me",
      ("Caf\xC3\xA9 at the fountain in five minutes, bring the \xC3\xBC" "ber sword"),
      "\xE2\x96\xB2 level up! \xE2\x96\xBC the boss drops at 21:30 \xC2\xB7 don't be late",
      "ok",
      "the quick brown fox jumps over the lazy dog while the dragon sleeps in its lair beneath the hills",
  };
  std::vector<ChatLine> log;
  for (int i = first; i < first + kLines; ++i) {
    log.push_back({names[i % 5], std::string(texts[i % 6]) + " #" + std::to_string(i)});
  }
  return log;
}

struct Fonts {
  FontStore store;
  Fonts() {
    set_default_font(store, *read_fallback_font(false));
    load_system_fallback(store);
  }
};

Fonts& fonts() {
  static Fonts instance;
  return instance;
}

LayoutRequest request_for(const ChatLine& line, TextSpanInput (&spans)[2]) {
  spans[0] = {.text = line.name, .size = 13, .colour = {1, 0.85f, 0.4f, 1}};
  spans[1] = {.text = line.text, .size = 13};
  return {.spans = spans, .max_width = kBoxWidth};
}

// Shaping every line, every frame, with the glyphs already in the atlas.
void BM_ChatLogShapeUncached(benchmark::State& state) {
  FontStore& store = fonts().store;
  GlyphAtlas atlas = make_atlas();
  const auto log = make_log(0);
  TextSpanInput spans[2];
  for (const ChatLine& line : log) (void)shape(store, atlas, request_for(line, spans));
  for (auto _ : state) {
    for (const ChatLine& line : log) benchmark::DoNotOptimize(shape(store, atlas, request_for(line, spans)));
  }
}
BENCHMARK(BM_ChatLogShapeUncached)->Unit(benchmark::kMicrosecond);

// The first frame: empty cache and atlas, every glyph rasterised.
void BM_ChatLogFirstFrame(benchmark::State& state) {
  FontStore& store = fonts().store;
  const auto log = make_log(0);
  TextSpanInput spans[2];
  for (auto _ : state) {
    GlyphAtlas atlas = make_atlas();
    LayoutCache cache;
    for (const ChatLine& line : log) benchmark::DoNotOptimize(layout_cached(cache, store, atlas, request_for(line, spans)));
  }
}
BENCHMARK(BM_ChatLogFirstFrame)->Unit(benchmark::kMicrosecond);

// An unchanged log: every line a cache hit.
void BM_ChatLogCached(benchmark::State& state) {
  FontStore& store = fonts().store;
  GlyphAtlas atlas = make_atlas();
  LayoutCache cache;
  const auto log = make_log(0);
  TextSpanInput spans[2];
  for (auto _ : state) {
    atlas_begin_frame(atlas);
    for (const ChatLine& line : log) benchmark::DoNotOptimize(layout_cached(cache, store, atlas, request_for(line, spans)));
    cache_end_frame(cache);
  }
}
BENCHMARK(BM_ChatLogCached)->Unit(benchmark::kMicrosecond);

// A busy channel: one new line a frame scrolls the oldest out.
void BM_ChatLogOneNewLinePerFrame(benchmark::State& state) {
  FontStore& store = fonts().store;
  GlyphAtlas atlas = make_atlas();
  LayoutCache cache;
  TextSpanInput spans[2];
  int first = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto log = make_log(first++);
    state.ResumeTiming();
    atlas_begin_frame(atlas);
    for (const ChatLine& line : log) benchmark::DoNotOptimize(layout_cached(cache, store, atlas, request_for(line, spans)));
    cache_end_frame(cache);
  }
}
BENCHMARK(BM_ChatLogOneNewLinePerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
