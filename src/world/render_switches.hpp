#pragma once
// Developer switches of the world's lighting and fog, each read once per run.
#include <optional>
#include <string_view>

namespace orv::world {

struct PassLift {
  float lift = 1.0f;    // ORV_PASS_LIFT: how far the light passes float over the ground
  float jitter = 0.0f;  // ORV_PASS_JITTER: random spread of that height
};

// The whole value as a decimal number (no blanks around it), else the default (also for "nan").
float parse_switch_number(std::optional<std::string_view> value, float fallback);

// ORV_PASS_LIFT (default 1.0) and ORV_PASS_JITTER (default 0.0), read together once.
const PassLift& orv_pass_lift();
// ORV_RAW_LIGHT: present with any value; frame lights are then not eased on the ground.
bool orv_raw_light();
// ORV_NOFOG: present with any value; the map's fog is left out.
bool orv_nofog();

}  // namespace orv::world
