#pragma once
// The components of a playing sound. Spawn an entity with AudioPlayer (and PlaybackSettings, once
// by default); the audio systems start it in PostUpdate and add AudioSink, through which systems
// change volume, speed and pause state later. Despawning the entity, or removing its AudioSink,
// stops the sound.
#include "engine/asset/handle.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/output.hpp"

#include <cstdint>

namespace engine {

enum class PlaybackMode : std::uint8_t {
  once,     // play to the end and leave the entity as it is
  loop,     // play until stopped
  despawn,  // play once, then despawn the entity
  remove,   // play once, then remove AudioPlayer, PlaybackSettings and AudioSink
};

struct PlaybackSettings {
  PlaybackMode mode = PlaybackMode::once;
  float volume = 1.0f;  // linear gain
  float speed = 1.0f;   // rate and pitch factor
  bool paused = false;  // start paused
  friend bool operator==(const PlaybackSettings&, const PlaybackSettings&) = default;
};

struct AudioPlayer {
  Handle<AudioSource> source;
};

// Written by systems, applied to the voice by the audio systems in PostUpdate.
struct AudioSink {
  audio::VoiceId voice;  // set by the audio systems; none when the sound could not be played
  float volume = 1.0f;
  float speed = 1.0f;
  bool paused = false;
  bool stopped = false;  // stop() asked: the sound ends as if it had played out

  void set_volume(float v) { volume = v; }
  void set_speed(float s) { speed = s; }
  void pause() { paused = true; }
  void resume() { paused = false; }
  void toggle() { paused = !paused; }
  bool is_paused() const { return paused; }
  void stop() { stopped = true; }
};

// Gain over every sound (the listener's).
struct GlobalVolume {
  float volume = 1.0f;
  friend bool operator==(const GlobalVolume&, const GlobalVolume&) = default;
};

}  // namespace engine
