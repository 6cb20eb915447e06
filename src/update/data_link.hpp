#pragma once
// The game-data link of an installed release: "Resources/Data" in app points at the running
// installation's real data folder (every link on the way followed), so that every release shares
// one copy of the data. The install makes it, the hand-over repairs it; both use this one form.
#include <filesystem>
#include <system_error>

namespace orv::update {

// The real path of "Data" in the resources folder; empty, with `ec` set, when it cannot be resolved.
std::filesystem::path data_link_target(const std::filesystem::path& resources, std::error_code& ec);

// Points the link at the target unless it already does: a fresh link is made beside it and
// renamed over it, so the release never stands without one. False when it could not be done.
bool point_data_link(const std::filesystem::path& link, const std::filesystem::path& target);

}  // namespace orv::update
