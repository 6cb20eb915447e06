#pragma once
// The two NPC windows drawn here in the right column: the Lunethe Soldier's buff ("soldier") and
// the Sollith registration ("sollith").
#include "engine/core/world.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::npc {

// The action of a clickable area of these windows: 0 the soldier's option, 1 register a Sollith.
struct DialogButton {
  std::uint8_t action = 0;
};

// The dialogue record of the soldier in the NPC dialogue table.
inline constexpr std::uint32_t kSoldierDialogue = 0x01010000;

// The soldier's dialog arrived (C3 F9 01): the window opens with no reply shown.
void open_soldier_window(engine::World& world, std::span<const std::uint8_t> packet);
// The server's Sollith state (C1 94, at least 10 bytes): counts kept, the window opens.
void take_sollith_state(engine::World& world, std::span<const std::uint8_t> packet);

// The soldier's words: the greeting's paragraphs (split at ";") and the texts of the options of
// kind 902, from the NPC dialogue tables; absent texts are empty.
struct SoldierWords {
  std::vector<std::string> greeting;
  std::vector<std::string> options;
};
SoldierWords soldier_words();

// Systems: the two windows redrawn on a change, the buttons (with a pending key 1), the key 1
// (in PreUpdate, after the input systems), and the windows' closes.
void draw_talk_windows(engine::World& world);
void soldier_buttons(engine::World& world);
void soldier_key(engine::World& world);
void soldier_and_sollith_flows(engine::World& world);

}  // namespace orv::npc
