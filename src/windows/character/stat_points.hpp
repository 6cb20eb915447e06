#pragma once
// The character window's plus buttons spend a level-up point; the fruit question's answer uses
// the fruit and the server's fruit result changes the hero's numbers with a message box; the
// confirmed sale of a valuable item and the Stormwolf repair with an item are sent from here too.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "windows_core/records.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv::windows {

// The server's fruit result (C1 .. 2C: result, amount, stat code), or none for another packet.
struct FruitResult {
  std::uint8_t result = 0;
  std::uint16_t amount = 0;
  std::uint8_t stat = 0;  // 0 energy, 1 vitality, 2 agility, 3 strength, 4 and up command
};
std::optional<FruitResult> parse_fruit_result(std::span<const std::uint8_t> packet);

// The stat's name and the message the player is told.
std::string fruit_stat_name(std::uint8_t stat);
std::string fruit_message(const FruitResult& r);

// Adds (result 0) or takes away (3, 6) the points; other results change nothing.
void apply_fruit_result(const FruitResult& r, canvas::Stats& stats, Hero& hero);

void send_stat_points(engine::World& world);
void handle_fruit_answers(engine::World& world);

}  // namespace orv::windows
