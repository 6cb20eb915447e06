#pragma once
// The quest systems QuestPlugin registers, in its order, and what they share.
#include "engine/core/world.hpp"
#include "quest/quest_rules.hpp"

#include <cstdint>

namespace orv::quest {

// An answer line of the quest NPC window: the dialog shown next and the action.
struct Reply {
  std::int32_t link = 0;
  std::int32_t code = 0;
};
// The quest NPC window's proceed button: the quest it asks to proceed.
struct ProceedButton {
  std::uint8_t quest = 0;
};
// A tab of the quest window.
struct TabButton {
  std::uint8_t tab = 0;
};

// The hero as the rules read it, from the quests, the hero's numbers, the characters' class codes
// and the bag.
HeroFacts hero_facts(const engine::World& world, const Quests& quests);

// C1 05 A2 q 01, logged first.
void send_proceed(engine::World& world, std::uint8_t quest);

void quest_packets(engine::World& world);
void quest_npc_window_follows_talk(engine::World& world);
void quest_answers(engine::World& world);
void draw_quest_npc_window(engine::World& world);
void quest_proceed_clicks(engine::World& world);
void quest_window_key(engine::World& world);
void quest_window_close(engine::World& world);
void quest_tab_clicks(engine::World& world);
void draw_quest_window(engine::World& world);
// In PreUpdate, after the input systems: the digit picked in the open quest NPC window.
void quest_answer_keys(engine::World& world);

// The quest the quest window shows: none when the hero's class has no quest open to it.
std::optional<std::size_t> current_quest(std::size_t table_size, std::uint8_t class_code, std::span<const std::uint8_t> states,
                                         std::uint8_t highest_quest, bool third_class_content);

}  // namespace orv::quest
