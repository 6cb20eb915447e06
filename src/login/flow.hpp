#pragma once
// The login flow: how the client answers the game session's progress (ready, refusals, the
// character list, entry into the world, going offline), picks a server group, retries a login
// while the account's last game closes, dials a down server again, counts down a known restart
// and goes back to the server list.
#include "engine/core/world.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"
#include "login/front/front_state.hpp"
#include "login/front/web_jobs.hpp"
#include "net/server.hpp"
#include "screen/screen.hpp"
#include "web/replies.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::login {

// ---- what the flow shares with the rest of the client ----

// How a new session is started (tests count or redirect dials).
struct Dialer {
  net::Server (*dial)(const std::string& address) = net::start_session;
};

// The self-update's say over the front, kept up to date by the update feature. Absent: no hold.
struct UpdateHold {
  bool holds_input = false;  // keys and clicks on the front wait
  bool holds_dial = false;   // the down server is not dialled again
};
// Written when the flow would dial again, so the update may check the service's version first.
struct AskUpdate {
  bool login_waits = false;
  double min_age_secs = 120.0;
};

// The login front's background threads (registration, maintenance check, open lands, password
// saves). They touch no world state; dropping this resource with the App stops and joins them.
struct LoginJobs {
  engine::WorkerSet workers;
};
// Keeps the worker in the world's LoginJobs (made when missing).
void keep_login_job(engine::World& world, engine::Worker worker);

// Messages.
struct LoginSent {};     // a login request went to the session
using Registered = web::Registered;        // a registration's answer, through the web replies
using AccountStatus = web::AccountStatus;  // the web front's word on a refused account ("prereg", ...)

// Clock values the flow works with: the game clock and Unix seconds (replaceable in tests).
struct WallClockOverride {
  std::uint64_t unix_secs = 0;
};
double flow_now(const engine::World& world);
std::uint64_t flow_unix_now(const engine::World& world);

// ---- pure pieces ----

inline constexpr std::string_view kOldSessionRefusal = "That account is already connected.";
inline constexpr std::string_view kBlockedRefusal = "That account is blocked.";
inline constexpr double kRedialSecs = 5.0;
inline constexpr double kAccountRetrySecs = 5.0;
inline constexpr double kAccountRetryGiveUpSecs = 150.0;
inline constexpr double kRefreshDelaySecs = 0.6;
inline constexpr std::uint64_t kRestartWindowSecs = 600;

// The status text of a delete answer's result byte, and whether the character went.
struct DeleteAnswer {
  std::string text;
  bool deleted = false;
};
DeleteAnswer delete_answer(std::uint8_t result);
// The result byte of a raw packet that is a delete answer (C1 ?? F3 02 result).
std::optional<std::uint8_t> delete_answer_result(const std::vector<std::uint8_t>& packet);

// The status line after going offline, and whether the maintenance check should be asked.
struct OfflineStatus {
  std::string text;
  bool ask_maintenance = false;
};
OfflineStatus offline_status(std::uint64_t restart_at, std::uint64_t unix_now, std::string_view server_host);

// The reason of an "offline" status line; nothing when the text does not end the session.
std::optional<std::string> offline_reason(std::string_view status);

// ---- systems and the operations buttons and keys share ----

// Before the frame, after the session's events are published.
void login_answers(engine::World& world);
void back_to_server_list(engine::World& world);
void raise_loading_on_enter(engine::World& world);

// Each frame on the front.
void retries_and_redial(engine::World& world);
void restart_countdown(engine::World& world);
void blocked_account_hints(engine::World& world);
void note_register_answer(engine::World& world);

// Start-up: a session for the default address, so one exists before the server list shows.
void dial_at_startup(engine::World& world);
// On entering the front (at start-up and on every return): asks the web front's version answer
// which lands are open, unless that question is still out.
void ask_open_lands(engine::World& world);
// On entering the world: nothing of the login screens stays.
void leave_login_screens(engine::World& world);

// Starts a new session at server_address() and makes it the Server resource.
void dial(engine::World& world);
// The Join button and Enter on the server list.
void join_server_group(engine::World& world, std::uint8_t group);
// Hands the session a request, when there is a session.
void send_request(engine::World& world, net::SessionCommand command);

}  // namespace orv::login
