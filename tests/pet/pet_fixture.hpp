/*
 * Lets a test play the server's side of the pet plugin: raw() hands in bytes as if they had
 * arrived, and sent() drains what the plugin queued to go out. Game state is changed through
 * pets() and items(), which return live references, so a write is there for the systems on the
 * next frame(). Since sent() empties the queue, a test calls it once beforehand to drop packets it
 * does not care about.
 */
#pragma once
// A headless in-world app with the toolkit and the pet plugin, a worn-equipment record, the hero's
// control state, a session whose sent packets the test reads, and made-up interface art.
#include "engine/input/input.hpp"
#include "inventory/inventory.hpp"
#include "net/server.hpp"
#include "pet/pet.hpp"
#include "pet/pets.hpp"
#include "player_core/hero_control.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"

#include <vector>

namespace pet_test {

namespace pet = orv::pet;
namespace net = orv::net;

// Every interface picture exists, 10 x 10 canvas units of one colour.
inline std::optional<orv::ui::ArtPixels> any_art(std::string_view) {
  // 30 pixels over 10 canvas units makes three pixels a unit. The fill covers every byte, alpha
  // included.
  engine::ImageData img = engine::make_image(30, 30, engine::ImageFormat::rgba8);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = 200;
  return orv::ui::ArtPixels{std::move(img), 10, 10};
}

inline orv::items::Item item(std::uint8_t group, std::uint16_t index, std::uint8_t durability = 255) {
  orv::items::Item it;
  it.group = group;
  it.index = index;
  it.durability = durability;
  return it;
}
// Neither durability is 255, so a shown life of 200 or 180 cannot be mistaken for item()'s
// default.
inline const orv::items::Item kRaven = item(13, 5, 200);
inline const orv::items::Item kHorse = item(13, 4, 180);

struct PetWorld : toolkit_test::Toolkit {
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  engine::Sender<net::NetEvent> events_in;

  // The resources and the session go in before go() enters Playing, so systems that start with
  // that screen find them.
  PetWorld() : toolkit_test::Toolkit(false) {
    app.add_plugins(pet::PetPlugin{});
    world().insert_resource(orv::ui::InterfaceArt{{}, &any_art});
    world().init_resource<orv::inventory::Inventory>();
    world().init_resource<orv::player::HeroControl>();
    auto state = std::make_unique<net::ServerState>();
    auto [event_tx, event_rx] = engine::channel<net::NetEvent>();
    auto [out_tx, out_rx] = engine::channel<net::Packet>();
    events_in = std::move(event_tx);
    out = std::move(out_rx);
    state->events = std::move(event_rx);
    state->out = std::move(out_tx);
    // The fixture and the server state share one object, so a test that sets shared->online to
    // false takes the plugin's session offline.
    state->shared = shared = std::make_shared<net::SessionShared>();
    shared->online = true;
    world().insert_resource(net::Server(std::move(state)));
    go(orv::screen::Screen::Playing);
  }

  pet::Pets& pets() { return world().resource_mut<pet::Pets>(); }
  std::map<std::uint8_t, orv::items::Item>& items() { return world().resource_mut<orv::inventory::Inventory>().items; }
  std::vector<net::Packet> sent() {
    std::vector<net::Packet> all;
    for (auto r = out.try_recv(); r.ok(); r = out.try_recv()) all.push_back(*r);
    return all;
  }
  void right(engine::ButtonState state) {
    world().write(engine::MouseButtonInput{engine::MouseButton::Right, state, window});
  }
  // Press and release fall in separate frames, so the next call makes a fresh press.
  void click_right() {
    right(engine::ButtonState::Pressed);
    frame();
    right(engine::ButtonState::Released);
    frame();
  }
  // Writes the event straight into the world and does not pass through events_in.
  void raw(net::Packet bytes) { world().write(net::NetEvent{net::Raw{std::move(bytes)}}); }
};

}  // namespace pet_test
