/*
 * Registers the messenger's resources, messages and systems with the app. The Update systems run
 * only on the World screen, and leaving that screen swaps in an empty Messenger, so no friends,
 * letters or rooms carry over into the next visit.
 */
#include "friends_play/friends_plugin.hpp"

#include "friends/messenger.hpp"
#include "friends_play/answers.hpp"
#include "friends_play/friends_window.hpp"
#include "friends_play/letter_windows.hpp"
#include "friends_play/messages.hpp"
#include "friends_play/room_events.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"

namespace orv::friends {

// Replacing the resource also drops its rooms and their links, which ends the connections. Panes,
// asks and fields are separate resources and are not touched here.
void reset_messenger(engine::World& world) { world.insert_resource(Messenger{}); }

void FriendsPlugin::build(engine::App& app) {
  app.init_resource<Messenger>();
  app.init_resource<ui::Panes>();
  app.init_resource<ui::Asks>();
  app.init_resource<ui::Fields>();
  app.add_message<net::NetEvent>();
  app.add_message<ui::Social>();
  app.add_message<ui::Answer>();
  app.add_message<ui::Submit>();
  app.add_systems(engine::Update, {messenger_messages, drain_room_events, toggle_friends_key, add_friend_on_social, messenger_answers,
                                   messenger_submits, friends_level_gate, draw_friends_windows}).run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::Startup, spawn_staff_letter_camera);
  app.add_systems(engine::OnExit(screen::Screen::World), reset_messenger);
}

}  // namespace orv::friends
