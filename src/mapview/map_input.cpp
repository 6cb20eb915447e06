/*
 * Turns touches and the mouse on the open map into a new `View`, or into `pings::Place` and
 * `chat::Said` messages for others to act on. Each call first deals with a closed map, then with
 * fingers on the glass, then with a finger just lifted, and only then with the mouse; the earlier
 * stages can return and keep the later ones from running. What a gesture needs from one frame to
 * the next sits in `InputMemory`, held per world, while the view itself is a world resource.
 */
#include "mapview/map_input.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/input/input.hpp"
#include "mapview/map_draw.hpp"
#include "mapview/map_state.hpp"
#include "mapview/mapview.hpp"
#include "pings/marks.hpp"
#include "player_core/routines.hpp"
#include "shell/utf8.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace orv::mapview {
namespace {

// One touch gesture, from the first finger down until none is left. `start` is in canvas units and
// `at` in elapsed seconds. `moved`, `multi` and `used` are only ever set during the gesture, so a
// finger that wanders off and comes back still cannot ping or pin.
struct TouchTrack {
  bool active = false;
  glm::vec2 start{0.0f};
  float at = 0.0f;
  bool moved = false, multi = false, used = false;
};

// Set by the first finger on the open map and not cleared when the map closes. Relaxed order is
// enough because the flag guards no other data.
std::atomic<bool> touch_seen_flag{false};

struct InputMemory {
  TouchTrack touch;
  // Each finger where this system saw it last frame: a finger that did not move since moves the
  // view no further.
  std::vector<std::pair<std::uint64_t, glm::vec2>> fingers_before;
  // Time and place of the last left click, for the double-click test. The touch branch stamps the
  // time too, with the place (-1, -1) as its sign. The starting -1 s lies far enough back that the
  // first real click is neither a double-click nor taken for a touch's echo.
  float last_click_at = -1.0f;
  glm::vec2 last_click{-1.0f, -1.0f};
  bool dragging = false;
  // Pointer and pan at the moment of the press. The drag works the pan out afresh from these two
  // each frame, so no rounding adds up.
  glm::vec2 drag_start{0.0f};
  glm::vec2 drag_pan{0.0f};
};

// The map's area in canvas units, edges included, less the close button's area, so a press there
// never pans, pings or pins.
bool on_map(glm::vec2 p, const canvas::Virt& close) {
  return p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 430 && !(p.x >= close.x0 && p.x <= close.x1 && p.y >= close.y0 && p.y <= close.y1);
}

// A point in logical window pixels (a finger) in canvas units.
std::optional<glm::vec2> logical_to_canvas(const ui::WindowMetrics& window, const ui::PlacementEnv& env, glm::vec2 at) {
  ui::WindowMetrics m = window;
  // Puts the finger in the pointer's place in a copy of the metrics, so fingers and mouse share
  // one conversion. The metrics want physical pixels: a finger at 100 with a scale factor of 1.5
  // becomes 150.
  m.pointer_physical = ui::CanvasPoint{at.x * m.scale_factor, at.y * m.scale_factor};
  const std::optional<ui::CanvasPoint> c = ui::cursor_virtual_pos(m, env);
  if (!c) return std::nullopt;
  return glm::vec2(c->x, c->y);
}

// Nearest tile, halves going away from zero: 12.5 gives 13 and -0.5 gives -1.
std::pair<std::int32_t, std::int32_t> rounded(glm::vec2 t) {
  return {static_cast<std::int32_t>(std::lround(t.x)), static_cast<std::int32_t>(std::lround(t.y))};
}

}  // namespace

bool map_touch_seen() { return touch_seen_flag.load(std::memory_order_relaxed); }

bool traceable_name(std::string_view name) {
  if (name.empty()) return false;
  // Tests whole characters, not bytes, so letters of several bytes pass. U+FFFD, the mark of
  // undecodable text, is refused because the name would no longer be the player's own.
  for (char32_t c : shell::to_chars(name))
    if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == U'/' || c == 0xFFFD || shell::is_white_space(c)) return false;
  return true;
}

