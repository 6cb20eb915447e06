// The game-session thread: the connect dialogue with the server proof, the login loop, the
// writer thread, and the read loop of the character and world phases. The Server owns the
// session thread and the writer (Workers): a stop shuts the socket in use, which ends every
// blocking read and write, and the Server joins both when dropped.
#include "net/builders.hpp"
#include "net/config.hpp"
#include "net/dialogue.hpp"
#include "net/login.hpp"
#include "net/parse.hpp"
#include "net/server.hpp"
#include "net/socket_source.hpp"

#include "engine/crypto/crypto.hpp"
#include "engine/log/log.hpp"
#include "engine/os/thread.hpp"
#include "net/server_address.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <functional>
#include <stop_token>

namespace orv::net {
namespace {

// Passed to each connect call, so the attempt at a fallback address gets its own eight seconds.
constexpr auto kConnectTimeout = std::chrono::seconds(8);

using engine::net::Socket;

// The end of a session: a reason text, or nothing when the player was already told.
using Ending = std::optional<std::string>;

// Everything the session thread owns, moved into it at the start. Its destruction is itself a
// signal: dropping session_end disconnects the receiver that await_logout_answer waits on.
struct SessionThread {
  std::string address;
  engine::Sender<NetEvent> events;
  engine::Receiver<Packet> out_receiver;  // handed to the writer after login
  // The thread's own way into the same queue the game side fills, so its requests and
  // acknowledgements go out through the one writer, in order with the game's packets.
  engine::Sender<Packet> out;
  engine::Receiver<SessionCommand> commands;
  std::shared_ptr<SessionShared> shared;
  engine::Sender<int> session_end;  // held for the thread's whole life
  NetConfig config;
};

void publish(const SessionThread& t, NetEvent event) { t.events.send(std::move(event)); }
void status(const SessionThread& t, std::string text) { publish(t, Status{std::move(text)}); }

engine::Outcome<Socket> connect_with_fallback(const std::string& host, std::uint16_t port, const NetConfig& config,
                                              const std::stop_token& stop) {
  auto socket = engine::net::connect_resolved(host, port, kConnectTimeout, stop);
  // After a stop the first result is returned as it is, without trying the fallback; run_session
  // looks at the stop before it looks at the result.
  if (stop.stop_requested()) return socket;
  if (socket) return socket;
  if (auto fallback = fallback_for(host, config.connect_host, config.fallback_address)) {
    ORV_LOG(info, "orv_client::net", "net: {}:{} failed ({}), trying its fallback address {}:{}", host, port,
            socket.error, *fallback, port);
    return engine::net::connect_resolved(*fallback, port, kConnectTimeout, stop);
  }
  return socket;
}

// Writes a dialogue packet as it is (the connect line has no outgoing cipher).
std::optional<std::string> write_plain(const Socket& socket, const Packet& packet) {
  // The result is the error text, and nothing means success, which is why callers test it with "if
  // (auto e = ...)".
  auto written = engine::net::write_all(socket, packet);
  if (!written) return written.error;
  return std::nullopt;
}

// Commands: waits in one-second slices, watching the socket for the server's end meanwhile.
Expected<SessionCommand> next_session_command(engine::Receiver<SessionCommand>& commands, const Socket& socket,
                                              const std::stop_token& stop) {
  for (;;) {
    // The slice bounds how late a closed connection is noticed while the player is idle at a menu.
    auto got = commands.recv_timeout(std::chrono::seconds(1), stop);
    if (got.ok()) return std::move(*got);
    // No sender left and a requested stop end the wait alike; only a plain timeout goes on to look
    // at the socket.
    if (got.disconnected() || got.status == engine::RecvStatus::stopped) return Expected<SessionCommand>::fail("closed");
    (void)engine::net::set_read_timeout(socket, std::chrono::milliseconds(1));
    std::uint8_t byte;
    // Peeking leaves the byte for the next real read. The timeout of 1 ms around it keeps the look
    // from blocking, and it is removed again afterwards because the packet reads must wait without
    // limit.
    engine::net::ReadResult peeked = engine::net::peek(socket, std::span(&byte, 1));
    (void)engine::net::set_read_timeout(socket, std::nullopt);
    switch (peeked.status) {
      // Waiting data is not an end: it stays in the socket until a read_packet call takes it.
      case engine::net::ReadStatus::ok:
      case engine::net::ReadStatus::timed_out: continue;
      case engine::net::ReadStatus::closed: return Expected<SessionCommand>::fail("server closed the connection");
      default: return Expected<SessionCommand>::fail(peeked.error);
    }
  }
}

std::optional<SessionCommand> try_session_command(engine::Receiver<SessionCommand>& commands) {
  auto got = commands.try_recv();
  if (!got.ok()) return std::nullopt;
  return std::move(*got);
}

void writer_thread_main(engine::Receiver<Packet> out, Socket socket, PacketCipher cipher, const std::stop_token& stop) {
  // A write blocked on a full line ends when the session shuts the socket; a stop ends the wait.
  for (;;) {
    // Fails on a stop, or when no sender is left.
    auto got = out.recv(stop);
    if (!got.ok()) break;
    Packet& packet = *got;
    // Only the sending half is shut, so the server's answer to a logout can still be read.
    // Whatever was queued after the empty packet is not sent.
    if (packet.empty()) {
      (void)engine::net::shutdown(socket, engine::net::Shutdown::write);
      ORV_LOG(info, "orv_client::net", "net: our side of the game server line closed");
      break;
    }
    // Checked after the empty packet, so a muted line can still be left. Packets are taken from
    // the queue and dropped rather than kept for later.
    if (line_muted()) continue;
    // A packet refused (logged by encode_packet) leaves the line as it was: the next one goes.
    if (write_packet(cipher, socket, std::move(packet)).line_failed()) break;
  }
}

struct Line {
  Socket socket;
  LineCipher cipher;
  ByteSource source;
};

// The character and world phases; returns the reason the session ended.
std::string session_read_loop(SessionThread& t, Line& line, const std::stop_token& stop) {
  // False once the queue takes no more packets, for example because the writer has ended and
  // dropped its receiver; the session then ends as "closed".
  auto send_on_line = [&](Packet packet) { return t.out.send(std::move(packet)); };
  // One pass is a character phase followed by a world phase. Going back to the characters starts a
  // new pass, which asks the server for the list again.
  for (;;) {
    // Character phase.
    while (try_session_command(t.commands)) {
    }
    if (!send_on_line(character_list_request())) return "closed";
    std::optional<std::string> gates;
    Packet list_packet;
    // The gates notice may come before the list; it is kept until the list has been published.
    // Other packets seen here are dropped.
    for (;;) {
      auto packet = read_packet(line.cipher, line.source);
      if (!packet) return packet.error;
      if (auto text = gates_notice_text(*packet)) {
        gates = std::move(*text);
        continue;
      }
      if (has_code(*packet, 0xF3, 0x00)) {
        list_packet = std::move(*packet);
        break;
      }
    }
    // Published before parsing, so the raw packet is seen even when the list turns out unreadable
    // and ends the session.
    publish(t, Raw{list_packet});
    auto list = parse_character_list(list_packet);
    if (!list) return list.error;
    std::vector<KnownCharacter> characters = std::move(list->characters);
    std::uint8_t flags = list->list_flags;
    publish(t, character_list_event(characters, flags));
    if (gates) publish(t, Gates{*gates});

    std::optional<KnownCharacter> picked;
    Packet pick_answer;
    // Each request is followed by a read for its own answer, so only one is open at a time, and
    // further commands wait in the channel until it is settled.
    while (!picked) {
      auto command = next_session_command(t.commands, line.socket, stop);
      if (!command) return command.error;
      if (auto* create = std::get_if<CreateCommand>(&*command)) {
        if (!send_on_line(create_character_request(create->name, create->class_number))) return "closed";
        auto answer = read_packet_until(line.cipher, line.source, 0xF3, 0x01);
        if (!answer) return answer.error;
        if (auto made = parse_create_answer(*answer)) {
          // The list is kept up to date here instead of being requested again, and published whole
          // after each change.
          characters.push_back(std::move(*made));
          publish(t, character_list_event(characters, flags));
        } else {
          publish(t, CreateRefused{std::string(kCreateRefusedText)});
        }
      } else if (auto* remove = std::get_if<DeleteCommand>(&*command)) {
        if (!send_on_line(delete_character_request(remove->name, remove->phrase))) return "closed";
        auto answer = read_packet_until(line.cipher, line.source, 0xF3, 0x02);
        if (!answer) return answer.error;
        bool removed = false;
        if (delete_succeeded(*answer)) {
          // Needs both the server's consent and a matching name. A refusal changes nothing locally
          // but still goes out as the raw answer.
          removed = std::erase_if(characters, [&](const KnownCharacter& c) { return c.entry.name == remove->name; }) > 0;
        }
        publish(t, Raw{*answer});
        if (removed) publish(t, character_list_event(characters, flags));
      } else if (auto* pick = std::get_if<PickCommand>(&*command)) {
        auto found = std::find_if(characters.begin(), characters.end(),
                                  [&](const KnownCharacter& c) { return c.entry.name == pick->name; });
        // A name that is not in the list is ignored, without a request to the server.
        if (found == characters.end()) continue;
        if (!send_on_line(pick_request(pick->name))) return "closed";
        auto answer = read_packet_until(line.cipher, line.source, 0xF3, 0x03);
        if (!answer) return answer.error;
        // Copied out of the list, since the entry is needed together with the answer to build the
        // events of entering the world.
        picked = *found;
        pick_answer = std::move(*answer);
      }
      // A Login in the character phase has no effect.
    }
    auto entry = enter_world_events(pick_answer, *picked);
    if (!entry) return entry.error;
    // Raised before the entry events go out, so a feature that reacts to one of them can send at
    // once; queue() drops packets while this is false.
    t.shared->online = true;
    for (NetEvent& e : *entry) publish(t, std::move(e));

    // World phase.
    for (;;) {
      auto packet = read_packet(line.cipher, line.source);
      if (!packet) return packet.error;
      // Classified before anything is published: the two packets that end the world phase give
      // neither events nor a raw copy.
      WorldPacketAction action = classify_world_packet(*packet);
      if (action.kind == WorldPacketAction::Kind::back_to_characters) {
        // Packets the game side still tries to send are dropped until the next character has
        // entered.
        t.shared->online = false;
        break;
      }
      if (action.kind == WorldPacketAction::Kind::logged_out) {
        ORV_LOG(info, "orv_client::net", "net: logged out (type {}), closing the game server connection",
                action.logout_type);
        return "logged out";
      }
      // Queued before the events are published, so the acknowledgement goes ahead of whatever
      // features send in reaction to the teleport.
      if (action.answer_teleport && !send_on_line(teleport_answer_ack())) return "closed";
      // Parsed first because the packet is then moved into the raw event, which is published ahead
      // of the parsed ones.
      auto events = parse_server_packet(*packet);
      publish(t, Raw{std::move(*packet)});
      if (events) {
        for (NetEvent& e : *events) publish(t, std::move(e));
      }
    }
  }
}

// Shuts the socket down (both ways) when the session is asked to stop, which ends a blocking read
// or write on it. Declared after the socket, so it is gone before the socket closes.
struct StopShutsDown {
  // Destroying a stop_callback waits for a call running on another thread, so the socket reference
  // it captured stays valid for as long as the call needs it.
  std::stop_callback<std::function<void()>> callback;
  StopShutsDown(const std::stop_token& stop, const Socket& socket)
      : callback(stop, [&socket] { (void)engine::net::shutdown(socket, engine::net::Shutdown::both); }) {}
};

// Runs one session from start to end: the connect server's dialogue, the proof decision, the game
// connection, the login loop, the start of the writer, then the read loop. Every request in the
// dialogue is followed by reading its answer, as both sides speak in turn. A returned text becomes
// the offline reason; nothing is returned after a Refused event, which already told the player.
Ending run_session(SessionThread& t, const std::stop_token& stop) {
  auto [host, port] = net::parse_host_port(t.address);
  ORV_LOG(info, "orv_client::net", "net: connecting to {}:{}", host, port);
  status(t, "connecting");
  auto connect = connect_with_fallback(host, port, t.config, stop);
  // Looked at before the result, so a stop during connecting is not logged as a missing server.
  if (stop.stop_requested()) return "stopped";
  if (!connect) {
    ORV_LOG(warn, "orv_client::net", "net: no server at {}:{} ({})", host, port, connect.error);
    return "no server";
  }
  Socket connect_socket = std::move(*connect);
  StopShutsDown unblock_connect(stop, connect_socket);
  // Key set 0 belongs to the connect line; the game line takes set 1 further down.
  LineCipher connect_line{sending_keys(t.config, 0), receiving_keys(t.config, 0)};
  ByteSource connect_source = socket_source(connect_socket);
  auto read_connect = [&]() { return read_packet(connect_line, connect_source); };

  // The server speaks first. The greeting is read only to get it out of the way of the version
  // answer.
  if (auto greeting = read_connect(); !greeting) return greeting.error;
  if (auto e = write_plain(connect_socket, version_check_request())) return *e;
  auto version = read_connect();
  if (!version) return version.error;
  VersionAnswer answer = read_version_answer(*version, t.config.brand_mark);
  if (answer.too_old) {
    publish(t, Refused{*answer.too_old});
    return std::nullopt;
  }
  if (auto e = write_plain(connect_socket, server_list_request())) return *e;
  // Nothing in the list is used, but it has to be read, or the next read would take it for the
  // answer to the next request.
  if (auto list = read_connect(); !list) return list.error;

  std::string host_name = proof_host_name(host);
  std::uint16_t game_port = 0;
  bool signature_valid = false;
  // Either way the dialogue yields the game port. The proof request takes the place of the info
  // request; without the mark, signature_valid stays false and decide_server_proof judges by that.
  if (answer.brand_seen) {
    // Made anew for each session and handed to the check, which compares the answer with this very
    // request.
    Nonce nonce = make_nonce();
    if (auto e = write_plain(connect_socket, proof_request(nonce, host_name))) return *e;
    auto proof = read_connect();
    if (!proof) return proof.error;
    // Adapts the argument order: the check passes message, signature, key, while the crypto
    // function takes the key first.
    ProofVerifier verify = [](auto message, auto signature, auto key) {
      return engine::crypto::ecdsa_p256_verify(key, message, signature);
    };
    auto check = check_server_proof(*proof, nonce, host_name, t.config.label, t.config.public_key, verify);
    if (!check) return check.error;
    game_port = check->port;
    signature_valid = check->signature_valid;
  } else {
    if (auto e = write_plain(connect_socket, game_server_info_request())) return *e;
    auto info = read_connect();
    if (!info) return info.error;
    auto info_port = game_server_info_port(*info);
    if (!info_port) return info_port.error;
    game_port = *info_port;
  }
  // Decided before the game connection is opened, so a refused server is never sent a login.
  if (auto refusal = decide_server_proof(answer.brand_seen, signature_valid, host_name, t.config.official_hosts)) {
    publish(t, Refused{*refusal});
    return std::nullopt;
  }
  set_server_proven();

  // Same host as before, with the same fallback rule; only the port comes from the dialogue.
  auto game = connect_with_fallback(host, game_port, t.config, stop);
  if (stop.stop_requested()) return "stopped";
  if (!game) return game.error;
  Line line;
  line.socket = std::move(*game);
  // Built after the socket is in place: if a stop was already requested, the callback runs inside
  // this constructor and must find the game socket there.
  StopShutsDown unblock_line(stop, line.socket);
  (void)engine::net::set_nodelay(line.socket);
  {
    // The duplicate lets the Server's side shut the connection while this thread keeps its own
    // handle. If duplicating fails, the slot is left empty and close_socket_slot returns false.
    auto duplicate = engine::net::dup(line.socket);
    std::optional<Socket> old;
    {
      std::lock_guard lock(t.shared->socket_mutex);
      old.swap(t.shared->socket);
      if (duplicate) t.shared->socket = std::move(*duplicate);
    }
  }
  line.cipher = {sending_keys(t.config, 1), receiving_keys(t.config, 1)};
  line.source = socket_source(line.socket);
  // Connected is published only once the game server has greeted, not as soon as the socket is
  // open.
  if (auto greeting = read_packet_until(line.cipher, line.source, 0xF1, 0x00); !greeting) return greeting.error;
  publish(t, Connected{});
  status(t, "connected");

  // Login loop.
  for (;;) {
    auto command = next_session_command(t.commands, line.socket, stop);
    if (!command) return command.error;
    auto* login = std::get_if<LoginCommand>(&*command);
    // Picks, creates and deletes sent before login are dropped.
    if (!login) continue;
    bool logged_in = false;
    std::string refusal;
    // The names are tried in turn with the same password until one is accepted. Only the last
    // refusal reaches the player, after all of them have failed.
    for (const std::string& name : login_name_candidates(login->account)) {
      Packet request = login_request(name, login->password, t.config.login_key, t.config.client_serial);
      PacketWrite sent = write_packet(line.cipher.sending, line.socket, std::move(request));
      if (!sent.written()) return sent.error;  // no answer comes to a request that did not go
      auto reply = read_packet_until(line.cipher, line.source, 0xF1, 0x01);
      if (!reply) return reply.error;
      LoginAnswer result = login_answer(*reply);
      if (result.kind == LoginAnswer::Kind::short_reply) return result.text;
      if (result.kind == LoginAnswer::Kind::logged_in) {
        logged_in = true;
        break;
      }
      refusal = result.text;
    }
    // Wiped only after the loop, because every candidate's request needs it. The returns inside
    // the loop leave this to the command's destructor.
    wipe(login->password);
    if (logged_in) break;
    publish(t, Refused{refusal});
  }
  status(t, "logged in");

  // A handle of the writer's own, on the same connection: shutting line.socket still ends a write
  // blocked here.
  auto writer_socket = engine::net::dup(line.socket);
  if (!writer_socket) return writer_socket.error;
  // std::function wants a copyable callable: the move-only ends travel behind a shared pointer.
  struct WriterArgs {
    engine::Receiver<Packet> out;
    Socket socket;
    PacketCipher cipher;
  };
  // Packets queued before this point have waited in the channel. The sending cipher is copied with
  // its present state, so from now on everything must go out through the writer and not through
  // line.cipher.sending.
  auto args = std::make_shared<WriterArgs>(
      WriterArgs{std::move(t.out_receiver), std::move(*writer_socket), line.cipher.sending});
  engine::Worker writer = engine::start_worker("orv-net-writer", [args](std::stop_token writer_stop) {
    writer_thread_main(std::move(args->out), std::move(args->socket), args->cipher, writer_stop);
  });
  if (!writer.joinable()) {
    ORV_LOG(error, "orv_client::net", "failed to spawn thread");
    std::abort();
  }

  {
    // end_session looks into this slot under the same lock, from the thread that drops the Server.
    std::lock_guard lock(t.shared->writer_mutex);
    t.shared->writer = std::move(writer);  // the Server joins it, after the empty packet
  }

  std::string reason = session_read_loop(t, line, stop);
  // Covers every way out of the read loop, including read errors in the middle of the world phase.
  t.shared->online = false;
  // Also ends a write of the writer's that the server does not read.
  (void)engine::net::shutdown(line.socket, engine::net::Shutdown::both);
  return reason;
}

void session_thread_main(SessionThread t, const std::stop_token& stop) {
  Ending ending = run_session(t, stop);
  if (ending) {
    // After a leave the end was asked for, so it is only logged; otherwise the player sees it, for
    // example as "offline: no server".
    if (t.shared->left.load()) {
      ORV_LOG(info, "orv_client::net", "net: session over after we left ({})", *ending);
    } else {
      status(t, fmt::format("offline: {}", *ending));
    }
  }
  // Finds nothing when await_logout_answer or cut_line has already taken the socket.
  close_socket_slot(*t.shared);
  // Dropping t ends the queues; session_end reports the thread as gone.
}

}  // namespace

// Builds the channels between the two sides, gives each its ends and starts the thread. It returns
// without waiting for a connection; progress and failures arrive as events.
Server start_session(const std::string& address) {
  auto state = std::make_unique<ServerState>();
  auto [out_tx, out_rx] = engine::channel<Packet>();
  auto [command_tx, command_rx] = engine::channel<SessionCommand>();
  auto [event_tx, event_rx] = engine::channel<NetEvent>();
  auto [end_tx, end_rx] = engine::channel<int>();
  // Copied here and moved into the thread below, since both the game side and the session thread
  // send packets.
  state->out = out_tx;
  state->commands = std::move(command_tx);
  state->events = std::move(event_rx);
  state->session_end = std::move(end_rx);
  state->shared = std::make_shared<SessionShared>();
  state->host = net::parse_host_port(address).host;

  auto config = load_net_config();
  SessionThread thread{address, std::move(event_tx), std::move(out_rx), std::move(out_tx), std::move(command_rx),
                       state->shared, std::move(end_tx), config ? std::move(*config) : NetConfig{}};
  if (!config) {
    // Without usable keys there is no session: say why and end at once.
    ORV_LOG(error, "orv_client::net", "net: {}", config.error);
    // Queued before the thread's ends go out of scope, so take_events finds the reason although no
    // thread ever ran.
    thread.events.send(Status{fmt::format("offline: {}", config.error)});
    return Server(std::move(state));
  }
  auto shared_thread = std::make_shared<SessionThread>(std::move(thread));
  state->thread = engine::start_worker("orv-net-session", [shared_thread](std::stop_token stop) {
    // Moved out of the shared pointer into the function's own parameter, so the channel ends are
    // released when the session function returns, not when the worker's callable is destroyed.
    session_thread_main(std::move(*shared_thread), stop);
  });
  if (!state->thread.joinable()) {
    ORV_LOG(error, "orv_client::net", "failed to spawn thread");
    std::abort();
  }
  return Server(std::move(state));
}

}  // namespace orv::net
