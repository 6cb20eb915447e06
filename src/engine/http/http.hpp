#pragma once
// HTTP(S) requests over one shared client (libcurl underneath): pooled connections, TLS
// certificates always verified, HTTP error statuses returned as ordinary responses. Redirects
// (301, 302, 303, 307, 308) are followed here, each judged before anything goes where it leads
// (never between this computer and another, either way); any other answer is the answer. A
// request to a host not named as this computer, and every hop after it, is judged again on the
// address it connects to before anything goes (engine::net::lands_here: loopback, the unspecified
// address, this computer's interface addresses). Through a proxy, the host's name is looked up
// here, every answer judged, and the proxy handed the first answer's address instead of the name
// (plain HTTP: the request names the address, its Host line the name; HTTPS and SOCKS: the tunnel
// goes to the address, the certificate is checked against the name); a name that cannot be looked
// up here does not go through a proxy. A request to this computer never goes through a proxy, and
// one carrying a secret only over HTTPS; otherwise the environment's proxy settings stand
// (no_proxy read for a name as libcurl reads it).
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace engine::http {

using Duration = std::chrono::milliseconds;

// The shared client's defaults; a request may override each time-out.
struct ClientSettings {
  Duration connect_timeout{10'000};
  Duration head_timeout{30'000};   // from the start until the whole response head has arrived
  Duration body_timeout{300'000};  // from the end of the head until the last body byte
  long max_idle_connections = 8;   // kept open for reuse
  std::string user_agent = "tarnvale-client";
};

const ClientSettings& client_settings();

enum class Method : unsigned char { get, post };

struct Header {
  std::string name;
  std::string value;
};

struct Request {
  Method method = Method::get;
  std::string url;           // http:// or https:// only
  std::string body;          // sent with POST
  std::string content_type;  // the Content-Type of a POST body, when set
  std::vector<Header> headers;
  std::optional<Duration> connect_timeout;  // the settings' value when empty
  std::optional<Duration> head_timeout;
  std::optional<Duration> body_timeout;
  std::optional<Duration> total_timeout;  // the whole exchange; no such limit when empty
  std::size_t max_body = std::size_t{256} << 20;  // larger bodies fail the request
  // A PEM file of certificate authorities to trust instead of the system's (a test front's own);
  // verification stays on either way.
  std::string ca_file;
  // Where to connect instead, as libcurl's CONNECT_TO takes it: "HOST:PORT:TO-HOST:TO-PORT",
  // comma-separated (a developer's and the tests' pin of a name to another address). Every
  // judgement by name still reads the address's own host; the judge of where a hop connects sees
  // the pinned address, as it would a resolver's answer (through a proxy, the pinned address is
  // the one looked up, judged and handed to the proxy).
  std::string connect_to;
  // The address stands for another computer wherever it is served: a front a developer named (a
  // trust switch), pinned to a test server of this computer. Its own first exchange is not judged
  // by where it connects; every hop a redirect leads to is.
  bool stand_in = false;
  // Called on the requesting thread with the body bytes received so far, after each chunk.
  std::function<void(std::uint64_t received)> on_progress;
  // The request carries a secret (a password, a token, a report): it follows no redirect to
  // another scheme, host or port, and goes through a proxy only over HTTPS. No request follows
  // one from HTTPS to HTTP, nor from this computer to another, nor from another into this one
  // (by the name it takes, or by the address the hop connects to: a loopback or the unspecified
  // address, or one of this computer's interfaces, whatever a resolver or a pin answered for its
  // name). A request to a host not named as this computer does not go to such an address either.
  bool secret = false;
};

struct Response {
  std::uint16_t status = 0;  // 0 when no answer arrived
  std::string body;
  std::vector<Header> headers;  // of the final answer (after redirects)
  std::optional<std::uint64_t> content_length;  // as announced by the server
  // Empty when the exchange completed, whatever the status. Otherwise what went wrong; status,
  // headers and the body bytes received so far are kept (a body cut short keeps its part).
  std::string error;
  // The answer's connection ended before the body's announced length arrived (the error says so,
  // the body holds what came).
  bool cut_short = false;
  // The address of a redirect that was not followed (the error says why).
  std::optional<std::string> refused_redirect;
  // The request's own address, not named as this computer, led to it: nothing was sent.
  bool refused_landing = false;

  bool ok() const { return error.empty(); }
  // The first header of that name (compared without regard to ASCII case), or null.
  const std::string* header(std::string_view name) const;
};

// Blocks the calling thread until the exchange ends. Never call it on the frame loop. A set
// `stop` ends the exchange within a few tens of milliseconds with the error "stopped".
Response perform(const Request& request, std::stop_token stop = {});

// Runs the request on a one-shot named thread; the job's receiver gets exactly one Response (one
// with the error "failed to spawn thread" when no thread could be started). Dropping the job
// stops the request and joins its thread.
engine::Job<Response> start(Request request, std::string thread_name = "http request");

// The scheme, host and port an address names, read as the transport reads it: scheme and host
// in lower case (an IPv6 host in brackets, an IPv4 one in dotted form), the port as written or
// the scheme's default. User info, path, query and fragment are not the host. A host outside
// ASCII goes through the transport's IDN conversion (to its ASCII form, under the process's
// locale). Nothing when the address cannot be read. Every judgement of where an address leads
// asks this.
struct UrlOrigin {
  std::string scheme, host, port;
};
std::optional<UrlOrigin> url_origin(std::string_view address);

// Why a redirect from `from` to `to` (absolute http(s) addresses) is not followed; nothing when
// it may be.
std::optional<std::string> redirect_refusal(std::string_view from, std::string_view to, bool secret);

// The standard reason phrase ("Service Unavailable"), empty for a code without one.
std::string_view reason_phrase(std::uint16_t status);
// "503 Service Unavailable"; "520 <unknown status code>" for a code without a phrase.
std::string status_text(std::uint16_t status);

}  // namespace engine::http
