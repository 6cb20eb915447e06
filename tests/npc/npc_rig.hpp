/*
 * Gives the NPC tests a running world without a server: the constructor sets up the plugin, the
 * resources, a recording session and a hero, then enters the playing screen. A test changes state
 * through the accessors or feeds server events in with net() and raw(), runs a frame, and looks at
 * the resources, the messages and the packets sent. Packets pile up in one receiver until
 * packets() drains it, so a test calls that once to drop the traffic of its setup.
 */
#pragma once
// The toolkit's headless world with the NPC plugin on the world screen, the records the NPC talks
// read, a hero entity and a game session that keeps every packet sent.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/transform.hpp"
#include "inventory/inventory.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "npc/choice.hpp"
#include "npc/npc_plugin.hpp"
#include "npc/talk.hpp"
#include "player_core/hero_control.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"

#include <memory>
#include <string>
#include <vector>

namespace npc_test {

struct NpcRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  engine::Entity hero;

  NpcRig() : Toolkit(false) {
    app.add_message<orv::net::NetEvent>();
    app.add_plugins(orv::npc::NpcPlugin{});
    world().init_resource<orv::menu::MenuOptions>();
    world().init_resource<orv::chat::ChatLog>();
    world().init_resource<orv::canvas::Stats>().level = 50;
    world().init_resource<orv::inventory::Inventory>();
    world().init_resource<orv::windows::Open>();
    world().insert_resource(test_support::recording_server(sent, session));
    orv::player::Player p;
    // The tests put most partners at {131, 120}, one tile from here.
    p.tile = {130, 120};
    hero = world().spawn(p, engine::Transform{});
    go(orv::screen::Screen::Playing);
  }
  orv::windows::Open& open() { return world().resource_mut<orv::windows::Open>(); }
  // Read access for checks, where open() asks for the resource as mutable.
  const orv::windows::Open& seen() { return world().resource<orv::windows::Open>(); }
  orv::npc::Talk& talk() { return world().resource_mut<orv::npc::Talk>(); }
  orv::npc::Choice& choice() { return world().resource_mut<orv::npc::Choice>(); }
  orv::ui::Panes& panes() { return world().resource_mut<orv::ui::Panes>(); }
  orv::ui::Asks& asks() { return world().resource_mut<orv::ui::Asks>(); }
  // The hero must still exist, as the result is dereferenced unchecked.
  orv::player::Player& player() { return *world().get_mut<orv::player::Player>(hero); }
  std::vector<orv::net::Packet> packets() { return test_support::drain(sent); }
  void net(orv::net::NetEvent event) { world().write(std::move(event)); }
  void raw(std::vector<std::uint8_t> bytes) { world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}}); }

  // The kind is a parameter so that a test can also spawn a player with an NPC's name.
  engine::Entity npc(const std::string& name, orv::actors::Tile tile, std::uint16_t npc_class,
                     orv::actors::ActorKind kind = orv::actors::ActorKind::Monster) {
    orv::actors::Actor a;
    a.name = name;
    a.tile = tile;
    a.class_number = npc_class;
    a.kind = kind;
    return world().spawn(std::move(a));
  }
  // The click of subsystem 8: the partner recorded, then a frame.
  void talk_to(const std::string& name, orv::actors::Tile tile) {
    open().talk = orv::windows::Open::Talk{name, tile.first, tile.second};
    frame();
  }
  // Counts on the digit key codes following each other from Digit0: 5 gives Digit5.
  void tap_digit(int digit) { tap(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit0) + digit)); }
  template <class M>
  std::vector<M> messages() {
    std::vector<M> out;
    for (const M& m : world().read<M>()) out.push_back(m);
    return out;
  }
};

}  // namespace npc_test
