#pragma once
// Turns the frame's sound requests into playing sounds on the effects and area channels.
#include "audio_core/sound_files.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <map>

#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

namespace orv::audio {

// Per file: until when its one or two voices are busy, and whether the busy spell was logged.
struct VoiceRecord {
  float busy[2] = {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  bool warned = false;
};
struct Voices {
  std::unordered_map<std::string, VoiceRecord> by_path;
};

// Stereo copies of a file by pan step (tenths, -10..10).
struct PannedCopies {
  std::map<std::pair<std::string, std::int8_t>, SoundHandle> copies;
};

void play_sounds(engine::World& world);

// Spawns a sound entity that despawns when done; nothing under the offscreen switch.
engine::Entity spawn_sound(engine::World& world, const SoundHandle& handle, float volume, float speed, bool loop);

}  // namespace orv::audio
