/*
 * Runs two scripted changes to the hero: a timed list of item moves and a single grant of stat
 * points. The moves are parsed afresh on each call and a world-local counter says which is next,
 * so the switch text has to stay the same during a run.
 */
#include "dev/bag_moves.hpp"

#include "canvas/canvas.hpp"
#include "dev/log_target.hpp"
#include "dev_core/acts_here.hpp"
#include "dev_core/switches.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "inventory/inventory.hpp"
#include "net/server.hpp"
#include "shell/text.hpp"

#include <cmath>
#include <optional>

namespace orv::dev {

// A piece without a comma or with an unreadable number is left out, and later moves take its place
// in the schedule: in "12,0;x;13,20" the pair 13,20 becomes the second move.
std::vector<BagMove> parse_bag_moves(std::string_view text) {
  std::vector<BagMove> moves;
  for (std::string_view piece : split_at(text, ';')) {
    const auto comma = piece.find(',');
    if (comma == std::string_view::npos) continue;
    const auto from = shell::parse_unsigned<std::uint8_t>(piece.substr(0, comma));
    const auto to = shell::parse_unsigned<std::uint8_t>(piece.substr(comma + 1));
    if (from && to) moves.emplace_back(*from, *to);
  }
  return moves;
}

void move_bag_items(engine::World& world) {
  struct Progress {
    std::size_t done = 0;
  };
  const auto text = switch_text("ORV_MOVE");
  if (!text) return;
  Progress& p = world.local<Progress>();
  if (!acts_here(world, "ORV_MOVE")) return;
  const std::vector<BagMove> moves = parse_bag_moves(*text);
  const float due = (world.resource<engine::Time>().elapsed_secs - 6.0f) / 3.0f;
  // Move n, counted from 0, is due at 6 + 3n seconds. At 9.5 s due is about 1.17, so moves 0 and 1
  // may have gone. After a late start the overdue moves go one per call.
  if (due < 0.0f || p.done >= moves.size() || static_cast<float>(p.done) > std::floor(due)) return;
  // The counter advances here whatever follows, so a skipped move is not tried again and cannot
  // hold up the rest.
  auto [from, to] = moves[p.done++];
  auto* inventory = world.get_resource_mut<inventory::Inventory>();
  if (to == 0) {
    const items::Item* item = inventory ? inventory::item_at(*inventory, from) : nullptr;
    const auto free = item ? inventory::free_bag_slot_for_item(*inventory, *item) : std::nullopt;
    if (!free) {
      // Slot 0 is the right hand: a move there would put a bag item into the hand.
      ORV_LOG(info, kLog, "moving {} -> nowhere: {}; skipped", from, item ? "no free bag slot fits it" : "no item there");
      return;
    }
    to = *free;
  }
  ORV_LOG(info, kLog, "moving {} -> {}", from, to);
  if (const auto* server = world.get_resource<net::Server>()) net::send_item_move(*server, 0, from, 0, to);
  if (inventory) inventory::push_pending_move(*inventory, 1, from);
}

void grant_free_points(engine::World& world) {
  const auto text = switch_text("ORV_POINTS");
  if (!text) return;
  bool& given = world.local<bool>();
  if (given) return;
  const auto space = text->find(' ');
  if (space == std::string::npos) return;
  const auto at = parse_f32(std::string_view(*text).substr(0, space));
  const auto points = shell::parse_unsigned<std::uint16_t>(std::string_view(*text).substr(space + 1));
  if (!at || !points) return;
  auto* stats = world.get_resource<canvas::Stats>();
  // The grant waits for a named character as well as for its time, and the flag stays clear until
  // both are met.
  if (!stats || stats->name.empty() || *at > world.resource<engine::Time>().elapsed_secs) return;
  given = true;
  world.resource_mut<canvas::Stats>().free_points = *points;
  ORV_LOG(info, kLog, "dev: ORV_POINTS gives {} free points", *points);
}

}  // namespace orv::dev
