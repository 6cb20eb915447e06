#include "mapview/map_input.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "mapview/map_state.hpp"
#include "mapview/mapview.hpp"
#include "pings/marks.hpp"
#include "player_core/routines.hpp"
#include "shell/utf8.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "world/terrain_map.hpp"

#include <cmath>

namespace orv::mapview {
namespace {

struct InputMemory {
  float last_click_at = -1.0f;
  glm::vec2 last_click{-1.0f, -1.0f};
  bool dragging = false;
  glm::vec2 drag_start{0.0f};
  glm::vec2 drag_pan{0.0f};
};

bool on_map(glm::vec2 p) { return p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 430 && !(p.x >= 610 && p.x <= 643 && p.y <= 30); }

std::pair<std::int32_t, std::int32_t> rounded(glm::vec2 t) {
  return {static_cast<std::int32_t>(std::lround(t.x)), static_cast<std::int32_t>(std::lround(t.y))};
}

}  // namespace

bool traceable_name(std::string_view name) {
  if (name.empty()) return false;
  for (char32_t c : shell::to_chars(name))
    if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == U'/' || c == 0xFFFD || shell::is_white_space(c)) return false;
  return true;
}

void map_view_input(engine::World& world) {
  InputMemory& mem = world.local<InputMemory>();
  const auto* panes = world.get_resource<ui::Panes>();
  if (!panes || !panes->is_open("map")) {
    if (!(world.resource<View>() == View{})) world.resource_mut<View>() = View{};
    mem.dragging = false;
    return;
  }
  const float now = world.resource<engine::Time>().elapsed_secs;
  const auto& mouse = world.resource<engine::ButtonInput<engine::MouseButton>>();
  const std::optional<ui::CanvasPoint> at = ui::pointer_canvas_pos(world);
  std::vector<engine::MouseWheel> wheels;
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) wheels.push_back(w);
  if (!at) return;
  const glm::vec2 p(at->x, at->y);
  const glm::vec2 hero = hero_tile_pos(world);
  View view = world.resource<View>();
  const auto* terrain = world.get_resource<world::TerrainMap>();
  const std::uint16_t map = terrain ? terrain->record.map : 0;
  const std::string hero_name = world.get_resource<canvas::Stats>() ? world.resource<canvas::Stats>().name : std::string();

  if (on_map(p)) {
    if (mouse.just_pressed(engine::MouseButton::Right)) {
      const pings::PingMark* own = world.resource<pings::Marks>().pin_of(hero_name);
      if (own && own->map == map && glm::length(tile_to_canvas({own->x + 0.5f, own->y + 0.5f}, hero, view) - p) <= 8.0f) {
        ORV_LOG(info, kLog, "mapview: right-click on our pin");
        world.write(pings::Place{true, {own->x, own->y}});
      }
    }
    float steps = 0.0f;
    for (const engine::MouseWheel& w : wheels) steps += w.unit == engine::MouseScrollUnit::Line ? w.y : w.y / 40.0f;
    if (steps != 0.0f) {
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
      for (auto [e, pin, rect] : world.query<const Pin, const canvas::Virt>())
        if (pin.kind == static_cast<std::uint8_t>(MarkerKind::Listed)) listed.push_back({3, false, rect.x0, rect.y0, rect.x1, rect.y1, pin.name});
      const std::optional<std::string> traced = listed.empty() ? std::nullopt : player::pin_at_point(p.x, p.y, listed);
      if (shift || ctrl) {
        const auto tile = rounded(canvas_to_tile(p, hero, view));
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
  if (mem.dragging) {
    const glm::vec2 pan = mem.drag_pan + (p - mem.drag_start);
    if (pan != view.pan) world.resource_mut<View>().pan = pan;
    if (!mouse.pressed(engine::MouseButton::Left)) {
      mem.dragging = false;
      if (pan != mem.drag_pan) ORV_LOG(info, kLog, "mapview: panned to {:.0f},{:.0f} at {:.2f}x", pan.x, pan.y, view.zoom);
    }
  }
}

}  // namespace orv::mapview
