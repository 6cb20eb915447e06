// Positioned sounds: a file that exists plays once, a missing or empty one is skipped.
#include "audio/audio_plugin.hpp"
#include "audio/sfx.hpp"
#include "engine/asset/assets.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/audio/playback.hpp"
#include "engine/core/app.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Appends the low byte first, as WAV's little-endian fields require whatever the host's byte
// order: 8000 (0x1F40) becomes 40 1F 00 00.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A mono 16-bit WAV of `frames` silent frames at 8 kHz.
std::vector<std::uint8_t> wav(std::uint32_t frames) {
  std::vector<std::uint8_t> b{'R', 'I', 'F', 'F'};
  // The RIFF size leaves out the first 8 bytes: 36 remaining header bytes plus 2 per frame, so
  // 8000 frames give 16036.
  put32(b, 36 + frames * 2);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
  // A 16-byte format block follows: PCM, one channel, 8000 frames/s, 16000 bytes/s (8000 * 2), 2
  // bytes per frame, 16 bits per sample. These values depend on each other, so change them
  // together.
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, 8000);
  put32(b, 16000);
  put16(b, 2);
  put16(b, 16);
  for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
  put32(b, frames * 2);
  b.resize(b.size() + frames * 2, 0);
  return b;
}

struct SoundDir {
  // The name includes the running test's, so a SoundDir must be created inside a test body;
  // outside one, current_test_info() is null.
  fs::path dir = fs::temp_directory_path() / ("orv_sfx_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  SoundDir() { fs::create_directories(dir); }
  ~SoundDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
    return (dir / name).string();
  }
};

std::size_t players(engine::World& w) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto [e] : w.query<>(engine::With<engine::AudioPlayer>{})) n += 1;
  return n;
}

TEST(SfxAt, PlaysFoundFilesOnceEachAndSkipsMissingOnes) {
  SoundDir dir;
  const std::string door = dir.write("door.wav", wav(8000));
  const std::string empty = dir.write("empty.wav", {});
  engine::App app;
  app.add_plugins(engine::AudioPlugin{.silent = true});
  app.add_plugins(orv::audio::OrvAudioPlugin{});
  engine::World& w = app.world();

  w.write(orv::audio::SfxAt{door, {100.0f, 200.0f, 0.0f}});
  w.write(orv::audio::SfxAt{(dir.dir / "missing.wav").string(), {}});
  w.write(orv::audio::SfxAt{empty, {}});
  w.write(orv::audio::SfxAt{"", {}});
  app.update();
  EXPECT_EQ(players(w), 1u) << "only the file that exists plays";
  const auto& files = w.resource<orv::audio::SoundFiles>();
  // Three requests start no player, yet two entries are recorded.
  EXPECT_EQ(files.missing.size(), 2u);

  // The same sound again reuses the loaded source; the missing one stays skipped.
  w.write(orv::audio::SfxAt{door, {}});
  w.write(orv::audio::SfxAt{(dir.dir / "missing.wav").string(), {}});
  app.update();
  // The count is cumulative: the first door player still exists, and the repeat adds a second.
  EXPECT_EQ(players(w), 2u);
  EXPECT_EQ(w.resource<engine::Assets<engine::AudioSource>>().size(), 1u);
}

}  // namespace
