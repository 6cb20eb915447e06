#pragma once
// What the side windows show, from the server: the shop's goods and the vault's items from the
// item list, the shop's prices, the answers to item moves and sales, the vault's lock and pelk.
#include "engine/core/world.hpp"
#include "net/events.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace orv::windows {

// One event of the session applied to the side window (parsed events, and the raw price lists
// and buy refusals); a confirmed sale of an inventory item adds its slot to `sold`.
struct SideEventTargets {
  Open& open;
  const Hero& hero;
  std::vector<std::uint8_t> sold;
};
void apply_side_window_event(SideEventTargets& t, const net::NetEvent& event);

// The frame's session events, in arrival order (the first half of manage_windows).
void apply_side_window_events(engine::World& world);

// The vault's protection (C1 83) and pelk (C1 81) answers; `hero_pelk` takes the hero's pelk.
// True when the lock state changed.
bool apply_vault_answer(Vault& vault, std::span<const std::uint8_t> packet, std::uint32_t* hero_pelk);
void read_vault_answers(engine::World& world);

}  // namespace orv::windows
