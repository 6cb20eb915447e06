#pragma once
// The audio module: every sound the game makes goes through the one chain of systems registered
// here, music first, the world's sounds next, playback last.
namespace engine {
class App;
}

namespace orv::audio {

struct OrvAudioPlugin {
  void build(engine::App& app);
};

}  // namespace orv::audio
