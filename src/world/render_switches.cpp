/*
 * Reads developer switches from the environment on first use and keeps the answers for the rest of
 * the run. The numeric ones fall back to a default when the text is absent or not a usable number;
 * the others test only for presence.
 */
#include "world/render_switches.hpp"

#include "engine/os/once_cell.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"

#include <cmath>
#include <string>

namespace orv::world {
namespace {

float number_switch(const char* name, float fallback) {
  const auto text = shell::env_text(name);
  return parse_switch_number(text ? std::optional<std::string_view>(*text) : std::nullopt, fallback);
}

}  // namespace

float parse_switch_number(std::optional<std::string_view> value, float fallback) {
  if (!value) return fallback;
  const std::optional<float> number = shell::parse_float(*value);
  // "nan" reads as a float but is not a number: it would lift every pass vertex to NaN.
  return number && !std::isnan(*number) ? *number : fallback;
}

const PassLift& orv_pass_lift() {
  // Both numbers are filled in by one initialiser on the first call, so a later change to the
  // environment has no effect.
  static engine::OnceCell<PassLift> cell;
  return cell.get_or_init([] { return PassLift{number_switch("ORV_PASS_LIFT", 1.0f), number_switch("ORV_PASS_JITTER", 0.0f)}; });
}

bool orv_raw_light() {
  static engine::OnceCell<bool> cell;
  return cell.get_or_init([] { return shell::switch_present("ORV_RAW_LIGHT"); });
}

bool orv_nofog() {
  static engine::OnceCell<bool> cell;
  return cell.get_or_init([] { return shell::switch_present("ORV_NOFOG"); });
}

}  // namespace orv::world
