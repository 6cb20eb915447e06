#pragma once
// The target strip at the top of the screen: the actor under the pointer, else the hero's attack
// target, with its name, a monster's level and a health fill, red for monsters and NPCs and blue
// for player characters. The strip's nodes come with the main bar; this only restyles them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::hud {

// The rounded whole-pixel sizes of the bar at an interface scale (each at least 1).
struct TargetBarSizes {
  float pad_x = 0, pad_y = 0, border = 0, min_width = 0, shadow = 0, font = 0;
};
TargetBarSizes target_bar_sizes(float scale);

// "{name} · Lv {lv}" with a level, the name alone without.
std::string target_bar_text(std::string_view name, std::optional<std::uint16_t> level);

// Each frame, after the target health.
void draw_target_bar(engine::World& world);

void add_target_bar_systems(engine::App& app);

}  // namespace orv::hud
