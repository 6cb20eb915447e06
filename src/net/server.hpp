#pragma once
// Server: the handle through which the game talks to one game session. start_session spawns the
// session thread and returns it; features send packets through it, the online systems drain its
// events. Dropping it leaves the session (a quit logout when online, then our side closed), then
// stops and joins the session thread: no session thread outlives its Server.
#include "net/events.hpp"
#include "net/framing.hpp"
#include "net/packet.hpp"

#include "engine/net/socket.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <string>
#include <variant>
#include <vector>

namespace orv::net {

// What the interface asks the session thread to do.
struct LoginCommand {
  std::string account;
  std::string password;
  ~LoginCommand() { wipe(password); }  // copies and moved-from husks alike
};
struct PickCommand { std::string name; };
struct CreateCommand { std::string name; std::uint8_t class_number = 0; };
struct DeleteCommand { std::string name; std::string phrase; };
using SessionCommand = std::variant<LoginCommand, PickCommand, CreateCommand, DeleteCommand>;

struct DropRequest {
  std::uint8_t x = 0, y = 0;
  Clock::time_point at;
};

// The cells and records shared by the game side and the session threads.
struct SessionShared {
  std::atomic<bool> online{false};
  std::atomic<bool> left{false};
  std::atomic<std::uint8_t> logout_mode{255};  // 255: no logout sent
  std::atomic<bool> waited{false};

  std::mutex socket_mutex;
  std::optional<engine::net::Socket> socket;  // a duplicate of the game socket

  std::mutex warp_mutex;
  std::optional<Clock::time_point> warp_requested_at;
  std::mutex drop_mutex;
  std::vector<DropRequest> drop_requests;
  std::mutex used_mutex;
  std::vector<std::uint8_t> used_slots;
  std::mutex waiting_mutex;
  std::optional<Clock::time_point> waiting_since;

  // The writer thread, handed over by the session thread once started. It ends on the empty
  // packet that leaving queues (or when stopped), so the Server joins it after the session.
  std::mutex writer_mutex;
  engine::Worker writer;
};

struct ServerState {
  engine::Sender<Packet> out;
  engine::Sender<SessionCommand> commands;
  std::shared_ptr<SessionShared> shared;
  std::mutex events_mutex;
  engine::Receiver<NetEvent> events;
  std::mutex session_end_mutex;
  engine::Receiver<int> session_end;  // disconnected once the session thread has ended
  std::string host;                   // the game server's host, for the chat-room rule
  engine::Worker thread;              // the session thread; empty for a session a test plays
};

struct Server {
  std::unique_ptr<ServerState> state;

  Server() = default;
  explicit Server(std::unique_ptr<ServerState> s) : state(std::move(s)) {}
  Server(Server&&) noexcept = default;
  Server& operator=(Server&& other) noexcept;
  ~Server();  // leaves the session: "connection dropped", waiting; then joins the session thread
};

// Starts the session thread for the connect server at `address`.
Server start_session(const std::string& address);

// Hands a command to the session thread (a Login also replaces the account slot).
void send_session_request(const Server& server, SessionCommand command);

// Every event the session has produced so far, in order (the online pump publishes them).
std::vector<NetEvent> take_events(const Server& server);

bool is_online(const Server& server);

// Guarded records.
void note_warp_request(const Server& server);
void clear_warp_request(const Server& server);
bool warp_requested_recently(const Server& server);
bool drop_requested_at(const Server& server, std::uint8_t x, std::uint8_t y);
std::vector<std::uint8_t> take_used_item_slots(const Server& server);
void start_answer_wait(const Server& server);
float answer_wait_secs(const Server& server);
bool close_socket_slot(SessionShared& shared);

// The account of the last Login, for the web-front jobs that act for it. Once the front has
// given a session token for it, the password is wiped and the token stands in for it (`secret`);
// a password is wiped when replaced or cleared.
struct AccountSlot {
  std::string account;
  std::string password;  // empty once a token is held
  std::string token;
  // The line a request's body carries for the account: "token:" and the token, else the password.
  std::string secret() const { return token.empty() ? password : "token:" + token; }
};
std::optional<AccountSlot> account_slot();
// Keeps the front's session token for `account` (if it is still the slot's) and wipes the password.
void keep_account_token(std::string_view account, std::string token);
void clear_account_slot();

// The send path: only while online (send_logout always sends). True when the packet was handed to
// the connection; false when it was dropped (not logged in, or the line already closed).
bool send_packet(const Server& server, Packet packet);
void send_logout(const Server& server, std::uint8_t type);
std::uint8_t await_logout_answer(const Server& server, std::string_view reason, bool wait);
void cut_line(const Server& server);
void mute_line();

// The shared builders, sent through the Server.
void send_step(const Server& server, std::uint8_t x, std::uint8_t y, std::uint8_t direction);
void send_attack(const Server& server, std::uint16_t target, std::uint8_t direction);
void send_skill_on_target(const Server& server, std::uint16_t skill, std::uint16_t target);
void send_skill_at_spot(const Server& server, std::uint16_t skill, std::uint8_t x, std::uint8_t y,
                        std::uint8_t rotation, std::uint16_t target);
void send_teleport(const Server& server, std::uint16_t gate, std::uint8_t x, std::uint8_t y);
void send_warp(const Server& server, std::uint16_t entry);
void send_talk(const Server& server, std::uint16_t npc);
void send_talk_end(const Server& server);
void send_pick_up(const Server& server, std::uint16_t index);
void send_use_item(const Server& server, std::uint8_t slot);
void send_item_use(const Server& server, std::uint8_t slot, std::uint8_t target_slot);
void send_drop_item(const Server& server, std::uint8_t x, std::uint8_t y, std::uint8_t slot);
void send_item_move(const Server& server, std::uint8_t from_store, std::uint8_t from_slot,
                    std::uint8_t to_store, std::uint8_t to_slot);
void send_shop_buy(const Server& server, std::uint8_t slot);
void send_sell_item(const Server& server, std::uint8_t slot);
void send_add_stat_point(const Server& server, std::uint8_t stat);
void send_alive_report(const Server& server, std::uint32_t millis, std::uint16_t attack_speed);
// False when the line did not go out (the session is not logged in).
bool send_chat_line(const Server& server, std::string_view name, std::string_view text);

// Set once a server passed the proof in this process (the chat-room line picks its keys by it).
bool server_proven();
void set_server_proven();

}  // namespace orv::net
