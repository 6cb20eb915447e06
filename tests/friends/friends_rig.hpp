#pragma once
// A headless world with the toolkit and FriendsPlugin in the world screen: server packets go in as
// raw NetEvents, the packets the messenger sends come out of a recording session, the chat rooms
// connect to channel ends the test holds, and the game texts are made-up ones.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "friends/act.hpp"
#include "friends/friends_plugin.hpp"
#include "friends/rooms.hpp"
#include "friends_core/messenger.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace friends_test {

namespace friends = orv::friends;
using orv::net::Packet;

// Every game text a test reads is "<number>", so a test sees which text went where.
inline void provide_texts() {
  orv::item_info::GameTextTable table;
  for (std::uint32_t n : {228u, 229u, 423u}) table[n] = "t" + std::to_string(n);
  for (std::uint32_t n = 990; n <= 1075; ++n) table[n] = "t" + std::to_string(n);
  table[1042] = "Server %2d";
  table[1046] = "t1046 %d";
  table[1054] = "Letter: %s";
  table[1014] = "From %s on %s at %s";
  table[1016] = "Re: %s";
  table[1071] = "Write (%d)";
  table[1072] = "%d of %d letters";
  (void)orv::item_info::provide_game_text_table(std::move(table));
}

// The far ends of one room's connection.
struct RoomEnds {
  orv::friends::RoomDial dial;
  engine::Receiver<Packet> sent;
  engine::Sender<orv::net::ChatRoomEvent> events;
};
struct Dialled {
  std::vector<std::shared_ptr<RoomEnds>> rooms;
};

struct FriendsRig : toolkit_test::Toolkit {
  engine::Receiver<Packet> out;
  std::shared_ptr<orv::net::SessionShared> shared;
  std::shared_ptr<Dialled> dialled = std::make_shared<Dialled>();

  explicit FriendsRig(std::uint32_t width = 640, std::uint32_t height = 480) : toolkit_test::Toolkit(false, width, height) {
    provide_texts();
    app.add_plugins(friends::FriendsPlugin{});
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    world().init_resource<orv::chat::ChatLog>();
    world().insert_resource(orv::canvas::Stats{});
    world().resource_mut<orv::canvas::Stats>().name = "Hero";
    world().resource_mut<orv::canvas::Stats>().level = 50;
    world().insert_resource(test_support::recording_server(out, shared));
    std::shared_ptr<Dialled> d = dialled;
    world().insert_resource(friends::RoomConnector{[d](const friends::RoomDial& dial) {
      auto [out_tx, out_rx] = engine::channel<Packet>();
      auto [event_tx, event_rx] = engine::channel<orv::net::ChatRoomEvent>();
      d->rooms.push_back(std::make_shared<RoomEnds>(RoomEnds{dial, std::move(out_rx), std::move(event_tx)}));
      return friends::RoomLink{std::move(out_tx), std::move(event_rx), {}};
    }});
    go(orv::screen::Screen::Playing);
  }

  friends::Messenger& messenger() { return world().resource_mut<friends::Messenger>(); }
  const friends::Messenger& seen() { return world().resource<friends::Messenger>(); }
  orv::ui::Panes& panes() { return world().resource_mut<orv::ui::Panes>(); }
  orv::ui::Asks& asks() { return world().resource_mut<orv::ui::Asks>(); }

  // The server's packets, each read in the next frame.
  void server(std::initializer_list<Packet> packets) {
    for (const Packet& p : packets) world().write(orv::net::NetEvent{orv::net::Raw{p}});
    frame();
  }
  std::vector<Packet> sent() { return test_support::drain(out); }
  std::vector<std::string> notices() {
    std::vector<std::string> out_texts;
    for (const auto& n : world().resource<orv::chat::ChatLog>().notice_ring) out_texts.push_back(n.text);
    return out_texts;
  }
  // The hit area carrying the record, pressed for a frame; false when none is drawn.
  bool press(const orv::friends::Act& act);
  void wait(float secs) {
    for (float t = 0.0f; t < secs - 1e-3f; t += 0.1f) frame();
  }
  std::vector<std::string> boxes() {
    std::vector<std::string> texts;
    for (const orv::ui::Ask& a : world().resource<orv::ui::Asks>().queue) texts.push_back(a.text);
    return texts;
  }
};

// Packet builders of the server's side.
Packet with_name(std::initializer_list<std::uint8_t> head, std::string_view name, std::initializer_list<std::uint8_t> tail = {});
Packet friend_list(std::uint8_t waiting, std::uint8_t box, std::vector<std::pair<std::string, std::uint8_t>> friends);
Packet letter(std::uint16_t id, std::string_view sender, std::string_view date, std::string_view title, std::uint8_t state);
Packet letter_text(std::uint16_t id, std::string_view text);
Packet room_answer(std::uint16_t room, std::uint32_t ticket, std::string_view friend_name, std::uint8_t result = 1);

}  // namespace friends_test
