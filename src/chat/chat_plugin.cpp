#include "chat/chat_plugin.hpp"

#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/log/log.hpp"
#include "world/components.hpp"

namespace orv::chat {

void post_arrival_notices(engine::World& world) {
  for (const world::ArrivalNotice& notice : world.read<world::ArrivalNotice>()) {
    ORV_LOG(info, "orv_client::chat", "chat: notice: {}", notice.text);
    post_notice(world.resource_mut<ChatLog>(), notice.text, notice.colour);
  }
}

void ChatPlugin::build(engine::App& app) {
  app.init_resource<ChatLog>();
  app.init_resource<ChatBoxShown>();
  app.add_message<NpcSay>();
  // Every screen: an arrival notice may come while the loading screen is still up.
  app.add_systems(engine::Update, post_arrival_notices);
}

}  // namespace orv::chat
