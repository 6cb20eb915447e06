// The chat panel's frame with a busy chat: 200 lines in the bottom box and 10 new lines a frame
// (names, channels, posts and whispers mixed), the box in frame mode at its tallest page (15
// rows). The chat's own work (the messages into the model, the box rebuilt, the line colours),
// and the same with the interface's text shaping, layout and draw list of the panel.
#include "chat/chat_box.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_log.hpp"
#include "chat/chat_panel.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/text/system_fonts.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"
#include "ui/social.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

using namespace orv;

// Builds a world by hand with the chat panel in it and runs the panel's systems on it, frame by
// frame. Construction inserts the resources, spawns the panel, places its box and fills the log;
// the log and the message counter then carry over from one frame to the next. A frame adds lines,
// rebuilds and colours the box, and on request goes on to the interface's systems. Both benchmarks
// run one frame before the timed loop, so the first build of the box is not measured.
struct Busy {
  engine::World world;
  std::uint64_t next = 0;

  explicit Busy(bool with_ui) {
    engine::Window w;
    w.resolution.physical_width = 1280;
    w.resolution.physical_height = 960;
    world.spawn(w, engine::PrimaryWindow{});
    world.init_resource<chat::ChatLog>();
    world.init_resource<chat::Chat>();
    world.init_resource<chat::ChatBoxShown>();
    world.init_resource<canvas::Typing>();
    world.init_resource<engine::ButtonInput<engine::MouseButton>>();
    world.add_message<ui::Social>();
    // The interface's resources are inserted only in this case and frame(true) runs the systems
    // that work on them, so the flag given here has to match the one given to frame. The viewport
    // repeats the window's 1280 by 960.
    if (with_ui) {
      engine::UiViewports viewports;
      viewports.managed = true;
      viewports.list.push_back({.physical_size = {1280.0f, 960.0f}, .scale_factor = 1.0f});
      world.insert_resource(std::move(viewports));
      world.init_resource<engine::UiScale>();
      world.init_resource<engine::UiStack>();
      world.init_resource<engine::UiDrawList>();
      engine::TextPipeline& text = world.init_resource<engine::TextPipeline>();
      engine::text::set_default_font(text.fonts, *engine::text::read_fallback_font(false));
      engine::text::load_system_fallback(text.fonts);
    }
    chat::spawn_chat_panel(world);
    // Where the HUD's canvas layout puts the box at this window size (scale 2).
    for (auto [e] : world.query<>(engine::With<chat::LogBox>{})) {
      // Changes a copy of the node and inserts it back, so the fields not set here keep what they
      // had. The box becomes 554 by 450 at (8, 310), its lower edge at 760 of the window's 960.
      engine::Node n = *world.get<engine::Node>(e);
      n.left = engine::Val::px(8);
      n.top = engine::Val::px(2 * 155);
      n.width = engine::Val::px(2 * 277);
      n.height = engine::Val::px(2 * 225);
      world.insert(e, n);
    }
    chat::ChatLog& log = world.resource_mut<chat::ChatLog>();
    log.box_open = true;
    log.page_rows = 15;
    for (int i = 0; i < 200; ++i) add();
  }

  void add() {
    static const std::array<std::string, 6> names = {"Ysolde", "Brannoc", "[POST]", "Rowan", "Aldric", "Mira"};
    static const std::array<std::string, 5> texts = {
        "anyone selling a blessed jewel? paying well",
        "party for the lower caves, need one more healer, pm me",
        "Rowan: [#selling] two axes and a very fine shield, cheap, come to the fountain",
        "ok",
        "the quick brown fox jumps over the lazy dog while the dragon sleeps",
    };
    static const std::array<chat::ChatKind, 5> kinds = {chat::ChatKind::Normal, chat::ChatKind::Whisper, chat::ChatKind::Normal,
                                                       chat::ChatKind::Party, chat::ChatKind::Guild};
    // Kinds and texts both repeat every 5 messages, so a text comes with the same kind each time,
    // while names repeat every 6. "[POST]" therefore meets the "Rowan: [#selling]" text only when
    // i % 30 is 2; message 7 has that text too, but from Brannoc. The number at the end keeps
    // every line distinct.
    const std::uint64_t i = next++;
    chat::add_chat_message(world.resource_mut<chat::ChatLog>(), kinds[i % kinds.size()], names[i % names.size()], "",
                           texts[i % texts.size()] + " #" + std::to_string(i));
  }

  void frame(bool with_ui) {
    for (int k = 0; k < 10; ++k) add();
    world.run_system(chat::draw_chat_box);
    // Applies what the rebuild deferred before the colouring looks at the lines.
    world.flush();
    world.run_system(chat::colour_box_lines);
    if (!with_ui) return;
    world.run_system(engine::ui_text_frame_start);
    world.run_system(engine::ui_layout_system);
    world.run_system(engine::ui_stack_system);
    world.run_system(engine::ui_extract_system);
  }
};

void BM_ChatPanel200LinesTenNewAFrame(benchmark::State& state) {
  Busy busy(false);
  busy.frame(false);
  for (auto _ : state) busy.frame(false);
  // Read once after the loop, so the counters describe the last frame.
  state.counters["box_lines"] = double(busy.world.resource<chat::ChatLog>().box_lines.size());
  state.counters["shown"] = double(busy.world.resource<chat::ChatBoxShown>().lines);
}
BENCHMARK(BM_ChatPanel200LinesTenNewAFrame)->Unit(benchmark::kMicrosecond);

void BM_ChatPanel200LinesTenNewAFrameWithLayout(benchmark::State& state) {
  Busy busy(true);
  busy.frame(true);
  for (auto _ : state) busy.frame(true);
  state.counters["shown"] = double(busy.world.resource<chat::ChatBoxShown>().lines);
}
BENCHMARK(BM_ChatPanel200LinesTenNewAFrameWithLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
