#pragma once
// Our own account of our side of a trade: which of our items lie in which cell of our trade box
// and from which bag slot each came, and, once the trade ended, what of it came back in the
// inventory the server sends after it. Only log lines come out: the server's inventory is the
// truth.
#include "engine/core/world.hpp"
#include "trade_core/state.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::trade {

// A cancel from our side ("map change", "window closed", "its cancel button"): while a trade is
// tracked, ends the tracking and keeps an end record that waits for the server's result.
void record_our_cancel(Ledger& ledger, const char* reason, const BagItems& bag, float now);

// "cell {}: {}{}" per entry of our side, or "nothing".
std::string our_side_text(const Ledger& ledger);

struct SourceSlot {
  bool found = false;
  std::optional<std::uint8_t> slot;
  bool decided = false;
};
SourceSlot find_source_slot(const Ledger& ledger, const items::Item& item, const BagItems& bag);

// Brings our side in line with the box's content.
void sync_our_side(Ledger& ledger, const std::map<std::uint8_t, items::Item>& box, const BagItems& bag);

// Settles an ended trade against the server's inventory list (bag positions 12..203).
void settle_trade(Ledger& ledger, const LedgerEnd& end, std::vector<std::pair<std::uint8_t, items::Item>> listed);

// Same for the ledger: every field but the durability.
bool same_item(const items::Item& a, const items::Item& b);

// Entry 1a of the trade chain.
void trade_ledger_system(engine::World& world);

}  // namespace orv::trade
