/*
 * Drives the audio output through its voice life cycle, once on a device and once in silent mode,
 * and expects the same answers from both. Samples are uploaded to get a sound id, playing that
 * sound gives a voice id, and the later calls name the voice. A voice that has ended still counts
 * until it is reaped, whereas stopping it or releasing its sound frees it at once. The last test
 * listens to the log instead.
 */
#include "engine/audio/output.hpp"
#include "engine/log/log.hpp"
#include "sound_files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace audio = engine::audio;

// The frame count is cut to a whole number: 0.15 s gives 3307 frames, not 3307.5, which is why
// lengths are compared with a tolerance.
audio::Pcm tone(double seconds, std::uint16_t channels = 1) {
  const auto frames = static_cast<std::uint32_t>(22050 * seconds);
  return audio::Pcm{22050, channels, test_sound::sine(22050, channels, frames)};
}

// Polls until the voice has finished; a generous bound, not a timing check.
bool finishes_within(const audio::Output& out, audio::VoiceId v, std::chrono::milliseconds limit) {
  // The steady clock keeps the limit right even if the system time is changed.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (audio::is_finished(out, v)) return true;
    std::this_thread::sleep_for(5ms);
  }
  // Asks once more, since the voice may have ended during the last sleep.
  return audio::is_finished(out, v);
}

// The same playback state machine on the device (the null driver under CTest) and when silent.
class Playback : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    out_ = audio::open_output({.silent = GetParam()});
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (GetParam()) {
      // Silent mode is certain only when asked for. For the device run, the check below applies
      // only if the environment forces the null driver, as other machines may have no device to
      // open.
      EXPECT_TRUE(audio::is_silent(out_));
    } else if (drivers && std::string(drivers) == "null") {
      EXPECT_FALSE(audio::is_silent(out_)) << "the null driver opens";
    }
  }
  audio::Output out_;
};

TEST_P(Playback, OnceVoicePlaysPausesResumesAndFinishes) {
  const audio::SoundId sound = audio::upload(out_, tone(0.15));
  ASSERT_TRUE(sound);
  EXPECT_NEAR(audio::sound_seconds(out_, sound), 0.15, 1e-3);
  const audio::VoiceId v = audio::play(out_, sound, {.volume = 0.5f});
  ASSERT_TRUE(v);
  EXPECT_EQ(audio::voice_count(out_), 1u);
  EXPECT_FALSE(audio::is_finished(out_, v));

  // Well short of the 150 ms sound, so the pause lands in the middle. The position may still be 0
  // if the device has not moved yet.
  std::this_thread::sleep_for(40ms);
  audio::pause(out_, v);
  EXPECT_TRUE(audio::is_paused(out_, v));
  const double at_pause = audio::position_seconds(out_, v);
  EXPECT_GE(at_pause, 0.0);
  EXPECT_LT(at_pause, 0.15);
  std::this_thread::sleep_for(200ms);  // longer than the sound: a paused voice never ends
  EXPECT_FALSE(audio::is_finished(out_, v));
  EXPECT_DOUBLE_EQ(audio::position_seconds(out_, v), at_pause);
  // Reaping must leave a paused voice alone, or it could not be resumed.
  EXPECT_TRUE(audio::reap_finished(out_).empty());

  audio::set_volume(out_, v, 0.25f);
  audio::set_speed(out_, v, 1.5f);
  audio::resume(out_, v);
  EXPECT_FALSE(audio::is_paused(out_, v));
  ASSERT_TRUE(finishes_within(out_, v, 5000ms));
  // A finished voice reports the full length of its sound. Positions are in the sound's own time,
  // so the speed of 1.5 does not change the figure.
  EXPECT_NEAR(audio::position_seconds(out_, v), 0.15, 1e-3);
  audio::resume(out_, v);  // a finished voice does not start over
  EXPECT_TRUE(audio::is_finished(out_, v));

  // Reaping hands out each finished id and forgets the voice, which is why the count drops to 0
  // only here.
  const std::vector<audio::VoiceId> reaped = audio::reap_finished(out_);
  ASSERT_EQ(reaped.size(), 1u);
  EXPECT_EQ(reaped[0], v);
  EXPECT_EQ(audio::voice_count(out_), 0u);
  EXPECT_TRUE(audio::is_finished(out_, v)) << "an unknown id counts as finished";
}

