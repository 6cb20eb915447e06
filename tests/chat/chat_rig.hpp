#pragma once
// A world with the chat's resources and messages, a logged-in session that keeps every packet
// sent, a frame clock the test sets, and the chat systems run one at a time as the test asks.
#include "canvas/canvas.hpp"
#include "chat/balloons.hpp"
#include "chat/centre_notices.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_log.hpp"
#include "chat/macros.hpp"
#include "chatwin_core/post_gate.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "net/events.hpp"
#include "net/server_address.hpp"
#include "net/server.hpp"
#include "support/recording_session.hpp"
#include "ui/social.hpp"

#include <memory>
#include <string>
#include <vector>

namespace chat_test {

using namespace orv;

struct ChatRig {
  engine::World w;
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;

  ChatRig() {
    w.init_resource<chat::ChatLog>();
    w.init_resource<chat::Chat>();
    w.init_resource<chat::Notices>();
    w.init_resource<chat::Gms>();
    w.init_resource<chat::Macros>();
    w.init_resource<chat::ChatBoxShown>();
    w.init_resource<chatwin::PostGate>();
    w.init_resource<canvas::Typing>();
    w.init_resource<engine::Time>();
    w.init_resource<engine::ButtonInput<engine::KeyCode>>();
    w.init_resource<engine::ButtonInput<engine::MouseButton>>();
    w.add_message<chat::Said>();
    w.add_message<chat::SayTo>();
    w.add_message<chat::NpcSay>();
    w.add_message<chat::Gesture>();
    w.add_message<ui::Social>();
    w.add_message<net::NetEvent>();
    w.add_message<engine::KeyboardInput>();
    w.add_message<engine::MouseWheel>();
    w.insert_resource(test_support::recording_server(out, shared));
    canvas::Stats hero;
    hero.name = "Hero";
    hero.level = 50;
    w.insert_resource(hero);
  }

  chat::ChatLog& log() { return w.resource_mut<chat::ChatLog>(); }
  chat::Chat& chat() { return w.resource_mut<chat::Chat>(); }
  canvas::Stats& stats() { return w.resource_mut<canvas::Stats>(); }
  void at(float secs) {
    engine::Time& t = w.resource_mut<engine::Time>();
    t.elapsed_secs = secs;
    t.elapsed_secs_f64 = secs;
  }
  void run(void (*fn)(engine::World&)) {
    w.run_system(fn);
    w.flush();
  }
  std::vector<net::Packet> sent() { return test_support::drain(out); }
  // The messages of that type written since the last call.
  template <class M>
  std::vector<M> messages() {
    std::vector<M> all;
    for (const M& m : w.read<M>()) all.push_back(m);
    return all;
  }
  // The server's raw packet, as the session hands it on.
  void server_says(std::vector<std::uint8_t> bytes) { w.write(net::NetEvent{net::Raw{std::move(bytes)}}); }
  // Keys as the platform gives them: named keys, or typed text one character at a time.
  void key(engine::NamedKey named, bool repeat = false) {
    w.write(engine::KeyboardInput{engine::KeyCode::Unidentified, {named, {}}, engine::ButtonState::Pressed, {}, repeat, {}});
  }
  void type(const std::string& text) {
    for (char c : text) {
      const std::string ch(1, c);
      w.write(engine::KeyboardInput{engine::KeyCode::Unidentified, {engine::NamedKey::Character, ch},
                                    engine::ButtonState::Pressed, ch, false, {}});
    }
  }
};

// A C1 chat-style packet: head, size, code, the 10-byte name and the text.
inline std::vector<std::uint8_t> chat_packet(std::uint8_t code, const std::string& name, const std::string& text) {
  std::vector<std::uint8_t> p{0xC1, 0x00, code};
  for (std::size_t i = 0; i < 10; ++i) p.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
  p.insert(p.end(), text.begin(), text.end());
  p.push_back(0);
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

inline std::vector<std::uint8_t> notice_packet(std::uint8_t type, const std::string& text) {
  std::vector<std::uint8_t> p{0xC1, 0x00, 0x0D, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  p.insert(p.end(), text.begin(), text.end());
  p.push_back(0);
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

inline std::string bytes_of(const net::Packet& p) { return std::string(p.begin(), p.end()); }

}  // namespace chat_test
