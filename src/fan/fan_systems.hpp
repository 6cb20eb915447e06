#pragma once
// The fan's systems (run each frame in the world while ORV_PHONE is set). Its keys draw with the
// touch controls' pictures; without them no node is built.
#include "fan/fan_state.hpp"
#include "fan/fan_tables.hpp"

#include <optional>
#include <string_view>

namespace engine {
class World;
}

namespace orv::fan {

// What the layout reads this frame: the chat key's and the fan key's rectangles among the touch
// keys (with the pet panel's edge), the window's size and insets; none without a primary window.
std::optional<LayoutInputs> layout_inputs(engine::World& world);

// ORV_FAN_SLOW's factor: a number of at least 1, else 1.
float parse_fan_slow(std::optional<std::string_view> value);

// One step of the ORV_FAN script: its time (none when it does not parse: at once) and command;
// none when the step has no space and so never runs.
struct ScriptStep {
  std::optional<float> at;
  std::string_view command;
};
std::vector<std::string_view> script_steps(std::string_view script);
std::optional<ScriptStep> parse_script_step(std::string_view step);

void run_fan_script(engine::World& world);
void handle_fan_input(engine::World& world);
void do_fan_choice(engine::World& world);
void advance_fan_progress(engine::World& world);
void build_fan_nodes(engine::World& world);
void lay_out_fan(engine::World& world);
void animate_fan(engine::World& world);
void show_fan_face(engine::World& world);
void reset_fan(engine::World& world);

}  // namespace orv::fan
