// The intro's player: waits 5 s into state 2 on the fortress map, runs the script's steps (at most
// 40 a frame), holds the hero, places the camera, and hands forged packets to the packet reader.
#include "actors/actor.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "brennisk_intro/brennisk_intro.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "net/parse.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "player_core/screen_geometry.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/panes.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdlib>

namespace orv::brennisk_intro {
namespace {

constexpr const char* kLog = "orv_client::brennisk";
constexpr float kStartDelay = 5.0f;
constexpr std::size_t kStepsPerFrame = 40;
// Staged ids count up from here by position in Intro::staged. 512 of them fit below 0x8000, where
// the 15-bit id range ends.
constexpr std::uint16_t kFirstId = 0x7E00;

// The forged actors carry ids with the top bit set: the parser reads the packets' 15-bit ids,
// and the events are moved into the client's own id space before anyone sees them.
void to_client_ids(net::NetEvent& e) {
  if (auto* view = std::get_if<net::InView>(&e)) view->index = client_id(view->index);
  if (auto* walk = std::get_if<net::Walked>(&e)) walk->index = client_id(walk->index);
  if (auto* gone = std::get_if<net::OutOfView>(&e))
    for (std::uint16_t& i : gone->indexes) i = client_id(i);
}

// Parsing comes first because the packet is then moved into the Raw event. Raw goes out ahead of
// the parsed events, still with the packet's own ids, and it goes out even when parsing yields
// nothing.
void inject(engine::World& world, std::vector<std::uint8_t> packet) {
  std::optional<std::vector<net::NetEvent>> events = net::parse_server_packet(packet);
  world.write(net::NetEvent{net::Raw{std::move(packet)}});
  if (!events) return;
  for (net::NetEvent& e : *events) {
    to_client_ids(e);
    world.write(std::move(e));
  }
}

void inject_gone(engine::World& world, const std::vector<Staged>& staged) {
  std::vector<std::uint16_t> ids;
  for (const Staged& s : staged) ids.push_back(s.id);
  inject(world, monsters_gone(ids));
}

// Without a terrain map, or with one that has no heights yet, the ground counts as 0.
float ground_at(const engine::World& world, float x, float y) {
  const auto* map = world.get_resource<world::TerrainMap>();
  return map != nullptr && !map->terrain.heights.empty() ? orv::terrain::terrain_height_at(map->terrain, x, y) : 0.0f;
}

// The centre of a tile 100 units wide, set on the ground: tile (113, 232) gives x 11350, y 23250.
glm::vec3 tile_point(const engine::World& world, std::uint8_t x, std::uint8_t y) {
  const float wx = 100.0f * x + 50.0f, wy = 100.0f * y + 50.0f;
  return {wx, wy, ground_at(world, wx, wy)};
}

// Visitor that advances the current step by one frame. It is built anew each frame, so whatever a
// step must remember, such as its timer or the camera point, has to live in Intro.
struct Runner {
  engine::World& world;
  Intro& intro;
  float dt;

  // True when the step finished this frame.
  bool operator()(const step::Camera& c) {
    const glm::vec3 target = tile_point(world, c.x, c.y);
    const float d = glm::distance(intro.camera_point, target);
    // Speed 40 moves 40 * 25 = 1000 units, or ten tiles, a second. A camera already on the target
    // has d = 0 and takes the branch below, so the later division by d never meets zero.
    const float move = c.speed * 25.0f * dt;
    if (move >= d) {
      intro.camera_point = target;
      return true;
    }
    intro.camera_point += (target - intro.camera_point) * (move / d);
    return false;
  }
  bool operator()(const step::Summon& s) {
    // The id follows from the slot in staged, which grows at its end and is emptied as a whole.
    // After a Clear the numbers start again at 0x7E00, so the old actors' removal has to be sent
    // before the next Summon.
    const auto id = static_cast<std::uint16_t>(kFirstId + intro.staged.size());
    intro.staged.push_back({id, s.x, s.y});
    inject(world, monster_in_view(id, s.monster, s.x, s.y));
    if (s.sound) world.write(audio::SfxAt{"Sound/w35/spawn_single.wav", tile_point(world, s.x, s.y)});
    return true;
  }
  bool operator()(const step::Wait& w) {
    intro.step_timer += dt;
    return intro.step_timer >= w.seconds;
  }
  bool operator()(const step::Walk& w) {
    // A zero timer marks the step's first call, because run_intro clears it after each finished
    // step. The walk packets go out here; later calls only wait for the walkers.
    if (intro.step_timer == 0.0f) {
      int farthest = 0;
      for (const auto& [index, tx, ty] : w.moves) {
        if (index >= intro.staged.size()) continue;
        Staged& s = intro.staged[index];
        inject(world, monster_walk(s.id, s.x, s.y, tx, ty));
        // The longer axis counts, so a diagonal tile costs the same as a straight one. In the
        // script's first walk the farthest monster goes from (113, 238) to (112, 232), 6 tiles,
        // which gives 6 / 3 = 2 seconds.
        farthest = std::max({farthest, std::abs(int(tx) - int(s.x)), std::abs(int(ty) - int(s.y))});
        // The new tile is kept because the next walk packet, and a ballista shot, start from it.
        s.x = tx;
        s.y = ty;
      }
      intro.walk_time = static_cast<float>(farthest) / 3.0f;
    }
    intro.step_timer += dt;
    return intro.step_timer >= std::max(intro.walk_time, dt);
  }
  bool operator()(const step::Act& a) {
    // An index with no staged monster finishes the step, so the script moves on instead of
    // stalling.
    if (a.monster >= intro.staged.size()) return true;
    const Staged s = intro.staged[a.monster];
    const auto* actors = world.get_resource<actors::Actors>();
    // The actors know a staged monster by its client id, not the packet's. If none is found the
    // action is dropped, yet a ballista shot still goes out.
    const auto entity = actors != nullptr ? actors->find(client_id(s.id)) : std::nullopt;
    if (entity)
      if (auto* model = world.get_mut<assets::Animated>(*entity))
        actors::restart_action(*model, a.action, model->speed, model->looping);
    if (a.ballista)
      world.write(effects::TankerShot{s.x, static_cast<std::uint8_t>(s.y >= 8 ? s.y - 8 : 0), s.x});
    return true;
  }
  bool operator()(const step::Level&) {
    // Stops at 4, where place_camera sets the camera at 1 + 0.15 * 4 = 1.6 times its orbit
    // distance.
    intro.level = static_cast<std::uint8_t>(std::min(intro.level + 1, 4));
    return true;
  }
  bool operator()(const step::Clear&) {
    // The removal packet reads its ids from staged, so it must be sent before the list is emptied.
    inject_gone(world, intro.staged);
    intro.staged.clear();
    return true;
  }
};

// Works out the placements while the query reads Transform and writes them in a second loop, so no
// transform changes during the iteration.
void place_camera(engine::World& world, const Intro& intro) {
  std::vector<std::pair<engine::Entity, engine::Transform>> placed;
  for (auto [e, orbit, place] : world.query<const player::OrbitCam, const engine::Transform>())
    placed.emplace_back(e, player::orbit_camera_transform(intro.camera_point, orbit.yaw,
                                                          (1.0f + 0.15f * intro.level) * orbit.distance));
  // The camera is no child of the map: its place over the map is carried into the world's frame.
  for (auto& [e, in_map] : placed) *world.get_mut<engine::Transform>(e) = world::map_to_world(world, in_map);
}

}  // namespace

std::vector<std::uint8_t> monster_in_view(std::uint16_t id, std::uint16_t monster, std::uint8_t x, std::uint8_t y) {
  return {0xC2, 0x00, 0x0F, 0x13, 0x01, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id),
          static_cast<std::uint8_t>(monster >> 8), static_cast<std::uint8_t>(monster), x, y, x, y, 0x00, 0x00};
}

