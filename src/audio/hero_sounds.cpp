/*
 * Turns what the hero and the interface do into Sfx messages. The four systems run independently:
 * footsteps follows the hero's animation frame, click_sounds compares button presses and open
 * windows with its last run, pickup_sounds reads item events, and use_item_sounds maps used
 * inventory slots to eating or drinking. The first two keep their memory in world.local, because
 * their sounds depend on what changed since the previous run and not on the present state alone.
 */
#include "audio/hero_sounds.hpp"

#include "assets/models/animated.hpp"
#include "audio/event_sounds.hpp"
#include "audio/world_view.hpp"
#include "audio_core/sfx.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "hud/hud_types.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "orv/terrain/terrain.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <set>
#include <string>
#include <variant>

namespace orv::audio {
namespace {

bool walking_action(std::size_t a) { return (a >= 15 && a <= 37 && a != 34 && a != 35) || a == 143 || a == 144; }

// Formats the set for the log in sorted order, such as "{character, inventory}". A length above 1
// means that a name already follows the brace, so a comma is due.
std::string window_names(const std::set<std::string>& names) {
  std::string out = "{";
  for (const std::string& n : names) {
    if (out.size() > 1) out += ", ";
    out += n;
  }
  return out + "}";
}

}  // namespace

// On maps 7, 24 to 29 and 36 the flag alone decides and the ground is ignored; on 0, 2 and 3 it is
// the reverse. On map 2, ground 5 gives snow, while 3 and 10 give soil.
std::string_view footstep_sound(std::uint16_t map, std::uint8_t g, bool t) {
  switch (map) {
    case 0:
    case 3: return g == 0 ? "Sound/pWalk(Grass).wav" : "Sound/pWalk(Soil).wav";
    case 2: return g < 10 && g != 3 ? "Sound/pWalk(Snow).wav" : "Sound/pWalk(Soil).wav";
    case 7:
    case 36: return t ? "Sound/pWalk(Soil).wav" : "Sound/pSwim.wav";
    case 24: case 25: case 26: case 27: case 28: case 29: return t ? "Sound/pWalk(Soil).wav" : "Sound/pSwim.wav";
    default: return "Sound/pWalk(Soil).wav";
  }
}

void footsteps(engine::World& world) {
  struct Last {
    std::size_t action = 0;
    float frame = 0.0f;
  };
  Last& last = world.local<Last>();
  const auto hero = hero_entity(world);
  if (!hero) return;
  const auto* animated = world.get<assets::Animated>(*hero);
  const auto* t = world.get<engine::Transform>(*hero);
  if (!animated || !t) return;
  const std::size_t a = animated->action;
  const float f = animated->frame;
  const Last before_frame = last;
  // Stored before the tests below, so an action other than walking is remembered too and the first
  // walking frame is compared from 0.
  last = {a, f};
  if (!walking_action(a)) return;
  // After a change of action or a wrapped animation the old frame is no use for comparison, so it
  // counts as 0: 5.8 followed by 1.6 still crosses the 1.5 mark.
  const float before = a == before_frame.action && before_frame.frame <= f ? before_frame.frame : 0.0f;
  // A step sounds on the run that crosses a mark: 1.4 to 1.7 gives one, 1.7 to 2.0 none.
  const bool step = (f >= 1.5f && before < 1.5f) || (f >= 4.5f && before < 4.5f);
  if (!step) return;
  const auto map = current_map(world);
  if (!map) return;
  const std::int32_t x = orv::terrain::tile_of(t->translation.x), y = orv::terrain::tile_of(t->translation.y);
  const std::uint8_t ground = layer_at(map->terrain->layer1, x, y);
  world.write(Sfx{std::string(footstep_sound(map->number, ground, safe_at(*map->terrain, x, y)))});
}

void click_sounds(engine::World& world) {
  struct State {
    std::set<std::string> windows;
    float click_until = 0.0f;
    float close_until = 0.0f;
  };
  State& state = world.local<State>();
  const float now = clock_seconds(world);
  // Only the buttons whose state changed since this system's last run: the windows redraw their
  // buttons as new nodes, so nothing is kept per node.
  bool clicked = false, closed = false;
  for (auto [e, interaction, frames] : world.query<const engine::Interaction, const ui::Frames>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) clicked = true;
  for (auto [e, interaction, close] : world.query<const engine::Interaction, const ui::Close>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) closed = true;
  if (clicked) {
    ORV_LOG(info, kLog, "audio: button click");
    world.write(Sfx{"Sound/iButtonClick.wav"});
    // The click has just been written, so a window change that follows within 0.15 s adds no
    // second one: pressed at 10.00, a window appearing at 10.10 stays silent.
    state.click_until = now + 0.15f;
  }
  if (closed) state.close_until = now + 0.15f;

  std::set<std::string> names;
  if (const auto* panes = world.get_resource<ui::Panes>())
    for (const ui::PaneEntry& p : panes->entries) names.insert(std::string(p.name));
  const auto* open = world.get_resource<windows::Open>();
  if (open && open->inventory_open) names.insert("inventory");
  if (open && open->character_open) names.insert("character");
  if (names == state.windows) return;
  // A window that closed by itself marks Panes for a few frames (the toolkit counts it down).
  const auto* panes = world.get_resource<ui::Panes>();
  const bool by_itself = panes && panes->click_guard != 0;
  const Heard& heard = world.resource<Heard>();
  const bool talking = open && (open->talk || open->server_window_kind != windows::kNoWindowKind);
  // During a talk or a server window, or until the clock passes window_opened_at, a change is
  // neither sounded nor logged, yet it is still recorded at the end.
  if (now > heard.window_opened_at && !talking) {
    const std::string list = window_names(names);
    // The order decides which reason wins when several hold: the X, then the button, then closing
    // by itself. A change that none of them explains clicks here.
    if (now < state.close_until) {
      ORV_LOG(info, kLog, "audio: windows {}, silent (the X)", list);
    } else if (now < state.click_until) {
      ORV_LOG(info, kLog, "audio: windows {}, the button's click", list);
    } else if (by_itself) {
      ORV_LOG(info, kLog, "audio: windows {}, silent (closed by itself)", list);
    } else {
      ORV_LOG(info, kLog, "audio: windows {}", list);
      world.write(Sfx{"Sound/iButtonClick.wav"});
    }
  }
  // Recorded even when silent; otherwise the next run would find the same change again and click
  // once the 0.15 s had passed.
  state.windows = std::move(names);
}

void pickup_sounds(engine::World& world) {
  std::vector<std::string> paths;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* added = std::get_if<net::ItemAdded>(&event)) {
      paths.push_back(item_sound(added->bytes, "Sound/pGetItem.wav"));
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const auto& b = raw->bytes;
      // The size is tested first, which keeps the four indexed reads inside the message.
      if (b.size() == 4 && b[0] == 0xC3 && b[1] == 0x04 && b[2] == 0x22 && b[3] == 0xFD) paths.emplace_back("Sound/pGetItem.wav");
    }
  }
  for ([[maybe_unused]] const hud::Looted& l : world.read<hud::Looted>()) paths.emplace_back("Sound/pGetItem.wav");
  // Nothing is merged: two items added in one run write two messages.
  for (std::string& path : paths) {
    ORV_LOG(info, kLog, "audio: picked up, {}", path);
    world.write(Sfx{std::move(path)});
  }
}

