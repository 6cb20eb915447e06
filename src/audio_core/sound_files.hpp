#pragma once
// The sound cache and the readers of sound files held in memory: lengths from headers, the
// synthesised ping, stereo copies panned in the file itself.
#include "engine/asset/handle.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv::audio {

using SoundHandle = engine::Handle<engine::AudioSource>;

// Path as asked for -> the loaded sound, or nothing for a file that could not be read (never
// retried). Entries stay for the run, so their sounds stay loaded.
struct Sounds {
  std::unordered_map<std::string, std::optional<SoundHandle>> by_path;
};

inline constexpr std::string_view kPingPath = "Synth/ping.wav";

// The cached sound of a game path; reads it on first use (the ping is built in memory).
std::optional<SoundHandle> load_sound(engine::World& world, const std::string& path);
// The bytes of a loaded sound, or nothing while its asset is not there.
std::span<const std::uint8_t> sound_bytes(engine::World& world, const SoundHandle& handle);

// Playing time of a RIFF/WAVE file held in memory; nothing for anything else.
std::optional<float> wav_length(std::span<const std::uint8_t> bytes);
// Playing time of an Ogg Vorbis file from its identification header and last page; nothing when
// either is missing or the rate is 0.
std::optional<float> ogg_length(std::span<const std::uint8_t> bytes);

// 0.15 s of three short blips at 22050 Hz, mono 16-bit little-endian.
std::vector<std::uint8_t> synth_ping_samples();
// A 16-bit PCM WAV file around the samples.
std::vector<std::uint8_t> pcm_wav(std::span<const std::uint8_t> samples, std::uint16_t channels, std::uint32_t rate);

// A 16-bit stereo WAV copy of a 16-bit PCM WAV (mono or stereo) with constant-power pan p in
// -1..1; nothing for any other format.
std::optional<std::vector<std::uint8_t>> panned_wav(std::span<const std::uint8_t> wav, float pan);

}  // namespace orv::audio
