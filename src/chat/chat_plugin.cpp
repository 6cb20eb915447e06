/*
 * Registers the chat's resources, messages and systems with the app. The resources go in first, so
 * the systems find the log, the macros and the typing state in place. Arrival notices reach the
 * log on every screen, while the other per-frame systems run only in the world screen. Leaving
 * that screen resets the typing flag and the item help.
 */
#include "chat/chat_plugin.hpp"

#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/balloons.hpp"
#include "chat/centre_notices.hpp"
#include "chat/chat_box.hpp"
#include "chat/chat_fields.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_log.hpp"
#include "chat/chat_panel.hpp"
#include "chat/macros.hpp"
#include "chat/notice_ring.hpp"
#include "chat/phone_chat.hpp"
#include "chat/server_chat.hpp"
#include "chat/slash_commands.hpp"
#include "chatwin_core/post_gate.hpp"
#include "engine/core/app.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "tooltip/tooltip.hpp"
#include "ui/social.hpp"
#include "world/components.hpp"

namespace orv::chat {

void post_arrival_notices(engine::World& world) {
  for (const world::ArrivalNotice& notice : world.read<world::ArrivalNotice>())
    post_notice(world.resource_mut<ChatLog>(), notice.text, notice.colour);
}

// Either resource may be absent. A typing flag left set would keep macro_keys silent after the
// next entry, since it sends nothing while chat_typing is true.
void leave_world_chat(engine::World& world) {
  if (auto* typing = world.get_resource_mut<canvas::Typing>()) typing->chat_typing = false;
  if (auto* help = world.get_resource_mut<tooltip::ItemHelp>()) help->kind.reset();
}

void ChatPlugin::build(engine::App& app) {
  app.init_resource<ChatLog>();
  app.init_resource<Chat>();
  app.init_resource<Notices>();
  app.init_resource<Gms>();
  engine::World& world = app.world();
  // A path or macro set inserted before build stays in place. MacroFile has to come before Macros,
  // because the load takes its path from it.
  if (world.get_resource<MacroFile>() == nullptr) world.insert_resource(MacroFile{macro_file_path()});
  if (world.get_resource<Macros>() == nullptr) world.insert_resource(load_macros(world.resource<MacroFile>().path));
  app.init_resource<tooltip::ItemHelp>();
  app.init_resource<ChatBoxShown>();
  app.init_resource<chatwin::PostGate>();
  app.init_resource<canvas::Typing>();

  app.add_message<Said>();
  app.add_message<SayTo>();
  app.add_message<NpcSay>();
  app.add_message<Gesture>();
  app.add_message<ui::Social>();
  app.add_message<audio::Sfx>();
  app.add_message<net::NetEvent>();
  app.add_message<world::ArrivalNotice>();

  // Every screen: an arrival notice may come while the loading screen is still up.
  app.add_systems(engine::Update, post_arrival_notices);
  app.add_systems(engine::Startup, spawn_chat_panel);
  // Ordered after post_arrival_notices, so a notice that arrives this frame is in the log before
  // these systems run.
  app.add_systems(engine::Update, {read_server_chat, chat_line_input, close_phone_chat_line, scroll_chat_box, press_chat_buttons,
                                   said_line_interpreter, macro_keys, update_chat_fields, draw_chat_box, draw_notice_ring,
                                   colour_box_lines, tap_box_opens_sheet, tick_centre_notices, update_balloons,
                                   tooltip::item_help_window})
      .after(post_arrival_notices)
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), leave_world_chat);
}

}  // namespace orv::chat
