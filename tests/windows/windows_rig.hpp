/*
 * Builds a headless world around the windows plugin and lets a test drive it from outside: keys
 * and network events go in, frames run, and the open-windows record, messages and sent packets are
 * read back. The constructor adds the plugin, then the records and the session, and enters the
 * world screen last, so whatever runs on entry finds them in place. press() runs its own frames,
 * while net() and raw() only write an event, so the caller must run a frame before looking for its
 * effect.
 */
#pragma once
// The toolkit's headless world with the windows plugin added, the records the windows read, and a
// game session that keeps every packet sent, on the world screen.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/ui/node.hpp"
#include "inventory/inventory.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "support/recording_session.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows/windows_plugin.hpp"
#include "windows_core/open.hpp"

#include <memory>
#include <vector>

namespace windows_test {

struct WindowsRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;

  // Pass false to stay outside the world, for tests that arrange records first and then call go()
  // themselves.
  explicit WindowsRig(bool in_world = true) : Toolkit(false) {
    app.add_plugins(orv::windows::WindowsPlugin{});
    world().init_resource<orv::menu::MenuOptions>();
    world().init_resource<orv::chat::ChatLog>();
    world().init_resource<orv::canvas::Stats>();
    world().init_resource<orv::player::HeroControl>();
    world().init_resource<orv::inventory::Inventory>();
    world().insert_resource(test_support::recording_server(sent, session));
    if (in_world) go(orv::screen::Screen::Playing);
  }
  // Use open() to arrange state and seen() to check it. Both reach the same resource, so a change
  // made through one shows in the other.
  orv::windows::Open& open() { return world().resource_mut<orv::windows::Open>(); }
  const orv::windows::Open& seen() { return world().resource<orv::windows::Open>(); }
  orv::ui::Panes& panes() { return world().resource_mut<orv::ui::Panes>(); }
  orv::menu::MenuOptions& menu() { return world().resource_mut<orv::menu::MenuOptions>(); }
  std::vector<orv::net::Packet> packets() { return test_support::drain(sent); }

  // A key pressed for one frame (down now, up in the next).
  void press(engine::KeyCode code, bool shift = false) {
    // Escape alone gets its own named key here. Every other code is sent as a character key, even
    // one that types nothing.
    const engine::NamedKey named = code == engine::KeyCode::Escape ? engine::NamedKey::Escape : engine::NamedKey::Character;
    // Shift goes down before the key and comes up after it, so the key's press and release both
    // happen with shift held.
    if (shift) key(engine::KeyCode::ShiftLeft, engine::NamedKey::Shift);
    key(code, named);
    frame();
    key(code, named, std::nullopt, engine::ButtonState::Released);
    if (shift) key(engine::KeyCode::ShiftLeft, engine::NamedKey::Shift, std::nullopt, engine::ButtonState::Released);
    frame();
  }
  void net(orv::net::NetEvent event) { world().write(std::move(event)); }
  void raw(std::vector<std::uint8_t> bytes) { world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}}); }

  // The messages are copied out, so the result stays usable after later frames.
  template <class M>
  std::vector<M> messages() {
    std::vector<M> out;
    for (const M& m : world().read<M>()) out.push_back(m);
    return out;
  }
};

}  // namespace windows_test
