#include "net/chat_room_line.hpp"

#include "net/config.hpp"
#include "net/server.hpp"
#include "net/socket_source.hpp"

#include "engine/log/log.hpp"
#include "engine/net/socket.hpp"
#include "engine/os/thread.hpp"

#include <cstdlib>

namespace orv::net {
namespace {

constexpr auto kKeepAlive = std::chrono::seconds(15);
constexpr auto kWriteTimeout = std::chrono::seconds(2);

engine::Worker start_or_abort(const char* name, std::function<void(std::stop_token)> fn) {
  engine::Worker worker = engine::start_worker(name, std::move(fn));
  if (!worker.joinable()) {
    ORV_LOG(error, "orv_client::net", "failed to spawn thread");
    std::abort();
  }
  return worker;
}

void chat_room_reader_main(engine::net::Socket socket, engine::Sender<ChatRoomEvent> events, LoginKey key) {
  ByteSource source = socket_source(socket);
  for (;;) {
    auto packet = read_chat_room_packet(source);
    if (!packet) {
      events.send(ChatRoomClosed{});
      return;
    }
    if (auto event = parse_chat_room_packet(*packet, key)) {
      if (!events.send(std::move(*event))) return;
    }
  }
}

}  // namespace

engine::Worker start_chat_room(ChatRoomStart start) {
  auto shared = std::make_shared<ChatRoomStart>(std::move(start));
  return start_or_abort("orv-chat-room",
                        [shared](std::stop_token stop) { chat_room_thread_main(std::move(*shared), stop); });
}

void chat_room_thread_main(ChatRoomStart start, std::stop_token stop) {
  auto config = load_net_config();
  if (!config) {
    ORV_LOG(warn, "orv_client::net", "net: chat room not opened: {}", config.error);
    start.events.send(ChatRoomClosed{});
    return;
  }
  // The host comes from a server packet: only our own servers get the ticket.
  if (!chat_room_host_allowed(start.host, start.game_host, config->official_hosts)) {
    ORV_LOG(warn, "orv_client::net", "net: chat room host {} is neither the game server nor one of ours, not connecting",
            start.host);
    start.events.send(ChatRoomClosed{});
    return;
  }
  std::uint16_t port = chat_room_port(start.world_offset);
  // No time-out of its own: the system's connect gives up by itself, and the owner's stop ends it.
  auto connected = engine::net::connect_resolved(start.host, port, std::nullopt, stop);
  if (!connected) {
    start.events.send(ChatRoomClosed{});
    return;
  }
  engine::net::Socket socket = std::move(*connected);
  (void)engine::net::set_nodelay(socket);
  // A room server that takes nothing ends a write after a while: leaving never waits for long.
  (void)engine::net::set_write_timeout(socket, kWriteTimeout);
  engine::Worker reader;  // joined below, after the socket is shut
  if (auto duplicate = engine::net::dup(socket)) {
    struct ReaderArgs {
      engine::net::Socket socket;
      engine::Sender<ChatRoomEvent> events;
      LoginKey key;
    };
    auto args = std::make_shared<ReaderArgs>(ReaderArgs{std::move(*duplicate), start.events, config->chat_line_key});
    reader = start_or_abort("orv-chat-reader", [args](std::stop_token) {
      chat_room_reader_main(std::move(args->socket), std::move(args->events), args->key);
    });
  }
  PacketCipher cipher = sending_keys(*config, server_proven() ? 1 : 0);
  // A refused packet (logged by encode_packet) leaves the line open.
  auto write = [&](Packet packet) { return !write_packet(cipher, socket, std::move(packet)).line_failed(); };
  if (write(chat_room_join(start.room, start.ticket, config->chat_ticket_key))) {
    for (;;) {
      auto next = start.outgoing.recv_timeout(kKeepAlive, stop);
      if (next.ok()) {
        if (!write(std::move(*next))) break;
      } else if (next.status == engine::RecvStatus::timed_out) {
        if (!write(chat_room_keep_alive())) break;
      } else {
        // The room is left (the queue closed, or the owner stopped the line): the goodbye goes
        // out before the line closes.
        (void)write(chat_room_leave());
        break;
      }
    }
  }
  (void)engine::net::shutdown(socket, engine::net::Shutdown::both);  // ends the reader's read
  reader.stop_and_join();
}

}  // namespace orv::net
