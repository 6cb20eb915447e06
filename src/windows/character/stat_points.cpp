/*
 * Carries the hero's stat changes between the character window, the server and the player. Pressed
 * plus buttons and accepted fruit questions only send requests. The hero's numbers change when a
 * fruit result packet comes back: it is parsed, turned into a message, applied to the stats and
 * the fruit counters, and the message is put in the queue of asks.
 */
#include "windows/character/stat_points.hpp"

#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "ui/asks.hpp"
#include "npc/choice.hpp"
#include "windows_core/components.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/open.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace orv::windows {
namespace {

std::uint16_t added_up(std::uint16_t a, std::uint16_t b) {
  // The sum is taken in 32 bits and capped, so 65530 + 10 gives 65535 where 16 bits would wrap
  // round to 4.
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(std::uint32_t{a} + b, 0xFFFF));
}

// The hero's stat a fruit's code names: code n is stat 3 - n of strength, agility, vitality,
// energy; 4 and up command.
std::uint16_t& fruit_stat(canvas::Stats& s, std::uint8_t code) {
  switch (code) {
    case 0: return s.energy;
    case 1: return s.vitality;
    case 2: return s.agility;
    case 3: return s.strength;
    default: return s.command;
  }
}

}  // namespace

std::optional<FruitResult> parse_fruit_result(std::span<const std::uint8_t> p) {
  // The size is tested first, which keeps the reads up to p[6] in range. A longer packet is
  // accepted and its extra bytes are ignored.
  if (p.size() < 7 || p[0] != 0xC1 || p[2] != 0x2C) return std::nullopt;
  // The amount is little-endian: the bytes 2C 01 give 0x012C, which is 300.
  return FruitResult{p[3], static_cast<std::uint16_t>(p[4] | p[5] << 8), p[6]};
}

std::string fruit_stat_name(std::uint8_t stat) {
  static constexpr std::uint32_t kNames[4] = {168, 169, 167, 166};
  const std::string t = item_info::game_text(stat < 4 ? kNames[stat] : 1900);
  // The text is trimmed because it is joined with an amount in the messages. A text of blanks
  // alone has no first position and gives an empty name.
  const auto first = t.find_first_not_of(" \t\r\n"), last = t.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
}

std::string fruit_message(const FruitResult& r) {
  switch (r.result) {
    case 0: return fmt::format("{} +{}", fruit_stat_name(r.stat), r.amount);
    case 2: return std::string(i18n::tr("windows.stat_can_t_go_higher"));
    case 3:
    case 6: return fmt::format("{} -{}", fruit_stat_name(r.stat), r.amount);
    case 5:
    case 8: return std::string(i18n::tr("windows.stat_can_t_go_lower"));
    case 16: return "Take off all your items first.";
    case 33:
    case 37: return std::string(i18n::tr("windows.no_fruit_points_left"));
    case 38: return item_info::game_text(1912);
    // An unlisted code still gets a message, so each parsed result tells the player something.
    default: return std::string(i18n::tr("windows.the_fruit_failed"));
  }
}

void apply_fruit_result(const FruitResult& r, canvas::Stats& stats, Hero& hero) {
  // This is a reference into stats, so the assignments below change the hero's stat directly.
  std::uint16_t& stat = fruit_stat(stats, r.stat);
  if (r.result == 0) {
    stat = added_up(stat, r.amount);
    hero.fruits[0] = added_up(hero.fruits[0], r.amount);
  } else if (r.result == 3 || r.result == 6) {
    // The amount taken is capped at the stat itself, so 3 less 5 gives 0 and does not wrap.
    stat = static_cast<std::uint16_t>(stat - std::min(stat, r.amount));
    hero.fruits[2] = added_up(hero.fruits[2], r.amount);
    stats.free_points = added_up(stats.free_points, r.amount);
  }
}

void send_stat_points(engine::World& world) {
  std::vector<std::uint8_t> pressed;
  // The filter passes only buttons whose interaction changed, so holding one down does not spend a
  // point each frame.
  for (auto [e, button, state] : world.query<const StatButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(button.row);
  if (pressed.empty()) return;
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* server = world.get_resource<net::Server>();
  for (std::uint8_t stat : pressed) {
    ORV_LOG(info, kLog, "windows: stat {} button", stat);
    // The server's answer lowers the free points.
    if (stats && stats->free_points > 0 && server) net::send_add_stat_point(*server, stat);
  }
}

void handle_fruit_answers(engine::World& world) {
  const auto* server = world.get_resource<net::Server>();

  // The fruit question's answer; the item clicks answer the sale and the stormwolf repair.
  std::vector<std::uint8_t> fruits;
  // Only choice 0 uses the fruit; its inventory slot travels in the question's extra number.
  for (const npc::Chosen& c : world.read<npc::Chosen>())
    if (c.what == "fruit" && c.choice == std::uint8_t{0}) fruits.push_back(static_cast<std::uint8_t>(c.extra));
  for (std::uint8_t slot : fruits) {
    ORV_LOG(info, kLog, "fruit: add with slot {}", slot);
    if (server) net::send_use_item(*server, slot);
  }

  // The results are copied out first, so the stats, the hero and the asks are changed only after
  // the events have been read.
  std::vector<FruitResult> results;
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&e))
      if (std::optional<FruitResult> r = parse_fruit_result(raw->bytes)) results.push_back(*r);
  for (const FruitResult& r : results) {
    const std::string message = fruit_message(r);
    ORV_LOG(info, kLog, "fruit: result {} {} {}: \"{}\"", r.result, r.amount, fruit_stat_name(r.stat), message);
    // Without the stats or the hero no number changes, but the message is still told.
    if (auto* stats = world.get_resource_mut<canvas::Stats>())
      if (auto* hero = world.get_resource_mut<Hero>()) apply_fruit_result(r, *stats, *hero);
    world.init_resource<ui::Asks>();
    world.resource_mut<ui::Asks>().tell(message);  // marked changed, so the box is drawn
  }
}

}  // namespace orv::windows
