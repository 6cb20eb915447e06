#pragma once
// One-shot web jobs that serve other subsystems: each makes its request through front_request on
// the caller's job thread, sends one message on the caller's channel and ends. The caller keeps
// the thread (a Worker in its own WorkerSet), so none outlives the receiver it writes to.
#include "engine/os/channel.hpp"
#include "web/front_request.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace orv::web {

// A 200 answer's text; "HTTP {status}" for any other answer; the request's error when none came.
struct TextOrError {
  std::optional<std::string> text;
  std::string error;
};
TextOrError text_or_error(FrontOutcome outcome);

// The number on the first line of `answer` that reads `key`, a tab, then an unsigned decimal
// (an optional leading "+"); a line whose key goes on without a tab, or whose number is
// malformed, is skipped. Every reader of the front's keyed lines asks this one.
std::optional<std::uint64_t> keyed_number(std::string_view key, std::string_view answer);

// The NPC and gate marks of one map (the map view's source).
struct NpcListReply {
  std::uint16_t map = 0;
  TextOrError result;
};
std::string npc_list_path(std::uint16_t map, std::uint16_t world);
void npc_list_job(const engine::Sender<NpcListReply>& out, std::uint16_t map, std::uint16_t world, std::stop_token stop = {});

// The server-kind word the front's paths carry: "50x" below a world offset of 1000, else "1x";
// without an offset, that of the world this session plays on.
std::string server_kind(std::uint16_t world_offset);
std::string server_kind();

// The market window's data: kind 0 every showcase listing, 1 the hero's own showcase, 2 the week
// of sales of one item kind (group and index count only then); any status's text.
struct MarketReply {
  std::uint16_t kind = 0;
  std::uint16_t status = 0;
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  std::string text;
};
// The GET the market's jobs make: front_request with its bases (`front_get`); nothing when no
// answer came. Tests put their own.
using FrontGet = std::function<std::optional<FrontReply>(std::string_view path, std::stop_token stop)>;
std::optional<FrontReply> front_get(std::string_view path, std::stop_token stop);
// "/stall/{kind}/{name}", the name as one path segment (a name cannot reach another path).
std::string stall_path(std::string_view kind, std::string_view name);
std::string market_item_path(std::uint8_t group, std::uint16_t index, std::string_view kind);
// GET /market, then the named hero's showcase: one reply each that came.
void market_job(const engine::Sender<MarketReply>& out, std::optional<std::string> name, std::string kind,
                std::stop_token stop = {}, const FrontGet& get = front_get);
// The week of sales of one item kind: one reply if it came.
void market_item_job(const engine::Sender<MarketReply>& out, std::uint8_t group, std::uint16_t index, std::string kind,
                     std::stop_token stop = {}, const FrontGet& get = front_get);

// The cash shop's catalogue (blocking, on the shop's job thread): the file at `catalogue` when it
// reads whole as UTF-8 (the cash shop passes ORV_CATALOG), else GET /shop.
TextOrError shop_catalogue(const std::optional<std::string>& catalogue, std::stop_token stop = {});

// The newest build of a platform and its download size (0 when the answer gives none), from the
// version answer's line for `key`; nothing is sent when the answer has no such line.
struct PlatformBuild {
  std::uint64_t build = 0;
  std::uint64_t size = 0;
  friend bool operator==(const PlatformBuild&, const PlatformBuild&) = default;
};
std::optional<PlatformBuild> platform_build_of(std::string_view version_text, std::string_view key);
void platform_build_job(const engine::Sender<PlatformBuild>& out, std::string key, std::stop_token stop = {});

}  // namespace orv::web