void use_item_sounds(engine::World& world) {
  const auto* server = world.get_resource<net::Server>();
  if (!server) return;
  const std::vector<std::uint8_t> slots = net::take_used_item_slots(*server);
  const auto* inventory = world.get_resource<inventory::Inventory>();
  for (std::uint8_t slot : slots) {
    if (!inventory) break;
    const auto it = inventory->items.find(slot);
    // The slot is looked up in the inventory as it stands now, so one that is already empty has no
    // item to pick a sound by.
    if (it == inventory->items.end()) continue;
    const items::Item& item = it->second;
    std::string_view path;
    // Within group 14, index 9 drinks, while index 10 leaves the path empty and is logged as
    // silent.
    if (item.group == 14 && item.index == 0) path = "Sound/pEatApple.wav";
    else if (item.group == 14 && ((item.index >= 1 && item.index <= 9) || (item.index >= 35 && item.index <= 40)))
      path = "Sound/pDrink.wav";
    if (path.empty()) {
      ORV_LOG(info, kLog, "audio: used {}/{} in slot {}, silent", item.group, item.index, slot);
      continue;
    }
    ORV_LOG(info, kLog, "audio: used {}/{} in slot {}, {}", item.group, item.index, slot, path);
    world.write(Sfx{std::string(path)});
  }
}

}  // namespace orv::audio
