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
  std::string domain;                          // the service's own domain (none when empty)
};
// From the switches this build takes, the server address and the settings.
FrontEnv front_env();

// The host is the domain or one of its sub-domains, letter case aside ("a.b.example" is of
// "b.example"; "xb.example" is not).
bool of_domain(std::string_view host, std::string_view domain);

// Secure: the request (or its answer) is the service's own and must not be open to anyone on
// the way (a report, the telemetry); it goes over verified HTTPS, or over plain HTTP only to this
// computer.
enum class FrontTrust : std::uint8_t { Any, Secure };

// What a request holds that no one on the way may read, and so where it may go:
// - Open: nothing; any of the server's fronts, plain HTTP too.
// - Player: the player's own (a password, a token, the account's name): only the game server's
//   own front, over HTTPS or on this computer.
// - Service: the service's own (a Secure request): the service's HTTPS front, or this computer.
enum class FrontCare : std::uint8_t { Open, Player, Service };
struct FrontCargo {
  FrontCare care = FrontCare::Open;
  // Why it is guarded, as a refusal says it: "it carries a password", "it carries a report"...
  std::string_view reason;
};
// By the path (a prefix test: "/register?x" is "/register"), then the caller's trust.
FrontCargo front_cargo(std::string_view path, FrontTrust trust = FrontTrust::Any);

// The bases a request may try, in order:
// - ORV_FRONT: its plain base alone; a Player or Service request only when it names this
//   computer.
// - the game server named localhost: its own plain front alone;
// - a game server of the service's domain: the HTTPS front, then its plain front; a Player or
//   Service request the HTTPS front alone;
// - another game server on this computer: its own plain front alone;
// - any other game server: its own plain front alone. A Player request is refused: its
//   password or account name goes nowhere but to its own server, and that server has no HTTPS
//   front. A Service request goes to the service's HTTPS front alone.
// An HTTPS front that is not https is never used; a request left without a base is refused,
// `refused_host` naming where it was not sent and `reason` why.
struct FrontPlan {
  std::vector<std::string> bases;
  std::optional<std::string> refused_host;
  std::string_view reason;
};
FrontPlan plan_front_bases(std::string_view path, const FrontEnv& env, FrontTrust trust = FrontTrust::Any);

// One request on the calling thread (10 s per base; TLS always verified). Only "POST" posts, with
// the body as text/plain; anything else is a GET. A body never follows a redirect to another host
// (engine::http's secret requests). Errors: "no secure connection to the server", "no front
// service", a redirect not followed (logged), or why the answer could not be read. A set `stop`
// ends the request at once.
FrontOutcome front_request(std::string_view method, std::string_view path, std::string_view body, std::stop_token stop = {},
                           FrontTrust trust = FrontTrust::Any);

// The word of the first "status" key of a JSON-like answer: a quoted value made only of a-z and
// '_' (the value may run to the end of the text when its closing quote is missing); else nothing.
std::optional<std::string> answer_status(std::string_view text);

}  // namespace orv::web
