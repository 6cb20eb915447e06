#include "friends_play/friends_plugin.hpp"

#include "friends/messenger.hpp"
#include "friends_play/messages.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"

namespace orv::friends {

void reset_messenger(engine::World& world) { world.insert_resource(Messenger{}); }

void FriendsPlugin::build(engine::App& app) {
  app.init_resource<Messenger>();
  app.init_resource<ui::Panes>();
  app.init_resource<ui::Asks>();
  app.add_message<net::NetEvent>();
  app.add_systems(engine::Update, {messenger_messages}).run_if(engine::in_state(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_messenger);
}

}  // namespace orv::friends
