#pragma once
// A sound asked for at a place in the map: any feature writes it, the audio module plays it.
#include <glm/vec3.hpp>

#include <string>

namespace orv::audio {

// A sound file (a game path such as "Sound/aDoor.wav", relative to the game-data folder) to play
// once at a map point (x, y, height).
struct SfxAt {
  std::string path;
  glm::vec3 at{0.0f};
};

}  // namespace orv::audio
