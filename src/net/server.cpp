/*
 * Turns game actions into packets on the session's outgoing queue, hands back the events the
 * session thread produced, and takes a session down in order. Built packets pass through queue(),
 * which drops them while the session is not online; logouts go straight to the out channel. Small
 * records in SessionShared (warp, drops, used items, answer wait), each behind its own mutex,
 * remember what was asked for. Leaving happens once per session, guarded by the left flag, and
 * comes before the joins in end_session. The account slot and the proof flag belong to the
 * process, not to one session.
 */
#include "net/server.hpp"

#include "engine/log/log.hpp"
#include "net/builders.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

namespace orv::net {
namespace {

// How long a warp or drop request counts as recent: at 2999 ms it still does, at 3000 ms it no
// longer does.
constexpr auto kRecent = std::chrono::milliseconds(3000);

std::atomic<bool> g_server_proven{false};

std::mutex g_account_mutex;
std::optional<AccountSlot> g_account;

SessionShared& shared_of(const Server& server) { return *server.state->shared; }

bool online(const Server& server) { return server.state && shared_of(server).online.load(); }

bool queue(const Server& server, Packet packet) {
  // False covers three cases: no session, a session not in the world, and a channel that refuses
  // the packet.
  return online(server) && server.state->out.send(std::move(packet));
}

// Leaves the session as a dropped connection, then stops the session thread (which shuts its
// socket) and joins it.
void end_session(Server& server) {
  // Leaving comes first: it raises the left flag, so the session thread logs its end instead of
  // publishing an offline status, and it queues the empty packet that the writer ends on.
  await_logout_answer(server, "connection dropped", true);
  // Stopping the session shuts the connection; the writer gets a moment first to put what is
  // queued (a logout, say) on the line, or the server would never see it.
  const auto until = Clock::now() + std::chrono::milliseconds(500);
  // Polls every millisecond for up to 500 ms, taking the lock afresh each time so the session
  // thread can still hand its writer over in between.
  for (;;) {
    {
      std::lock_guard lock(server.state->shared->writer_mutex);
      if (server.state->shared->writer.finished()) break;
    }
    if (Clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Joined before the writer is taken out of the shared slot, because until it has ended this
  // thread may still be storing one there.
  server.state->thread.stop_and_join();
  engine::Worker writer;
  {
    std::lock_guard lock(server.state->shared->writer_mutex);
    // Moved out under the lock but joined after it, so the mutex is not held during the join.
    writer = std::move(server.state->shared->writer);
  }
  writer.stop_and_join();  // the empty packet queued above comes first: our side is closed
}

}  // namespace

Server& Server::operator=(Server&& other) noexcept {
  if (this != &other) {
    // The session already held is left and joined before its state is replaced. This can take a
    // second or more when the server does not answer the logout.
    if (state) end_session(*this);
    state = std::move(other.state);
  }
  return *this;
}

Server::~Server() {
  if (state) end_session(*this);
}

void send_session_request(const Server& server, SessionCommand command) {
  // The slot is filled before the command is given away, and also when the Server holds no
  // session.
  if (auto* login = std::get_if<LoginCommand>(&command)) {
    std::lock_guard lock(g_account_mutex);
    if (g_account) wipe(g_account->password);
    g_account = AccountSlot{login->account, login->password};
  }
  if (server.state) server.state->commands.send(std::move(command));
}

std::optional<AccountSlot> account_slot() {
  std::lock_guard lock(g_account_mutex);
  return g_account;
}

void keep_account_token(std::string_view account, std::string token) {
  std::lock_guard lock(g_account_mutex);
  // A token that comes back after another account has logged in is dropped, as is an empty one;
  // the slot then keeps its password.
  if (!g_account || g_account->account != account || token.empty()) return;
  wipe(g_account->password);
  g_account->password.clear();
  g_account->token = std::move(token);
}

void clear_account_slot() {
  std::lock_guard lock(g_account_mutex);
  if (g_account) wipe(g_account->password);
  g_account.reset();
}

std::vector<NetEvent> take_events(const Server& server) {
  std::vector<NetEvent> events;
  if (!server.state) return events;
  // Held over the whole drain, so two callers cannot interleave and each gets its events in order.
  std::lock_guard lock(server.state->events_mutex);
  for (;;) {
    auto got = server.state->events.try_recv();
    if (!got) break;
    events.push_back(std::move(*got));
  }
  return events;
}

bool is_online(const Server& server) { return online(server); }

void note_warp_request(const Server& server) {
  auto& s = shared_of(server);
  std::lock_guard lock(s.warp_mutex);
  s.warp_requested_at = Clock::now();
}

void clear_warp_request(const Server& server) {
  auto& s = shared_of(server);
  std::lock_guard lock(s.warp_mutex);
  s.warp_requested_at.reset();
}

bool warp_requested_recently(const Server& server) {
  auto& s = shared_of(server);
  std::lock_guard lock(s.warp_mutex);
  return s.warp_requested_at && Clock::now() - *s.warp_requested_at < kRecent;
}

bool drop_requested_at(const Server& server, std::uint8_t x, std::uint8_t y) {
  auto& s = shared_of(server);
  std::lock_guard lock(s.drop_mutex);
  auto now = Clock::now();
  // A match does not remove the record, so one request answers for its cell until it ages out.
  return std::any_of(s.drop_requests.begin(), s.drop_requests.end(),
                     [&](const DropRequest& d) { return d.x == x && d.y == y && now - d.at < kRecent; });
}

std::vector<std::uint8_t> take_used_item_slots(const Server& server) {
  auto& s = shared_of(server);
  std::lock_guard lock(s.used_mutex);
  return std::exchange(s.used_slots, {});
}

void start_answer_wait(const Server& server) {
  if (!online(server)) return;
  auto last = last_packet_time();
  auto& s = shared_of(server);
  std::lock_guard lock(s.waiting_mutex);
  // A running wait is not restarted by further actions. With a wait from 10.0 s and the last
  // packet at 9.8 s, a step at 12.0 s leaves 10.0 in place; once a packet arrives at 12.5 s, the
  // next action starts a new wait.
  if (!s.waiting_since || (last && *last >= *s.waiting_since)) s.waiting_since = Clock::now();
}

float answer_wait_secs(const Server& server) {
  auto last = last_packet_time();
  auto& s = shared_of(server);
  std::lock_guard lock(s.waiting_mutex);
  // Any packet since the start of the wait counts as an answer, whatever it holds, and brings the
  // result back to 0.
  if (s.waiting_since && (!last || *last < *s.waiting_since)) {
    return std::chrono::duration<float>(Clock::now() - *s.waiting_since).count();
  }
  return 0.0f;
}

bool close_socket_slot(SessionShared& shared) {
  std::optional<engine::net::Socket> socket;
  {
    std::lock_guard lock(shared.socket_mutex);
    // Taking the socket out under the lock gives it to exactly one caller; a second call finds the
    // slot empty and returns false. The shutdown below acts on the connection itself, so it also
    // ends a read blocked on the session's own handle.
    socket.swap(shared.socket);
  }
  if (!socket || !socket->valid()) return false;
  (void)engine::net::shutdown(*socket, engine::net::Shutdown::both);
  socket->close();
  return true;
}

bool send_packet(const Server& server, Packet packet) { return queue(server, std::move(packet)); }

void send_logout(const Server& server, std::uint8_t type) {
  if (!server.state) return;
  // Sent past the online check of queue(), so a logout also goes out from the character phase.
  server.state->out.send(logout_packet(type));
  // Lowered after the logout is queued, so packets from the other send functions are dropped from
  // here on.
  shared_of(server).online = false;
  ORV_LOG(info, "orv_client::net", "net: logout sent (type {})", type);
  // Switching characters keeps the session: logout_mode stays 255 and left stays unset, so a real
  // leave can still follow.
  if (type == kLogoutSwitchCharacter) return;
  shared_of(server).logout_mode = type;
  await_logout_answer(server, type == kLogoutQuit ? "quit" : "back to the server list", false);
}

std::uint8_t await_logout_answer(const Server& server, std::string_view reason, bool wait) {
  if (!server.state) return 255;
  auto& s = shared_of(server);
  // Only the first caller gets in. After a quit through send_logout, the later call from
  // end_session skips this block and goes on to the waiting part.
  if (!s.left.exchange(true)) {
    bool was_online = s.online.exchange(false);
    // A logout is added only for a session that was in the world and has not sent one yet.
    if (was_online && s.logout_mode.load() == 255) {
      server.state->out.send(logout_packet(kLogoutQuit));
      s.logout_mode = kLogoutQuit;
      ORV_LOG(info, "orv_client::net", "net: leaving the world ({}): logout sent (type 0)", reason);
    }
    server.state->out.send(Packet{});  // the writer closes our side of the line
  }
  std::uint8_t mode = s.logout_mode.load();
  // For the server list the socket is not closed here; the caller returns at once even when it
  // asked to wait.
  if (!wait || mode == kLogoutServerList) return mode;
  if (s.waited.exchange(true)) return mode;
  if (mode == kLogoutQuit) {
    auto start = Clock::now();
    std::unique_lock lock(server.state->session_end_mutex);
    // In this file's use the wait ends by disconnection, when the session thread drops its sender,
    // not by a value; one second is the limit.
    auto got = server.state->session_end.recv_timeout(std::chrono::seconds(1));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (got.disconnected()) {
      ORV_LOG(info, "orv_client::net", "net: the server let us go in {} ms ({})", ms, reason);
    } else {
      ORV_LOG(info, "orv_client::net", "net: no answer to the logout in {} ms ({}), closing anyway", ms, reason);
    }
  }
  if (close_socket_slot(s)) ORV_LOG(info, "orv_client::net", "net: game server connection closed ({})", reason);
  return mode;
}

void cut_line(const Server& server) {
  // Neither left nor logout_mode is touched, so the session thread reports this end as an offline
  // status, like a connection lost by itself.
  if (server.state && close_socket_slot(shared_of(server))) {
    ORV_LOG(info, "orv_client::net", "net: line cut (no logout, as a server gone)");
  }
}

void mute_line() {
  set_line_muted();
  ORV_LOG(info, "orv_client::net", "net: line muted (nothing in or out, the socket open, as a network gone)");
}

void send_step(const Server& server, std::uint8_t x, std::uint8_t y, std::uint8_t direction) {
  // The wait starts before the packet is queued, so a quick answer cannot be dated earlier than
  // the wait it should end.
  start_answer_wait(server);
  queue(server, step_packet(x, y, direction));
}

void send_attack(const Server& server, std::uint16_t target, std::uint8_t direction) {
  start_answer_wait(server);
  queue(server, attack_packet(target, direction));
}

void send_skill_on_target(const Server& server, std::uint16_t skill, std::uint16_t target) {
  start_answer_wait(server);
  queue(server, skill_on_target_packet(skill, target));
}

void send_skill_at_spot(const Server& server, std::uint16_t skill, std::uint8_t x, std::uint8_t y,
                        std::uint8_t rotation, std::uint16_t target) {
  queue(server, skill_at_spot_packet(skill, x, y, rotation, target));
}

void send_teleport(const Server& server, std::uint16_t gate, std::uint8_t x, std::uint8_t y) {
  // Noted before queueing, so the record is already there when the answer arrives.
  note_warp_request(server);
  queue(server, teleport_packet(gate, x, y));
}

void send_warp(const Server& server, std::uint16_t entry) {
  ORV_LOG(info, "orv_client::net", "net: warp request, Move list entry {}", entry);
  note_warp_request(server);
  queue(server, warp_packet(entry));
}

void send_talk(const Server& server, std::uint16_t npc) { queue(server, talk_packet(npc)); }
void send_talk_end(const Server& server) { queue(server, talk_end_packet()); }
void send_pick_up(const Server& server, std::uint16_t index) { queue(server, pick_up_packet(index)); }

void send_use_item(const Server& server, std::uint8_t slot) {
  {
    auto& s = shared_of(server);
    std::lock_guard lock(s.used_mutex);
    // Holds at most 16 slots between two takes; the use of a 17th item is still sent, just not
    // recorded.
    if (s.used_slots.size() < 16) s.used_slots.push_back(slot);
  }
  queue(server, use_item_packet(slot));
}

void send_item_use(const Server& server, std::uint8_t slot, std::uint8_t target_slot) {
  queue(server, item_use_packet(slot, target_slot));
}

void send_drop_item(const Server& server, std::uint8_t x, std::uint8_t y, std::uint8_t slot) {
  auto& s = shared_of(server);
  std::lock_guard lock(s.drop_mutex);
  auto now = Clock::now();
  // Old records are cleared only here, when a new one is added, which keeps the list from growing
  // over a long session.
  std::erase_if(s.drop_requests, [&](const DropRequest& d) { return now - d.at >= kRecent; });
  s.drop_requests.push_back({x, y, now});
  queue(server, drop_item_packet(x, y, slot));
}

void send_item_move(const Server& server, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t e) {
  queue(server, item_move_packet(a, b, c, e));
}
void send_shop_buy(const Server& server, std::uint8_t slot) { queue(server, shop_buy_packet(slot)); }
void send_sell_item(const Server& server, std::uint8_t slot) { queue(server, sell_item_packet(slot)); }
void send_add_stat_point(const Server& server, std::uint8_t stat) { queue(server, add_stat_point_packet(stat)); }
void send_alive_report(const Server& server, std::uint32_t millis, std::uint16_t attack_speed) {
  queue(server, alive_report_packet(millis, attack_speed));
}

bool send_chat_line(const Server& server, std::string_view name, std::string_view text) {
  // A move command typed in chat asks for a warp as send_warp does, so it leaves the same record.
  if (is_move_command(text)) note_warp_request(server);
  return queue(server, chat_line_packet(name, text));
}

bool server_proven() { return g_server_proven.load(); }
void set_server_proven() { g_server_proven.store(true); }

}  // namespace orv::net
