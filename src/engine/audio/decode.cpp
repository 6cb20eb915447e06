/*
 * Turns the bytes of a sound file into interleaved 16-bit samples of one or two channels, using
 * libsndfile. decode_sound() finds the format by content, checks the header pages of Ogg files
 * itself, then lets the library read through the mem_ callbacks, which walk a MemoryFile. Limits
 * on channels, rate and length are applied before memory is committed to them. A refused file
 * comes back as an error text in SoundResult.
 */
#include "engine/audio/decode.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace engine::audio {
namespace {

// A read cursor over bytes it does not own, which must stay alive until the decode is over.
struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  sf_count_t pos = 0;
};

sf_count_t mem_length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// With 100 bytes, an offset of -10 from the end lands on 90, while -101 returns -1 and leaves the
// position as it was.
sf_count_t mem_seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : size;
  const sf_count_t target = base + offset;
  if (target < 0) return -1;
  f->pos = target;  // past the end is allowed; reads there return nothing
  return target;
}

sf_count_t mem_read(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  // The position may lie past the end after a seek, so this test must come before the subtraction
  // below, which then stays positive.
  if (count <= 0 || f->pos >= size) return 0;
  const sf_count_t n = std::min(count, size - f->pos);
  std::memcpy(out, f->bytes.data() + f->pos, static_cast<std::size_t>(n));
  f->pos += n;
  return n;
}

sf_count_t mem_write(const void*, sf_count_t, void*) { return 0; }
sf_count_t mem_tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

SoundResult fail(std::string text) { return {std::nullopt, "sound: " + std::move(text)}; }

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, over the page with its CRC
// field taken as zero.
std::uint32_t ogg_page_crc(std::span<const std::uint8_t> page) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
    // The top byte of the running CRC, mixed with the next byte, picks the table entry that stands
    // for eight single-bit steps.
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

// libsndfile's Vorbis reader leaks its stream info when the headers are missing or damaged, so an
// Ogg file must hold three whole packets (the Vorbis headers) of its first stream, on pages whose
// checksums match, before it is handed over.
bool ogg_headers_complete(std::span<const std::uint8_t> b) {
  std::size_t pos = 0;
  int packets = 0;
  bool have_serial = false;
  std::uint32_t serial = 0;
  // An Ogg page header has 27 fixed bytes, the last being the number of segment lengths that
  // follow.
  while (pos + 27 <= b.size() && std::memcmp(&b[pos], "OggS", 4) == 0) {
    const std::size_t segments = b[pos + 26];
    if (pos + 27 + segments > b.size()) return false;
    std::size_t body = 0;
    int ended = 0;
    for (std::size_t i = 0; i < segments; ++i) {
      body += b[pos + 27 + i];
      // A length below 255 ends a packet. A 600-byte packet is stored as 255, 255, 90, which adds
      // 600 to the body and one to the count.
      if (b[pos + 27 + i] < 255) ++ended;
    }
    const std::size_t next = pos + 27 + segments + body;
    if (next > b.size()) return false;  // the page is cut off
    const std::uint32_t stored_crc = b[pos + 22] | (b[pos + 23] << 8) | (b[pos + 24] << 16) |
                                     (std::uint32_t{b[pos + 25]} << 24);
    if (ogg_page_crc(b.subspan(pos, next - pos)) != stored_crc) return false;
    // The serial is just compared with others read the same way, so the machine's byte order does
    // not matter.
    std::uint32_t page_serial = 0;
    std::memcpy(&page_serial, &b[pos + 14], 4);
    if (!have_serial) {
      serial = page_serial;
      have_serial = true;
    }
    if (page_serial == serial) packets += ended;
    // Returns as soon as the third packet ends, so later pages are not checked and a file cut
    // inside its audio still gets through.
    if (packets >= 3) return true;
    pos = next;
  }
  return false;
}

}  // namespace

