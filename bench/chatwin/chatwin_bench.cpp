// The chat window's frame with a full store: its views at their caps (4,900 lines over every
// group of channels, the most the window keeps) and 10 new lines a frame from the chat log (names,
// channels, posts and whispers mixed), the window open. The module's own systems of a frame, as
// the plugin orders them, without the interface's layout and drawing: on the desktop (the view
// column and line list rebuilt each frame) and in the phone layout (the line view, the strip and
// the sheet's motion).
#include "actors/names/marks.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "chat/macros.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/body.hpp"
#include "chatwin/desktop/frame.hpp"
#include "chatwin/desktop/placement.hpp"
#include "chatwin/input/clicks.hpp"
#include "chatwin/input/commands.hpp"
#include "chatwin/input/hints.hpp"
#include "chatwin/input/opening.hpp"
#include "chatwin/input/pointer.hpp"
#include "chatwin/input/sending.hpp"
#include "chatwin/lines/history_file.hpp"
#include "chatwin/lines/intake.hpp"
#include "chatwin/lines/notices.hpp"
#include "chatwin/lines/purges.hpp"
#include "chatwin/phone/banner.hpp"
#include "chatwin/phone/line_budget.hpp"
#include "chatwin/phone/phone_buttons.hpp"
#include "chatwin/phone/pinning.hpp"
#include "chatwin/phone/saved_tray.hpp"
#include "chatwin/phone/sheet_gestures.hpp"
#include "chatwin/phone/sheet_motion.hpp"
#include "chatwin/phone/sheet_place.hpp"
#include "chatwin/phone/strip.hpp"
#include "chatwin/phone/typing_row.hpp"
#include "chatwin_core/post_gate.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "engine/window/window.hpp"
#include "friends_core/messenger.hpp"
#include "net/events.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/social.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace orv;

// Sets up a world with a full chat window and plays the module's frame on it by calling its
// systems one after another, without an app or a schedule. Construction writes the old lines
// straight into the window's store; each frame instead pushes its new lines to the chat log, from
// which the window's intake has to fetch them. One running number makes the lines of both. The two
// benchmarks differ only in the layout flag, and each runs a first frame outside the timed loop.
struct Full {
  engine::World world;
  std::uint64_t next = 0;
  bool phone;

  explicit Full(bool phone_layout) : phone(phone_layout) {
    // The environment belongs to the whole process, so each run sets or clears the variable
    // itself: the desktop run then depends neither on a phone run before it nor on the shell that
    // started the bench. This comes before any resource is made or system run.
    if (phone) ::setenv("ORV_PHONE", "1", 1);
    else ::unsetenv("ORV_PHONE");
    engine::Window w;
    w.resolution.physical_width = 1280;
    w.resolution.physical_height = 960;
    world.spawn(w, engine::PrimaryWindow{});
    world.init_resource<chatwin::ChatWin>();
    world.init_resource<chatwin::Place>();
    world.init_resource<chatwin::PostGate>();
    world.init_resource<chatwin::Purges>();
    world.init_resource<chatwin::Intake>();
    // The process number in the name keeps two benches running at once out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("orv-bench-chatwin-" + std::to_string(::getpid()));
    world.insert_resource(chatwin::Folder{dir});
    world.init_resource<chatwin::HistoryWriter>();
    world.init_resource<chat::ChatLog>();
    world.init_resource<chat::Macros>();
    world.init_resource<ui::Panes>();
    world.init_resource<ui::Fields>();
    world.init_resource<canvas::Typing>();
    // The same name as win.hero_name, the name passed to add_window_line and one of the six in
    // line(), so a sixth of the lines come from the player's own character.
    world.init_resource<canvas::Stats>().name = "Hero";
    world.init_resource<friends::Messenger>();
    world.init_resource<actors::NameColors>();
    world.init_resource<engine::Time>();
    world.init_resource<engine::ButtonInput<engine::KeyCode>>();
    world.init_resource<engine::ButtonInput<engine::MouseButton>>();
    world.add_message<ui::Social>();
    world.add_message<ui::Submit>();
    world.add_message<ui::Placed>();
    world.add_message<chat::Said>();
    world.add_message<net::NetEvent>();
    world.add_message<engine::MouseWheel>();
    chatwin::ChatWin& win = world.resource_mut<chatwin::ChatWin>();
    win.hero_name = "Hero";
    // Every group of channels at its cap: 4,900 lines.
    const std::array<std::pair<std::uint32_t, int>, 10> fill = {
        {{0, 300}, {1, 300}, {2, 300}, {3, 250}, {4, 250}, {5, 250}, {6, 250}, {7, 2000}, {8, 500}, {9, 500}}};
    for (const auto& [channel, count] : fill)
      for (int i = 0; i < count; ++i) {
        chat::ChatLine l = line();
        l.channel = channel;
        l.peer = channel == 9 ? l.sender : std::string();
        chatwin::add_window_line(win, std::move(l), "Hero");
      }
    // The fill is not a change to be saved, so the first frame does not start out with one
    // pending.
    win.save_needed = false;
    // Runs the intake's cursor over the log before the first new line is pushed and drops the
    // result. The 4,900 lines never passed through the log, so only the lines pushed by frame()
    // come in that way.
    world.resource_mut<chat::ChatLog>().lines.take_new(world.resource_mut<chatwin::Intake>().cursor);
    world.resource_mut<ui::Panes>().open("chat_win", 8, 50, 480, 340);
  }

