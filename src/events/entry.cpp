/*
 * Builds and sends the requests that lead into events, from a developer switch, the entry window's
 * buttons, an answered question or a used item. The switch and the buttons share entry_request, so
 * both number the events alike. Zaldrin Castle takes two steps: ask_event_opening stores the
 * armour's slot and level in Events, and confirm_zaldrin_castle_entry later sends them once the
 * question is accepted. Without a Server resource, send does nothing.
 */
#include "events/entry.hpp"

#include "dev_core/acts_here.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "events/events.hpp"
#include "events/log_target.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "shell/switches.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "windows_core/records.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>

#include <charconv>
#include <chrono>

namespace orv::events {
namespace {

// Accepts a whole decimal number from 0 to 255 with at most one leading plus. "+7" gives 7, while
// "+", "-1", "7x" and "256" give nothing.
std::optional<std::uint8_t> byte_number(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  unsigned v = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (error != std::errc{} || end != s.data() + s.size() || v > 255) return std::nullopt;
  return static_cast<std::uint8_t>(v);
}

void send(engine::World& world, const net::Packet& packet) {
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, packet);
}

// Both forms are five bytes, as the second byte says. Kind 4 sends the number as it is, the other
// form one higher: number 0 goes out as 1. Callers let only kinds 4 and 6 through.
net::Packet entry_request(std::uint8_t kind, std::uint8_t number) {
  if (kind == 4) return {0xC1, 0x05, 0x90, number, 0xFF};
  return {0xC1, 0x05, 0x9A, static_cast<std::uint8_t>(number + 1), 0xFF};
}

std::string debug_kind(const std::optional<std::uint8_t>& k) { return k ? fmt::format("Some({})", *k) : "None"; }

}  // namespace

// "4:2" gives kind 4 and number 2. Only the first colon splits, so "4:2:1" fails because "2:1" is
// not a whole number.
std::optional<std::pair<std::uint8_t, std::uint8_t>> parse_enter_switch(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const auto kind = byte_number(text.substr(0, colon));
  const auto number = byte_number(text.substr(colon + 1));
  if (!kind || !number) return std::nullopt;
  return std::pair{*kind, *number};
}

// Yields a packet at most once per flag. Text that doesn't parse, or a time outside the window,
// leaves the flag unset, so a later call can try again.
std::optional<net::Packet> enter_switch_request(std::string_view text, std::int64_t unix_secs, bool& used) {
  if (used) return std::nullopt;
  const auto parsed = parse_enter_switch(text);
  if (!parsed) return std::nullopt;
  const auto past_hour = static_cast<int>(unix_secs % 3600);
  // The window runs from second 3 to second 49 of the hour, both included; at 3600 * k + 50 the
  // call must wait for the next hour.
  if (past_hour < 3 || past_hour > 49) return std::nullopt;
  // Set before the kind is checked, so a well-formed text with another kind, such as "5:1", uses
  // up the one attempt without a packet.
  used = true;
  const auto [kind, number] = *parsed;
  if (kind != 4 && kind != 6) return std::nullopt;
  ORV_LOG(info, kLog, "events: ORV_ENTER request {} {} at {} s past the hour", kind, number, past_hour);
  return entry_request(kind, number);
}

void enter_from_env(engine::World& world) {
  // Kept between runs, and checked first so that once the request is spent neither the environment
  // nor the clock is read again.
  bool& used = world.local<bool>();
  if (used) return;
  const std::optional<std::string> text = shell::env_text("ORV_ENTER");
  if (!text || !dev::acts_here(world, "ORV_ENTER")) return;
  const auto unix_now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (const auto packet = enter_switch_request(*text, unix_now, used)) send(world, *packet);
}

