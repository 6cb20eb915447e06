/*
 * Talks to the front's web service to register accounts and to learn of announced maintenance.
 * front_call asks plan_front_bases which base addresses a path may use and tries them in order
 * until one gives a usable answer. A path that carries a password gets a plain HTTP base only on a
 * loopback host; otherwise it goes over HTTPS or is refused. The two start functions run these
 * blocking calls on worker threads, and the rest parses the service's line-based text.
 */
#include "login/web_jobs.hpp"

#include "engine/http/http.hpp"
#include "engine/log/log.hpp"
#include "engine/os/thread.hpp"
#include "i18n/text_table.hpp"
#include "login/restart.hpp"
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

constexpr std::string_view kPlainFrontPort = "44480";
constexpr auto kRequestTimeout = std::chrono::milliseconds(10'000);

// True from start_maintenance_check until its worker is done, so that only one check runs at a
// time.
std::atomic<bool> g_maintenance_running{false};

// The host of "host[:port]" (brackets of an IPv6 literal removed).
std::string host_of(std::string_view address) {
  if (address.starts_with('[')) {
    auto close = address.find(']');
    return std::string(address.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  if (address.find(':') != address.rfind(':')) return std::string(address);  // a bare IPv6 literal
  // Without a colon find gives npos, and the whole text is the host.
  return std::string(address.substr(0, address.find(':')));
}

// Gateway errors, which say that the service behind was not reached, so another base may still
// work. Other errors, such as 404 or 500, end the search in front_call.
bool falls_over(std::uint16_t status) { return status == 502 || status == 503 || status == 504 || (status >= 520 && status <= 526); }

}  // namespace

FrontEnv front_env() {
  FrontEnv env;
  env.orv_front = shell::env_text("ORV_FRONT");
  env.orv_front_https = shell::env_text("ORV_FRONT_HTTPS");
  env.game_host = net::parse_host_port(net::server_address()).host;
  env.secure_base = fmt::format("https://{}/front", settings::value("web.front_host"));
  return env;
}

// Matches by prefix, so "/register?x" counts as well. A new path that sends a password must be
// added here, or it may go out over plain HTTP.
bool carries_password(std::string_view path) {
  for (std::string_view prefix : {"/register", "/wiki-sync", "/auth/status", "/kudos", "/report-player"}) {
    if (path.starts_with(prefix)) return true;
  }
  return false;
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  in_addr v4{};
  std::string text(host);
  // inet_pton accepts nothing but a complete dotted IPv4 address, so a host name that merely
  // begins with "127." is not taken for loopback. The top byte is compared in host order, which
  // covers all of 127/8.
  return inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

// Gives either bases to try in order or a refused host with no bases. ORV_FRONT overrides
// everything else. For a remote game host "/version" gets the HTTPS base and then the plain one,
// while "/register" gets the HTTPS base alone.
FrontPlan plan_front_bases(std::string_view path, const FrontEnv& env) {
  bool secret = carries_password(path);
  if (env.orv_front) {
    std::string host = host_of(*env.orv_front);
    if (secret && !is_loopback_host(host)) return {{}, host};
    return {{"http://" + *env.orv_front}, std::nullopt};
  }
  std::string plain = fmt::format("http://{}:{}", env.game_host, kPlainFrontPort);
  // An IPv6 literal needs brackets, or its colons would run into the port.
  if (env.game_host.find(':') != std::string::npos) plain = fmt::format("http://[{}]:{}", env.game_host, kPlainFrontPort);
  if (is_loopback_host(env.game_host)) return {{plain}, std::nullopt};
  std::string secure = env.orv_front_https.value_or(env.secure_base);
  bool secure_ok = shell::ascii_lower(secure).starts_with("https://");
  if (secret) {
    if (!secure_ok) return {{}, env.game_host};
    return {{secure}, std::nullopt};
  }
  FrontPlan plan;
  if (secure_ok) plan.bases.push_back(secure);
  plan.bases.push_back(plain);
  return plan;
}

FrontOutcome front_call(std::string_view method, std::string_view path, std::string_view body,
                        std::stop_token stop) {
  FrontPlan plan = plan_front_bases(path, front_env());
  if (plan.refused_host) {
    ORV_LOG(warn, "orv_client::login", "login: {} not sent: no HTTPS to {}, and it carries a password", path,
            *plan.refused_host);
    return {std::nullopt, "no secure connection to the server"};
  }
  std::vector<std::string> failures;
  for (std::size_t i = 0; i < plan.bases.size(); ++i) {
    engine::http::Request request;
    request.url = plan.bases[i] + std::string(path);
    if (method == "POST") {
      request.method = engine::http::Method::post;
      request.body = std::string(body);
      request.content_type = "text/plain";
    }
    request.total_timeout = kRequestTimeout;
    auto start = std::chrono::steady_clock::now();
    engine::http::Response response = engine::http::perform(request, stop);
    // Checked before the status, so that a stopped request is not counted as a failure and sent to
    // the next base.
    if (stop.stop_requested()) {
      net::wipe(request.body);
      return {std::nullopt, "stopped"};
    }
    // The request holds its own copy of the body, which may contain a password, so it is wiped
    // before any of the paths below leave the loop or go round again.
    net::wipe(request.body);
    bool last = i + 1 == plan.bases.size();
    if (response.status == 0) {
      failures.push_back(fmt::format("{}: {}", request.url, response.error));
      continue;
    }
    // On the last base a gateway error is not skipped; it falls through to the check below and its
    // own error text reaches the caller.
    if (falls_over(response.status) && !last) {
      failures.push_back(fmt::format("{}: {}", request.url, engine::http::status_text(response.status)));
      continue;
    }
    if (!response.ok()) return {std::nullopt, response.error};
    if (!shell::is_utf8(response.body)) return {std::nullopt, "the answer is not UTF-8 text"};
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    ORV_LOG(info, "orv_client::login", "login: front {}: {} in {} ms{}", request.url, response.status, ms,
            failures.empty() ? std::string() : fmt::format(" (after {})", fmt::join(failures, "; ")));
    return {FrontReply{response.status, std::move(response.body)}, {}};
  }
  ORV_LOG(info, "orv_client::login", "login: no front service for {} ({})", path, fmt::join(failures, "; "));
  return {std::nullopt, "no front service"};
}

std::string registration_body(std::string_view account, std::string_view password, std::string_view email,
                              std::string_view first_name, std::string_view first_class) {
  std::string body;
  // The 4 is for the line breaks between the five fields. Reserving the full size up front keeps
  // the string from growing, which would leave copies of the password in freed memory.
  body.reserve(account.size() + password.size() + email.size() + first_name.size() + first_class.size() + 4);
  body.append(account).append("\n").append(password).append("\n").append(email).append("\n");
  body.append(shell::trim_white_space(first_name)).append("\n").append(shell::trim_white_space(first_class));
  return body;
}

// Owns its copy of the body and wipes it after the call. Status 0 means that no answer came, and
// the text is then a translated message.
RegisterAnswer register_account(std::string body, std::stop_token stop) {
  FrontOutcome outcome = front_call("POST", "/register", body, stop);
  net::wipe(body);
  if (!outcome.reply) {
    return {0, i18n::fill_placeholders(i18n::tr("web.can_t_reach_the_server"), {{"e", outcome.error}})};
  }
  return {outcome.reply->status, std::move(outcome.reply->text)};
}

engine::Worker spawn_register_job(engine::Sender<RegisterAnswer> reply, std::string_view account,
                                  std::string_view password, std::string_view email, std::string_view first_name,
                                  std::string_view first_class) {
  // std::function wants a copyable callable: the body travels behind a shared pointer and is
  // wiped by the thread.
  auto body = std::make_shared<std::string>(registration_body(account, password, email, first_name, first_class));
  auto job = [reply, body](std::stop_token stop) mutable {
    (void)reply.send(register_account(std::move(*body), stop));
    // The contents of a moved-from string are unspecified, so it is wiped here as well.
    net::wipe(*body);
    reply.reset();
  };
  engine::Worker worker = engine::start_worker("orv-web-register", std::move(job));
  if (!worker.joinable()) {
    ORV_LOG(error, "orv_client::login", "failed to spawn thread");
    std::abort();
  }
  return worker;
}

// Gives the first line that starts with the key and has a valid number after it; a matching line
// with a bad number is passed over. The callers' keys end in a tab, which keeps "maintenance" from
// matching "maintenance-left".
std::optional<std::uint64_t> keyed_number(std::string_view text, std::string_view key) {
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = shell::trim_white_space(line);
    if (line.size() < key.size() || !line.starts_with(key)) continue;
    if (auto number = shell::parse_unsigned<std::uint64_t>(shell::trim_white_space(line.substr(key.size())))) return number;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> maintenance_back_at(std::string_view version_text, std::uint64_t now) {
  // The remaining seconds are preferred because they do not depend on the two clocks agreeing: 600
  // left at 1000 gives 1600. If that line is present but 0, or the sum would overflow, the
  // absolute time is not consulted.
  if (auto left = keyed_number(version_text, "maintenance-left\t")) {
    if (*left == 0 || *left > UINT64_MAX - now) return std::nullopt;
    return now + *left;
  }
  if (auto at = keyed_number(version_text, "maintenance\t"); at && *at > now) return at;
  return std::nullopt;
}

void run_maintenance_check(std::stop_token stop) {
  FrontOutcome outcome = front_call("GET", "/version", {}, stop);
  std::string text = outcome.reply && outcome.reply->status == 200 ? outcome.reply->text : std::string();
  if (auto back = maintenance_back_at(text, unix_now())) {
    ORV_LOG(info, "orv_client::login", "login: the front announces maintenance, the server is expected back at {}", *back);
    set_restart_expected_at(*back);
  }
  // Cleared last, so whoever sees the check finished finds the expected time already set.
  g_maintenance_running.store(false);
}

engine::Worker start_maintenance_check() {
  // exchange tests and sets in one step, so of two simultaneous callers one gets an empty worker.
  if (g_maintenance_running.exchange(true)) return {};
  engine::Worker worker = engine::start_worker("orv-web-version", [](std::stop_token stop) { run_maintenance_check(stop); });
  // No thread will clear the flag in this case, and left set it would block every later check.
  if (!worker.joinable()) g_maintenance_running.store(false);
  return worker;
}

bool maintenance_check_running() { return g_maintenance_running.load(); }

std::optional<std::pair<std::string, std::string>> parse_world_line(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    auto tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  // The loop pushes at least one field even for an empty line, so fields[0] exists. "world" alone
  // gives two empty strings, and fields after the third are ignored.
  if (fields[0] != "world") return std::nullopt;
  return std::pair{std::string(fields.size() > 1 ? fields[1] : ""), std::string(fields.size() > 2 ? fields[2] : "")};
}

}  // namespace orv::login
