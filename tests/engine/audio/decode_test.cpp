/*
 * Encodes known samples into sound files in memory, decodes them and compares the result with the
 * source. Uncompressed files must match sample for sample, while the compressed ones are judged by
 * length and loudness. Cut, damaged and foreign input must end in an error or in fewer frames,
 * never in a full result.
 */
#include "engine/audio/decode.hpp"
#include "sound_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using test_sound::Bytes;

// Sums in double, because two or three squared samples near full scale already exceed a 32-bit
// integer. An empty list gives 0 instead of a division by zero.
double rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (std::int16_t v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

// The middle half of the samples, clear of encoder delay, padding and the encoder's fade-in.
std::vector<std::int16_t> middle_half(const std::vector<std::int16_t>& s) {
  // A quarter is dropped at each end: 44100 mono samples leave the 22050 from 11025 on.
  return std::vector<std::int16_t>(s.begin() + s.size() / 4, s.end() - s.size() / 4);
}

TEST(SoundDecode, WavDecodesExactly) {
  for (std::uint16_t channels : {1, 2}) {
    const auto samples = test_sound::sine(22050, channels, 11025);
    const Bytes file = test_sound::wav(22050, channels, samples);
    EXPECT_EQ(engine::audio::sniff_sound(file), engine::audio::SoundFileType::wav);
    const engine::audio::SoundResult r = engine::audio::decode_sound(file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.pcm->sample_rate, 22050u);
    EXPECT_EQ(r.pcm->channels, channels);
    // Frames count one sample per channel, so both channel counts give 11025 frames and half a
    // second, though the stereo file holds 22050 samples.
    EXPECT_EQ(r.pcm->frames(), 11025u);
    EXPECT_DOUBLE_EQ(r.pcm->seconds(), 0.5);
    EXPECT_EQ(r.pcm->samples, samples);
  }
}

TEST(SoundDecode, CompressedFormatsFromLibsndfilesEncoders) {
  struct Case {
    const char* name;
    engine::audio::SoundFileType type;
    // An encoder returns nothing when the installed libsndfile lacks the format; the case is then
    // skipped, not failed.
    std::optional<Bytes> (*encode)(std::uint32_t, std::uint16_t, const std::vector<std::int16_t>&);
    std::size_t frame_slack;  // encoder delay and padding
  };
  const Case cases[] = {
      {"ogg vorbis", engine::audio::SoundFileType::ogg, test_sound::ogg_vorbis, 0},
      {"mp3", engine::audio::SoundFileType::mp3, test_sound::mp3, 2304},
  };
  for (const Case& c : cases) {
    for (std::uint16_t channels : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + " channels " + std::to_string(channels));
      const auto samples = test_sound::sine(44100, channels, 44100);
      const std::optional<Bytes> file = c.encode(44100, channels, samples);
      if (!file) {
        std::printf("skipped: this libsndfile cannot write %s\n", c.name);
        continue;
      }
      EXPECT_EQ(engine::audio::sniff_sound(*file), c.type);
      const engine::audio::SoundResult r = engine::audio::decode_sound(*file);
      ASSERT_TRUE(r) << r.error;
      EXPECT_EQ(r.pcm->sample_rate, 44100u);
      EXPECT_EQ(r.pcm->channels, channels);
      // Ogg must give back exactly 44100 frames. MP3 may be off by 2304 either way, about 52 ms at
      // this rate.
      EXPECT_NEAR(double(r.pcm->frames()), 44100.0, double(c.frame_slack));
      // The sine survives: lossy encoders (the mp3 one varies between runs) keep most of its power.
      const double level = rms(middle_half(r.pcm->samples)) / (10000 / std::sqrt(2.0));
      EXPECT_GT(level, 0.75) << "the sine survives";
      EXPECT_LT(level, 1.1) << "the sine survives";
    }
  }
}

TEST(SoundDecode, MoreThanTwoChannelsKeepTheFirstTwo) {
  std::vector<std::int16_t> samples;
  // The third channel is a constant 7, so a wrong channel or a wrong step between frames would
  // show in the values.
  for (int f = 0; f < 100; ++f) samples.insert(samples.end(), {std::int16_t(f), std::int16_t(-f), 7});
  const engine::audio::SoundResult r = engine::audio::decode_sound(test_sound::wav(8000, 3, samples));
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(r.pcm->channels, 2);
  ASSERT_EQ(r.pcm->frames(), 100u);
  // With two channels kept, frame 42 starts at index 84: the first channel holds 42 and the second
  // -42.
  EXPECT_EQ(r.pcm->samples[2 * 42], 42);
  EXPECT_EQ(r.pcm->samples[2 * 42 + 1], -42);
}

TEST(SoundDecode, BadAndTruncatedFiles) {
  const auto samples = test_sound::sine(22050, 1, 4410);
  const Bytes wav = test_sound::wav(22050, 1, samples);

  // Cut inside the header: an error. Cut inside the samples: what is there.
  EXPECT_FALSE(engine::audio::decode_sound(Bytes(wav.begin(), wav.begin() + 30)));
  // 2000 bytes after the header are 1000 mono frames of two bytes each, out of the 4410 written.
  const engine::audio::SoundResult half = engine::audio::decode_sound(Bytes(wav.begin(), wav.begin() + 44 + 2000));
  ASSERT_TRUE(half) << half.error;
  EXPECT_EQ(half.pcm->frames(), 1000u);

  if (const std::optional<Bytes> ogg = test_sound::ogg_vorbis(22050, 1, samples)) {
    // Every cut inside the headers or the single audio page fails cleanly.
    for (std::size_t keep = 0; keep < ogg->size(); keep += 97) {
      const engine::audio::SoundResult r = engine::audio::decode_sound(Bytes(ogg->begin(), ogg->begin() + keep));
      EXPECT_FALSE(r) << "kept " << keep;
      EXPECT_FALSE(r.error.empty());
    }
    // One damaged byte in the setup header: refused (and nothing leaks, which LSan would show).
    Bytes damaged = *ogg;
    damaged[300] ^= 0x40;
    EXPECT_FALSE(engine::audio::decode_sound(damaged));
  }
  if (const std::optional<Bytes> mp3 = test_sound::mp3(22050, 1, samples)) {
    // Where an MP3 is cut decides whether anything can be decoded, so both outcomes are accepted.
    // A success must still be shorter than the 4410 frames that went in.
    for (std::size_t keep : {std::size_t{2}, std::size_t{4}, mp3->size() / 2}) {
      const engine::audio::SoundResult r = engine::audio::decode_sound(Bytes(mp3->begin(), mp3->begin() + keep));
      if (r) {
        EXPECT_LT(r.pcm->frames(), 4410u) << "kept " << keep;
      }
    }
  }

  // 300 equal bytes match none of the known file signatures, and the error must say so.
  const engine::audio::SoundResult garbage = engine::audio::decode_sound(Bytes(300, 0x5A));
  EXPECT_FALSE(garbage);
  EXPECT_NE(garbage.error.find("unknown format"), std::string::npos);
  EXPECT_FALSE(engine::audio::decode_sound(Bytes{}));
  // A WAV header that promises data it does not have.
  EXPECT_FALSE(engine::audio::decode_sound(test_sound::wav(22050, 1, {})));
}

}  // namespace
