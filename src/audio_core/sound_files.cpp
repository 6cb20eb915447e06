/*
 * Loads sounds into a cache by path and reads or builds their bytes in memory. load_sound hands
 * out handles and sound_bytes turns a handle back into bytes, which the length readers and
 * panned_wav then parse. WAV parsing goes through one chunk walk, and generated sounds are wrapped
 * by pcm_wav before they become audio sources. Values are read and written as little-endian bytes,
 * whatever the host order.
 */
#include "audio_core/sound_files.hpp"

#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "paths/folders.hpp"
#include "paths/resolve.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace orv::audio {
namespace {

constexpr const char* kLog = "orv_client::audio";

// Callers check that four bytes exist at `at`. The top byte is widened to unsigned before the
// shift, since shifting it as an int could reach the sign bit.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters, without the terminator.
void put_tag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Twenty bytes hold the 12-byte file header and one 8-byte chunk header.
bool riff(std::span<const std::uint8_t> b) { return b.size() >= 20 && std::memcmp(b.data(), "RIFF", 4) == 0; }

struct WavLayout {
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0, byte_rate = 0;
  bool have_fmt = false;
  std::size_t data_at = 0, data_len = 0;
  bool have_data = false;
};

// Walks the chunks from offset 12; the data chunk's length is clipped to the bytes present.
WavLayout wav_layout(std::span<const std::uint8_t> b) {
  WavLayout w;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    if (std::memcmp(&b[at], "fmt ", 4) == 0) {
      if (b.size() - body < 16 && b.size() - body < 12) break;
      // Twelve bytes are enough for the rates, which wav_length needs. The format, channels and
      // bits need all 16; in a shorter chunk they stay 0, and panned_wav then refuses the file.
      if (b.size() - body >= 16) {
        w.format = le16(b, body);
        w.channels = le16(b, body + 2);
        w.bits = le16(b, body + 14);
      }
      w.rate = le32(b, body + 4);
      w.byte_rate = le32(b, body + 8);
      // A zero byte rate counts as no format, which protects the division in wav_length.
      w.have_fmt = w.byte_rate != 0;
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      w.data_at = body;
      w.data_len = std::min<std::size_t>(size, b.size() - body);
      w.have_data = true;
      // The walk ends at the first data chunk, so a format chunk counts only if it comes earlier.
      break;
    }
    // Chunks are padded to an even size: a body at 20 with size 17 puts the next chunk at 38. The
    // sum is 64-bit so that a huge size cannot wrap round and send the walk backwards.
    const std::uint64_t next = std::uint64_t{body} + size + (size & 1u);
    if (next > b.size()) break;
    at = static_cast<std::size_t>(next);
  }
  return w;
}

}  // namespace

std::optional<float> wav_length(std::span<const std::uint8_t> bytes) {
  if (!riff(bytes)) return std::nullopt;
  const WavLayout w = wav_layout(bytes);
  // A data chunk met before any byte rate gives no length.
  if (!w.have_data || !w.have_fmt) return std::nullopt;
  // Bytes over bytes per second: 88200 bytes at 44100 per second last 2 s.
  return static_cast<float>(static_cast<double>(w.data_len) / w.byte_rate);
}

std::optional<float> ogg_length(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) return std::nullopt;
  static constexpr std::uint8_t kIdent[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  const auto ident = std::search(b.begin(), b.end(), std::begin(kIdent), std::end(kIdent));
  if (ident == b.end()) return std::nullopt;
  const std::size_t id_at = static_cast<std::size_t>(ident - b.begin());
  if (id_at + 16 > b.size()) return std::nullopt;
  // The rate follows the 7 matched bytes, a 4-byte version and a channel byte, hence offset 12.
  const std::uint32_t rate = le32(b, id_at + 12);
  // A damaged header with rate 0 would make the length infinite or not a number.
  if (rate == 0) return std::nullopt;
  std::optional<std::uint64_t> granule;
  // Scans every offset and keeps the last page's granule position, the running count of samples:
  // 441000 at a rate of 44100 gives 10 s. The 14 bytes required reach just to the end of that
  // field.
  for (std::size_t at = 0; at + 14 <= b.size(); ++at) {
    if (std::memcmp(&b[at], "OggS", 4) != 0) continue;
    std::uint64_t g = 0;
    for (int i = 7; i >= 0; --i) g = (g << 8) | b[at + 6 + static_cast<std::size_t>(i)];
    granule = g;
  }
  // All ones marks a page where no packet ends.
  if (!granule || *granule == ~std::uint64_t{0}) return std::nullopt;
  return static_cast<float>(static_cast<double>(*granule) / rate);
}

