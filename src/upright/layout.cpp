// How much of the screen the game view gets: the landscape top view of the upright layout, or
// the room left of the chat's split column and above the soft keyboard.
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "pad_layout/pad_layout.hpp"
#include "phone/phone.hpp"
#include "player_core/orbit_cam.hpp"
#include "safe/safe_area.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "touch_core/touch.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "upright/log_target.hpp"
#include "upright/upright_plugin.hpp"
#include "upright_core/upright.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::upright {
namespace {

// The bar and the zoom as the layout went on, kept only so the log can say whether they are the
// same on leaving.
struct Before {
  bool bar_down = false;
  float zoom = 0.0f;
};
// `on` is this system's own memory of the last frame, by which it tells entering and leaving;
// `top` is the last top view size, so a new size is logged once.
struct LayoutState {
  bool on = false;
  glm::uvec2 top{0};
  std::optional<Before> before;
};

std::uint32_t whole(double v) {
  // The negated test also catches NaN, so zero, negative and NaN input all give 1 and no view gets
  // an empty side. Values past the 32-bit range stop at its maximum, since casting them would be
  // undefined.
  const double r = std::round(v);
  if (!(r >= 1.0)) return 1;
  return r >= 4294967295.0 ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(r);
}

}  // namespace

// Works with a share of the height, so the target may have another resolution than the window. A
// 1200x2400 window at 0.5625 gives 0.28125, and a target 2400 high gets 675, a 16:9 view at full
// width. The share stops at 1 when the window is too wide for that shape.
std::uint32_t top_view_height(std::uint32_t target_height, float factor, std::uint32_t physical_width,
                              std::uint32_t physical_height) {
  const double shape = std::min(static_cast<double>(factor) * physical_width / std::max(physical_height, 1u), 1.0);
  return whole(target_height * shape);
}

// Each axis is scaled on its own, with its share held between 0.3 and 1. In a 1000x800 logical
// window a column of 300 and an inset of 50 leave 0.65 of the width; a keyboard of 600 would leave
// 0.25 of the height, which is raised to 0.3. `size` stays empty when neither takes room.
Share shared_view(glm::uvec2 target, glm::vec2 logical, float column, float inset, bool keyboard_counts, float keyboard) {
  Share out;
  float hs = 1.0f, vs = 1.0f;
  if (column > 0.0f) {
    hs = std::clamp((logical.x - column - inset) / logical.x, 0.3f, 1.0f);
    out.column = true;
  }
  if (keyboard_counts && keyboard > 0.0f) {
    vs = std::clamp((logical.y - keyboard) / logical.y, 0.3f, 1.0f);
    out.keyboard = true;
  }
  if (out.column || out.keyboard)
    out.size = glm::uvec2(whole(static_cast<double>(target.x) * hs), whole(static_cast<double>(target.y) * vs));
  return out;
}