// Sizes are tested before bytes are read, so short or empty input ends as unknown. For a frame
// starting FF FB, the second byte has its top three bits set, version bits 0x18 and layer bits
// 0x02, so it counts as MP3.
SoundFileType sniff_sound(std::span<const std::uint8_t> b) {
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0)
    return SoundFileType::wav;
  if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return SoundFileType::ogg;
  if (b.size() >= 3 && std::memcmp(b.data(), "ID3", 3) == 0) return SoundFileType::mp3;
  // An MPEG audio frame header: 11 sync bits, then a version and a layer that are not "reserved".
  if (b.size() >= 4 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x18) != 0x08 && (b[1] & 0x06) != 0)
    return SoundFileType::mp3;
  return SoundFileType::unknown;
}

SoundResult decode_sound(std::span<const std::uint8_t> bytes) {
  const SoundFileType type = sniff_sound(bytes);
  if (type == SoundFileType::unknown) return fail("unknown format (" + std::to_string(bytes.size()) + " bytes)");
  if (type == SoundFileType::ogg && !ogg_headers_complete(bytes))
    return fail("Ogg file ends inside its headers or they are damaged");

  MemoryFile file{bytes, 0};
  SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sf) return fail(sf_strerror(nullptr));
  // Declared after file and io, so it is destroyed before them and sf_close() can still use the
  // callbacks. It also closes the handle on the error returns below.
  struct Closer {
    SNDFILE* sf;
    ~Closer() { sf_close(sf); }
  } closer{sf};

  // Also bounds the chunk buffer, at most 4096 * 64 = 262144 samples.
  if (info.channels < 1 || info.channels > 64) return fail(std::to_string(info.channels) + " channels");
  if (info.samplerate < 1 || info.samplerate > 768000)
    return fail("sample rate " + std::to_string(info.samplerate) + " is out of range");
  sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);  // float sources clip instead of wrapping

  const auto in_channels = static_cast<std::size_t>(info.channels);
  Pcm pcm;
  pcm.sample_rate = static_cast<std::uint32_t>(info.samplerate);
  pcm.channels = static_cast<std::uint16_t>(std::min<std::size_t>(in_channels, 2));
  // The declared length only guides the first reservation, bounded by what the bytes could hold.
  if (info.frames > 0) {
    const std::size_t declared = static_cast<std::size_t>(info.frames) * pcm.channels;
    // A 1000-byte file that claims millions of frames reserves no more than 16000 samples. The
    // vector still grows if more really decode.
    pcm.samples.reserve(std::min({declared, kMaxSoundSamples, bytes.size() * 16}));
  }

  constexpr std::size_t kChunkFrames = 4096;
  std::vector<std::int16_t> chunk(kChunkFrames * in_channels);
  for (;;) {
    // The library counts in frames here, so the buffer needs kChunkFrames times the file's
    // channels, not the output's.
    const sf_count_t got = sf_readf_short(sf, chunk.data(), static_cast<sf_count_t>(kChunkFrames));
    // Zero or less ends the loop, and the samples read so far are kept.
    if (got <= 0) break;
    const auto frames = static_cast<std::size_t>(got);
    // Tested before appending, so the result never grows past the limit.
    if (pcm.samples.size() + frames * pcm.channels > kMaxSoundSamples)
      return fail("longer than " + std::to_string(kMaxSoundSamples) + " samples");
    if (in_channels == pcm.channels) {
      pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames * in_channels));
    } else {
      for (std::size_t f = 0; f < frames; ++f) {
        // Keeps the first two channels of each frame: with six channels, frame 2 gives samples 12
        // and 13.
        pcm.samples.push_back(chunk[f * in_channels]);
        pcm.samples.push_back(chunk[f * in_channels + 1]);
      }
    }
  }
  if (pcm.samples.empty()) return fail("no audio samples could be decoded");
  return {std::move(pcm), {}};
}

}  // namespace engine::audio
