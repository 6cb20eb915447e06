#pragma once
// The web jobs' way back to the frame loop: one channel of replies that every job of this module
// writes into, drained once a frame; and the account-status check of the login screen, whose
// answer reaches the login screen as an AccountStatus message. The registration of the login
// screen answers through the same channel, as a Registered message.
#include "engine/core/app.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

namespace orv::web {

struct NewsReply {  // the body of a 200 answer to GET /news
  std::string text;
};
struct SeenReply {  // the number of a 200 answer to POST /seen
  std::uint32_t id = 0;
};
struct RegisteredReply {  // the answer to the registration, whatever its status (0: none came)
  std::uint16_t status = 0;
  std::string text;
};
struct StatusReply {  // the status word of a POST /auth/status answer
  std::string word;
};
using WebReply = std::variant<NewsReply, SeenReply, RegisteredReply, StatusReply>;

struct WebReplies {
  engine::Sender<WebReply> sender;
  engine::Receiver<WebReply> receiver;
};
WebReplies make_web_replies();

// The web jobs of this module: joined (and their requests stopped) when the App is dropped.
struct WebJobs {
  engine::WorkerSet workers;
};
// Starts `body` on a job thread kept in the world's WebJobs. A system that refuses the thread
// ends the program ("failed to spawn thread"), as every other unexpected internal failure does.
void start_web_job(engine::World& world, std::string name, std::function<void(std::stop_token)> body);

// Message: the web front's word on an account the game server refused as blocked.
struct AccountStatus {
  std::string status;
};

// Message: the front's answer to the registration, trimmed; `created` only for a 201.
struct Registered {
  std::string text;
  bool created = false;
};

// The job's work: POST /auth/status with the account and password; a 200 answer's status word
// goes to `reply`. The password is wiped before it returns.
void account_status_job(engine::Sender<WebReply> reply, std::string account, std::string password, std::stop_token stop);

// The "token" string of an /auth/status answer (a JSON object, its first "token" key): 1 to 256
// characters of letters, digits and "-._~"; else nothing.
std::optional<std::string> session_token_of(std::string_view text);
// POST /auth/status for the account on the calling thread; a token in the answer replaces the
// password in the account slot (wiped there). Returns the token, if one came.
std::optional<std::string> ask_session_token(const std::string& account, std::string password, std::stop_token stop);

// Every frame on the login screen: each refusal "That account is blocked." asks the front why,
// for the account of the last login.
void check_blocked_account(engine::World& world);

// Every frame while the news runs: applies the replies in arrival order.
void drain_web_replies(engine::World& world);

}  // namespace orv::web
