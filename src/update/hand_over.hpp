#pragma once
// At start-up, before logging: a newer release that the updater installed in the per-user
// folder's "app" takes over the process, once it has passed its checks.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv::update {

struct HandOver {
  std::filesystem::path program;  // the real app's "tarnvale"
  std::filesystem::path app;      // the real app folder
  std::uint64_t release = 0;
  std::string origin;             // ORV_ORIGIN for the started program
};

// What the start should do: nothing, or hand over. Also tidies: removes app.old unless running
// from inside it, and points app's data link at the running installation's data. `refusal`
// gets why a newer app was not trusted.
std::optional<HandOver> plan_hand_over(const std::optional<std::filesystem::path>& resources,
                                       const std::filesystem::path& user, const std::optional<std::string>& exe,
                                       std::string* refusal);

// The installed release's program matches its manifest, and it, its folder and its manifest
// belong to this user and are writable by nobody else. Empty when sound, else why not.
std::string installed_release_fault(const std::filesystem::path& app);

// Empty when the file may be started as this user's program: an absolute path to a regular file
// (not a link) of this user or of the system's administrator that nobody else may write; else
// why not.
std::string program_file_fault(const std::filesystem::path& file);

// This process's arguments after the program name.
std::vector<std::string> program_arguments();

// Runs the plan: returns when nothing is handed over or the replacement failed.
void hand_over_to_update();

}  // namespace orv::update
