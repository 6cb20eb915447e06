#include "engine/http/http.hpp"

#include "engine/ascii/letter_case.hpp"

#include "engine/net/socket.hpp"
#include "engine/net/this_computer.hpp"
#include "engine/os/thread.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace engine::http {

namespace {

using Clock = std::chrono::steady_clock;

// One process-wide libcurl set-up: global init once, and a share handle so every request
// reuses the same connection pool, DNS cache and TLS sessions.
struct Shared {
  CURLSH* share = nullptr;
  std::mutex locks[CURL_LOCK_DATA_LAST];
};

void lock_shared(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<Shared*>(user)->locks[data].lock();
}

void unlock_shared(CURL*, curl_lock_data data, void* user) { static_cast<Shared*>(user)->locks[data].unlock(); }

Shared* shared() {
  static Shared* instance = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto* s = new Shared();  // lives to the end of the process
    s->share = curl_share_init();
    if (s->share) {
      curl_share_setopt(s->share, CURLSHOPT_LOCKFUNC, &lock_shared);
      curl_share_setopt(s->share, CURLSHOPT_UNLOCKFUNC, &unlock_shared);
      curl_share_setopt(s->share, CURLSHOPT_USERDATA, s);
      curl_share_setopt(s->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
      curl_share_setopt(s->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
      curl_share_setopt(s->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    return s;
  }();
  return instance;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// How one exchange may meet this computer. A request to a host not named as this computer, and a
// hop that follows a redirect from one, may not connect to an address that lands here: judged on
// the address the transport connected to, before anything is sent, so every spelling of an
// address and every resolver's answer is caught in one place.
struct Landing {
  bool keep_off_here = false;   // refuse a connection that lands here
  std::string port;             // the port the address names: a direct connection's
  bool may_be_proxied = false;  // the environment may put a proxy between
  bool here = false;            // the connection landed here
  bool refused = false;         // it did, and nothing was sent
};

struct Transfer {
  CURL* curl;
  Landing* landing;
  const Request* request;
  const std::stop_token* stop;
  Response* response;
  Duration head_timeout;
  Duration body_timeout;
  Clock::time_point started;
  Clock::time_point head_done_at;
  bool head_done = false;
  int head_status = 0;  // of the head being read
  std::string abort_reason;  // why a callback stopped the transfer
  std::optional<std::string> location;  // a redirect's Location: its head ended the transfer
};

// The address `location` names, read against `base` as a browser would; none when unreadable.
std::optional<std::string> resolve_address(const std::string& base, const std::string& location) {
  CURLU* url = curl_url();
  if (!url) return std::nullopt;
  std::optional<std::string> out;
  if (curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK) {
    char* full = nullptr;
    if (curl_url_get(url, CURLUPART_URL, &full, 0) == CURLUE_OK) out = full;
    curl_free(full);
  }
  curl_url_cleanup(url);
  return out;
}

// The redirects this client follows; any other answer, whatever its code or headers, is the
// answer.
bool is_redirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// A request to this computer never goes through a proxy, and one carrying a secret only over
// HTTPS, whose tunnel the proxy cannot read; otherwise the environment's proxy settings stand.
bool may_use_proxy(std::string_view url, bool secret) {
  const std::optional<UrlOrigin> origin = url_origin(url);
  return origin && !engine::net::is_local_host(origin->host) && (!secret || origin->scheme == "https");
}

// The environment names a proxy the transport may take for an address of this scheme.
bool environment_names_proxy(std::string_view scheme) {
  const auto named = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (scheme == "https" ? named("https_proxy") || named("HTTPS_PROXY") : named("http_proxy") || named("HTTP_PROXY"))
    return true;
  return named("all_proxy") || named("ALL_PROXY");
}

// Whether the environment's no_proxy list names this host name, read as libcurl reads it for
// a name (no_proxy, else NO_PROXY; "*" alone for every host; names apart by blanks or commas,
// each standing for itself and the names under it, without regard to case or a final dot).
bool no_proxy_names(std::string_view host) {
  const auto value = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
  };
  const char* list_text = value("no_proxy");
  if (!list_text) list_text = value("NO_PROXY");
  if (!list_text) return false;
  std::string_view list(list_text);
  if (list == "*") return true;
  if (host.ends_with('.')) host.remove_suffix(1);
  const auto apart = [](char c) { return c == ' ' || c == '\t' || c == ','; };
  while (!list.empty()) {
    std::size_t end = 0;
    while (end < list.size() && !apart(list[end])) ++end;
    std::string_view name = list.substr(0, end);
    list.remove_prefix(end);
    while (!list.empty() && apart(list.front())) list.remove_prefix(1);
    if (name.ends_with('.')) name.remove_suffix(1);
    if (name.starts_with('.')) name.remove_prefix(1);
    if (name.empty()) continue;
    if (equals_ascii_ignoring_case(host, name)) return true;
    if (name.size() < host.size() && host[host.size() - name.size() - 1] == '.' &&
        equals_ascii_ignoring_case(host.substr(host.size() - name.size()), name))
      return true;
  }
  return false;
}

// The pins of `list` ("HOST:PORT:TO-HOST:TO-PORT", comma-separated) for CURLOPT_CONNECT_TO.
curl_slist* connect_to_pins(std::string_view list) {
  curl_slist* pins = nullptr;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string pin(trim(list.substr(0, comma)));
    if (!pin.empty()) pins = curl_slist_append(pins, pin.c_str());
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  }
  return pins;
}

// One part of a pin: a host (an IPv6 one in brackets) or a port, up to the next colon.
std::string_view pin_part(std::string_view& rest) {
  std::size_t end = rest.starts_with('[') ? rest.find(']') : 0;
  end = end == std::string_view::npos ? rest.size() : rest.find(':', end);
  const std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return part;
}

// Where a pin of `list` leads `origin` (an empty host or port in a pin stands for any; an empty
// port to go to keeps the address's own), or nothing when no pin names it.
struct Target {
  std::string host, port;
};
std::optional<Target> pinned_target(std::string_view list, const UrlOrigin& origin) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view rest = trim(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    const std::string_view host = pin_part(rest), port = pin_part(rest), to = pin_part(rest), to_port = pin_part(rest);
    if ((host.empty() || equals_ascii_ignoring_case(host, origin.host)) && (port.empty() || port == origin.port) &&
        !to.empty())
      return Target{std::string(to), to_port.empty() ? origin.port : std::string(to_port)};
  }
  return std::nullopt;
}

bool is_address(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string text(host);
  in_addr v4{};
  in6_addr v6{};
  return inet_pton(AF_INET, text.c_str(), &v4) == 1 || inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

// The judgement of a hop through a proxy. The proxy would dial the host on its own resolver's
// answer, which the transport never sees, and which may differ from any answer here (a resolver
// that changes its answer, or answers the proxy alone). So the host is looked up here (a pin
// answers for the resolver, as it does for the transport), every answer is judged, and the hop
// is bound to the first: the proxy is handed that address, never the name. A name that cannot be
// looked up here is not left to the proxy.
struct ProxiedHop {
  bool lands_here = false;
  std::string error;  // why it is not sent (the look-up failed)
  std::optional<Target> bound;  // the address the hop goes to; nothing: the address as written
};

ProxiedHop judge_proxied_hop(const UrlOrigin& origin, const Request& request, const std::stop_token& stop) {
  const Target target = pinned_target(request.connect_to, origin).value_or(Target{origin.host, origin.port});
  const std::vector<std::string> held = engine::net::interface_addresses();
  if (engine::net::lands_here(target.host, held)) return {.lands_here = true};
  if (is_address(target.host)) {
    if (target.host == origin.host && target.port == origin.port) return {};
    return {.bound = target};
  }
  unsigned port = 0;
  for (char c : target.port) port = port * 10 + static_cast<unsigned>(c - '0');
  const auto answers = engine::net::resolve(target.host, static_cast<std::uint16_t>(port), stop);
  if (!answers) {
    if (stop.stop_requested()) return {.error = "stopped"};
    return {.error = "not sent through the proxy: " + origin.host + " cannot be looked up here (" + answers.error +
                     ")"};
  }
  std::optional<Target> bound;
  for (const engine::net::Address& a : *answers) {
    const std::string text = a.text();  // "127.0.0.1:80", "[::1]:80"
    const std::string host = text.substr(0, text.rfind(':'));
    if (engine::net::lands_here(host, held)) return {.lands_here = true};
    if (!bound) bound = Target{host, target.port};
  }
  return {.bound = bound};
}

// `url` with its host and port replaced by the bound address's; nothing when it cannot be.
std::optional<std::string> with_address(const std::string& url, const Target& to) {
  CURLU* u = curl_url();
  if (!u) return std::nullopt;
  std::optional<std::string> out;
  char* full = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_HOST, to.host.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_PORT, to.port.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK)
    out = full;
  curl_free(full);
  curl_url_cleanup(u);
  return out;
}

// Called once the connection stands (made or reused), before the request goes on it.
int on_connected(void* user, char* peer, char*, int peer_port, int) {
  auto* t = static_cast<Transfer*>(user);
  Landing& landing = *t->landing;
  // Through a proxy the peer is the proxy, on a port of its own: the proxy connects on to the
  // address the hop was bound to, judged before (judge_proxied_hop). A direct connection is on
  // the address's own port.
  const bool direct = !landing.may_be_proxied || std::to_string(peer_port) == landing.port;
  landing.here = direct && peer && engine::net::lands_here(peer);
  if (landing.here && landing.keep_off_here) {
    landing.refused = true;
    t->abort_reason = "from another computer to this one";
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new head: an interim 100 answer or a redirect came before; keep only the last.
    t->response->headers.clear();
    t->head_done = false;
    const std::size_t space = line.find(' ');
    t->head_status = 0;
    for (std::size_t i = space == std::string_view::npos ? line.size() : space + 1;
         i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
      t->head_status = t->head_status * 10 + (line[i] - '0');
  } else if (trim(line).empty()) {
    t->head_done = true;
    t->head_done_at = Clock::now();
    // A redirect ends its transfer at its head: where it leads is judged before anything goes
    // there (libcurl itself follows nothing).
    if (const std::string* location = t->response->header("Location");
        is_redirect(t->head_status) && location && !location->empty()) {
      t->location = *location;
      return 0;  // makes libcurl stop with a write error
    }
  } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    t->response->headers.push_back(
        {std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  std::string& body = t->response->body;
  if (body.size() + n > t->request->max_body) {
    t->abort_reason = "body larger than " + std::to_string(t->request->max_body) + " bytes";
    return 0;  // makes libcurl stop with a write error
  }
  body.append(data, n);
  if (t->request->on_progress) t->request->on_progress(body.size());
  return n;
}

// libcurl calls this at least about once a second while a transfer runs, also when idle.
int on_tick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->stop->stop_requested()) {
    t->abort_reason = "stopped";
    return 1;
  }
  Clock::time_point now = Clock::now();
  if (!t->head_done && now - t->started > t->head_timeout) {
    t->abort_reason = "timed out waiting for the response head after " +
                      std::to_string(t->head_timeout.count()) + " ms";
    return 1;
  }
  if (t->head_done && now - t->head_done_at > t->body_timeout) {
    t->abort_reason = "timed out reading the body after " + std::to_string(t->body_timeout.count()) + " ms";
    return 1;
  }
  return 0;
}

// How long one wait of the transfer loop lasts at most, so a stop is seen soon.
constexpr int kPollSliceMs = 25;

// Runs the easy handle to its end on a multi handle of its own, looking at the stop between
// waits (curl_easy_perform would wait up to a second between callbacks).
CURLcode run_transfer(CURL* curl, const std::stop_token& stop, std::string& abort_reason) {
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  CURLcode result = CURLE_OK;
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
    curl_multi_cleanup(multi);
    return CURLE_FAILED_INIT;
  }
  for (;;) {
    int running = 0;
    CURLMcode mc = curl_multi_perform(multi, &running);
    if (mc != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) result = msg->data.result;
      }
      break;
    }
    if (stop.stop_requested()) {
      abort_reason = "stopped";
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    if (curl_multi_poll(multi, nullptr, 0, kPollSliceMs, nullptr) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
  }
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  return result;
}

}  // namespace

const ClientSettings& client_settings() {
  static const ClientSettings settings;
  return settings;
}

const std::string* Response::header(std::string_view name) const {
  for (const Header& h : headers)
    if (equals_ascii_ignoring_case(h.name, name)) return &h.value;
  return nullptr;
}

namespace {

constexpr int kMaxRedirects = 10;

constexpr const char* kNoLandingJudge =
    "not sent: this libcurl cannot tell where a connection lands (CURLOPT_PREREQFUNCTION, libcurl 7.80 or later)";

// One exchange with one address, following nothing. A redirect's head ends it, its Location
// kept in `location`; otherwise `response` is the answer (or what arrived of it, with the error).
void exchange(const Request& request, std::string_view url, bool post, Clock::time_point started,
              const std::stop_token& stop, Landing& landing, Response& response, std::optional<std::string>& location) {
  response = {};
  location.reset();
  Shared* s = shared();
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "could not start a request";
    return;
  }
  const ClientSettings& settings = client_settings();
  Transfer transfer{curl, &landing, &request, &stop, &response, request.head_timeout.value_or(settings.head_timeout),
                    request.body_timeout.value_or(settings.body_timeout), started, {}};
  char error_buffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  const std::string address(url);

  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required with several threads
  if (s->share) curl_easy_setopt(curl, CURLOPT_SHARE, s->share);
  curl_easy_setopt(curl, CURLOPT_MAXCONNECTS, settings.max_idle_connections);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  const std::optional<UrlOrigin> origin = url_origin(address);
  // An empty proxy is none, whatever the environment names. A name the environment's no_proxy
  // list names goes straight on, decided here on the name (a hop bound to its address would be
  // weighed by the address otherwise). A proxy's own answer to the tunnel's CONNECT is no answer
  // of the request (nor a redirect of it).
  const bool proxy = may_use_proxy(address, request.secret) &&
                     !(origin && !is_address(origin->host) && no_proxy_names(origin->host));
  if (!proxy) curl_easy_setopt(curl, CURLOPT_PROXY, "");
  landing.port = origin ? origin->port : std::string();
  landing.may_be_proxied = proxy && origin && environment_names_proxy(origin->scheme);
  landing.here = landing.refused = false;
  std::string dialled = address;  // what the transport is handed
  std::string host_line;
  std::optional<std::string> bound_pin;
  if (landing.keep_off_here && landing.may_be_proxied) {
    const ProxiedHop hop = judge_proxied_hop(*origin, request, stop);
    if (hop.lands_here) landing.here = landing.refused = true;
    if (hop.lands_here || !hop.error.empty()) {
      response.error = hop.error;
      curl_easy_cleanup(curl);
      return;
    }
    if (hop.bound) {
      landing.port = hop.bound->port;
      // The address goes to the proxy as it is: no_proxy spoke for the name already.
      curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
      if (origin->scheme == "https") {
        // The tunnel goes to the address; the name stays the TLS server name the certificate
        // is checked against.
        bound_pin = "::" + hop.bound->host + ":" + hop.bound->port;
      } else {
        // The request names the address, and its Host line the name.
        const std::optional<std::string> to = with_address(address, *hop.bound);
        if (!to) {
          response.error = "not sent through the proxy: " + origin->host + " cannot be bound to its address";
          curl_easy_cleanup(curl);
          return;
        }
        dialled = *to;
        host_line = "Host: " + origin->host + (origin->port == "80" ? "" : ":" + origin->port);
        bound_pin = "";
      }
    }
  }
  curl_easy_setopt(curl, CURLOPT_URL, dialled.c_str());
  curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.ca_file.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.user_agent.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(request.connect_timeout.value_or(settings.connect_timeout).count()));
  if (request.total_timeout) {
    // The whole exchange, redirects included.
    const auto left = *request.total_timeout - std::chrono::duration_cast<Duration>(Clock::now() - started);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<Duration::rep>(1, left.count())));
  }
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &on_tick);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  // Without the judge of where a connection lands, no request goes at all.
  if (curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &on_connected) != CURLE_OK ||
      curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer) != CURLE_OK) {
    response.error = kNoLandingJudge;
    curl_easy_cleanup(curl);
    return;
  }

  if (post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    if (!request.content_type.empty())
      headers = curl_slist_append(headers, ("Content-Type: " + request.content_type).c_str());
    // Send the body at once instead of waiting for a "100 Continue" first.
    headers = curl_slist_append(headers, "Expect:");
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  for (const Header& h : request.headers) headers = curl_slist_append(headers, (h.name + ": " + h.value).c_str());
  if (!host_line.empty()) headers = curl_slist_append(headers, host_line.c_str());
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // A bound hop goes to its address alone (the request's pins answered for its look-up already).
  curl_slist* pins = connect_to_pins(bound_pin.value_or(request.connect_to));
  if (pins) curl_easy_setopt(curl, CURLOPT_CONNECT_TO, pins);

  CURLcode rc = run_transfer(curl, stop, transfer.abort_reason);

  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<std::uint16_t>(std::clamp(status, 0L, 65535L));
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
    response.content_length = static_cast<std::uint64_t>(length);
  if (transfer.location && transfer.abort_reason.empty()) {
    location = std::move(transfer.location);
  } else if (rc != CURLE_OK) {
    if (!transfer.abort_reason.empty()) response.error = transfer.abort_reason;
    else if (error_buffer[0] != '\0') response.error = error_buffer;
    else response.error = curl_easy_strerror(rc);
    response.cut_short = rc == CURLE_PARTIAL_FILE && transfer.abort_reason.empty();
  }

  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  curl_slist_free_all(pins);
}

}  // namespace

