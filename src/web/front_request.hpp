#pragma once
// Every request to the service's web front: which base addresses a request may use, trying them
// in order (falling over when the front is unreachable or says it is down), and the answer as
// text. Blocking: call it on a job thread, never on the frame loop.
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace orv::web {

struct FrontReply {
  std::uint16_t status = 0;
  std::string text;
};
// Either a reply (any status) or the error text of a request that got none.
struct FrontOutcome {
  std::optional<FrontReply> reply;
  std::string error;
};

// What decides where a request may go.
struct FrontEnv {
  std::optional<std::string> orv_front;        // "host[:port]", plain HTTP
  std::optional<std::string> orv_front_https;  // a whole base address
  std::string game_host;                       // the game server's host
  std::string secure_base;                     // the front's built-in HTTPS base
};
FrontEnv front_env();  // from the environment, the server address and the settings

// Paths whose body carries the account's password.
bool carries_password(std::string_view path);
// localhost, 127.0.0.0/8 or ::1.
bool is_loopback_host(std::string_view host);

// Secure: the request (or its answer) must not be open to anyone on the way, like a password;
// it goes over verified HTTPS, or over plain HTTP only to this computer.
enum class FrontTrust : std::uint8_t { Any, Secure };

// The bases a request may try, in order. A password-carrying path (or a Secure request) gets the
// HTTPS base only (or the loopback front), and is refused (no bases, `refused_host` set) when
// neither is possible. A loopback game server uses its plain front alone, after the HTTPS front
// when ORV_FRONT_HTTPS names one. ORV_FRONT_HTTPS that is not https is never used.
struct FrontPlan {
  std::vector<std::string> bases;
  std::optional<std::string> refused_host;
};
FrontPlan plan_front_bases(std::string_view path, const FrontEnv& env, FrontTrust trust = FrontTrust::Any);

// One request on the calling thread (10 s per base; TLS always verified). Only "POST" posts, with
// the body as text/plain; anything else is a GET. Errors: "no secure connection to the server",
// "no front service", or why the answer could not be read. A set `stop` ends the request at once.
FrontOutcome front_request(std::string_view method, std::string_view path, std::string_view body, std::stop_token stop = {},
                           FrontTrust trust = FrontTrust::Any);

// The word of the first "status" key of a JSON-like answer: a quoted value made only of a-z and
// '_' (the value may run to the end of the text when its closing quote is missing); else nothing.
std::optional<std::string> answer_status(std::string_view text);

}  // namespace orv::web
