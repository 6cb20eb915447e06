#pragma once
// One model file of the game data shown frozen in one pose (ORV_VIEW, ORV_VIEW_POSE,
// ORV_VIEW_FROM), far below the world on its own render layer, framed from a chosen direction.
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace orv::dev {

// Split at every "," and ":", each piece trimmed; pieces that are no number are skipped.
std::vector<float> view_floats(std::string_view value);
// The switch's numbers; nothing when it is unset.
std::optional<std::vector<float>> read_view_floats(const char* name);

void spawn_model_viewer(engine::World& world);

}  // namespace orv::dev