void press_enter_button(engine::World& world) {
  std::vector<std::uint8_t> pressed;
  // The change filter makes a held button count once, not on every frame. Presses are gathered
  // first because handling them changes the world.
  for (auto [e, button, state] : world.query<const EnterButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(button.bracket);
  const Events* ev = world.get_resource<Events>();
  if (pressed.empty() || !ev) return;
  for (std::uint8_t number : pressed) {
    const std::optional<std::uint8_t> kind = world.resource<Events>().entry_window;
    if (!kind || (*kind != 4 && *kind != 6)) continue;
    send(world, entry_request(*kind, number));
    ORV_LOG(info, kLog, "events: enter request {} {}", debug_kind(kind), number);
    // The box goes under the press: held on, it must not become a walk on the ground below.
    if (auto* asks = world.get_resource_mut<ui::Asks>()) asks->swallow = true;
    if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close("ev_enter");
  }
}

void confirm_zaldrin_castle_entry(engine::World& world) {
  bool accepted = false;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == "zaldrin castle" && a.button == 1) accepted = true;
  // Several accepting answers still lead to a single request. Without a remembered armour there is
  // no slot to name, so nothing is sent.
  const Events* ev = world.get_resource<Events>();
  if (!accepted || !ev || !ev->castle_armour) return;
  const auto [slot, level] = *ev->castle_armour;
  ORV_LOG(info, kLog, "events: entering Zaldrin Castle with the armour in slot {}", slot);
  // The packet has level before slot, the reverse of the stored pair: slot 20 at level 3 ends in
  // 03 14.
  send(world, {0xC1, 0x06, 0xAF, 0x01, level, slot});
}

// Turns each used entry item into a question about when its event opens. Items that are no longer
// in the inventory, or that belong to no event here, are skipped without stopping the rest.
void ask_event_opening(engine::World& world) {
  std::vector<windows::UseItem> used;
  for (const windows::UseItem& u : world.read<windows::UseItem>()) used.push_back(u);
  for (const windows::UseItem& u : used) {
    const auto* inventory = world.get_resource<inventory::Inventory>();
    // Without an inventory this is only a placeholder iterator; the test below checks the
    // inventory first, so it is never compared.
    const auto it = inventory ? inventory->items.find(u.slot) : decltype(inventory->items.end()){};
    if (!inventory || it == inventory->items.end()) continue;
    const std::uint8_t item_level = it->second.level;
    std::uint8_t event = 0, level = 0;
    if (u.group == 14 && u.index == 19) {
      event = 1;
      level = item_level;
    } else if (u.group == 13 && u.index == 18) {
      event = 2;
      // Levels here are one lower than the item's: 3 becomes 2. Level 0 stays 0, as subtracting
      // would wrap to 255.
      level = item_level == 0 ? 0 : static_cast<std::uint8_t>(item_level - 1);
    } else if (u.group == 13 && u.index == 29) {
      const player::Player* hero = player::hero_state(world);
      const auto* map = world.get_resource<world::TerrainMap>();
      // Stays false if the hero or the map is missing, so those cases are refused too.
      bool safe = false;
      // The range is checked before the cast, since a negative tile would become a huge index.
      // Rows are 256 wide: tile (10, 2) is entry 522.
      if (hero && map && hero->tile.first >= 0 && hero->tile.second >= 0 && hero->tile.first < 256 && hero->tile.second < 256) {
        const std::size_t i = static_cast<std::size_t>(hero->tile.first) + 256u * static_cast<std::size_t>(hero->tile.second);
        safe = i < map->terrain.attributes.size() && (map->terrain.attributes[i] & 1) != 0;
      }
      if (!safe) {
        world.resource_mut<ui::Asks>().tell(item_info::game_text(2330));
        continue;
      }
      // Stored only after the tile check passes, so a refused use leaves any earlier armour in
      // place.
      world.init_resource<Events>().castle_armour = std::pair{u.slot, item_level};
      event = 4;
      level = item_level;
    } else {
      continue;
    }
    ORV_LOG(info, kLog, "events: asking when event {} opens (level {})", event, level);
    send(world, {0xC1, 0x05, 0x91, event, level});
  }
}

}  // namespace orv::events
