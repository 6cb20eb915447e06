#pragma once
// A still life of figures for visual checks (ORV_VIEW_MONSTER, ORV_VIEW_CLASS): monsters and NPCs
// by number, dressed NPCs as characters, and one character of a class in a seeded dress, framed
// by one camera or by a grid of cameras, one per figure.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace orv::dev {

// One piece of ORV_VIEW_MONSTER: NUMBER or NUMBER@X:Y.
struct MonsterEntry {
  std::string number_text;               // the text before the first "@"
  std::optional<std::uint16_t> number;   // when it parses
  std::optional<glm::vec2> at;           // with "@": the numbers after it (0 where missing)
};
// The pieces between commas, trimmed, the empty ones dropped.
std::vector<MonsterEntry> parse_monster_entries(std::string_view value);

// Where figure i of n stands (x, y).
glm::vec2 figure_place(const MonsterEntry& entry, std::size_t i, std::size_t n, bool grid, float gap);

// ORV_VIEW_CHROMA: three trimmed floats split at ","; magenta otherwise.
glm::vec3 parse_chroma(std::optional<std::string_view> value);

// The seed of ORV_VIEW_SEED: cut to 32 bits, made odd; 1 when unset.
std::uint32_t view_seed(std::optional<float> value);

// One figure's framing: its place and its model box (already scaled).
struct FramingRecord {
  glm::vec3 position{0.0f};
  glm::vec3 box_min{0.0f};
  glm::vec3 box_max{0.0f};
};

struct GridCell {
  std::uint32_t width = 0, height = 0;
  std::uint32_t rows = 1;
  float framing_angle = 0.0f;
};
// The grid of `figures` cells in `columns` columns on a window of the given size.
GridCell grid_cell(std::size_t figures, std::size_t columns, std::uint32_t width, std::uint32_t height);
// How far a grid camera stands from its figure to frame the box.
float framing_distance(const FramingRecord& record, float framing_angle);

// Start-up: spawns the figures and their cameras.
void spawn_figure_viewer(engine::World& world);

}  // namespace orv::dev
