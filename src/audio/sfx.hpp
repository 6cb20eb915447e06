#pragma once
// Sounds asked for by any feature, played by the audio module: at a place in the map, or unplaced.
#include <glm/vec3.hpp>

#include <string>

namespace orv::audio {

// A sound file (a game path such as "Sound/aDoor.wav", relative to the game-data folder) to play
// once at a map point (x, y, height).
struct SfxAt {
  std::string path;
  glm::vec3 at{0.0f};
};

// A sound file (a game path) to play once, not placed in the map.
struct Sfx {
  std::string path;
};

}  // namespace orv::audio
