#pragma once
// Test screenshots into the file ORV_SHOT names, then a clean exit: at fixed times after start
// (ORV_SHOT_AT, ORV_SHOT_GAP, ORV_SHOTS), a while after an arrow was shot (ORV_SHOT_ARROW), or at
// offsets after each new flying effect (ORV_SHOT_FLIGHT).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace orv::dev {

// Picture n (from 1) of `count` timed pictures: the path itself for a single one, else
// "{stem}-{n}.png" beside it.
std::filesystem::path timed_shot_path(const std::filesystem::path& shot, std::uint32_t n, std::uint32_t count);
// Picture k of flight f: "{stem}-{f}-{k}.png" beside the path.
std::filesystem::path flight_shot_path(const std::filesystem::path& shot, std::uint32_t flight, std::uint32_t k);
// ORV_SHOTS in timed mode: a float cut to a count, 1 when it is no number.
std::uint32_t timed_shot_count(std::optional<std::string_view> value);
// ORV_SHOT_FLIGHT: the pieces between commas, trimmed, that are numbers.
std::vector<float> flight_offsets(std::string_view value);

void take_timed_shots(engine::World& world);
void take_arrow_shot(engine::World& world);
void take_flight_shots(engine::World& world);
// Writes the pictures these systems asked for once the renderer has read them.
void save_test_shots(engine::World& world);

}  // namespace orv::dev
