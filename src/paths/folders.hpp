#pragma once
// The client's folders. Every function reads the environment afresh on each call, so a folder
// made while the program runs is seen by the next call; none of them creates anything except
// create_user_dir.
#include <filesystem>
#include <optional>

namespace orv::paths {

// The per-user writable folder: $XDG_DATA_HOME/orv-client when that is absolute, else
// $HOME/.local/share/orv-client (relative when HOME is unset).
std::filesystem::path user_dir();

// The game-data folder: ORV_DATA, else the bundle's "Data", else the historical default under
// HOME. Not checked for existence.
std::filesystem::path data_dir();

// The install bundle that holds the game data: ORV_BUNDLE_DATA when it has a "Data" folder,
// else resources_dir().
std::optional<std::filesystem::path> bundle_dir();

// "Resources" beside the running program, when it holds a "Data" folder.
std::optional<std::filesystem::path> resources_dir();

// The overlay searched before the game data: ORV_OVERLAY, else the bundle's "Overlay", else the
// historical default under HOME.
std::filesystem::path overlay_dir();

// The folder of high-resolution texture replacements.
std::filesystem::path hd_dir();

// Creates the per-user folder and its missing parents, readable by the owner only (it holds the
// saved account, logs and downloads). False when it cannot be made; start-up carries on.
bool create_user_dir();

}  // namespace orv::paths
