#pragma once
// The vault's pelk box: while the vault is open, the Deposit and Withdraw buttons ask for an
// amount in a small box with OK and Cancel; OK (or Enter in the field) checks the amount against
// the carried and the stored pelk, sends the request and closes the box.
#include "engine/core/world.hpp"
#include "net/server.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::windows {

// The box's OK (true) and Cancel (false) buttons.
struct PelkAnswer {
  bool ok = false;
};

// The typed amount: trimmed, an optional "+" and digits only, as an unsigned 32-bit number;
// anything else (a sign alone, a minus, a letter, an overflow) is 0.
std::uint32_t parse_pelk_amount(std::string_view text);

// Whether the move is allowed: a deposit of at most the carried pelk; a withdrawal of at most the
// vault's pelk that leaves the hero carrying at most 2,000,000,000.
bool pelk_move_allowed(bool deposit, std::uint32_t amount, std::uint32_t carried, std::uint32_t in_vault);

// C1 08 81, 0 deposit or 1 withdraw, the amount little-endian.
net::Packet pelk_move_packet(bool deposit, std::uint32_t amount);

void vault_pelk_box(engine::World& world);

}  // namespace orv::windows
