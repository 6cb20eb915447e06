#pragma once
// The audio module's resources and the components of its sound entities.
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv::audio {

// The shared random state of the audio systems: an xorshift word, drawn in the systems' fixed order.
struct Dice {
  std::uint32_t x = 0x2545F491u;
  std::uint32_t draw() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
  // A draw as a number in [0, 1) for chances.
  float chance() { return static_cast<float>(draw() / 4294967296.0); }
};

// (x >> 8) / 2^24: a draw as a number in [0, 1) with 24 bits.
inline float unit(std::uint32_t x) { return static_cast<float>(x >> 8) / 16777216.0f; }

// The player's volume options in per cent. The options window and its file own them; until they
// exist the sound switch (ORV_SOUND) decides: everything at 50, else silent but the master.
struct Volumes {
  std::uint8_t master = 100;
  std::uint8_t effects = 0;
  std::uint8_t music = 0;
  std::uint8_t area = 0;
  friend bool operator==(const Volumes&, const Volumes&) = default;
};
Volumes volumes_from_switches();

// Test runs without a screen (ORV_OFFSCREEN) keep every sound at volume 0; ORV_MUSIC_MAX caps the
// length of music streams.
struct AudioSwitches {
  bool offscreen = false;
  std::optional<float> music_max;
};
AudioSwitches audio_switches_from_environment();

enum class Channel : std::uint8_t { effects, area, music };
const char* channel_name(Channel channel);

// Gain of a channel: base x (master/100)^2 x (channel/100)^2.
inline float volume_gain(float base, std::uint8_t master, std::uint8_t channel) {
  const float m = master / 100.0f, c = channel / 100.0f;
  return base * m * m * c * c;
}
inline constexpr float kEffectsBase = 0.6f;
inline constexpr float kAreaBase = 0.3f;
inline constexpr float kMusicBase = 0.35f;

// A fade level 0..1 as heard.
inline float fade_gain(float level) { return std::sin(std::clamp(level, 0.0f, 1.0f) * std::numbers::pi_v<float> / 2.0f); }
// Moves `level` toward `aim` by at most `step`.
inline float approach(float level, float aim, float step) {
  if (level < aim) return std::min(level + step, aim);
  return std::max(level - step, aim);
}

// A one-shot effect or area sound.
struct Inst {
  std::string path;
  float start = 0.0f;  // seconds of the engine clock
  Channel channel = Channel::effects;
  float gain = 0.0f;  // the volume it started with
};

// A one-pass music or bed stream.
struct Take {};

// A looping ambient sound and the volume it was last given.
struct Loop {
  std::string_view path;
  float gain = 0.0f;
};

// One one-pass stream of a mix family (music variants, area beds).
struct MixStream {
  std::string_view family;
  std::string_view file;
  std::optional<engine::Entity> entity;
  float played = 0.0f;
  float length = std::numeric_limits<float>::infinity();
  float level = 0.0f;
  float fade = 4.0f;
  bool ending = false;
};

// The music state.
struct Track {
  std::optional<std::string_view> chosen;
  std::optional<engine::Entity> single;
  std::string_view single_file;
  float single_gain = 0.0f;
  std::vector<MixStream> streams;
  std::unordered_map<std::string_view, std::size_t> last_variant;
  std::optional<std::string_view> settled;
  float dwell = 0.0f;
  float silence = 0.0f;
};

// The area beds of the ship-reached map.
struct Bed {
  bool played = false;
  std::size_t last = 0;
  std::vector<MixStream> streams;
  std::string_view base;
  float level = 0.0f;
};
struct Field {
  std::vector<float> distance;  // 65536, tile index y * 256 + x
  std::vector<std::int32_t> seed;
};
struct Beds {
  bool gull_played = false;
  std::size_t last_gull = 0;
  std::vector<Bed> beds;
  std::optional<std::uint16_t> fields_map;
  Field shore, camps;
  float last_line = -1.0e9f;
  std::vector<std::uint32_t> last_summary;
};

// A ground item announced as newly dropped, whose landing sound waits for it until `until`.
struct ExpectedDrop {
  std::uint16_t index = 0;
  float until = 0.0f;  // seconds of the engine clock
  friend bool operator==(const ExpectedDrop&, const ExpectedDrop&) = default;
};
inline constexpr float kDropWait = 5.0f;

// What the event sounds keep for the other systems.
struct Heard {
  std::vector<ExpectedDrop> expected_drops;  // drops that never arrive go after kDropWait
  std::set<std::uint16_t> bleeding;
  std::uint32_t life = 0;
  std::uint32_t max_life = 0;
  std::optional<std::string_view> event_loop;
  float window_opened_at = 0.0f;
  bool rain = false;
};

// The variants of a mix family (the ship-reached map's music and beds); empty for any other file.
std::vector<std::string_view> mix_variants(std::string_view family);

}  // namespace orv::audio
