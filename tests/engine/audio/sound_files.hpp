#pragma once
// Sound files made in the test: WAV written byte by byte, Ogg Vorbis and MP3 through libsndfile's
// own encoders.
#include <cstdint>
#include <optional>
#include <vector>

namespace test_sound {

using Bytes = std::vector<std::uint8_t>;

// A sine of `frequency` Hz and amplitude 10000, the same in every channel.
std::vector<std::int16_t> sine(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames,
                               double frequency = 440.0);
Bytes wav(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples);

// Nothing when this libsndfile cannot write the format.
std::optional<Bytes> ogg_vorbis(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples);
std::optional<Bytes> mp3(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples);

}  // namespace test_sound
