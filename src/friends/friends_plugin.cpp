#include "friends/friends_plugin.hpp"

#include "friends/actions.hpp"
#include "friends/answers.hpp"
#include "friends/friend_requests.hpp"
#include "friends/friends_window.hpp"
#include "friends/letter_alert.hpp"
#include "friends/letter_windows.hpp"
#include "friends/messages.hpp"
#include "friends/room_events.hpp"
#include "friends/rooms.hpp"
#include "friends/shown_items.hpp"
#include "friends/test_hooks.hpp"
#include "friends/window_pointer.hpp"
#include "friends_core/messenger.hpp"
#include "net/events.hpp"
#include "windows_core/records.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"

namespace orv::friends {

void reset_messenger(engine::World& world) {
  Messenger fresh;
  if (Messenger* old = world.get_resource_mut<Messenger>()) {
    // The rooms' connections end on their own threads; the frame does not wait for them.
    for (ChatRoom& room : old->rooms) let_room_go(*old, room.link);
    fresh.leaving_rooms = std::move(old->leaving_rooms);
  }
  world.insert_resource(std::move(fresh));
}

void FriendsPlugin::build(engine::App& app) {
  app.init_resource<Messenger>();
  app.init_resource<ui::Panes>();
  app.init_resource<ui::Asks>();
  app.init_resource<ui::Fields>();
  app.init_resource<windows::Pictures>();
  app.add_message<net::NetEvent>();
  app.add_message<ui::Social>();
  app.add_message<ui::Answer>();
  app.add_message<ui::Submit>();
  app.add_systems(engine::Update, {messenger_messages, drain_room_events, toggle_friends_key, add_friend_on_social,
                                   messenger_answers, ask_waiting_friend_requests, friends_window_actions, messenger_submits,
                                   friends_window_pointer, friends_level_gate, draw_friends_windows, new_letter_alert})
      .run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::Update, {letter_test_hooks, publish_shown_items, shown_item_tooltip}).run_if(engine::in_state(screen::Screen::World));
  // Before the interface's picking, so a bag click that fills a show slot reaches nothing else.
  app.add_systems(engine::PreUpdate, pick_shown_item)
      .after(engine::InputSystems{})
      .before(engine::UiSystems::Focus)
      .run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::Startup, spawn_staff_letter_camera);
  // In every screen: the figure and its camera go as soon as the world is left.
  app.add_systems(engine::Update, staff_letter_figure);
  app.add_systems(engine::OnExit(screen::Screen::World), reset_messenger);
}

}  // namespace orv::friends
