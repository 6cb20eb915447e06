/*
 * Runs the login front's web requests on worker threads and reads their answers. Registration
 * sends its result back over a channel, while the other two jobs fetch the same version text and
 * store what they find: the expected return time, or the list of open lands. Those two are each
 * guarded by a busy flag that the starter raises and the job lowers as its last step, so any new
 * way out of a job must lower it too.
 */
#include "login/front/web_jobs.hpp"

#include "web/front_request.hpp"

#include "engine/http/http.hpp"
#include "engine/log/log.hpp"
#include "engine/os/thread.hpp"
#include "i18n/text_table.hpp"
#include "login/front/restart.hpp"
#include "menu/move_lands.hpp"
#include "net/packet.hpp"
#include "net/server_address.hpp"
#include "settings/settings.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

namespace orv::login {
namespace {

// Raised by the starter before its thread exists, so a second start in between is refused as well.
std::atomic<bool> g_maintenance_running{false};
std::atomic<bool> g_lands_request_busy{false};

}  // namespace

std::string registration_body(std::string_view account, std::string_view password, std::string_view email,
                              std::string_view first_name, std::string_view first_class) {
  std::string body;
  // The full size, counting the four line feeds, keeps the appends from reallocating, which would
  // leave a copy of the password in freed memory.
  body.reserve(account.size() + password.size() + email.size() + first_name.size() + first_class.size() + 4);
  body.append(account).append("\n").append(password).append("\n").append(email).append("\n");
  body.append(shell::trim_white_space(first_name)).append("\n").append(shell::trim_white_space(first_class));
  return body;
}

// Blocks until the request ends. The body holds the password, so it is wiped on success and
// failure alike before the outcome is looked at. Without a reply the status is 0 and the text is
// the translated error.
RegisterAnswer register_account(std::string body, std::stop_token stop) {
  web::FrontOutcome outcome = web::front_request("POST", "/register", body, stop);
  net::wipe(body);
  if (!outcome.reply) {
    return {0, i18n::fill_placeholders(i18n::tr("web.can_t_reach_the_server"), {{"e", outcome.error}})};
  }
  return {outcome.reply->status, std::move(outcome.reply->text)};
}

engine::Worker spawn_register_job(engine::Sender<web::WebReply> reply, std::string_view account,
                                  std::string_view password, std::string_view email, std::string_view first_name,
                                  std::string_view first_class) {
  // std::function wants a copyable callable: the body travels behind a shared pointer and is
  // wiped by the thread.
  auto body = std::make_shared<std::string>(registration_body(account, password, email, first_name, first_class));
  // Copies of this callable share one body, so the password is not duplicated with them. It is
  // mutable because the sender is reset inside.
  auto job = [reply, body](std::stop_token stop) mutable {
    RegisterAnswer answer = register_account(std::move(*body), stop);
    (void)reply.send(web::RegisteredReply{answer.status, std::move(answer.text)});
    net::wipe(*body);
    // Lets go of the sender once the answer is out, without waiting for the callable to be
    // destroyed.
    reply.reset();
  };
  engine::Worker worker = engine::start_worker("orv-web-register", std::move(job));
  if (!worker.joinable()) {
    ORV_LOG(error, "orv_client::login", "failed to spawn thread");
    std::abort();
  }
  return worker;
}

std::optional<std::uint64_t> maintenance_back_at(std::string_view version_text, std::uint64_t now) {
  if (auto left = keyed_number("maintenance-left", version_text)) {
    // With now at 1000, 300 left gives 1300. A count that would wrap past the largest value is
    // treated as no announcement.
    if (*left == 0 || *left > UINT64_MAX - now) return std::nullopt;
    return now + *left;
  }
  // This one is an absolute time, so it depends on the local clock; a time equal to now or past
  // counts as over.
  if (auto at = keyed_number("maintenance", version_text); at && *at > now) return at;
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> open_lands_of(std::string_view version_text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!version_text.empty()) {
    const auto end = version_text.find('\n');
    std::string_view line = version_text.substr(0, end);
    // After the last line, with or without a line feed, the view becomes empty and ends the loop.
    version_text = end == std::string_view::npos ? std::string_view() : version_text.substr(end + 1);
    // Without this, a line ending in CR LF would leave the CR at the end of the stage field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto world = parse_world_line(line)) pairs.push_back(std::move(*world));
  }
  return pairs;
}

void run_maintenance_check(std::stop_token stop) {
  web::FrontOutcome outcome = web::front_request("GET", "/version", {}, stop);
  const bool answered = outcome.reply && outcome.reply->status == 200;
  std::string text = answered ? outcome.reply->text : std::string();
  if (auto back = maintenance_back_at(text, unix_now())) {
    ORV_LOG(info, "orv_client::login", "login: the front announces maintenance, the server is expected back at {}", *back);
    set_restart_expected_at(*back);
  }
  // Lowered after the time is stored, so a thread that sees the check finished also sees the new
  // time.
  g_maintenance_running.store(false);
}

engine::Worker start_maintenance_check() {
  // Testing and raising the flag in one step lets only one of two simultaneous callers go on.
  if (g_maintenance_running.exchange(true)) return {};
  engine::Worker worker = engine::start_worker("orv-web-version", [](std::stop_token stop) { run_maintenance_check(stop); });
  // No thread will run to lower the flag, and leaving it up would block every later check.
  if (!worker.joinable()) g_maintenance_running.store(false);
  return worker;
}

bool maintenance_check_running() { return g_maintenance_running.load(); }

bool lands_request_busy() { return g_lands_request_busy.load(); }

void open_lands_job(std::stop_token stop) {
  web::FrontOutcome outcome = web::front_request("GET", "/version", {}, stop);
  // An answer without world lines replaces the list with an empty one, while a failed request
  // leaves the earlier list in place.
  if (outcome.reply && outcome.reply->status == 200) menu::set_open_lands(open_lands_of(outcome.reply->text));
  g_lands_request_busy.store(false);
}

engine::Worker start_open_lands_job() {
  if (g_lands_request_busy.exchange(true)) return {};
  engine::Worker worker = engine::start_worker("orv-web-lands", [](std::stop_token stop) { open_lands_job(stop); });
  // Unlike the maintenance check, a thread that cannot start ends the program here, so the flag
  // needs no lowering.
  if (!worker.joinable()) {
    ORV_LOG(error, "orv_client::login", "failed to spawn thread");
    std::abort();
  }
  return worker;
}

std::optional<std::pair<std::string, std::string>> parse_world_line(std::string_view line) {
  std::string_view fields[3];
  std::size_t count = 0;
  // Stops at the third field, so in "world", "a", "b", "c" split by tabs the "c" is dropped. Empty
  // fields count: "world" followed by two tabs gives a pair of empty strings, but with a single
  // tab it gives nothing.
  while (count < 3) {
    const auto tab = line.find('\t');
    fields[count++] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  if (count < 3 || fields[0] != "world") return std::nullopt;
  return std::pair{std::string(fields[1]), std::string(fields[2])};
}

}  // namespace orv::login