// Takes one of three paths a frame: the upright layout, the single frame that undoes it, or the
// ordinary view beside the split column and above the keyboard.
void lay_out_upright(engine::World& world) {
  const std::optional<engine::Entity> window_entity = engine::primary_window(world);
  engine::Window* window = window_entity ? world.get_mut<engine::Window>(*window_entity) : nullptr;
  if (!window) return;
  const bool phone = shell::switch_present("ORV_PHONE");
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* options = world.get_resource<menu::MenuOptions>();
  engine::WindowResolution& res = window->resolution;
  const bool asked = (panes && panes->is_open("chat_win")) || (chat_view_on() && phone);
  const bool world_screen =
      world.get_resource<engine::State<screen::Screen>>() && screen::current_screen(world) == screen::Screen::World;
  // While upright is on this size is capped to the top view and looks landscape, so the portrait
  // test in `wanted` compares physical pixels instead.
  const glm::vec2 logical = logical_size(res.physical_width, res.physical_height, res.effective_scale());
  const bool wanted = asked && world_screen && options && upright_applies(options->chat_split, options->chat_upright, logical) &&
                      res.physical_height > res.physical_width;

  std::optional<engine::Entity> camera;
  float zoom = 0.0f;
  for (auto [e, cam, orbit] : world.query<const engine::Camera, const player::OrbitCam>()) {
    camera = e;
    zoom = orbit.distance;
    break;
  }
  glm::uvec2 target(res.physical_width, res.physical_height);
  if (camera)
    if (const auto* computed = world.get<engine::ComputedCamera>(*camera); computed && computed->valid) target = computed->target_size;
  LayoutState& state = world.local<LayoutState>();
  const float pad = pad_layout::pad_scale();

  if (wanted) {
    const bool entering = !state.on;
    if (entering) {
      const bool bar = touch::bar_out_of_the_way();
      state.before = Before{bar, zoom};
      ORV_LOG(info, kLog, "upright: into the chat view: the bar {}, zoom {:.0f}", bar ? "down" : "up", zoom);
      // Decided once on entering, from the scale without the upright factor, so shrinking the
      // interface can't flip it later. A shorter side of 1200 px at scale 2 and pad 1 gives 600
      // and counts as wide.
      set_upright_wide(static_cast<float>(std::min(res.physical_width, res.physical_height)) / (res.scale_factor * pad) >= 600.0f);
    }
    const float f = upright_wide() ? 0.75f : 0.5625f;
    // A scale of 3 with pad 1 becomes 1.6875 at 0.5625, so 1200 px hold about 711 units instead of
    // 400. The tolerance below leaves an override that already fits alone.
    const float scale = res.scale_factor * pad * f;
    if (!res.scale_factor_override || std::fabs(*res.scale_factor_override - scale) > 0.0001f) res.scale_factor_override = scale;
    set_upright_factor(f);
    safe::set_portrait_layout(true);
    if (!camera) return;
    const glm::uvec2 top(target.x, top_view_height(target.y, f, res.physical_width, res.physical_height));
    engine::Camera& cam = *world.get_mut<engine::Camera>(*camera);
    const engine::Viewport want{{0, 0}, top, 0.0f, 1.0f};
    if (!(cam.viewport == want)) cam.viewport = want;
    // The picture's content sits 8 % lower in the top view, so the hero stands clear of its top.
    const engine::SubCameraView shifted{top, {0.0f, static_cast<float>(top.y) * -0.07999998f}, top};
    if (!(cam.sub_camera_view == shifted)) cam.sub_camera_view = shifted;
    if (entering || top != state.top) {
      const float w = res.width(), h = res.height();
      const float t = std::fmin(std::round(w * f), h);
      ORV_LOG(info, kLog,
              "upright: on, the landscape screen at the top ({:.0f}x{:.0f} of a {:.0f}x{:.0f} window, drawn at {:.3f}), "
              "the chat under it",
              w, t, w, h, f);
    }
    state.on = true;
    state.top = top;
    return;
  }

  if (state.on) {
    safe::set_portrait_layout(false);
    state.on = false;
    // A pad scale other than 1 still needs an override of its own; only at 1 does the window go
    // back to its plain scale.
    res.scale_factor_override = pad != 1.0f ? std::optional<float>(res.scale_factor * pad) : std::nullopt;
    set_upright_factor(1.0f);
    if (camera) {
      engine::Camera& cam = *world.get_mut<engine::Camera>(*camera);
      cam.viewport.reset();
      cam.sub_camera_view.reset();
    }
    const bool bar = touch::bar_out_of_the_way();
    // Serves the log line only: a zoom within 0.5 of the old one counts as unchanged, and a
    // missing record counts as the same.
    const bool same = !state.before || (bar == state.before->bar_down && std::fabs(zoom - state.before->zoom) < 0.5f);
    state.before.reset();
    ORV_LOG(info, kLog, "upright: off, the game has the whole screen again: the bar {}, zoom {:.0f}, {}", bar ? "down" : "up",
            zoom, same ? "as it was" : "NOT as it was");
    return;
  }

  const std::optional<ui::WindowMetrics> m = ui::primary_window_metrics(world);
  const safe::Insets raw = safe::raw_insets();
  // Without window metrics, outside the phone layout or with the keyboard hidden, the keyboard's
  // height is ignored.
  const bool keyboard_counts = m && ui::phone_layout(*m, ui::placement_env()) && phone::keyboard_shown();
  const Share share = shared_view(target, glm::vec2(res.width(), res.height()), safe::split_column_width(),
                                  std::fmax(raw.left, raw.right), keyboard_counts, safe::keyboard_height());
  safe::set_portrait_layout(false);
  if (!camera) return;
  engine::Camera& cam = *world.get_mut<engine::Camera>(*camera);
  // The viewport is written and logged only when its size differs from the wanted one, or when one
  // is set and none is wanted.
  const bool change = share.size ? (!cam.viewport || cam.viewport->physical_size != *share.size) : cam.viewport.has_value();
  if (!change) return;
  const char* text = share.column && share.keyboard ? "draws left of the split column, above the keyboard"
                     : share.column                 ? "draws left of the split column"
                     : share.keyboard               ? "draws above the keyboard"
                                                    : "has the whole screen again";
  ORV_LOG(info, kLog, "upright: the world {}", describe_world_view(text, share.size, target));
  if (share.size) cam.viewport = engine::Viewport{{0, 0}, *share.size, 0.0f, 1.0f};
  else cam.viewport.reset();
}

}  // namespace orv::upright