std::vector<std::uint8_t> monster_walk(std::uint16_t id, std::uint8_t x, std::uint8_t y, std::uint8_t tx, std::uint8_t ty) {
  return {0xC1, 0x09, 0xD4, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id), x, y, tx, ty};
}

// Four leading bytes and two per id, high byte first: 28 ids make a length of 60. The length is a
// single byte, so 125 ids (254) is the most one packet can carry.
std::vector<std::uint8_t> monsters_gone(const std::vector<std::uint16_t>& ids) {
  std::vector<std::uint8_t> p{0xC1, static_cast<std::uint8_t>(4 + 2 * ids.size()), 0x14,
                              static_cast<std::uint8_t>(ids.size())};
  for (std::uint16_t id : ids) {
    p.push_back(static_cast<std::uint8_t>(id >> 8));
    p.push_back(static_cast<std::uint8_t>(id));
  }
  return p;
}

void run_intro(engine::World& world) {
  Intro& intro = world.resource_mut<Intro>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto* event = world.get_resource<brennisk::Brennisk>();
  const bool wanted = map != nullptr && map->record.map == brennisk::kFortressMap && event != nullptr && event->state == 2;
  // Leaving the map or state 2 at any point sends the staged monsters away and resets everything,
  // so coming back to state 2 plays the intro from the start, delay included.
  if (!wanted) {
    if (intro.running || !intro.staged.empty()) {
      ORV_LOG(info, kLog, "brennisk: intro ends ({} staged monsters go)", intro.staged.size());
      inject_gone(world, intro.staged);
    }
    intro = Intro{};
    return;
  }
  // Once done, neither the hero nor the camera is touched again until the reset above.
  if (intro.done) return;
  const engine::Time& time = world.resource<engine::Time>();
  player::Player* hero = nullptr;
  glm::vec3 hero_at{0.0f};
  for (auto [e, p, place] : world.query<player::Player, const engine::Transform>()) {
    hero = &p;
    hero_at = place.translation;
  }
  if (!intro.running) {
    if (!intro.since) intro.since = time.elapsed_secs;
    if (time.elapsed_secs - *intro.since < kStartDelay) return;
    ORV_LOG(info, kLog, "brennisk: intro starts");
    intro.running = true;
    intro.step = 0;
    intro.step_timer = 0.0f;
    // The first flight starts at the hero, or at the origin when the query found none.
    intro.camera_point = hero_at;
    if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close_right();
  }
  if (hero != nullptr) {
    // Repeated every frame of the intro, so a path set in the meantime is dropped; max leaves a
    // longer hold as it is.
    hero->path.clear();
    hero->push_hold = std::max(hero->push_hold, 0.5f);
  }
  const std::vector<IntroStep>& script = intro_script();
  Runner run{world, intro, time.delta_secs};
  // Steps that finish at once run on within the same frame; the first unfinished one ends the loop
  // and is visited again next frame.
  for (std::size_t ran = 0; intro.step < script.size() && ran < kStepsPerFrame; ++ran) {
    if (!std::visit(run, script[intro.step])) break;
    ++intro.step;
    intro.step_timer = 0.0f;
    // The step has already been advanced, so this names the one about to run, or None after the
    // last.
    ORV_LOG(info, kLog, "brennisk: intro step {} {}", intro.step,
            intro.step < script.size() ? "Some(" + step_name(script[intro.step]) + ")" : std::string("None"));
  }
  if (intro.step >= script.size()) {
    ORV_LOG(info, kLog, "brennisk: intro done");
    intro.running = false;
    intro.done = true;
  }
  place_camera(world, intro);
}

}  // namespace orv::brennisk_intro
