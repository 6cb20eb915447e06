#pragma once
// Sounds asked for by any feature, played by the audio module: at a place in the map, or unplaced.
#include <glm/vec3.hpp>

#include <string>

namespace orv::audio {

// A sound file (a game path such as "Sound/aDoor.wav", relative to the game-data folder) to play
// once at a map point (x, y, height); it falls off with the ground distance to the hero.
struct SfxAt {
  std::string path;
  glm::vec3 at{0.0f};
};

// A sound file (a game path) to play once, not placed in the map.
struct Sfx {
  std::string path;
};

// Like SfxAt, but always on the area channel (the audio module's own event sounds).
struct AreaAt {
  std::string path;
  glm::vec3 at{0.0f};
};

// One area sound already placed in the stereo field (the area mix's gulls): pan -1 left .. 1 right.
struct AreaMix {
  std::string path;
  float pan = 0.0f;
  float speed = 1.0f;
  float gain = 1.0f;
};

}  // namespace orv::audio