void map_view_input(engine::World& world) {
  InputMemory& mem = world.local<InputMemory>();
  const auto* panes = world.get_resource<ui::Panes>();
  if (!panes || !panes->is_open("map")) {
    // Written only when it differs, so a closed map does not touch the resource every frame.
    if (!(world.resource<View>() == View{})) world.resource_mut<View>() = View{};
    mem.dragging = false;
    mem.touch = TouchTrack{};
    mem.fingers_before.clear();
    return;
  }
  const float now = world.resource<engine::Time>().elapsed_secs;
  const auto& mouse = world.resource<engine::ButtonInput<engine::MouseButton>>();
  std::vector<engine::MouseWheel> wheels;
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) wheels.push_back(w);
  const glm::vec2 hero = hero_tile_pos(world);
  View view = world.resource<View>();
  const canvas::Virt close = map_close_area(world);
  const ui::PlacementEnv env = ui::placement_env();
  const std::optional<ui::WindowMetrics> window = ui::primary_window_metrics(world);
  // Holds `view` by reference, so a tile is found with the view as already panned or zoomed in
  // this call.
  const auto tile_under = [&](glm::vec2 at) { return rounded(canvas_to_tile(at, hero, view)); };

  // Fingers: one pans, two pinch; a finger held still half a second pins, a short tap pings.
  const auto* touches = world.get_resource<engine::Touches>();
  if (touches && !touches->active.empty() && window) {
    touch_seen_flag.store(true, std::memory_order_relaxed);
    const View before = view;
    const std::vector<engine::Touch>& fingers = touches->active;
    // A finger not seen last frame yields its present position, hence no movement, so a new finger
    // cannot make the view jump.
    const auto before_of = [&](const engine::Touch& f) {
      for (const auto& [id, at] : mem.fingers_before)
        if (id == f.id) return at;
      return f.position;
    };
    if (fingers.size() == 2) {
      // The zoom follows the ratio of the distances: fingers going from 100 to 150 apart at 2x
      // give 3x, within the limits. A starting distance of 1 or less is skipped, as dividing by it
      // would throw the zoom about.
      const float d0 = glm::length(before_of(fingers[0]) - before_of(fingers[1])), d1 = glm::length(fingers[0].position - fingers[1].position);
      if (d0 > 1.0f)
        if (auto mid = logical_to_canvas(*window, env, (fingers[0].position + fingers[1].position) * 0.5f))
          view = zoom_about(view, *mid - kCentre, std::clamp(view.zoom * d1 / d0, kMinZoom, kMaxZoom), hero);
    } else if (fingers.size() == 1) {
      // Finger movement is in logical pixels and the pan in canvas units: 10 pixels at a fit scale
      // of 2 pan by 5.
      view.pan += (fingers[0].position - before_of(fingers[0])) / ui::primary_canvas_fit(world).scale;
    }
    mem.fingers_before.clear();
    for (const engine::Touch& f : fingers) mem.fingers_before.emplace_back(f.id, f.position);
    if (!(view == before)) {
      world.resource_mut<View>() = view;
      ORV_LOG(info, kLog, "mapview: touch view {:.2f}x pan {:.0f},{:.0f}", view.zoom, view.pan.x, view.pan.y);
    }
    const std::optional<glm::vec2> first = logical_to_canvas(*window, env, fingers[0].position);
    if (!mem.touch.active && first) mem.touch = TouchTrack{true, *first, now};
    if (mem.touch.active) {
      if (fingers.size() > 1) mem.touch.multi = true;
      if (first && glm::length(*first - mem.touch.start) > 8.0f) mem.touch.moved = true;
      // Fires while the finger is still down. `used` keeps it from pinning again each frame and
      // from pinging on release.
      if (!mem.touch.used && !mem.touch.multi && !mem.touch.moved && now - mem.touch.at >= 0.5f && on_map(mem.touch.start, close)) {
        mem.touch.used = true;
        ORV_LOG(info, kLog, "mapview: finger held at {:.0f},{:.0f}: pin", mem.touch.start.x, mem.touch.start.y);
        world.write(pings::Place{true, tile_under(mem.touch.start)});
      }
    }
    // The mouse events the platform makes of the touch are not clicks of their own.
    mem.last_click_at = now;
    // Marks the stamp as a touch's, so the check further down ignores the mouse until half a
    // second after the last frame with a finger.
    mem.last_click = {-1.0f, -1.0f};
    return;
  }
  mem.fingers_before.clear();
  if (mem.touch.active) {
    // Cleared as it is taken, so one tap sends one ping, at the place where the finger first came
    // down.
    const TouchTrack ended = std::exchange(mem.touch, TouchTrack{});
    if (!ended.moved && !ended.multi && !ended.used && on_map(ended.start, close)) {
      ORV_LOG(info, kLog, "mapview: tap at {:.0f},{:.0f}: ping", ended.start.x, ended.start.y);
      world.write(pings::Place{false, tile_under(ended.start)});
    }
  }
  if (mem.last_click == glm::vec2(-1.0f, -1.0f) && now - mem.last_click_at < 0.5f) return;
  if (env.touch_active) return;
  const std::optional<ui::CanvasPoint> at = ui::pointer_canvas_pos(world);
  if (!at) return;
  const glm::vec2 p(at->x, at->y);
  const auto* terrain = world.get_resource<world::TerrainMap>();
  const std::uint16_t map = terrain ? terrain->record.map : 0;
  const std::string hero_name = world.get_resource<canvas::Stats>() ? world.resource<canvas::Stats>().name : std::string();

  if (on_map(p, close)) {
    if (mouse.just_pressed(engine::MouseButton::Right)) {
      const pings::PingMark* own = world.resource<pings::Marks>().pin_of(hero_name);
      // The pin must be on this map and drawn within 8 canvas units of the click. The message is
      // the one for placing a pin, aimed at the pin's own tile.
      if (own && own->map == map && glm::length(tile_to_canvas({static_cast<float>(own->x), static_cast<float>(own->y)}, hero, view) - p) <= 8.0f) {
        ORV_LOG(info, kLog, "mapview: right-click on our pin");
        world.write(pings::Place{true, {own->x, own->y}});
      }
    }
    float steps = 0.0f;
    // A wheel that reports pixels counts 40 of them as one step, so 120 make 3.
    for (const engine::MouseWheel& w : wheels) steps += w.unit == engine::MouseScrollUnit::Line ? w.y : w.y / 40.0f;
    if (steps != 0.0f) {
      // Steps multiply: two steps in give 1.5625x the zoom, one step out 0.8x.
      const View next = zoom_about(view, p - kCentre, view.zoom * std::pow(1.25f, steps), hero);
      if (!(next == view)) {
        view = next;
        world.resource_mut<View>() = view;
        ORV_LOG(info, kLog, "mapview: zoom {:.2f}x about {:.0f},{:.0f}", view.zoom, p.x, p.y);
      }
    }
    if (mouse.just_pressed(engine::MouseButton::Left)) {
      const MapKeys& held = world.resource<MapKeys>();
      const bool shift = held.shift, ctrl = held.ctrl;
      std::vector<player::MapPin> listed;
      for (auto [e, pin, rect, shown] : world.query<const Pin, const canvas::Virt, engine::Maybe<const engine::Visibility>>())
        if (pin.kind == static_cast<std::uint8_t>(MarkerKind::Listed))
          listed.push_back({3, shown && *shown == engine::Visibility::Hidden, rect.x0, rect.y0, rect.x1, rect.y1, pin.name});
      const std::optional<std::string> traced = listed.empty() ? std::nullopt : player::pin_at_point(p.x, p.y, listed);
      // The order decides: a modifier wins over a listed player under the pointer, and that player
      // over a double-click or drag. With both keys held, Shift wins and a pin is sent.
      if (shift || ctrl) {
        const auto tile = tile_under(p);
        ORV_LOG(info, kLog, "mapview: {} at {:.0f},{:.0f} is tile [{}, {}]", shift ? "shift+click" : "ctrl+click", p.x, p.y, tile.first,
                tile.second);
        world.write(pings::Place{shift, tile});
      } else if (traced) {
        mem.dragging = false;
        // A listed name goes into a command line: only a plain name may.
        if (traceable_name(*traced)) {
          ORV_LOG(info, kLog, "mapview: GM click on {}: /trace {}", *traced, *traced);
          world.write(chat::Said{"/trace " + *traced, std::nullopt});
        } else {
          ORV_LOG(info, kLog, "mapview: GM click on a name that cannot be traced");
        }
      } else if (now - mem.last_click_at < 0.35f && glm::length(p - mem.last_click) <= 6.0f) {
        view = View{};
        world.resource_mut<View>() = view;
        // Forgets the time, so a quick third click starts a new drag rather than another reset.
        mem.last_click_at = -1.0f;
        mem.last_click = p;
        mem.dragging = false;
        ORV_LOG(info, kLog, "mapview: double-click, the whole map again");
      } else {
        mem.last_click_at = now;
        mem.last_click = p;
        mem.dragging = true;
        mem.drag_start = p;
        mem.drag_pan = view.pan;
      }
    }
  }
  // Stands outside the map test, so a drag goes on when the pointer leaves the map. Pressed at
  // (100, 100) with pan (20, 0) and now at (130, 90), the pan is (50, -10).
  if (mem.dragging) {
    const glm::vec2 pan = mem.drag_pan + (p - mem.drag_start);
    if (pan != view.pan) world.resource_mut<View>().pan = pan;
    // Checked after the pan is set, so the movement in the frame of release still counts.
    if (!mouse.pressed(engine::MouseButton::Left)) {
      mem.dragging = false;
      if (pan != mem.drag_pan) ORV_LOG(info, kLog, "mapview: panned to {:.0f},{:.0f} at {:.2f}x", pan.x, pan.y, view.zoom);
    }
  }
}

}  // namespace orv::mapview
