/*
 * Plays generated WAV tones through the engine's asset and audio plugins and checks what becomes
 * of the entity, its AudioSink and its voice. A test adds bytes as an AudioSource asset, spawns an
 * entity with a player and settings, then steps frames by hand with app_.update(). Results are
 * read from both sides: the components in the world and the voices in the AudioOutput resource.
 * The start() call in SetUp comes first, since its plugins supply the resources that the other
 * helpers fetch.
 */
#include "engine/asset/asset_plugin.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/log/log.hpp"
#include "sound_files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using engine::AudioPlayer;
using engine::AudioSink;
using engine::AudioSource;
using engine::Entity;
using engine::PlaybackMode;
using engine::PlaybackSettings;
namespace audio = engine::audio;

// The frame count is cut to a whole number: 0.1 s gives 2205 mono frames, 0.05 s gives 1102.
test_sound::Bytes tone_wav(double seconds) {
  const auto frames = static_cast<std::uint32_t>(22050 * seconds);
  return test_sound::wav(22050, 1, test_sound::sine(22050, 1, frames));
}

// An app with assets and audio, silent or on the device (the null driver under CTest).
class AudioApp : public testing::Test {
 protected:
  void start(bool silent) {
    app_.add_plugins(engine::AssetPlugin{.workers = 1});
    app_.add_plugins(engine::AudioPlugin{.silent = silent});
  }
  engine::World& world() { return app_.world(); }
  engine::Handle<AudioSource> add_sound(test_sound::Bytes bytes) {
    return world().resource_mut<engine::Assets<AudioSource>>().add(AudioSource::from_bytes(std::move(bytes)));
  }
  // Runs one frame after spawning, so a sound that is ready and decoded inline has its AudioSink
  // on return. A source that is still loading or being decoded on a worker may not have one yet.
  Entity spawn(engine::Handle<AudioSource> source, PlaybackSettings settings) {
    Entity e = world().spawn(AudioPlayer{std::move(source)}, settings);
    app_.update();
    return e;
  }
  const audio::Output& output() { return world().resource<engine::AudioOutput>().output; }
  // Runs frames until done() holds; a bound, not a timing check.
  template <class F>
  bool frames_until(F done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = Clock::now() + limit;
    // The condition is tested after each update, so even one that already holds costs a frame. The
    // short sleep lets workers and the device get on between frames.
    while (Clock::now() < end) {
      app_.update();
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  engine::App app_;
};

// The parameter is the silent flag: every test of this suite runs once with false and once with
// true.
class AudioEcs : public AudioApp, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { start(GetParam()); }
};

TEST_P(AudioEcs, OnceAndDespawnGoesWhenTheSoundEnds) {
  // Taken before the spawn, so the check below spans the whole playback: the tone lasts 100 ms and
  // the bound is 50 ms.
  const auto started = Clock::now();
  const Entity e = spawn(add_sound(tone_wav(0.1)), {.mode = PlaybackMode::despawn, .volume = 0.5f});
  const AudioSink* sink = world().get<AudioSink>(e);
  ASSERT_NE(sink, nullptr) << "started in the frame it was spawned";
  ASSERT_TRUE(sink->voice);
  EXPECT_FLOAT_EQ(audio::voice_volume(output(), sink->voice), 0.5f);
  EXPECT_FALSE(engine::playback_finished(world(), *sink));

  ASSERT_TRUE(frames_until([&] { return !world().alive(e); }));
  EXPECT_GE(Clock::now() - started, 50ms) << "not before its sound had time to play";
  EXPECT_EQ(audio::voice_count(output()), 0u);
}

TEST_P(AudioEcs, LoopPlaysOnAndTheSinkSteersItsVoice) {
  const Entity e = spawn(add_sound(tone_wav(0.05)), {.mode = PlaybackMode::loop});
  // The id is copied out because it is still queried after the despawn, when no sink is left to
  // hold it.
  const audio::VoiceId voice = world().get<AudioSink>(e)->voice;
  ASSERT_TRUE(voice);
  std::this_thread::sleep_for(150ms);  // three passes
  app_.update();
  EXPECT_TRUE(world().alive(e));
  EXPECT_FALSE(audio::is_finished(output(), voice));
  // The position wraps with the loop, so after three passes it still lies within the 0.05 s clip.
  EXPECT_LT(engine::playback_position(world(), *world().get<AudioSink>(e)), 0.05 + 1e-6);

  AudioSink* sink = world().get_mut<AudioSink>(e);
  sink->pause();
  sink->set_volume(0.25f);
  sink->set_speed(2.0f);
  app_.update();
  EXPECT_TRUE(audio::is_paused(output(), voice));
  EXPECT_FLOAT_EQ(audio::voice_volume(output(), voice), 0.25f);
  EXPECT_FLOAT_EQ(audio::voice_speed(output(), voice), 2.0f);
  // Fetched again instead of keeping a component pointer across a frame.
  world().get_mut<AudioSink>(e)->resume();
  app_.update();
  EXPECT_FALSE(audio::is_paused(output(), voice));

  // No frame runs between the despawn and the checks, so the voice must stop as part of the
  // despawn itself.
  world().despawn(e);
  EXPECT_EQ(audio::voice_count(output()), 0u) << "despawning stops the voice";
  EXPECT_TRUE(audio::is_finished(output(), voice));
}

TEST_P(AudioEcs, OnceKeepsTheEntityRemoveStripsItStopEndsEarly) {
  const auto sound = add_sound(tone_wav(0.05));
  // Spawned directly, not through spawn(), so that all three share one sound and start in the same
  // frame.
  const Entity once = world().spawn(AudioPlayer{sound}, PlaybackSettings{});
  const Entity removed = world().spawn(AudioPlayer{sound}, PlaybackSettings{.mode = PlaybackMode::remove});
  const Entity stopped = world().spawn(AudioPlayer{sound}, PlaybackSettings{.mode = PlaybackMode::despawn, .volume = 0.1f});
  app_.update();
  // Possible only after the update above, which gave the entity its sink.
  world().get_mut<AudioSink>(stopped)->stop();
  app_.update();
  EXPECT_FALSE(world().alive(stopped)) << "stopped: ends as if played out";

  ASSERT_TRUE(frames_until([&] { return !world().has<AudioPlayer>(removed); }));
  EXPECT_TRUE(world().alive(removed));
  EXPECT_FALSE(world().has<AudioSink>(removed));
  EXPECT_FALSE(world().has<PlaybackSettings>(removed));
  ASSERT_TRUE(frames_until([&] { return engine::playback_finished(world(), *world().get<AudioSink>(once)); }));
  // One more frame after the end: nothing may be stripped late, and the finished voice must no
  // longer be counted.
  app_.update();
  EXPECT_TRUE(world().has<AudioPlayer>(once)) << "once leaves the entity as it is";
  EXPECT_EQ(audio::voice_count(output()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioEcs, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Silent" : "Device"; });

class AudioEcsSilent : public AudioApp {
 protected:
  void SetUp() override { start(true); }
};

TEST_F(AudioEcsSilent, UndecodableSoundEndsAtOnceAndIsReportedOnce) {
  std::vector<std::string> warnings;
  // The layer captures a local vector by reference, so it has to be removed before the test
  // returns.
  const int layer = engine::log::add_layer([&](const engine::log::Record& r) {
    if (r.target == "engine::audio" && r.level == engine::log::Level::warn) warnings.emplace_back(r.message);
  });
  const auto junk = add_sound(test_sound::Bytes(100, 0x42));
  // Two entities share the bad source: a warning for each entity would give 2, the test expects 1.
  const Entity despawned = spawn(junk, {.mode = PlaybackMode::despawn});
  const Entity kept = spawn(junk, {});
  app_.update();
  engine::log::remove_layer(layer);
  EXPECT_FALSE(world().alive(despawned));
  ASSERT_TRUE(world().has<AudioSink>(kept));
  EXPECT_TRUE(engine::playback_finished(world(), *world().get<AudioSink>(kept)));
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AudioEcsSilent, LargeSourcesDecodeOnAWorkerAndChangedSourcesStopTheirVoices) {
  // With a limit of 0 even this short tone goes to the worker.
  world().resource_mut<engine::AudioOutput>().inline_decode_limit = 0;
  const auto sound = add_sound(tone_wav(0.5));
  const Entity e = spawn(sound, {.mode = PlaybackMode::despawn});
  // Waits for the worker without blocking a frame.
  ASSERT_TRUE(frames_until([&] { return world().has<AudioSink>(e); }));
  // Despawn mode makes the stopped voice visible below: the entity goes with it.
  ASSERT_TRUE(world().get<AudioSink>(e)->voice);

  world().resource_mut<engine::Assets<AudioSource>>().remove(sound);
  app_.update();  // the removed event is written in First and read in PostUpdate
  EXPECT_FALSE(world().alive(e));
  EXPECT_EQ(audio::voice_count(output()), 0u);
}

TEST_F(AudioEcsSilent, PlayerWaitsForABackgroundLoadAndGivesUpWhenItFails) {
  // Neither loader opens the path it is given: one builds its bytes in memory, the other returns a
  // failure.
  const auto ok = engine::load_in_background<AudioSource>(world(), "tone.wav", [] {
    return engine::Outcome<AudioSource>(AudioSource::from_bytes(tone_wav(0.05)));
  });
  const auto bad = engine::load_in_background<AudioSource>(world(), "gone.wav", [] {
    return engine::Outcome<AudioSource>(engine::fail("no such file"));
  });
  // Looping keeps the 0.05 s tone and its sink in place however many frames pass before the other
  // load fails.
  const Entity plays = spawn(ok, {.mode = PlaybackMode::loop});
  const Entity fails = spawn(bad, {.mode = PlaybackMode::despawn});
  ASSERT_TRUE(frames_until([&] { return world().has<AudioSink>(plays) && !world().alive(fails); }));
  EXPECT_TRUE(world().get<AudioSink>(plays)->voice);
}

}  // namespace