std::vector<std::uint8_t> synth_ping_samples() {
  constexpr int kCount = 3307;
  constexpr double kRate = 22050.0;
  std::vector<std::uint8_t> out;
  out.reserve(kCount * 2);
  for (int i = 0; i < kCount; ++i) {
    const double t = i / kRate;
    const double f = t < 0.05 ? 1400.0 : 2100.0;
    // A 3 ms rise avoids a click at the start. The first decay runs over the whole sound, while
    // the fmod term restarts every 0.05 s and so makes the three blips: the level falls to about
    // 0.12 just before 0.05 s, then jumps back to about 0.55.
    const double envelope = std::min(t / 0.003, 1.0) * std::exp(-12.0 * t - 30.0 * std::fmod(t, 0.05));
    const double v = std::sin(2.0 * std::numbers::pi * f * t) * envelope * 0.8 * 32767.0;
    const auto s = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    put16(out, static_cast<std::uint16_t>(s));
  }
  return out;
}

std::vector<std::uint8_t> pcm_wav(std::span<const std::uint8_t> samples, std::uint16_t channels, std::uint32_t rate) {
  std::vector<std::uint8_t> b;
  b.reserve(44 + samples.size());
  const auto size = static_cast<std::uint32_t>(samples.size());
  put_tag(b, "RIFF");
  // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes less 8, plus
  // the samples.
  put32(b, size + 36);
  put_tag(b, "WAVE");
  put_tag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, channels);
  put32(b, rate);
  // Bytes per second and, next, bytes per frame, both with 2 bytes per sample; the samples passed
  // in must already be 16-bit and interleaved.
  put32(b, rate * channels * 2);
  put16(b, static_cast<std::uint16_t>(channels * 2));
  put16(b, 16);
  put_tag(b, "data");
  put32(b, size);
  b.insert(b.end(), samples.begin(), samples.end());
  return b;
}

std::optional<std::vector<std::uint8_t>> panned_wav(std::span<const std::uint8_t> wav, float pan) {
  if (!riff(wav)) return std::nullopt;
  const WavLayout w = wav_layout(wav);
  if (w.format != 1 || w.bits != 16 || (w.channels != 1 && w.channels != 2) || !w.have_data) return std::nullopt;
  const double p = std::clamp(static_cast<double>(pan), -1.0, 1.0);
  // Maps -1..1 to a quarter circle, so the squared gains always sum to 2. Centre gives 1 on both
  // sides and leaves the level unchanged; hard left gives 1.414 and 0.
  const double angle = (p + 1.0) * std::numbers::pi / 4.0;
  const double left = std::cos(angle) * std::numbers::sqrt2;
  const double right = std::sin(angle) * std::numbers::sqrt2;
  const std::size_t frame = 2u * w.channels;
  // Whole frames only; a cut-off last frame is dropped. The channel check above keeps the divisor
  // from being 0.
  const std::size_t frames = w.data_len / frame;
  std::vector<std::uint8_t> samples;
  samples.reserve(frames * 4);
  auto scaled = [](std::int16_t s, double g) {
    // Gains go up to 1.414, so a sample of 30000 would become 42426; it is held at 32767 instead
    // of wrapping to a negative value.
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::round(s * g), -32768.0, 32767.0)));
  };
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t at = w.data_at + i * frame;
    const auto l = static_cast<std::int16_t>(le16(wav, at));
    const auto r = w.channels == 2 ? static_cast<std::int16_t>(le16(wav, at + 2)) : l;
    put16(samples, scaled(l, left));
    put16(samples, scaled(r, right));
  }
  return pcm_wav(samples, 2, w.rate);
}

std::optional<SoundHandle> load_sound(engine::World& world, const std::string& path) {
  Sounds& sounds = world.resource_mut<Sounds>();
  if (const auto it = sounds.by_path.find(path); it != sounds.by_path.end()) return it->second;
  auto* sources = world.get_resource_mut<engine::Assets<engine::AudioSource>>();
  // Not cached, unlike a failed read, so a later call can still load the sound once the asset
  // store exists.
  if (sources == nullptr) return std::nullopt;
  if (path == kPingPath) {
    const std::vector<std::uint8_t> samples = synth_ping_samples();
    SoundHandle handle = sources->add(engine::AudioSource::from_bytes(pcm_wav(samples, 1, 22050)));
    sounds.by_path.emplace(path, handle);
    return handle;
  }
  paths::FileBytes file = paths::resolve_data_file(paths::data_dir() / path);
  if (!file.ok()) {
    ORV_LOG(info, kLog, "audio: missing {}", path);
    // Caching the failure also keeps the missing-file line to one per path.
    sounds.by_path.emplace(path, std::nullopt);
    return std::nullopt;
  }
  SoundHandle handle = sources->add(engine::AudioSource::from_bytes(std::move(file.bytes)));
  sounds.by_path.emplace(path, handle);
  return handle;
}

// The span views the asset's own bytes and is valid only while that asset stays loaded and
// unchanged.
std::span<const std::uint8_t> sound_bytes(engine::World& world, const SoundHandle& handle) {
  const auto* sources = world.get_resource<engine::Assets<engine::AudioSource>>();
  const engine::AudioSource* source = sources ? sources->get(handle) : nullptr;
  return source ? source->view() : std::span<const std::uint8_t>();
}

}  // namespace orv::audio
