// The audio module's frame on the ship-reached map: 64 effect voices kept sounding (32 files, each
// asked for again every frame, so the busy path runs too), 20 monsters walking with their sound
// sets, the map's mix music and two area beds (surf and meadow) cross-fading. One app update runs
// the module's chain and the engine's playback systems (OpenAL's null driver).
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio/audio_plugin.hpp"
#include "audio_core/sfx.hpp"
#include "audio_core/sound_state.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "world/terrain/terrain_map.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the whole audio module inside an App against silent sound files generated for the occasion.
// The data folder is made first and ORV_DATA set, then the resources the module reads go into the
// world, then the plugins, the map, the hero and the monsters. Each frame writes one request for
// every effect and updates the app once. Four simulated seconds pass before timing starts, so the
// loop measures a scene that is already sounding.
std::vector<std::uint8_t> wav(std::uint32_t frames) {
  std::vector<std::uint8_t> b;
  // Writes the lowest n bytes of v, least significant first, as WAV needs: put(8000, 4) gives 40
  // 1F 00 00 in hex.
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size counts all that follows this field: 36 bytes of header and two bytes per frame,
  // so 64,000 frames give 128,036.
  put(36 + frames * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  // Format 1 is plain PCM, followed by one channel. At 8,000 samples a second of 16 bits that
  // makes 16,000 bytes a second and 2 bytes per frame, and the fields below have to agree with
  // this.
  put(1, 2);
  put(1, 2);
  put(8000, 4);
  put(16000, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(frames * 2, 4);
  b.resize(b.size() + frames * 2, 0);
  return b;
}

// Owns the folder for one benchmark call: the constructor fills it and the destructor removes it.
struct BenchData {
  fs::path root = fs::temp_directory_path() / ("orv_audio_bench_" + std::to_string(::getpid()));
  std::vector<std::string> effects;
  BenchData() {
    fs::create_directories(root / "Sound");
    fs::create_directories(root / "Music");
    // Every file gets bytes from wav(), whatever its extension; only the length differs. At 8,000
    // frames a second, 4,000 frames last half a second.
    auto write = [&](const std::string& p, std::uint32_t frames) {
      const std::vector<std::uint8_t> bytes = wav(frames);
      std::ofstream(root / p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    for (int i = 0; i < 32; ++i) {  // two voices each
      effects.push_back("Sound/eBench" + std::to_string(i) + ".wav");
      write(effects.back(), 8000 * 8);  // 8 s: sounding until the 10 s retirement
    }
    for (const char* bed : {"Sound/aSeravoSurf", "Sound/aSeravoMeadow", "Sound/aSeravoDesert", "Sound/aSeravoTorch"})
      for (const char* n : {"", "2", "3"}) write(std::string(bed) + n + ".wav", 8000 * 6);
    for (const char* n : {"", "2", "3"}) write(std::string("Music/seravond_calm") + n + ".ogg", 8000 * 12);
    for (const char* m : {"mBull1", "mBull2", "mBullAttack1", "mBullAttack2", "mBullDie"})
      write(std::string("Sound/") + m + ".wav", 4000);
    setenv("ORV_DATA", root.c_str(), 1);
  }
  ~BenchData() {
    // The overload with an error code does not throw, and an exception leaving a destructor would
    // end the program.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void BM_AudioFrame64VoicesTwoBeds(benchmark::State& state) {
  // Declared before the app and so destroyed after it: the files stay on disk as long as the app
  // lives.
  BenchData data;
  engine::App app;
  engine::World& w = app.world();
  // The app's clock moves 1/60 s per update whatever the real time, so the 240 updates below are
  // always 4 s.
  w.insert_resource(engine::TimeUpdateStrategy{1.0 / 60.0});
  w.insert_resource(engine::State<orv::screen::Screen>{orv::screen::Screen::World});
  w.insert_resource(orv::audio::Volumes{100, 50, 50, 50});
  w.insert_resource(orv::audio::AudioSwitches{});
  w.insert_resource(orv::actors::Actors{});
  app.add_plugins(engine::AudioPlugin{});
  app.add_plugins(orv::audio::OrvAudioPlugin{});
  orv::world::TerrainMap map;
  map.record.map = 83;
  map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
  map.terrain.layer1.assign(orv::terrain::kCells, 0);
  map.terrain.layer2.assign(orv::terrain::kCells, 0);
  map.terrain.alpha.assign(orv::terrain::kCells, 0);
  map.terrain.attributes.assign(orv::terrain::kCells, 0);
  for (int x = 0; x < 40; ++x) {  // shore water along the north-west, 10 tiles from the hero
    // Cells are stored row by row, 256 to a row, so this fills row 20, indices 5120 to 5159.
    map.terrain.layer2[20 * 256 + x] = 5;
    map.terrain.alpha[20 * 256 + x] = 255;
  }
  w.insert_resource(std::move(map));
  w.spawn(engine::Transform::from_xyz(3050, 3050, 0), orv::player::Player{}, orv::assets::Animated{});
  for (std::uint16_t i = 0; i < 20; ++i) {
    orv::actors::Actor actor;
    actor.class_number = 0;
    actor.plain_monster = true;
    actor.look[0].state = orv::actors::kNoLook;
    orv::assets::Animated animated;
    animated.action = 2;
    const engine::Entity e = w.spawn(engine::Transform::from_xyz(3000.0f + 50.0f * i, 3200.0f, 0.0f), std::move(actor),
                                     std::move(animated));
    // The table must name the same entity that carries the Actor, for code that looks monsters up
    // by index.
    w.resource_mut<orv::actors::Actors>().by_index[i] = e;
  }
  auto ask = [&] {
    for (const std::string& path : data.effects) w.write(orv::audio::SfxAt{path, {3100.0f, 3050.0f, 0.0f}});
  };
  for (int i = 0; i < 240; ++i) {  // 4 s: beds and music faded in, every voice taken
    ask();
    app.update();
  }
  // Counted before the timed loop, so the counters describe the scene as the timing begins.
  const std::size_t voices = w.count<orv::audio::Inst>();
  std::size_t beds = w.resource<orv::audio::Beds>().beds.size();
  for (auto _ : state) {
    ask();
    app.update();
  }
  state.counters["voices"] = static_cast<double>(voices);
  state.counters["beds"] = static_cast<double>(beds);
}
// The iteration count is fixed: 300 updates are 5 simulated seconds, so each repetition covers the
// same stretch, from 4 s to 9 s of a freshly built app.
BENCHMARK(BM_AudioFrame64VoicesTwoBeds)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
