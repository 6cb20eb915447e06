#pragma once
// Pack files from the ordered pack sources (mirrors by path or by content hash), and the pack
// test download that ORV_PACK_GET starts. A file fetched with a known hash is checked against it
// before it counts as delivered.
#include "shell/statics.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::web {

// Letters, digits, "-", ".", "_" and "/" stay; every other byte becomes %XX (a segment of dots
// alone too, so that a name cannot step out of the source's folder).
std::string url_path_escape(std::string_view text);

struct PackFile {
  std::optional<std::string> bytes;  // delivered
  std::string error;                 // else why not
};

// The first source that delivers the file whole (and, with a hash, with that SHA-256 content);
// a source that could not be reached is passed over for a minute. A content-addressed source is
// asked for "/h/" and the hash as given. `on_progress` gets the running count of body bytes of each try after each chunk.
using PackProgress = std::function<void(std::uint64_t received)>;
PackFile pack_get(std::span<const shell::PackSource> sources, std::string_view name, const std::optional<std::string>& hash,
                  const PackProgress& on_progress, std::stop_token stop = {});

// "files.txt": (path, hash) lines.
std::vector<std::pair<std::string, std::string>> parse_pack_index(std::string_view text);
// The wanted list expanded through the index: a folder piece ("maps/") gives every indexed path
// under it, any other piece itself with its indexed hash.
std::vector<std::pair<std::string, std::optional<std::string>>> expand_wanted(
    std::string_view wanted, const std::vector<std::pair<std::string, std::string>>& index);

// Whether a comma piece of the wanted list names a folder (ends with "/"): then the index is
// fetched to expand it.
bool wants_a_folder(std::string_view wanted);

// Fetches what `wanted` names from `pack_sources()`, counts it and logs the throughput; the
// bytes are dropped. `pack_job_from` takes the sources (tests put their own).
void pack_job(std::string wanted, std::stop_token stop);
void pack_job_from(std::span<const shell::PackSource> sources, std::string_view wanted, std::stop_token stop);

}  // namespace orv::web
