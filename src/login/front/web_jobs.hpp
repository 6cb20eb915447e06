#pragma once
// The login front's requests to the service's web front, each on a short-lived thread of its own
// that the caller keeps (a Worker, joined when dropped, the request then stopped): the
// registration of a new account, the maintenance check and the open lands of the version answer.
// Also the small readers of the front's version answer.
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"
#include "web/replies.hpp"
#include "web/web_jobs.hpp"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::login {

// ---- registration ----

struct RegisterAnswer {
  std::uint16_t status = 0;  // 0 when no reply came
  std::string text;
};

// The body of POST /register: five lines joined by line feeds, the first name and first class
// trimmed, no line feed at the end.
std::string registration_body(std::string_view account, std::string_view password, std::string_view email,
                              std::string_view first_name, std::string_view first_class);

// Posts the registration on a thread of its own and sends the answer on the web replies. The
// caller keeps the returned Worker.
[[nodiscard]] engine::Worker spawn_register_job(engine::Sender<web::WebReply> reply, std::string_view account,
                                                std::string_view password, std::string_view email,
                                                std::string_view first_name, std::string_view first_class);

// The thread's work: the request and its answer.
RegisterAnswer register_account(std::string body, std::stop_token stop = {});

// ---- maintenance ----

using web::keyed_number;

// When the version answer says the server is back: "maintenance-left" seconds from now (0: none,
// and "maintenance" is not consulted), else a "maintenance" time still ahead.
std::optional<std::uint64_t> maintenance_back_at(std::string_view version_text, std::uint64_t now);

// Starts the check unless one is running; the returned Worker is empty when none was started.
// The caller keeps it (dropping it stops the check and joins it).
[[nodiscard]] engine::Worker start_maintenance_check();
bool maintenance_check_running();
// The check's work (blocking): asks /version and stores restart_expected_at.
void run_maintenance_check(std::stop_token stop = {});

// A "world<TAB>kind<TAB>stage" line of the version answer: split at tabs, the first field exactly
// "world", the pair the second and third fields as they stand; later fields are ignored.
std::optional<std::pair<std::string, std::string>> parse_world_line(std::string_view line);
// The (server kind, stage) pairs of the version answer's world lines, in order.
std::vector<std::pair<std::string, std::string>> open_lands_of(std::string_view version_text);

// ---- open lands ----

// Whether an open-lands job is running: set when one starts, cleared when it ends.
bool lands_request_busy();
// Starts the job unless one is running (the returned Worker is then empty). The caller keeps it.
[[nodiscard]] engine::Worker start_open_lands_job();
// The job's work (blocking): GET /version; the world lines of a 200 answer, none included, go to
// the Move list's open lands. Clears the busy flag whatever happened.
void open_lands_job(std::stop_token stop = {});

}  // namespace orv::login