TEST_P(Playback, LoopNeverFinishesAndStopFreesIt) {
  const audio::SoundId sound = audio::upload(out_, tone(0.05, 2));
  ASSERT_TRUE(sound);
  const audio::VoiceId v = audio::play(out_, sound, {.loop = true});
  std::this_thread::sleep_for(150ms);  // several passes
  EXPECT_FALSE(audio::is_finished(out_, v));
  // The position starts again with each pass, so after 150 ms it is still below the 0.05 s length.
  EXPECT_LT(audio::position_seconds(out_, v), 0.05 + 1e-6);
  EXPECT_TRUE(audio::reap_finished(out_).empty());
  audio::stop(out_, v);
  EXPECT_EQ(audio::voice_count(out_), 0u);
  EXPECT_TRUE(audio::is_finished(out_, v));
}

TEST_P(Playback, StartPausedWaitsForResume) {
  const audio::SoundId sound = audio::upload(out_, tone(0.05));
  const audio::VoiceId v = audio::play(out_, sound, {.paused = true});
  // Twice the length of the sound, so a voice that had started would be over by now.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(audio::is_paused(out_, v));
  EXPECT_FALSE(audio::is_finished(out_, v));
  EXPECT_DOUBLE_EQ(audio::position_seconds(out_, v), 0.0);
  audio::resume(out_, v);
  EXPECT_TRUE(finishes_within(out_, v, 5000ms));
}

TEST_P(Playback, ReleaseStopsItsVoicesAndBadInputIsRefused) {
  const audio::SoundId a = audio::upload(out_, tone(1.0));
  const audio::SoundId b = audio::upload(out_, tone(1.0));
  // Both voices loop and cannot end by themselves, so the release must be what ended the first
  // one.
  const audio::VoiceId va = audio::play(out_, a, {.loop = true});
  const audio::VoiceId vb = audio::play(out_, b, {.loop = true});
  audio::release(out_, a);
  EXPECT_EQ(audio::voice_count(out_), 1u);
  EXPECT_TRUE(audio::is_finished(out_, va));
  EXPECT_FALSE(audio::is_finished(out_, vb));
  EXPECT_FALSE(audio::play(out_, a)) << "released sound";

  EXPECT_FALSE(audio::upload(out_, audio::Pcm{}));
  // Nine samples divide evenly into three channels, so the channel count alone is refused. On the
  // next line three samples do not fill whole stereo frames.
  EXPECT_FALSE(audio::upload(out_, audio::Pcm{22050, 3, std::vector<std::int16_t>(9)}));
  EXPECT_FALSE(audio::upload(out_, audio::Pcm{22050, 2, std::vector<std::int16_t>(3)}));
  // Unknown ids and odd values are harmless.
  audio::pause(out_, audio::VoiceId{999});
  audio::stop(out_, audio::VoiceId{999});
  audio::set_volume(out_, vb, -1.0f);
  audio::set_speed(out_, vb, std::nanf(""));
  audio::set_master_volume(out_, 0.5f);
  EXPECT_FALSE(audio::is_finished(out_, vb));
}

INSTANTIATE_TEST_SUITE_P(Output, Playback, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Silent" : "Device"; });

TEST(Output, SilentModeSaysSoOnce) {
  std::vector<std::string> lines;
  // The callback writes into a local list, so the layer has to be removed before that list goes
  // away.
  const int layer = engine::log::add_layer([&](const engine::log::Record& r) {
    if (r.target == "engine::audio") lines.emplace_back(r.message);
  });
  {
    // The inner scope closes the output while the layer is still listening, so the single line
    // expected below covers opening, use and closing.
    audio::Output out = audio::open_output({.silent = true});
    const audio::SoundId s = audio::upload(out, tone(0.01));
    audio::play(out, s);
    audio::reap_finished(out);
  }
  engine::log::remove_layer(layer);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("audio: ", 0), 0u);
  EXPECT_NE(lines[0].find("silent"), std::string::npos);
}

}  // namespace
