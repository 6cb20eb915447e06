/*
 * Works out, from the process-wide flags and the safe-area values, how large the window counts as
 * and how the game and the chat share it. The layout system sets the upright flags and the size
 * functions here read them at each call, so the same window gives other sizes once the flag flips.
 * Both ways of ending the chat view clear one flag and log only if it was set.
 */
#include "upright_core/upright.hpp"

#include "engine/log/log.hpp"
#include "shell/switches.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::upright {
namespace {

constexpr const char* kLog = "orv_client::upright";

bool phone() { return shell::switch_present("ORV_PHONE"); }

float top_factor() { return upright_wide() ? 0.75f : 0.5625f; }

}  // namespace

void leave_chat_view() {
  if (swap_chat_view(false)) ORV_LOG(info, kLog, "upright: the chat's X leaves the chat view");
}

void end_chat_view() {
  if (swap_chat_view(false))
    ORV_LOG(info, kLog, "upright: leaving the world ends the chat view (the next world opens in the game view)");
}

// At scale 1.6875 a 1200x2400 window is 711 wide and 1422 high; with the factor 0.5625 the upright
// height becomes 400. A window lower than the cap keeps its own height. The scale must not be
// zero.
glm::vec2 logical_size(std::uint32_t physical_width, std::uint32_t physical_height, float scale) {
  const float w = static_cast<float>(physical_width) / scale;
  float h = static_cast<float>(physical_height) / scale;
  // std::round takes halves away from zero; fmin keeps the rounded value when the height is NaN.
  if (upright_on()) h = std::fmin(std::round(w * top_factor()), h);
  return {w, h};
}

bool tablet_split_on(std::uint8_t tablet_mode, glm::vec2 logical) {
  if (!phone() || std::min(logical.x, logical.y) < 600.0f) return false;
  return tablet_mode == 1 || tablet_mode == 2;
}

bool upright_applies(std::uint8_t tablet_mode, bool upright_option, glm::vec2 logical) {
  // Under 600 tablet_split_on is false, so this line alone decides there and mode 1 rules the
  // layout out. At 600 or more the upright option isn't looked at, only the tablet mode.
  if (phone() && std::min(logical.x, logical.y) < 600.0f && tablet_mode != 1 && upright_option) return true;
  return tablet_split_on(tablet_mode, logical);
}

bool phone_sheet_up() {
  if (upright_on()) return true;
  return chat_view_on() && phone() && safe::keyboard_height() > 0.0f;
}

bool split_view_on() {
  if (upright_on()) return true;
  return chat_view_on() && phone() && safe::split_column_width() > 0.0f;
}

glm::vec2 game_view_size(std::uint32_t physical_width, std::uint32_t physical_height, float scale) {
  const float w = static_cast<float>(physical_width) / scale, h = static_cast<float>(physical_height) / scale;
  if (upright_on()) return {w, std::fmin(std::round(w * top_factor()), h)};
  // The column and the larger side inset both come off the width: 1000 with a column of 300 and an
  // inset of 50 leaves 650.
  if (const float s = safe::split_column_width(); s > 0.0f) {
    const safe::Insets raw = safe::raw_insets();
    // fmax takes the other inset when one is NaN.
    return {w - s - std::fmax(raw.left, raw.right), h};
  }
  return {w, h};
}

std::string describe_world_view(std::string_view text, std::optional<glm::uvec2> viewport, glm::uvec2 target) {
  if (!viewport) return std::string(text);
  return fmt::format("{} ({}x{} of {}x{})", text, viewport->x, viewport->y, target.x, target.y);
}

}  // namespace orv::upright
