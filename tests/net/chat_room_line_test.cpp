// A chat room against the test server's chat line: join, a line there and back, leave.
#include "net/chat_room_line.hpp"
#include "net/config.hpp"
#include "net/server.hpp"
#include "test_server.hpp"

#include "engine/net/socket.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orv::net {
namespace {

using namespace std::chrono_literals;

std::optional<ChatRoomEvent> next(engine::Receiver<ChatRoomEvent>& events) {
  auto got = events.recv_timeout(10s);
  if (!got.ok()) return std::nullopt;
  return std::move(*got);
}

TEST(ChatRoomLine, JoinTalkLeave) {
  set_server_proven();  // the line then uses key set 1, as the test server expects
  auto server = testing::TestServer::start({"--chat-port", "0", "--chat-set", "1"});
  ASSERT_TRUE(server);
  ASSERT_NE(server->chat_port, 0);
  auto [event_tx, event_rx] = engine::channel<ChatRoomEvent>();
  auto [line_tx, line_rx] = engine::channel<Packet>();
  ChatRoomStart start{std::move(event_tx), std::move(line_rx), "127.0.0.1", 7, 0x0102,
                      static_cast<std::uint16_t>(server->chat_port - kChatRoomBasePort), "127.0.0.1"};
  std::thread connection([s = std::move(start)]() mutable { chat_room_thread_main(std::move(s)); });

  auto members = next(event_rx);
  ASSERT_TRUE(members);
  ASSERT_TRUE(std::holds_alternative<ChatRoomMembers>(*members));
  EXPECT_EQ(std::get<ChatRoomMembers>(*members).members,
            (std::vector<std::pair<std::uint8_t, std::string>>{{0, "Friend"}}));

  // A line as the friends module builds it, with the default net.chat_room.line_key.
  line_tx.send(chat_room_say("abc", load_net_config()->chat_line_key));
  auto echoed = next(event_rx);
  ASSERT_TRUE(echoed);
  EXPECT_EQ(*echoed, (ChatRoomEvent{ChatRoomLine{0, "abc"}}));

  line_tx.reset();  // the friends module closes the room: leave, then the line ends
  auto closed = next(event_rx);
  ASSERT_TRUE(closed);
  EXPECT_TRUE(std::holds_alternative<ChatRoomClosed>(*closed));
  connection.join();

  auto sent = server->recorded_at_least("chat", 3);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], "c1 10 00 00 02 01 85 b0 b2 b2 b0 b2 b2 b0 b2 b2");  // "7" and zeros, ticket key b2 b0 b2
  EXPECT_EQ(sent[2], "c1 03 01");
}

// The owner drops the line's thread while its queue is still open (a room window's leave, the
// program's end): what is queued, then the goodbye, go out before the line closes.
TEST(ChatRoomLine, StoppingTheLineSaysGoodbyeFirst) {
  set_server_proven();
  auto server = testing::TestServer::start({"--chat-port", "0", "--chat-set", "1"});
  ASSERT_TRUE(server);
  auto [event_tx, event_rx] = engine::channel<ChatRoomEvent>();
  auto [line_tx, line_rx] = engine::channel<Packet>();
  engine::Worker line = start_chat_room({std::move(event_tx), std::move(line_rx), "127.0.0.1", 7, 3,
                                         static_cast<std::uint16_t>(server->chat_port - kChatRoomBasePort), "127.0.0.1"});
  ASSERT_TRUE(next(event_rx)) << "no member list";
  line_tx.send(chat_room_say("bye all", load_net_config()->chat_line_key));
  line.stop_and_join();
  auto sent = server->recorded_at_least("chat", 3);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].substr(0, 8), "c1 0c 04") << "the queued line";
  EXPECT_EQ(sent[2], "c1 03 01");
}

// A room server that never takes the handshake (its accept queue is full, so new handshakes are
// dropped): the line keeps trying as long as the system's own connect does, minutes, past any
// time-out of its own, until its owner stops it.
TEST(ChatRoomLine, ConnectHasNoTimeOutOfItsOwn) {
  auto listener = engine::net::listen_loopback(0, 0);
  ASSERT_TRUE(listener.ok());
  std::vector<engine::net::Socket> queued;
  for (int i = 0; i < 8; ++i) {
    auto c = engine::net::connect_resolved("127.0.0.1", listener->port, 200ms);
    if (!c.ok()) break;
    queued.push_back(std::move(*c));
  }
  auto [event_tx, event_rx] = engine::channel<ChatRoomEvent>();
  auto [line_tx, line_rx] = engine::channel<Packet>();
  engine::Worker line = start_chat_room({std::move(event_tx), std::move(line_rx), "127.0.0.1", 7, 1,
                                         static_cast<std::uint16_t>(listener->port - kChatRoomBasePort), "127.0.0.1"});
  EXPECT_FALSE(event_rx.recv_timeout(9s).ok()) << "the room gave up while the server might still answer";
  line.stop_and_join();
  auto closed = event_rx.try_recv();
  ASSERT_TRUE(closed.ok());
  EXPECT_TRUE(std::holds_alternative<ChatRoomClosed>(*closed));
}

TEST(ChatRoomLine, StrangeHostIsNotContacted) {
  auto [event_tx, event_rx] = engine::channel<ChatRoomEvent>();
  auto [line_tx, line_rx] = engine::channel<Packet>();
  chat_room_thread_main({std::move(event_tx), std::move(line_rx), "elsewhere.invalid", 7, 1, 0, "127.0.0.1"});
  auto got = event_rx.try_recv();
  ASSERT_TRUE(got.ok());
  EXPECT_TRUE(std::holds_alternative<ChatRoomClosed>(*got));
}

}  // namespace
}  // namespace orv::net
