/*
 * Sets up a small world in which tests trigger sounds and read back what started. A test makes its
 * DataFolder before its AudioApp, so that ORV_DATA already points at the generated files when the
 * plugins are added and the folder outlives the app. It then writes events or moves the hero,
 * calls update, and inspects the Inst entities through started, find_started or run_gathering.
 */
#pragma once
// The audio module on its own: a game-data folder of generated sounds, a map, a hero and actors,
// the engine's playback on OpenAL (the null driver in test runs).
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio/audio_plugin.hpp"
#include "audio_core/sound_state.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/audio/playback.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "screen/screen.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace audio_test {

namespace fs = std::filesystem;

// Low byte first, as WAV needs, whatever the host's byte order: 8000 (0x1F40) becomes 40 1F 00 00.
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A 16-bit PCM WAV of `frames` frames of a quiet square wave.
inline std::vector<std::uint8_t> wav(std::uint32_t frames, std::uint16_t channels = 1, std::uint32_t rate = 8000) {
  std::vector<std::uint8_t> b{'R', 'I', 'F', 'F'};
  const std::uint32_t size = frames * 2u * channels;
  // The RIFF size leaves out its own first 8 bytes, so of the 44-byte header 36 count.
  put32(b, 36 + size);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
  put32(b, 16);
  put16(b, 1);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * 2u * channels);
  put16(b, static_cast<std::uint16_t>(2 * channels));
  put16(b, 16);
  for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
  put32(b, size);
  // The sign flips every 8 samples, starting at -1000; in mono at 8 kHz that is a 500 Hz tone. The
  // cast keeps the two's complement bits, which read back as -1000.
  for (std::uint32_t i = 0; i < frames * channels; ++i) put16(b, (i / 8) % 2 ? 1000 : static_cast<std::uint16_t>(-1000));
  return b;
}

struct DataFolder {
  // The process id and test name keep parallel runs apart. The name exists only while a test runs,
  // and two folders in one test share this path, so the first must be gone before the second is
  // made.
  fs::path root = fs::temp_directory_path() /
                  ("orv_audio_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  DataFolder() {
    fs::create_directories(root / "Sound");
    fs::create_directories(root / "Music");
    setenv("ORV_DATA", root.c_str(), 1);
  }
  ~DataFolder() {
    unsetenv("ORV_DATA");
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // The path has to lie in Sound or Music, because opening a stream creates no folders.
  void write(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(root / path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Half a second at 8 kHz for each path.
  void sounds(std::initializer_list<std::string> paths) const {
    for (const std::string& p : paths) write(p, wav(4000));
  }
};

struct AudioApp {
  engine::App app;
  engine::Entity hero;

  explicit AudioApp(orv::audio::Volumes volumes = {100, 50, 50, 50}) {
    engine::World& w = app.world();
    // Every update advances the clock by a fixed 0.04 s, so 25 updates are one second.
    w.insert_resource(engine::TimeUpdateStrategy{0.04});
    w.insert_resource(engine::State<orv::screen::Screen>{orv::screen::Screen::World});
    w.insert_resource(volumes);
    w.insert_resource(orv::audio::AudioSwitches{});
    w.insert_resource(orv::actors::Actors{});
    app.add_plugins(engine::AudioPlugin{});
    app.add_plugins(orv::audio::OrvAudioPlugin{});
    hero = w.spawn(engine::Transform::from_xyz(5050, 5050, 0), orv::player::Player{}, orv::assets::Animated{});
  }
  engine::World& world() { return app.world(); }

  // A map of the given number whose tiles are all safe.
  orv::world::TerrainMap& map(std::uint16_t number) {
    orv::world::TerrainMap map;
    map.record.map = number;
    map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
    map.terrain.layer1.assign(orv::terrain::kCells, 0);
    map.terrain.layer2.assign(orv::terrain::kCells, 0);
    map.terrain.alpha.assign(orv::terrain::kCells, 0);
    map.terrain.attributes.assign(orv::terrain::kCells, 1);
    world().insert_resource(std::move(map));
    // The reference is to the world's own map, so a test's later edits to it reach the systems.
    return world().resource_mut<orv::world::TerrainMap>();
  }

  engine::Entity monster(std::uint16_t index, std::uint16_t class_number, glm::vec3 at, std::size_t action = 1) {
    orv::actors::Actor actor;
    actor.kind = orv::actors::ActorKind::Monster;
    actor.class_number = class_number;
    actor.plain_monster = true;
    actor.index = index;
    actor.look[0].state = orv::actors::kNoLook;
    orv::assets::Animated animated;
    animated.action = action;
    const engine::Entity e = world().spawn(engine::Transform::from_translation(at), std::move(actor), std::move(animated));
    // Events name an actor by its index alone, so this entry must match actor.index for a hit on 7
    // to find its monster.
    world().resource_mut<orv::actors::Actors>().by_index[index] = e;
    return e;
  }

  void place_hero(float x, float y) { world().get_mut<engine::Transform>(hero)->translation = {x, y, 0.0f}; }
  void update(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.update();
  }
};

// A sound the module started: its path, channel, gain, and whether the engine plays it.
struct Started {
  std::string path;
  orv::audio::Channel channel;
  float gain;
  bool voiced;
};

// True only if the entity has a sink, the sink was given a voice, and the output still holds that
// voice.
inline bool voiced(engine::World& w, engine::Entity e) {
  const auto* sink = w.get<engine::AudioSink>(e);
  return sink && sink->voice && w.resource<engine::AudioOutput>().voices.contains(sink->voice.value);
}

// This is a snapshot: a short sound may be gone a few frames later, which is why run_gathering
// looks after each update.
inline std::vector<Started> started(engine::World& w) {
  std::vector<Started> out;
  for (auto [e, inst] : w.query<const orv::audio::Inst>()) out.push_back({inst.path, inst.channel, inst.gain, voiced(w, e)});
  return out;
}

// Frames of the module, gathering every sound entity of `path` that started meanwhile.
inline void run_gathering(AudioApp& a, int frames, std::string_view path, std::set<engine::Entity>& heard) {
  for (int i = 0; i < frames; ++i) {
    a.update();
    for (auto [e, inst] : a.world().query<const orv::audio::Inst>())
      if (inst.path == path) heard.insert(e);
  }
}

// Returns the first match or null. The pointer goes into the caller's list, so it is valid only
// until that list is changed or reassigned.
inline const Started* find_started(const std::vector<Started>& list, std::string_view prefix) {
  for (const Started& s : list)
    if (s.path.starts_with(prefix)) return &s;
  return nullptr;
}

}  // namespace audio_test
