#pragma once
// AudioSource: a sound file's bytes as an asset (WAV, Ogg Vorbis or MP3, told apart by content).
// The bytes stay readable (callers measure and transform WAV files themselves); the audio systems
// decode a source when it is first played and keep the uploaded sound until the asset changes or
// goes.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

struct AudioSource {
  // Shared so a worker can decode without a copy; never null for a source made by from_bytes.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;

  static AudioSource from_bytes(std::vector<std::uint8_t> data) {
    return AudioSource{std::make_shared<const std::vector<std::uint8_t>>(std::move(data))};
  }
  std::span<const std::uint8_t> view() const {
    return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
  }
};

}  // namespace engine
