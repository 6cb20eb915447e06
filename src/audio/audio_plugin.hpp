#pragma once
// The game's sound service. Least form: positioned sounds play once at full volume, without
// distance or panning.
#include "engine/asset/handle.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {
class App;
}

namespace orv::audio {

// Sound files read so far, by game path, and the paths found missing (each logged once).
struct SoundFiles {
  std::unordered_map<std::string, engine::Handle<engine::AudioSource>> loaded;
  std::unordered_set<std::string> missing;
};

// Plays every SfxAt and Sfx of the frame: one despawn-when-done player entity each.
void play_sfx_at(engine::World& world);

struct OrvAudioPlugin {
  void build(engine::App& app);
};

}  // namespace orv::audio
