#pragma once
// The packet effects' small world, in the world screen, stepped frame by frame as the game does:
// the events of a frame, the ticks due, the system, then the frame's messages age.
#include "audio_core/sfx.hpp"
#include "engine/core/state.hpp"
#include "packets_fixture.hpp"
#include "screen/screen.hpp"

#include <string>
#include <vector>

namespace orv::effects::arrival_rig {

struct FrameWorld : packet_fixture::EffectWorld {
  std::vector<std::string> placed;    // SfxAt paths of the last frame
  std::vector<glm::vec3> placed_at;
  std::vector<std::string> unplaced;  // Sfx paths of the last frame

  FrameWorld() {
    world.add_message<audio::Sfx>();
    world.insert_resource(engine::State<screen::Screen>{screen::Screen::World});
  }

  void step(void (*system)(engine::World&), std::vector<net::NetEvent> events = {}, std::uint32_t ticks = 1) {
    ticks_due(ticks);
    for (auto& e : events) world.write(std::move(e));
    world.run_system(system);
    world.flush();
    placed.clear();
    placed_at.clear();
    unplaced.clear();
    for (const auto& s : world.read<audio::SfxAt>()) {
      placed.push_back(s.path);
      placed_at.push_back(s.at);
    }
    for (const auto& s : world.read<audio::Sfx>()) unplaced.push_back(s.path);
    world.update_messages();
  }

  void remove_hero() { world.despawn(hero); }
  void bring_hero(glm::vec3 at = {1050.0f, 1050.0f, 0.0f}) {
    hero = world.spawn(engine::Transform::from_translation(at), assets::Animated{}, player::Player{});
  }
  void set_screen(screen::Screen s) { world.resource_mut<engine::State<screen::Screen>>().current = s; }
};

}  // namespace orv::effects::arrival_rig
