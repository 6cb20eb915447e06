#pragma once
// The fortress intro: when the event reaches state 2 while the hero is on map 34, a scripted
// cut-scene flies the camera over the fortress and stages monsters that exist only on this
// client. The monsters come from forged server packets run through the client's own packet
// reader, so the actors spawn, walk and remove them as they do the server's.
#include "actors/actor.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

namespace orv::brennisk_intro {

struct Staged {
  std::uint16_t id = 0;  // the forged packets' object id
  std::uint8_t x = 0, y = 0;
  bool operator==(const Staged&) const = default;
};

struct Intro {
  std::vector<Staged> staged;
  std::optional<float> since;
  std::size_t step = 0;
  float step_timer = 0.0f;
  glm::vec3 camera_point{0.0f};
  float walk_time = 0.0f;
  bool running = false;
  bool done = false;
  std::uint8_t level = 0;
};

namespace step {
struct Camera { std::uint8_t x, y; float speed; };
struct Summon { std::uint8_t x, y; std::uint16_t monster; bool sound; };
struct Wait { float seconds; };
struct Walk { std::vector<std::array<std::uint8_t, 3>> moves; };  // monster index, target x, y
struct Act { std::uint8_t monster; std::uint16_t action; bool ballista; };
struct Level {};
struct Clear {};
}  // namespace step
using IntroStep = std::variant<step::Camera, step::Summon, step::Wait, step::Walk, step::Act, step::Level, step::Clear>;

// The fixed script of 97 steps.
const std::vector<IntroStep>& intro_script();
std::string step_name(const IntroStep& s);

// The forged actors' ids as the actors know them: the packet's id in the client's own index space
// (actors::client_index), so a forged spawn or removal never meets a real actor.
inline constexpr std::uint16_t client_id(std::uint16_t packet_id) { return actors::client_index(packet_id); }

// The forged packets.
std::vector<std::uint8_t> monster_in_view(std::uint16_t id, std::uint16_t monster, std::uint8_t x, std::uint8_t y);
std::vector<std::uint8_t> monster_walk(std::uint16_t id, std::uint8_t x, std::uint8_t y, std::uint8_t tx, std::uint8_t ty);
std::vector<std::uint8_t> monsters_gone(const std::vector<std::uint16_t>& ids);

void run_intro(engine::World& world);

struct BrenniskIntroPlugin {
  void build(engine::App& app);
};

}  // namespace orv::brennisk_intro
