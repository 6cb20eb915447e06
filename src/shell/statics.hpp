#pragma once
// Process-wide values made once and read-only afterwards, for code inside and outside the
// engine's world (session threads, crash capture). Each accessor initialises its value on first
// use; concurrent first callers wait for the one that builds it.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::shell {

// The content releases: their tags in order (S0, U1, ... ENH) and every map folder a release
// adds, paired with the index of its release.
struct ContentReleases {
  std::vector<std::string> tags;
  std::vector<std::pair<std::string, std::size_t>> maps;
  // The index of the release that adds the map folder; none when no release lists it.
  std::optional<std::size_t> release_of(std::string_view map) const;
  // The index of a release tag; none for a tag the table does not have.
  std::optional<std::size_t> index_of(std::string_view tag) const;
};

// Lines of tab-separated fields (the tag, then map folder names); a carriage return before a
// line feed is dropped, empty lines and lines starting with "#" are skipped.
ContentReleases parse_content_releases(std::string_view text);
// The built-in table (content_releases.txt), which the Move list filters its lands by: its map
// folder names are the Move list's land names.
const ContentReleases& content_releases();

// Whether the glacier giant's model is installed, in the game data or else in the overlay.
bool glacier_giant_model_present();

// An asset-pack source from ORV_PACK / ORV_FRONT: an address, and whether the pack is fetched
// by content hash ("hash:" prefix).
struct PackSource {
  std::string address;
  bool content_addressed = false;
  bool operator==(const PackSource&) const = default;
};
// Split at commas, pieces trimmed, empty ones dropped; "hash:" is taken off and marks the piece.
std::vector<PackSource> parse_pack_sources(std::string_view text);

// Values handed over once by start-up code: the first store wins, later ones are ignored (false).
// The run's start instant (monotonic clock), stored by the crash capture; the uptime of every
// crash, hang and freeze report counts from it.
bool store_run_start(std::chrono::steady_clock::time_point start);
const std::chrono::steady_clock::time_point* run_start();
// The crash-signature file's path, stored by the crash capture before its signal handlers are
// installed. Reading it never locks or allocates, so the fatal-signal handlers may use it.
bool store_crash_signature_path(std::string path);
const std::string* crash_signature_path();

}  // namespace orv::shell
