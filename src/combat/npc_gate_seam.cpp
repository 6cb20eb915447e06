// Least form until the NPC module owns the level gates: the Zaldrin Goblin's gate alone.
#include "chat/chat_log.hpp"
#include "combat/npc_gate_seam.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"

namespace orv::combat {

bool zaldrin_goblin_gate(const actors::Actor& npc, std::uint16_t hero_level, chat::ChatLog* chat) {
  if (!npc.is_monster() || npc.class_number != 238 || hero_level >= 10) return false;
  ORV_LOG(info, "orv_client::combat", "combat: the Zaldrin Goblin turns away a hero of level {}", hero_level);
  if (chat) chat::post_notice(*chat, item_info::game_text(663), engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
  return true;
}

}  // namespace orv::combat
