#include "chat/chat_plugin.hpp"

#include "chat/centre_notices.hpp"
#include "chat/chat_log.hpp"
#include "chat/log_target.hpp"
#include "chat/notice_ring.hpp"
#include "engine/core/app.hpp"
#include "engine/log/log.hpp"
#include "screen/screen.hpp"
#include "world/components.hpp"

namespace orv::chat {

void post_arrival_notices(engine::World& world) {
  for (const world::ArrivalNotice& notice : world.read<world::ArrivalNotice>()) {
    ORV_LOG(info, kLog, "chat: notice: {}", notice.text);
    post_notice(world.resource_mut<ChatLog>(), notice.text, notice.colour);
  }
}

void ChatPlugin::build(engine::App& app) {
  app.init_resource<ChatLog>();
  app.init_resource<ChatBoxShown>();
  app.init_resource<Notices>();
  app.add_message<NpcSay>();
  // Every screen: an arrival notice may come while the loading screen is still up.
  app.add_systems(engine::Update, post_arrival_notices);
  app.add_systems(engine::Startup, spawn_system_box);
  app.add_systems(engine::Startup, spawn_centre_rows);
  app.add_systems(engine::Update, tick_centre_notices).run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::Update, draw_notice_ring).after(post_arrival_notices).run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::chat
