/*
 * Turns presses, drags and wheel steps over the volume bars into new values in audio::Volumes.
 * Each run of volume_sliders finds out whether the pointer is held, collects the slider nodes, and
 * works out a value for the dragged bar or the one under the wheel. The bar being dragged is
 * remembered between frames in state local to the system. The phone form moves in tens and
 * measures its track in logical pixels, while the computer form moves in ones and uses canvas
 * units.
 */
#include "menu_ui/volume_sliders.hpp"

#include "audio_core/sound_state.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "menu/menu_plugin.hpp"
#include "menu_ui/menu_click.hpp"
#include "menu_ui/options_window.hpp"
#include "menu_ui/phone_options.hpp"
#include "shell/switches.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace orv::menu_ui {
namespace {

constexpr const char* kAudioLog = "orv_client::audio";

// The row tops of the phone form, where its sliders stand.
float phone_row_top(std::uint8_t id) { return id == click::kMusicSlider ? 151.0f : 119.0f; }

// The value a wheel step starts from, and the one a new value is compared with before it is
// written.
std::uint8_t shown_value(const audio::Volumes& v, std::uint8_t id) {
  switch (id) {
    case click::kMusicSlider: return v.music;
    case click::kMasterSlider: return v.master;
    case click::kAreaSlider: return v.area;
    default: return v.effects;  // the sound slider shows the effects
  }
}

// The sound slider sets effects and area together; the others set one volume each. An id that is
// no slider changes nothing.
void write_value(audio::Volumes& v, std::uint8_t id, std::uint8_t value) {
  switch (id) {
    case click::kSoundSlider:
      v.effects = v.area = value;
      ORV_LOG(info, kAudioLog, "audio: sound {}% (effects and area) gain {:.2f}", value,
              audio::volume_gain(audio::kEffectsBase, v.master, value));
      break;
    case click::kMusicSlider:
      v.music = value;
      ORV_LOG(info, kAudioLog, "audio: music {}% gain {:.2f}", value, audio::volume_gain(audio::kMusicBase, v.master, value));
      break;
    case click::kMasterSlider:
      v.master = value;
      ORV_LOG(info, kAudioLog, "audio: master {}%", value);
      break;
    case click::kEffectsSlider:
      v.effects = value;
      ORV_LOG(info, kAudioLog, "audio: effects {}% gain {:.2f}", value,
              audio::volume_gain(audio::kEffectsBase, v.master, value));
      break;
    case click::kAreaSlider:
      v.area = value;
      ORV_LOG(info, kAudioLog, "audio: area {}% gain {:.2f}", value, audio::volume_gain(audio::kAreaBase, v.master, value));
      break;
    default: break;
  }
}

}  // namespace

// With a track at 250 of width 120, 10 steps and multiplier 10, x 310 gives 60 * 10 / 120 = 5 and
// so 50. A pointer past either end gives 0 or the last step.
std::uint8_t slider_drag_value(float x, float track_x, float width, int steps, int multiplier) {
  // Written as a negation so a NaN width is turned away along with zero and negative ones.
  if (!(width > 0.0f)) return 0;
  const float at = std::round((x - track_x) * static_cast<float>(steps) / width);
  // The clamp comes before the cast because converting a float outside int's range is undefined.
  // NaN would pass through the clamp, so it is tested first.
  const int step = std::isnan(at) ? 0 : static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(steps)));
  return static_cast<std::uint8_t>(std::min(step * multiplier, 100));
}

// Only the direction of the scroll counts, not its size: 98 with a step of 5 upwards gives 100,
// and 3 downwards gives 0. The sum is made in int, so it cannot wrap below zero.
std::uint8_t slider_wheel_value(std::uint8_t value, float scroll, int step) {
  const int sign = scroll > 0.0f ? 1 : (scroll < 0.0f ? -1 : 0);
  return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + sign * step, 0, 100));
}

void volume_sliders(engine::World& world) {
  struct Drag {
    // Set by a press on a bar and kept until release, so the drag goes on when the pointer slides
    // off the track.
    std::optional<std::uint8_t> slider;
  };
  Drag& drag = world.local<Drag>();
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const auto* touches = world.get_resource<engine::Touches>();
  const bool held = (mouse && mouse->pressed(engine::MouseButton::Left)) || (touches && !touches->active.empty());
  // Stands before the early return below, so letting go while there is no canvas position still
  // ends the drag.
  if (!held) drag.slider.reset();
  float scroll = 0.0f;
  // Events of one frame are added up and then make a single step; opposite ones can cancel out.
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) scroll += w.y;
  const std::optional<ui::CanvasPoint> at = ui::pointer_canvas_pos(world);
  if (!at) return;
  const bool phone = shell::switch_present("ORV_PHONE");
  // Steps times multiplier is 100 in both forms, so the end of the track is full volume.
  const int steps = phone ? 10 : 100, multiplier = phone ? 10 : 1;
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const bool shift = keys && (keys->pressed(engine::KeyCode::ShiftLeft) || keys->pressed(engine::KeyCode::ShiftRight));
  // Shift gives fine steps of 1 on the computer form; the phone form ignores it.
  const int wheel_step = phone ? 10 : (shift ? 1 : 5);

  // Copied out first, so the query is finished before the loop below changes a resource of the
  // same world.
  std::vector<std::pair<std::uint8_t, engine::Interaction>> sliders;
  for (auto [e, state, c] : world.query<const engine::Interaction, const MenuClick>())
    if (is_slider(c.id)) sliders.emplace_back(c.id, state);
  // The phone form's track, measured in logical pixels from the canvas origin.
  float track_x = kTrackX, track_w = kTrackWidth, pointer_x = at->x;
  const auto* panel = world.get_resource<PhoneOptionsPanel>();
  // Until a phone layout has been stored, the computer track and canvas position stay in use.
  if (phone && panel && panel->layout) {
    const std::optional<ui::WindowMetrics> metrics = ui::primary_window_metrics(world);
    if (metrics && metrics->pointer_physical) {
      const PhoneTrack track = phone_slider_track(*panel->layout);
      track_x = track.x;
      track_w = track.width;
      // Brings the pointer into the track's units: physical 900 at scale factor 2 with the canvas
      // at 50 gives 400. Track and pointer must be switched together.
      pointer_x = metrics->pointer_physical->x / metrics->scale_factor - panel->canvas.x;
    }
  }
  for (const auto& [id, state] : sliders) {
    if (state == engine::Interaction::Pressed && held) drag.slider = id;
    // Looked up again for each slider, because an earlier turn may have written a volume that this
    // one shows.
    const auto* volumes = world.get_resource<audio::Volumes>();
    if (!volumes) return;
    const std::uint8_t value = shown_value(*volumes, id);
    std::optional<std::uint8_t> next;
    // A drag takes precedence, so the wheel does nothing to the bar being dragged.
    if (drag.slider == id) {
      next = slider_drag_value(pointer_x, track_x, track_w, steps, multiplier);
    } else if (scroll != 0.0f) {
      // A slider without a track top gets a row above the canvas, out of the pointer's reach.
      const float top = phone ? phone_row_top(id) : volume_track_top(id).value_or(-100.0f);
      if (at->x >= 250.0f && at->x < 382.0f && at->y >= top && at->y < top + 16.0f)
        next = slider_wheel_value(value, scroll, wheel_step);
    }
    // Skipping equal values keeps a pointer held still from writing and logging again on each
    // frame.
    if (next && *next != value) write_value(world.resource_mut<audio::Volumes>(), id, *next);
  }
}

}  // namespace orv::menu_ui
