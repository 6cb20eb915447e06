#pragma once
// The ECS face of the audio layer: AudioSource assets, AudioPlayer entities, sinks and the global
// volume, driven by the systems of the AudioSystems set in PostUpdate (after the frame's game
// logic, so a sound asked for in Update starts in the same frame).
//
// The output opens when the plugin is built. Without a sound device (or with silent set) it runs
// silent, with one log line saying so: voices keep time on the steady clock, so once-and-despawn
// entities still go when their sound would have ended.
#include "engine/asset/asset_id.hpp"
#include "engine/audio/output.hpp"
#include "engine/audio/playback.hpp"
#include "engine/core/app.hpp"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

struct AudioSystems {};

// The output and what the audio systems know of each source and voice. Main thread only.
struct AudioOutput {
  enum class SoundState : std::uint8_t { decoding, ready, failed };
  struct Sound {
    SoundState state = SoundState::decoding;
    audio::SoundId id;
    std::uint64_t epoch = 0;  // tells a worker's late result from a current one
  };
  struct Voice {
    Entity entity;
    AssetId source;
    PlaybackMode mode = PlaybackMode::once;
    float volume = 1.0f;  // as last applied
    float speed = 1.0f;
    bool paused = false;
  };

  audio::Output output;
  std::unordered_map<AssetId, Sound> sounds;
  std::unordered_map<std::uint32_t, Voice> voices;  // by voice id
  std::size_t inline_decode_limit = 64 * 1024;
  std::uint64_t next_epoch = 1;
};

// Play position in seconds of sound (within the current pass of a loop); 0 when not playing.
double playback_position(const World& world, const AudioSink& sink);
// True once the sound has played out, was stopped, or could not be played.
bool playback_finished(const World& world, const AudioSink& sink);

struct AudioPlugin {
  bool silent = false;  // never open a sound device
  // Sources up to this many bytes decode on the main thread when first played (WAV files up to 16
  // times as many: they only need copying); larger ones on an asset worker when AssetPlugin is
  // there, so music does not stall a frame.
  std::size_t inline_decode_limit = 64 * 1024;
  void build(App& app);
};

}  // namespace engine
