/*
 * Builds request paths, runs blocking requests on the caller's thread and packs the answers into
 * replies for the caller's channel. The market jobs take their GET as a parameter and drop a
 * request that got no answer, while the NPC list and the shop catalogue go through text_or_error
 * and so report failures as text. The version job reads its answer through keyed_number, which
 * picks values out of tab-separated lines.
 */
#include "web/web_jobs.hpp"

#include "engine/os/files.hpp"
#include "net/server_address.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"
#include "web/under.hpp"

#include <fmt/format.h>

namespace orv::web {
namespace {

// A catalogue is a few hundred kilobytes; anything far beyond is not one.
constexpr std::size_t kCatalogueCap = 8u << 20;

}  // namespace

// Fills one side of the pair: `text` is set only for a 200, even when the body is empty, so
// callers can test `text` alone for success.
TextOrError text_or_error(FrontOutcome outcome) {
  if (!outcome.reply) return {std::nullopt, std::move(outcome.error)};
  if (outcome.reply->status != 200) return {std::nullopt, fmt::format("HTTP {}", outcome.reply->status)};
  return {std::move(outcome.reply->text), {}};
}

std::optional<std::uint64_t> keyed_number(std::string_view key, std::string_view answer) {
  while (!answer.empty()) {
    auto end = answer.find('\n');
    std::string_view line = shell::trim_white_space(answer.substr(0, end));
    // A last line without a newline leaves nothing behind it, which ends the loop.
    answer = end == std::string_view::npos ? std::string_view() : answer.substr(end + 1);
    // The size test comes first so that line[key.size()] is in range. The tab test keeps key
    // "windows" from matching a "windows-size" line.
    if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != '\t') continue;
    // A malformed number does not end the search: "windows\tx" followed by "windows\t7" gives 7.
    if (auto number = shell::parse_unsigned<std::uint64_t>(shell::trim_white_space(line.substr(key.size() + 1)))) return number;
  }
  return std::nullopt;
}

std::string npc_list_path(std::uint16_t map, std::uint16_t world) { return fmt::format("/npcs?map={}&world={}", map, world); }

void npc_list_job(const engine::Sender<NpcListReply>& out, std::uint16_t map, std::uint16_t world, std::stop_token stop) {
  (void)out.send(NpcListReply{map, text_or_error(front_request("GET", npc_list_path(map, world), {}, std::move(stop)))});
}

std::string server_kind(std::uint16_t world_offset) { return std::string(net::front_tag(net::server_kind(world_offset))); }
std::string server_kind() { return server_kind(net::world_offset()); }

std::optional<FrontReply> front_get(std::string_view path, std::stop_token stop) {
  return front_request("GET", path, {}, std::move(stop)).reply;
}

std::string stall_path(std::string_view kind, std::string_view name) {
  // No "/" is kept here, so the name "a/b" becomes "a%2Fb" and stays one segment.
  return fmt::format("/stall/{}/{}", kind, url_encode(name));
}

std::string market_item_path(std::uint8_t group, std::uint16_t index, std::string_view kind) {
  return fmt::format("/market/v2/item/{}-{}?server={}", group, index, kind);
}

void market_job(const engine::Sender<MarketReply>& out, std::optional<std::string> name, std::string kind,
                std::stop_token stop, const FrontGet& get) {
  if (auto a = get("/market", stop)) (void)out.send(MarketReply{0, a->status, 0, 0, std::move(a->text)});
  // Looks at the stop request between the two GETs, so a stopped job does not begin the second.
  // Without a name there is no showcase to ask for.
  if (!name || stop.stop_requested()) return;
  if (auto a = get(stall_path(kind, *name), stop)) (void)out.send(MarketReply{1, a->status, 0, 0, std::move(a->text)});
}

void market_item_job(const engine::Sender<MarketReply>& out, std::uint8_t group, std::uint16_t index, std::string kind,
                     std::stop_token stop, const FrontGet& get) {
  // Group and index go back with the answer, so the receiver can tell which item it belongs to.
  if (auto a = get(market_item_path(group, index, kind), stop))
    (void)out.send(MarketReply{2, a->status, group, index, std::move(a->text)});
}

TextOrError shop_catalogue(const std::optional<std::string>& catalogue, std::stop_token stop) {
  if (catalogue) {
    // A missing or unreadable file falls back to the front without a word.
    auto file = engine::os::read_text_file(*catalogue, kCatalogueCap);
    // A file that is not valid UTF-8 is treated like a missing one and the front is asked instead.
    if (file && shell::is_utf8(*file)) return {std::move(*file), {}};
  }
  return text_or_error(front_request("GET", "/shop", {}, std::move(stop)));
}

std::optional<PlatformBuild> platform_build_of(std::string_view version_text, std::string_view key) {
  const std::optional<std::uint64_t> build = keyed_number(key, version_text);
  // The build line is required and the size is not: "windows\t42" alone gives build 42 and size 0.
  // A key other than the two below also gets size 0.
  if (!build) return std::nullopt;
  std::optional<std::uint64_t> size;
  if (key == "windows") size = keyed_number("windows-size", version_text);
  else if (key == "android") size = keyed_number("android-size", version_text);
  return PlatformBuild{*build, size.value_or(0)};
}

void platform_build_job(const engine::Sender<PlatformBuild>& out, std::string key, std::stop_token stop) {
  // Kept in a local because the view passed below points into its text.
  FrontOutcome got = front_request("GET", "/version", {}, std::move(stop));
  // Any status's text is read; a failed request reads as an empty answer.
  if (auto build = platform_build_of(got.reply ? std::string_view(got.reply->text) : std::string_view(), key))
    (void)out.send(*build);
}

}  // namespace orv::web
