/*
 * Gives the chat window's tests a world in which nothing moves by itself: a test sets the clock
 * with at(), changes the resources through the accessors and calls run() for the one system it
 * wants to see. The constructor puts in the resources and message types first, so a system can be
 * run straight away. The two free functions at the end build chat lines to push into the window's
 * state.
 */
#pragma once
// A world with the chat window's resources and messages, its files in a temporary folder, a frame
// clock the test sets, a hero named Hero, and the window's systems run one at a time.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "chat/macros.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/placement.hpp"
#include "chatwin/lines/intake.hpp"
#include "chatwin/lines/purges.hpp"
#include "chatwin_core/post_gate.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "engine/window/window.hpp"
#include "net/events.hpp"
#include "shell/test_env.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/social.hpp"

#include <string>
#include <vector>

namespace chatwin_test {

using namespace orv;

struct Rig {
  // Declared before the world because the constructor builds paths from it; members are destroyed
  // in reverse order, so the world is gone before the folder is.
  test::TempDir dir;
  engine::World w;

  Rig() {
    w.init_resource<chatwin::ChatWin>();
    w.init_resource<chatwin::Place>();
    w.init_resource<chatwin::PostGate>();
    w.init_resource<chatwin::Purges>();
    w.init_resource<chatwin::Intake>();
    // The window's files and the macro file below both live in the temporary folder, so tests
    // share no saved state.
    w.insert_resource(chatwin::Folder{dir.path()});
    w.init_resource<chat::ChatLog>();
    w.init_resource<chat::Macros>();
    w.insert_resource(chat::MacroFile{dir / "macro.txt"});
    w.init_resource<ui::Panes>();
    w.init_resource<ui::Fields>();
    w.init_resource<canvas::Typing>();
    w.init_resource<engine::Time>();
    w.init_resource<engine::ButtonInput<engine::KeyCode>>();
    w.init_resource<engine::ButtonInput<engine::MouseButton>>();
    w.add_message<ui::Social>();
    w.add_message<ui::Submit>();
    w.add_message<ui::Placed>();
    w.add_message<chat::Said>();
    w.add_message<net::NetEvent>();
    w.add_message<engine::MouseWheel>();
    canvas::Stats hero;
    hero.name = "Hero";
    hero.level = 50;
    w.insert_resource(hero);
  }

  chatwin::ChatWin& win() { return w.resource_mut<chatwin::ChatWin>(); }
  chat::ChatLog& log() { return w.resource_mut<chat::ChatLog>(); }
  ui::Fields& fields() { return w.resource_mut<ui::Fields>(); }
  // Sets the float and the double clock together, so a system gets the same time from either. The
  // other fields of Time stay as they are.
  void at(float secs) {
    engine::Time& t = w.resource_mut<engine::Time>();
    t.elapsed_secs = secs;
    t.elapsed_secs_f64 = secs;
  }
  // The flush applies what the system deferred, such as spawned entities, so that a query right
  // after run() finds it.
  void run(void (*fn)(engine::World&)) {
    w.run_system(fn);
    w.flush();
  }
  template <class M>
  std::vector<M> messages() {
    // Copies the messages out, so the result stays valid whatever is written to the world later.
    std::vector<M> all;
    for (const M& m : w.read<M>()) all.push_back(m);
    return all;
  }
  // The window state of a character in the world: its history loaded (empty).
  void in_world() { win().hero_name = "Hero"; }
  // The primary window, `width` x `height` pixels at scale 1.
  engine::Entity add_window(std::uint32_t width, std::uint32_t height) {
    // The entity is returned because tests place the cursor on this window and name it in their
    // wheel events.
    engine::Window window;
    window.resolution.physical_width = width;
    window.resolution.physical_height = height;
    return w.spawn(std::move(window), engine::PrimaryWindow{});
  }
};

// The parameters are not in the order of ChatLine's fields: the channel comes first here and last
// there. The clock text is "12:00" for every line, so only `secs` sets two lines apart in time.
inline chat::ChatLine line(std::uint32_t channel, std::string sender, std::string text, std::uint64_t secs = 1'000'000,
                           std::string peer = {}) {
  return chat::ChatLine{std::move(sender), std::move(peer), std::move(text), "12:00", secs, channel};
}

// Channel 9 is the whisper channel; `peer` is the other side of the talk.
inline chat::ChatLine whisper_line(std::string from, std::string peer, std::string text, std::uint64_t secs = 1'000'000) {
  return line(9, std::move(from), std::move(text), secs, std::move(peer));
}

}  // namespace chatwin_test
