/*
 * Works out the interface layout and its scale each frame from the primary window's size, the
 * ORV_PHONE switch and the player's option. choose_layout and layout_scale decide without touching
 * state; pad_layout_update stores their results in two atomics and then brings the window's scale
 * override in line. Stores, log lines and window writes happen only on a change.
 */
#include "pad_layout/pad_layout.hpp"

#include "menu/game_options.hpp"
#include "safe/safe_area.hpp"
#include "shell/switches.hpp"

#include "engine/log/log.hpp"
#include "engine/window/window.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace orv::pad_layout {
namespace {

constexpr const char* kTarget = "orv_client::pad_layout";
// Differences up to this size count as no change, so float rounding does not cause new log lines
// or window writes.
constexpr float kEpsilon = 0.0001f;

// The two values are stored separately, so a reader on another thread may briefly see the new
// layout beside the old scale.
std::atomic<std::uint8_t> g_layout{kTablet};
std::atomic<float> g_scale{1.0f};

}  // namespace

std::string_view layout_text(std::uint8_t layout) {
  switch (layout) {
    case kTablet: return "Tablet";
    case kPhone: return "Phone";
    default: return "Desktop";
  }
}

std::uint8_t current_layout() { return g_layout.load(std::memory_order_relaxed); }
float pad_scale() { return g_scale.load(std::memory_order_relaxed); }

std::uint8_t choose_layout(bool phone_switch, float logical_width, float logical_height, std::uint8_t option) {
  // The option is passed on unchecked; layout_text names a value other than 0 or 1 "Desktop".
  if (phone_switch && std::min(logical_width, logical_height) >= kMinPadSide) return option;
  return kTablet;
}

float layout_scale(std::uint8_t layout, float logical_width, float logical_height) {
  if (layout != kPhone) return 1.0f;
  // A shorter side of 834 points gives 834 / 402, about 2.075; a side under 402 stays at 1 instead
  // of shrinking.
  return std::max(std::min(logical_width, logical_height) / kPhoneUnits, 1.0f);
}

void pad_layout_update(engine::World& world) {
  const menu::GameOptions* options = world.get_resource<menu::GameOptions>();
  if (!options) return;
  auto window_entity = engine::primary_window(world);
  if (!window_entity) return;
  const engine::Window* window = world.get<engine::Window>(*window_entity);
  if (!window) return;

  // The platform's own scale, not the override this system sets.
  const engine::WindowResolution& res = window->resolution;
  // A scale of zero or less counts as 1, which keeps the divisions below valid. Measuring with the
  // override would feed this system's result back into its input.
  const float platform_scale = res.scale_factor > 0.0f ? res.scale_factor : 1.0f;
  const float width = static_cast<float>(res.physical_width) / platform_scale;
  const float height = static_cast<float>(res.physical_height) / platform_scale;

  const std::uint8_t layout = choose_layout(shell::switch_present("ORV_PHONE"), width, height, options->pad_layout);
  if (layout != current_layout()) {
    g_layout.store(layout, std::memory_order_relaxed);
    ORV_LOG(info, kTarget, "pad: the {} layout ({}x{} points)", layout_text(layout), width, height);
  }
  const float scale = layout_scale(layout, width, height);
  if (std::fabs(scale - pad_scale()) > kEpsilon) {
    g_scale.store(scale, std::memory_order_relaxed);
    ORV_LOG(info, kTarget, "pad: a unit is {:.3f} points: the screen is {}x{} units", scale, width / scale,
            height / scale);
  }
  // Returning only here keeps current_layout and pad_scale up to date in portrait too.
  if (safe::portrait_layout()) return;

  const float stored = pad_scale();
  const std::optional<float>& override_now = res.scale_factor_override;
  if (stored != 1.0f) {
    // The override replaces the platform scale, so it must contain it: 2 * 2.075 gives 4.15.
    const float wanted = platform_scale * stored;
    if (!override_now || std::fabs(*override_now - wanted) > kEpsilon)
      world.get_mut<engine::Window>(*window_entity)->resolution.scale_factor_override = wanted;
  } else if (override_now) {
    // At scale 1 a leftover override is removed, and the window follows the platform again.
    world.get_mut<engine::Window>(*window_entity)->resolution.scale_factor_override.reset();
  }
}

void PadLayoutPlugin::build(engine::App& app) { app.add_systems(engine::PreUpdate, pad_layout_update); }

}  // namespace orv::pad_layout
