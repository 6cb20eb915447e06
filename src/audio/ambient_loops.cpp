/*
 * Keeps the looping sounds that are playing in step with the place the hero is in. Each run of
 * ambient_loops asks wanted_loops for the list of paths, stops Loop entities that are no longer
 * wanted, adjusts the gain of the rest and starts what is missing. The random forest sound and the
 * heartbeat are single sounds sent as Sfx messages at the end.
 */
#include "audio/ambience.hpp"
#include "audio/playback.hpp"
#include "audio/world_view.hpp"
#include "audio_core/sfx.hpp"
#include "audio_core/sound_files.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/audio/playback.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"

#include <algorithm>
#include <string>

namespace orv::audio {

std::vector<std::string_view> wanted_loops(std::uint16_t map, std::uint8_t ground, bool rain,
                                           std::optional<std::string_view> event_loop) {
  const bool event_map = (map >= 11 && map <= 23) || map == 52 || map == 53;
  // An event loop replaces the map's own list; without one, the event maps use the table below
  // like other maps.
  if (event_map && event_loop) return {*event_loop};
  switch (map) {
    case 0:
      if (ground == 4) return {};
      if (rain) return {"Sound/aWind.wav", "Sound/aRain.wav"};
      return {"Sound/aWind.wav"};
    case 1: return {"Sound/aDungeon.wav"};
    case 2: return ground < 10 && ground != 3 ? std::vector<std::string_view>{"Sound/aWind.wav"} : std::vector<std::string_view>{};
    case 3: return {"Sound/aWind.wav"};
    case 4: return {"Sound/aTower.wav"};
    case 7: return {"Sound/aWater.wav"};
    case 8: return {"Sound/desert.wav"};
    case 9:
    case 32: return {"Sound/aRain.wav"};
    case 10: return {"Sound/aHeaven.wav"};
    case 18: case 19: case 20: case 21: case 22: case 23: case 53: return {"Sound/aZaldrin.wav"};
    default: return {};
  }
}

void ambient_loops(engine::World& world) {
  struct State {
    std::vector<std::string_view> current;
    float heartbeat = 0.0f;
  };
  State& state = world.local<State>();
  Heard& heard = world.resource_mut<Heard>();
  const auto map = current_map(world);
  const auto hero = hero_position(world);
  // 0xFFFF stands for no map and lies outside the event ranges, so the event loop is also cleared
  // then.
  std::uint16_t number = map ? map->number : 0xFFFF;
  std::uint8_t ground = 0;
  if (map && hero) ground = layer_at(map->terrain->layer1, orv::terrain::tile_of(hero->x), orv::terrain::tile_of(hero->y));
  const bool event_map = (number >= 11 && number <= 23) || number == 52 || number == 53;
  // Must run before wanted_loops, so that a loop left from an event is not carried to a later one.
  if (!event_map) heard.event_loop.reset();
  const std::vector<std::string_view> wanted = map ? wanted_loops(number, ground, heard.rain, heard.event_loop)
                                                   : std::vector<std::string_view>{};
  const Volumes vol = volumes(world);
  if (wanted != state.current) {
    state.current = wanted;
    std::string list = "[";
    for (std::string_view p : wanted) list += (list.size() > 1 ? ", \"" : "\"") + std::string(p) + "\"";
    list += "]";
    ORV_LOG(info, kLog, "audio: loops {}{}", list, vol.master == 0 || vol.area == 0 ? " (muted)" : "");
  }
  const float gain = volume_gain(kAreaBase, vol.master, vol.area);
  const bool active = vol.master > 0 && vol.area > 0;
  const bool offscreen = switches(world).offscreen;
  std::vector<std::string_view> running;
  // Entities are collected first and despawned after the query, so the set is not changed while it
  // is being walked.
  std::vector<engine::Entity> stop;
  for (auto [e, loop, sink] : world.query<Loop, engine::Maybe<engine::AudioSink>>()) {
    // Muting removes the loops altogether, so unmuting starts them anew.
    if (!active || std::find(wanted.begin(), wanted.end(), loop.path) == wanted.end()) {
      stop.push_back(e);
      continue;
    }
    // Without a sink the old gain stays recorded, so the change is tried again on the next run.
    if (loop.gain != gain && sink) {
      sink->set_volume(offscreen ? 0.0f : gain);
      ORV_LOG(info, kLog, "audio: loop {} {} gain={:.2f}, the same stream at {:.1f}s", loop.path, e.index, gain,
              engine::playback_position(world, *sink));
      loop.gain = gain;
    }
    running.push_back(loop.path);
  }
  for (engine::Entity e : stop) world.despawn(e);
  if (active) {
    for (std::string_view path : wanted) {
      if (std::find(running.begin(), running.end(), path) != running.end()) continue;
      const auto handle = load_sound(world, std::string(path));
      // A path that fails to load stays wanted but not running, so it is tried again on the next
      // run.
      if (!handle) continue;
      const engine::Entity e = spawn_sound(world, *handle, offscreen ? 0.0f : gain, 1.0f, true);
      world.insert(e, Loop{path, gain});
    }
  }
  const float dt = frame_seconds(world);
  Dice& dice = world.resource_mut<Dice>();
  // The threshold scales with frame time, keeping the rate independent of frame rate: 0.04 s gives
  // 1/512, 0.02 s gives 1/1024.
  if (number == 3 && dice.chance() < 25.0f * dt / 512.0f) world.write(Sfx{"Sound/aForest.wav"});
  state.heartbeat += dt;
  // Strictly below a fifth: with max_life 1000, 199 beats and 200 does not. The 64-bit product
  // cannot overflow. The timer also runs while life is high, so the first beat usually comes at
  // once.
  if (heard.life != 0 && state.heartbeat > 1.0f && std::uint64_t{heard.life} * 5 < heard.max_life) {
    state.heartbeat = 0.0f;
    world.write(Sfx{"Sound/pHeartBeat.wav"});
  }
}

}  // namespace orv::audio
