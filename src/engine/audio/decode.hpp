#pragma once
// Sound files (WAV, Ogg Vorbis, MP3) decoded from memory into 16-bit PCM. The container is found
// from the content, never from a file name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

struct Pcm {
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;         // 1 or 2; files with more keep their first two
  std::vector<std::int16_t> samples;  // interleaved, channels per frame

  std::size_t frames() const { return channels ? samples.size() / channels : 0; }
  double seconds() const { return sample_rate ? static_cast<double>(frames()) / sample_rate : 0.0; }
};

enum class SoundFileType : std::uint8_t { unknown, wav, ogg, mp3 };

struct SoundResult {
  std::optional<Pcm> pcm;
  std::string error;  // set when pcm is empty

  explicit operator bool() const { return pcm.has_value(); }
};

// Longest decoded sound accepted (about 23 minutes of 48 kHz stereo); longer ones are refused
// rather than filling memory.
inline constexpr std::size_t kMaxSoundSamples = std::size_t{1} << 27;

SoundFileType sniff_sound(std::span<const std::uint8_t> bytes);

// A file cut short inside its audio gives the samples present; one cut inside its headers, or
// with no decodable samples, gives an error.
SoundResult decode_sound(std::span<const std::uint8_t> bytes);

}  // namespace engine::audio