  chat::ChatLine line() {
    static const std::array<std::string, 6> names = {"Ysolde", "Brannoc", "Hero", "Rowan", "Aldric", "Mira"};
    static const std::array<std::string, 5> texts = {
        "anyone selling a blessed jewel? paying well",
        "party for the lower caves, need one more healer, pm me",
        "two axes and a very fine shield, cheap, come to the fountain",
        "ok",
        "the quick brown fox jumps over the lazy dog while the dragon sleeps",
    };
    const std::uint64_t i = next++;
    const auto channel = static_cast<std::uint32_t>(i % 10);
    const std::string& name = names[i % names.size()];
    return chat::ChatLine{name, channel == 9 ? names[(i + 1) % names.size()] : std::string(), texts[i % texts.size()] + " #" + std::to_string(i),
                          "12:00", 1'000'000 + i, channel};
  }

  void run(void (*fn)(engine::World&)) { world.run_system(fn); }

  void frame() {
    for (int k = 0; k < 10; ++k) world.resource_mut<chat::ChatLog>().lines.push(line());
    // Time moves by a fixed sixtieth of a second, whatever the frame really took, so anything
    // timed advances equally on a fast and a slow machine.
    engine::Time& t = world.resource_mut<engine::Time>();
    t.elapsed_secs += 1.0f / 60.0f;
    t.delta_secs = 1.0f / 60.0f;
    // The list's order is the order of execution: new lines are taken in before the body is drawn,
    // and the sheet is placed early but moved near the end. A system added here has to be a plain
    // function taking only the world, since the braced list needs one common type.
    for (auto fn : {chatwin::grant_line_on_enter, chatwin::grant_line_on_request, chatwin::start_purge_fetch, chatwin::apply_purges,
                    chatwin::chat_hotkey, chatwin::chat_window_commands, chatwin::post_chat_notices, chatwin::tap_outside_chat,
                    chatwin::place_chat_sheet, chatwin::chat_key_dot, chatwin::track_window_place, chatwin::take_new_lines,
                    chatwin::handle_window_clicks, chatwin::send_window_line, chatwin::scroll_chat_by_pointer,
                    chatwin::keep_line_in_budget, chatwin::chat_sheet_gestures, chatwin::autosave_chat_history,
                    chatwin::mirror_find_field, chatwin::draw_chat_frame, chatwin::draw_chat_body, chatwin::show_chat_tips,
                    chatwin::draw_line_placeholder, chatwin::draw_chat_strip, chatwin::draw_saved_tray, chatwin::pin_chat_view_upright,
                    chatwin::tint_pressed_parts, chatwin::fit_line_overflow, chatwin::update_typing_row, chatwin::draw_search_title,
                    chatwin::phone_chat_buttons, chatwin::show_whisper_banner, chatwin::move_chat_sheet, chatwin::pin_chat_head})
      run(fn);
    // Applies the work still deferred, then moves the messages on by a frame, once all systems
    // have had their turn to read them.
    world.flush();
    world.update_messages();
  }
};

// Called after the loop, so it shows the store as the last frame left it: a line count far from
// 4,900 means the timing was not of a full window.
void report(benchmark::State& state, Full& full) {
  const chatwin::ChatWin& win = full.world.resource<chatwin::ChatWin>();
  state.counters["lines"] = double(win.lines.size());
  state.counters["views"] = double(win.views.size());
}

void BM_DesktopWindowFullTenNewAFrame(benchmark::State& state) {
  Full full(false);
  full.frame();
  for (auto _ : state) full.frame();
  report(state, full);
}
BENCHMARK(BM_DesktopWindowFullTenNewAFrame)->Unit(benchmark::kMicrosecond);

void BM_PhoneSheetFullTenNewAFrame(benchmark::State& state) {
  Full full(true);
  full.frame();
  for (auto _ : state) full.frame();
  report(state, full);
}
BENCHMARK(BM_PhoneSheetFullTenNewAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
