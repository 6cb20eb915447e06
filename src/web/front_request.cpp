#include "web/front_request.hpp"

#include "engine/http/http.hpp"
#include "engine/log/log.hpp"
#include "engine/net/this_computer.hpp"
#include "web/front.hpp"
#include "web/log_target.hpp"
#include "net/packet.hpp"
#include "net/server_address.hpp"
#include "settings/settings.hpp"
#include "settings/trust_switches.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cctype>
#include <chrono>
#include <mutex>
#include <set>

namespace orv::web {
namespace {

constexpr auto kRequestTimeout = std::chrono::milliseconds(10'000);
// The front's answers are short texts; a larger one is refused, not held.
constexpr std::size_t kMaxAnswerBytes = std::size_t{8} << 20;

bool falls_over(std::uint16_t status) { return status == 502 || status == 503 || status == 504 || (status >= 520 && status <= 526); }

}  // namespace

FrontEnv front_env() {
  FrontEnv env;
  env.orv_front = orv_front();
  if (settings::trust_switch_taken("ORV_FRONT_HTTPS")) env.orv_front_https = shell::env_text("ORV_FRONT_HTTPS");
  env.game_host = net::parse_host_port(net::server_address()).host;
  env.secure_base = fmt::format("https://{}/front", settings::value("web.front_host"));
  env.domain = std::string(settings::value("web.domain"));
  return env;
}

namespace {

struct CargoRow {
  std::string_view prefix;
  std::string_view reason;
};

// The player's own secrets, whoever asks: the first row whose prefix the path has.
constexpr CargoRow kPlayerRows[] = {
    {"/register", "it carries a password"},
    {"/wiki-sync", "it carries a password"},
    {"/auth/status", "it carries a password"},
    {"/kudos", "it carries a password"},
    {"/report-player", "it carries a password"},
    {"/seen", "it carries an account name"},
};
// What the service's own (Secure) requests hold.
constexpr CargoRow kServiceRows[] = {
    {"/report", "it carries a report"},
    {"/crash", "it carries a report"},
    {"/telemetry", "it carries the telemetry"},
    {"/census", "it carries the census"},
    {"/chat-purge", "its answer purges chat lines"},
};

}  // namespace

FrontCargo front_cargo(std::string_view path, FrontTrust trust) {
  for (const CargoRow& row : kPlayerRows)
    if (path.starts_with(row.prefix)) return {FrontCare::Player, row.reason};
  if (trust != FrontTrust::Secure) return {};
  for (const CargoRow& row : kServiceRows)
    if (path.starts_with(row.prefix)) return {FrontCare::Service, row.reason};
  return {FrontCare::Service, "it is the service's own"};
}

bool of_domain(std::string_view host, std::string_view domain) {
  if (domain.empty()) return false;
  const std::string h = shell::ascii_lower(host), d = shell::ascii_lower(domain);
  return h == d || (h.size() > d.size() && h.ends_with(d) && h[h.size() - d.size() - 1] == '.');
}

FrontPlan plan_front_bases(std::string_view path, const FrontEnv& env, FrontTrust trust) {
  const FrontCargo cargo = front_cargo(path, trust);
  const auto refused = [&](std::string host) { return FrontPlan{{}, std::move(host), cargo.reason}; };
  if (env.orv_front) {
    std::string host = address_host(*env.orv_front);
    if (cargo.care != FrontCare::Open && !engine::net::is_local_host(host)) return refused(host);
    return {{"http://" + *env.orv_front}, std::nullopt, {}};
  }
  std::string plain = fmt::format("http://{}:{}", env.game_host, kFrontPort);
  if (env.game_host.find(':') != std::string::npos) plain = fmt::format("http://[{}]:{}", env.game_host, kFrontPort);
  std::string secure = env.orv_front_https.value_or(env.secure_base);
  bool secure_ok = shell::ascii_lower(secure).starts_with("https://");
  // The game server named localhost talks to its own plain front alone; so does another host of
  // this computer outside the service's domain.
  if (shell::ascii_lower(env.game_host) == "localhost") return {{plain}, std::nullopt, {}};
  const bool own = of_domain(env.game_host, env.domain);
  if (!own && engine::net::is_local_host(env.game_host)) return {{plain}, std::nullopt, {}};
  switch (cargo.care) {
    case FrontCare::Player:
      // Another server's front is plain HTTP, and the service's is not that server's.
      if (!own || !secure_ok) return refused(env.game_host);
      return {{secure}, std::nullopt, {}};
    case FrontCare::Service:
      if (!secure_ok) return refused(env.game_host);
      return {{secure}, std::nullopt, {}};
    case FrontCare::Open: break;
  }
  FrontPlan plan;
  if (own && secure_ok) plan.bases.push_back(secure);
  plan.bases.push_back(plain);
  return plan;
}

FrontOutcome front_request(std::string_view method, std::string_view path, std::string_view body, std::stop_token stop,
                           FrontTrust trust) {
  const FrontEnv env = front_env();
  if (env.orv_front_https && !shell::ascii_lower(*env.orv_front_https).starts_with("https://")) {
    static std::once_flag warned;
    std::call_once(warned, [&] {
      ORV_LOG(warn, kLog, "web: ORV_FRONT_HTTPS {} is not an https address; it is not used", *env.orv_front_https);
    });
  }
  FrontPlan plan = plan_front_bases(path, env, trust);
  if (plan.refused_host) {
    ORV_LOG(warn, kLog, "web: {} not sent: no HTTPS to {}, and {}", path, *plan.refused_host, plan.reason);
    return {std::nullopt, "no secure connection to the server"};
  }
  const bool guarded = front_cargo(path, trust).care != FrontCare::Open;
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
    request.max_body = kMaxAnswerBytes;
    request.ca_file = std::string(settings::value("web.ca_file"));
    request.connect_to = std::string(settings::value("web.connect_to"));
    // The front a developer named stands for its host wherever a pin serves it.
    request.stand_in = env.orv_front && settings::trust_switches_built();
    // Every body sent to the front is the player's: a password, a token, an account name, a report.
    request.secret = !request.body.empty() || guarded;
    auto start = std::chrono::steady_clock::now();
    engine::http::Response response = engine::http::perform(request, stop);
    if (stop.stop_requested()) {
      net::wipe(request.body);
      return {std::nullopt, "stopped"};
    }
    net::wipe(request.body);
    if (response.refused_landing) {
      ORV_LOG(warn, kLog, "web: {} not sent: {} {}", path, plan.bases[i], response.error);
      return {std::nullopt, response.error};
    }
    if (response.refused_redirect) {
      ORV_LOG(warn, kLog, "web: {} not sent on: {} answered with {}", path, plan.bases[i], response.error);
      return {std::nullopt, response.error};
    }
    bool last = i + 1 == plan.bases.size();
    if (response.status == 0) {
      failures.push_back(fmt::format("{}: {}", request.url, response.error));
      continue;
    }
    if (falls_over(response.status) && !last) {
      failures.push_back(fmt::format("{}: {}", request.url, engine::http::status_text(response.status)));
      continue;
    }
    if (!response.ok()) return {std::nullopt, response.error};
    if (!shell::is_utf8(response.body)) return {std::nullopt, "the answer is not UTF-8 text"};
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Each base is logged when it first answers, and whenever an answer came after a fall-over.
    static std::mutex answered_lock;
    static std::set<std::string> answered;
    std::scoped_lock lock(answered_lock);
    if (answered.insert(plan.bases[i]).second || !failures.empty())
      ORV_LOG(info, kLog, "web: front {}: {} in {} ms{}", request.url, response.status, ms,
              failures.empty() ? std::string() : fmt::format(" (after {})", fmt::join(failures, "; ")));
    return {FrontReply{response.status, std::move(response.body)}, {}};
  }
  ORV_LOG(info, kLog, "web: no front service for {} ({})", path, fmt::join(failures, "; "));
  return {std::nullopt, "no front service"};
}

std::optional<std::string> answer_status(std::string_view text) {
  constexpr std::string_view kKey = "\"status\"";
  auto at = text.find(kKey);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(at + kKey.size());
  // Unicode white space, as the front's JSON writers may put it.
  auto skip_space = [&] {
    const std::string_view text = shell::trim_white_space(rest);
    rest = text.empty() ? std::string_view{} : rest.substr(static_cast<std::size_t>(text.data() - rest.data()));
  };
  skip_space();
  if (rest.empty() || rest.front() != ':') return std::nullopt;
  rest.remove_prefix(1);
  skip_space();
  if (rest.empty() || rest.front() != '"') return std::nullopt;
  rest.remove_prefix(1);
  std::string_view value = rest.substr(0, rest.find('"'));
  if (value.empty()) return std::nullopt;
  for (char c : value)
    if (!((c >= 'a' && c <= 'z') || c == '_')) return std::nullopt;
  return std::string(value);
}

}  // namespace orv::web
