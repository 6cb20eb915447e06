// The UI's frame work: laying out a screen of 2,000 nodes (also under windows' covers), and a
// 40-line chat log that gets a new line every frame (shaping, layout and the draw list).
#include "engine/text/system_fonts.hpp"
#include "engine/ui/ui_plugin.hpp"

#include <benchmark/benchmark.h>

#include <deque>
#include <string>

namespace {

using namespace engine;

struct Screen {
  World world;
  Entity root;

  Screen() {
    UiViewports viewports;
    viewports.managed = true;
    viewports.list.push_back({.physical_size = {1920.0f, 1080.0f}, .scale_factor = 1.5f});
    world.insert_resource(std::move(viewports));
    world.init_resource<UiScale>();
    world.init_resource<UiStack>();
    world.init_resource<UiDrawList>();
    TextPipeline& text = world.init_resource<TextPipeline>();
    text::set_default_font(text.fonts, *text::read_fallback_font(false));
    text::load_system_fallback(text.fonts);
    Node full;
    full.width = Val::percent(100);
    full.height = Val::percent(100);
    root = world.spawn(full);
  }
  void post_update() {
    world.run_system(ui_text_frame_start);
    world.run_system(ui_layout_system);
    world.run_system(ui_stack_system);
    world.run_system(ui_extract_system);
  }
  void layout_only() {
    world.run_system(ui_text_frame_start);
    world.run_system(ui_layout_system);
  }
};

// 20 panels (absolute), each a column of 9 rows, each row 10 flex cells with a background, a
// few with a picture box, border or label: 2,000 nodes or so, like a busy HUD.
void build_hud(Screen& s) {
  for (int p = 0; p < 20; ++p) {
    Node panel;
    panel.position_type = PositionType::Absolute;
    panel.left = Val::px(float(p % 5) * 250);
    panel.top = Val::px(float(p / 5) * 170);
    panel.width = Val::px(240);
    panel.flex_direction = FlexDirection::Column;
    panel.padding = UiRect::all(Val::px(4));
    panel.row_gap = Val::px(2);
    const Entity pe = s.world.spawn(panel, BackgroundColor{Color::linear_rgba(0, 0, 0, 0.7f)}, ChildOf{s.root});
    for (int r = 0; r < 9; ++r) {
      Node row;
      row.column_gap = Val::px(2);
      row.height = Val::px(16);
      const Entity re = s.world.spawn(row, ChildOf{pe});
      for (int c = 0; c < 10; ++c) {
        Node cell;
        cell.flex_grow = 1;
        cell.border = UiRect::all(Val::px(c % 4 == 0 ? 1.0f : 0.0f));
        const Entity ce = s.world.spawn(cell, BackgroundColor{Color::linear_rgb(0.2f, 0.2f, 0.3f)}, ChildOf{re});
        if (c % 4 == 0) s.world.insert(ce, BorderColor::all(colors::white));
        if (c == 9 && r % 3 == 0) s.world.insert(ce, Text{std::to_string(p * 100 + r)}, TextFont{.font_size = 10});
      }
    }
  }
}

void BM_Layout2000NodesFromScratch(benchmark::State& state) {
  Screen s;
  build_hud(s);
  s.post_update();
  float scale = 1.0f;
  for (auto _ : state) {
    // A new UiScale lays every node out again.
    scale = scale == 1.0f ? 1.0001f : 1.0f;
    s.world.resource_mut<UiScale>().scale = scale;
    s.layout_only();
  }
  state.counters["nodes"] = double(s.world.count<Node>());
}
BENCHMARK(BM_Layout2000NodesFromScratch)->Unit(benchmark::kMicrosecond);

void BM_Layout2000NodesOneCellChanged(benchmark::State& state) {
  Screen s;
  build_hud(s);
  s.post_update();
  Entity cell;
  for (auto [e, n] : s.world.query<const Node>(With<BackgroundColor>{})) cell = e;
  float w = 10;
  for (auto _ : state) {
    s.world.get_mut<Node>(cell)->min_width = Val::px(w = w == 10 ? 11 : 10);
    s.layout_only();
  }
}
BENCHMARK(BM_Layout2000NodesOneCellChanged)->Unit(benchmark::kMicrosecond);

void BM_Frame2000NodesUnchanged(benchmark::State& state) {
  Screen s;
  build_hud(s);
  s.post_update();
  for (auto _ : state) s.post_update();
  state.counters["quads"] = double(s.world.resource<UiDrawList>().cameras[0].quads.size());
  state.counters["batches"] = double(s.world.resource<UiDrawList>().cameras[0].batches.size());
}
BENCHMARK(BM_Frame2000NodesUnchanged)->Unit(benchmark::kMicrosecond);

// The same screen under three windows' covers (each over parts of several panels), as when a few
// windows stand open over the HUD: the draw list cuts the covered quads into pieces.
void BM_Frame2000NodesUnderThreeCovers(benchmark::State& state) {
  Screen s;
  build_hud(s);
  for (int k = 0; k < 3; ++k) {
    Node window;
    window.position_type = PositionType::Absolute;
    window.left = Val::px(100.0f + 400.0f * float(k));
    window.top = Val::px(100.0f + 150.0f * float(k));
    window.width = Val::px(375);
    window.height = Val::px(255);
    s.world.spawn(window, GlobalZIndex{0}, StackRank{k + 1}, UiCover{0});
  }
  s.post_update();
  for (auto _ : state) s.post_update();
  state.counters["quads"] = double(s.world.resource<UiDrawList>().cameras[0].quads.size());
}
BENCHMARK(BM_Frame2000NodesUnderThreeCovers)->Unit(benchmark::kMicrosecond);

// The chat box: a clipped column packed to the bottom with 40 lines, each a coloured name span
// and the message, wrapped at the box width.
struct ChatBox {
  Screen s;
  Entity box;
  std::deque<Entity> lines;
  int next = 0;

