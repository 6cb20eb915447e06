#pragma once
// PrintScreen (or F13) saves a picture of the game as a numbered JPEG in the "screenshots" folder
// of the per-user folder and tells the player its name once the file is written, or that it
// could not be saved.
#include "hud/buffs/buff_runs.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

// "Screen(MM_DD-hh_mm)-NNNN.jpg".
std::string screenshot_name(const LocalDateTime& at, std::uint32_t counter);

// The first counter from `counter` on (wrapping at 10000) whose name is free in the folder;
// nothing when all 10000 names of the minute are taken.
std::optional<std::uint32_t> free_screenshot_counter(const std::filesystem::path& folder, const LocalDateTime& at,
                                                     std::uint32_t counter);

std::filesystem::path screenshots_dir();  // user_dir() / "screenshots"

void take_screenshots(engine::World& world);
void save_screenshots(engine::World& world);

void add_screenshot_systems(engine::App& app);

}  // namespace orv::hud