Response perform(const Request& request, std::stop_token stop) {
  const Clock::time_point started = Clock::now();
  std::string url = request.url;
  bool post = request.method == Method::post;
  Response response;
  std::optional<std::string> location;
  Landing landing;
  // A request that starts at a host not named as this computer may not land here either, unless
  // it stands for another computer (see Request::stand_in).
  const std::optional<UrlOrigin> first = url_origin(url);
  landing.keep_off_here = !request.stand_in && !(first && engine::net::is_local_host(first->host));
  Response redirect;  // the answer whose redirect the exchange follows
  const auto refuse = [](Response answer, const std::string& to, const std::string& why) {
    answer.refused_redirect = to;
    answer.error = "a redirect to " + to + ", not followed (" + why + ")";
    return answer;
  };
  for (int followed = 0;; ++followed) {
    exchange(request, url, post, started, stop, landing, response, location);
    if (landing.refused && followed == 0) {
      response = {};
      response.refused_landing = true;
      response.error = "leads to this computer, which its address does not name";
      return response;
    }
    if (landing.refused) return refuse(std::move(redirect), url, "from another computer to this one");
    if (!location) return response;
    const std::optional<std::string> to = resolve_address(url, *location);
    std::optional<std::string> why = to ? redirect_refusal(url, *to, request.secret) : "an address that cannot be read";
    if (!why && followed == kMaxRedirects) why = "more than " + std::to_string(kMaxRedirects) + " redirects";
    if (why) return refuse(std::move(response), to.value_or(*location), *why);
    // A request that starts here may stay here, and one that reached this computer under another
    // name may go on at the same address; any other hop may not connect to an address that
    // lands here, whatever its name says.
    const std::optional<UrlOrigin> a = url_origin(url), b = url_origin(*to);
    const bool same_address = a && b && a->scheme == b->scheme && a->host == b->host && a->port == b->port;
    landing.keep_off_here = !(a && engine::net::is_local_host(a->host)) && !(same_address && landing.here);
    // As browsers do: a 303 is fetched with GET, and so are a 301 and a 302 after a POST.
    if (response.status == 301 || response.status == 302 || response.status == 303) post = false;
    redirect = std::move(response);
    url = *to;
  }
}

