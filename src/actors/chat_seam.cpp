// NPC speech goes to the chat module as a message; its balloons show it over the speaker.
#include "actors/frame_seams.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"

#include <utility>

namespace orv::actors {

void npc_say(engine::World& world, engine::Entity speaker, std::string text) {
  world.write(chat::NpcSay{std::move(text), speaker});
}

}  // namespace orv::actors
