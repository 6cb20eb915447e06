#pragma once
// Where the service's web front and its asset packs are.
#include "shell/statics.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::web {

inline constexpr std::string_view kFrontPort = "44480";

// The host that "host[:port]" leads to as the base "http://" + address, read by the transport's
// own reader (so "a:1@b" is b); brackets of an IPv6 literal removed, a bare IPv6 literal taken
// whole. Empty when it cannot be read, which is no host of this computer.
std::string address_host(std::string_view address);

// ORV_FRONT where this build takes it: a build with the trust switches always; a player's build
// only when it names this computer and so does the game server (the demo's local front), and
// otherwise it says once that it ignores it.
std::optional<std::string> orv_front();
// The same rule for a value, the game server's host and a build with or without the switches.
std::optional<std::string> orv_front_taken(std::optional<std::string> value, std::string_view game_host, bool built);

// The front's base address without a scheme: ORV_FRONT when taken, else the game server's host
// with port 44480.
std::string front_http_base();

// The asset-pack sources: ORV_PACK's list when set; else, with ORV_FRONT taken, the front's
// "/pack" folder over HTTP; else the built-in three (the download host's content-addressed packs
// and the web front's over HTTPS, then the front base's over HTTP). A downloader must check each
// pack against its signed manifest before use: not every source is content-addressed or HTTPS.
std::vector<shell::PackSource> pack_sources_for(const std::optional<std::string>& orv_pack,
                                                const std::optional<std::string>& orv_front,
                                                std::string_view front_base);
// The same for the process, read once.
const std::vector<shell::PackSource>& pack_sources();

}  // namespace orv::web
