/*
 * Builds small 16-bit audio files in memory. wav() lays out the header and samples itself, while
 * ogg_vorbis() and mp3() go through encode(), which gives libsndfile callbacks over a growable
 * buffer in place of a file. Those callbacks share one Sink, passed as user data, that holds the
 * bytes and the current position.
 */
#include "sound_files.hpp"

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace test_sound {
namespace {

// Lowest byte first, as RIFF stores numbers: 22050 (0x5622) in 4 bytes becomes 22 56 00 00.
void put(Bytes& b, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct Sink {
  Bytes bytes;
  sf_count_t pos = 0;
};

sf_count_t sink_length(void* u) { return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size()); }
// The position is not clamped. Past the end, a read returns 0 and a write fills the gap with
// zeros.
sf_count_t sink_seek(sf_count_t offset, int whence, void* u) {
  auto* s = static_cast<Sink*>(u);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : sink_length(u);
  s->pos = base + offset;
  return s->pos;
}
sf_count_t sink_read(void* out, sf_count_t n, void* u) {
  auto* s = static_cast<Sink*>(u);
  const sf_count_t left = sink_length(u) - s->pos;
  if (left <= 0) return 0;
  n = std::min(n, left);
  std::memcpy(out, s->bytes.data() + s->pos, static_cast<std::size_t>(n));
  s->pos += n;
  return n;
}
sf_count_t sink_write(const void* data, sf_count_t n, void* u) {
  auto* s = static_cast<Sink*>(u);
  // Grows only when the write passes the end, so after a seek back the existing bytes are
  // overwritten in place and the length stays.
  if (static_cast<std::size_t>(s->pos + n) > s->bytes.size()) s->bytes.resize(static_cast<std::size_t>(s->pos + n));
  std::memcpy(s->bytes.data() + s->pos, data, static_cast<std::size_t>(n));
  s->pos += n;
  return n;
}
sf_count_t sink_tell(void* u) { return static_cast<Sink*>(u)->pos; }

std::optional<Bytes> encode(int format, std::uint32_t rate, std::uint16_t channels,
                            const std::vector<std::int16_t>& samples) {
  Sink sink;
  SF_VIRTUAL_IO io{sink_length, sink_seek, sink_read, sink_write, sink_tell};
  SF_INFO info{};
  info.samplerate = static_cast<int>(rate);
  info.channels = channels;
  info.format = format;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  if (!sf) return std::nullopt;
  // Counts frames, not samples: 200 samples in 2 channels are 100 frames. The channel count must
  // not be 0.
  sf_writef_short(sf, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  // Closing writes out what the encoder still holds, so the bytes are complete only after it.
  sf_close(sf);
  return sink.bytes;
}

}  // namespace

std::vector<std::int16_t> sine(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames, double frequency) {
  std::vector<std::int16_t> out;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>(10000 * std::sin(2 * std::numbers::pi * frequency * i / rate));
    for (std::uint16_t c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

Bytes wav(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
  Bytes b = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, plus the
  // samples.
  put(b, 36 + data_size, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(b, 16, 4);
  put(b, 1, 2);  // PCM
  put(b, channels, 2);
  put(b, rate, 4);
  // Bytes per second, then bytes per frame: 44100 and 2 for mono at 22050 Hz.
  put(b, rate * channels * 2, 4);
  put(b, channels * 2u, 2);
  put(b, 16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(b, data_size, 4);
  for (std::int16_t s : samples) put(b, static_cast<std::uint16_t>(s), 2);
  return b;
}

std::optional<Bytes> ogg_vorbis(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  return encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, rate, channels, samples);
}

std::optional<Bytes> mp3(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
  return encode(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, channels, samples);
}

}  // namespace test_sound
