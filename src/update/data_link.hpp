#pragma once
// The game-data link of an installed release: "Resources/Data" in app points at the running
// installation's data, so that every release shares one copy of it. The install links the real
// data folder (every link on the way followed); the hand-over repairs a link that reads otherwise
// than the running installation's "Resources/Data" as its path is written, unresolved.
#include <filesystem>
#include <system_error>

namespace orv::update {

// The real path of "Data" in the resources folder; empty, with `ec` set, when it cannot be resolved.
std::filesystem::path data_link_target(const std::filesystem::path& resources, std::error_code& ec);

// Points the link at the target unless it already does: a fresh link is made beside it and
// renamed over it, so the release never stands without one. False when it could not be done.
bool point_data_link(const std::filesystem::path& link, const std::filesystem::path& target);

}  // namespace orv::update