  ChatBox() {
    Node column;
    column.position_type = PositionType::Absolute;
    column.left = Val::px(10);
    column.bottom = Val::px(60);
    column.width = Val::px(360);
    column.height = Val::px(600);
    column.flex_direction = FlexDirection::Column;
    column.justify_content = JustifyContent::FlexEnd;
    column.overflow = Overflow::clip();
    box = s.world.spawn(column, BackgroundColor{Color::linear_rgba(0, 0, 0, 0.4f)}, ChildOf{s.root});
    for (int i = 0; i < 40; ++i) push();
  }
  void push() {
    static const char* const names[] = {"[Tarn] ", "Lysse: ", "[Guild] Orvik: ", "~Whisper~ Ka: ", "[System] "};
    static const char* const texts[] = {
        "anyone selling a blessed jewel? paying well \xE2\x99\xA5",
        "party for the lower caves, need one more healer \xE2\x80\x93 pm me",
        ("Caf\xC3\xA9 at the fountain in five minutes, bring the \xC3\xBC" "ber sword"),
        "ok",
        "the quick brown fox jumps over the lazy dog while the dragon sleeps in its lair beneath the hills",
    };
    const int i = next++;
    const Entity line = s.world.spawn(Node{}, Text{names[i % 5]}, TextFont{.font_size = 13},
                                      TextColor{Color::linear_rgb(1, 0.85f, 0.4f)}, ChildOf{box});
    s.world.spawn(TextSpan{std::string(texts[i % 5]) + " #" + std::to_string(i)}, TextColor{colors::white},
                  ChildOf{line});
    lines.push_back(line);
  }
};

void BM_ChatLogNewLineEveryFrame(benchmark::State& state) {
  ChatBox chat;
  chat.s.post_update();
  for (auto _ : state) {
    chat.s.world.despawn(chat.lines.front());
    chat.lines.pop_front();
    chat.push();
    chat.s.post_update();
  }
}
BENCHMARK(BM_ChatLogNewLineEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_ChatLogUnchangedFrame(benchmark::State& state) {
  ChatBox chat;
  chat.s.post_update();
  for (auto _ : state) chat.s.post_update();
  state.counters["quads"] = double(chat.s.world.resource<UiDrawList>().cameras[0].quads.size());
}
BENCHMARK(BM_ChatLogUnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