engine::Job<Response> start(Request request, std::string thread_name) {
  auto [tx, rx] = engine::channel<Response>();
  auto owned = std::make_shared<Request>(std::move(request));
  engine::Worker worker = engine::start_worker(std::move(thread_name), [tx = tx, owned](std::stop_token stop) mutable {
    tx.send(perform(*owned, stop));
    tx.reset();
  });
  if (!worker.joinable()) {
    Response failed;
    failed.error = "failed to spawn thread";
    tx.send(std::move(failed));
  }
  return {std::move(rx), std::move(worker)};
}

namespace {

// A host outside ASCII is read as the transport dials it: through the IDN conversion of the
// process's locale (the full-width "１２７．０．０．１" is 127.0.0.1 under UTF-8), and unreadable
// where that conversion fails, as the transport cannot dial it either.
#ifdef CURLU_PUNYCODE
constexpr unsigned kHostAsDialled = CURLU_PUNYCODE;
#else
constexpr unsigned kHostAsDialled = 0;
#endif

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<UrlOrigin> url_origin(std::string_view address) {
  CURLU* url = curl_url();
  if (!url) return std::nullopt;
  const std::string text(address);
  std::optional<UrlOrigin> out;
  char *scheme = nullptr, *host = nullptr, *port = nullptr;
  if (curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_HOST, &host, kHostAsDialled) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    // Without the conversion, a host outside ASCII is not read at all.
    if (is_ascii(host)) {
      out = UrlOrigin{scheme, host, port};
      for (std::string* part : {&out->scheme, &out->host}) *part = ascii_lower(*part);
    }
  }
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(url);
  return out;
}

std::optional<std::string> redirect_refusal(std::string_view from, std::string_view to, bool secret) {
  const std::optional<UrlOrigin> a = url_origin(from), b = url_origin(to);
  if (!a || !b) return "an address that cannot be read";
  if (b->scheme != "http" && b->scheme != "https") return "not an http address";
  if (a->scheme == "https" && b->scheme != "https") return "from HTTPS to plain HTTP";
  const bool from_here = engine::net::is_local_host(a->host);
  if (from_here && !engine::net::is_local_host(b->host)) return "from this computer to another";
  if (!from_here && engine::net::lands_here(b->host)) return "from another computer to this one";
  if (secret && (a->scheme != b->scheme || a->host != b->host || a->port != b->port))
    return "the request carries a secret, and the redirect leads elsewhere";
  return std::nullopt;
}

std::string_view reason_phrase(std::uint16_t status) {
  switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 226: return "IM Used";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a teapot";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return {};
  }
}

std::string status_text(std::uint16_t status) {
  std::string_view phrase = reason_phrase(status);
  return std::to_string(status) + " " + (phrase.empty() ? std::string("<unknown status code>") : std::string(phrase));
}

}  // namespace engine::http
