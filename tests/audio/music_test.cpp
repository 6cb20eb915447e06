// The ship-reached map's mix music through the audio module's systems: a playlist of variants
// played once each with a silence between, never the same variant twice in a row, frozen while the
// music is silent; and the zone borders with their dwell and the revival of a fading track.
#include "audio_fixture.hpp"

#include "audio_core/sound_state.hpp"
#include "engine/audio/playback.hpp"
#include "engine/core/time.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace audio_test;

constexpr float kCalmX = 15050.0f, kCalmY = 5050.0f;  // tile (150, 50): the calm family
constexpr float kFortX = 5050.0f, kFortY = 20050.0f;  // tile (50, 200): the fort's family

// The playing (not ending) mix stream, if any.
const orv::audio::MixStream* playing(const orv::audio::Track& track) {
  for (const orv::audio::MixStream& s : track.streams)
    if (!s.ending) return &s;
  return nullptr;
}

// Three calm variants of 8 s each (at 8 kHz): each plays 3 s before its 5 s fade, then 6..14 s of
// silence; the next variant follows, never the one just heard, so a start follows the previous one
// after 3 + 5 + 6 .. 14 s. At music volume 0 nothing moves and the stream is paused.
TEST(MixMusic, VariantsFollowEachOtherAfterASilenceNeverTheSameTwice) {
  DataFolder data;
  for (const char* f : {"Music/seravond_calm.ogg", "Music/seravond_calm2.ogg", "Music/seravond_calm3.ogg"})
    data.write(f, wav(8 * 8000));
  AudioApp a;
  a.world().insert_resource(engine::TimeUpdateStrategy{0.1});
  a.map(83);
  a.place_hero(kCalmX, kCalmY);
  struct Start {
    std::string file;
    float at;
  };
  std::vector<Start> starts;
  std::optional<engine::Entity> last;
  float t = 0.0f;
  const auto run = [&](float seconds) {
    for (float until = t + seconds; t < until; t += 0.1f) {
      a.update();
      const orv::audio::MixStream* s = playing(a.world().resource<orv::audio::Track>());
      if (s && s->entity && s->entity != last) {
        last = s->entity;
        starts.push_back({std::string(s->file), t});
      }
    }
  };
  run(100.0f);
  ASSERT_GE(starts.size(), 5u);
  EXPECT_EQ(starts[0].at, 0.0f) << "the first track starts at once";
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_NE(starts[i].file, starts[i - 1].file) << "the same variant twice, start " << i;
    const float gap = starts[i].at - starts[i - 1].at;
    EXPECT_GE(gap, 14.0f - 0.25f) << "start " << i;
    EXPECT_LE(gap, 22.0f + 0.25f) << "start " << i;
  }

  // Silent music while a track plays: the stream is paused and its clock stands still; sound
  // back, it goes on.
  const orv::audio::Track& track = a.world().resource<orv::audio::Track>();
  for (int i = 0; i < 300 && !playing(track); ++i) run(0.1f);
  ASSERT_NE(playing(track), nullptr);
  a.world().resource_mut<orv::audio::Volumes>().music = 0;
  run(0.5f);
  ASSERT_FALSE(track.streams.empty());
  const float played = track.streams.back().played;
  const std::size_t count = starts.size();
  run(30.0f);
  EXPECT_EQ(track.streams.back().played, played) << "frozen";
  EXPECT_EQ(starts.size(), count) << "nothing new while silent";
  if (const auto e = track.streams.back().entity; e && a.world().alive(*e))
    EXPECT_TRUE(a.world().get<engine::AudioSink>(*e)->is_paused());
  a.world().resource_mut<orv::audio::Volumes>().music = 50;
  run(1.0f);
  EXPECT_GT(track.streams.back().played, played);
}

// A border crossed and crossed back within 2.5 s changes nothing; staying 2.5 s fades the old
// family out and starts the new one at once; back in the old zone while its track still fades,
// that track comes back rather than a new one.
TEST(MixMusic, BordersWaitTwoAndAHalfSecondsAndAFadingTrackComesBack) {
  DataFolder data;
  for (const char* f : {"Music/seravond_calm.ogg", "Music/seravond_calm2.ogg", "Music/seravond_calm3.ogg",
                        "Music/seravond_fort.ogg", "Music/seravond_fort2.ogg", "Music/seravond_fort3.ogg"})
    data.write(f, wav(20 * 8000));
  AudioApp a;
  a.map(83);
  a.place_hero(kCalmX, kCalmY);
  a.update(25);  // 1 s: the calm track plays
  const orv::audio::Track& track = a.world().resource<orv::audio::Track>();
  ASSERT_NE(playing(track), nullptr);
  const std::optional<engine::Entity> calm = playing(track)->entity;
  EXPECT_EQ(playing(track)->family, "Music/seravond_calm.ogg");

  a.place_hero(kFortX, kFortY);
  a.update(50);  // 2 s over the border
  a.place_hero(kCalmX, kCalmY);
  a.update(25);
  ASSERT_NE(playing(track), nullptr);
  EXPECT_EQ(playing(track)->entity, calm) << "back within 2.5 s: the same track plays on";
  EXPECT_EQ(track.streams.size(), 1u);

  a.place_hero(kFortX, kFortY);
  int frames = 0;
  while (playing(track) && playing(track)->entity == calm && frames < 100) {
    a.update();
    ++frames;
  }
  EXPECT_NEAR(frames * 0.04f, 2.5f, 0.05f) << "the border takes effect after 2.5 s";
  ASSERT_NE(playing(track), nullptr) << "the fort's track starts at once";
  EXPECT_EQ(playing(track)->family, "Music/seravond_fort.ogg");

  a.place_hero(kCalmX, kCalmY);
  frames = 0;
  while (playing(track) && playing(track)->family == "Music/seravond_fort.ogg" && frames < 100) {
    a.update();
    ++frames;
  }
  ASSERT_NE(playing(track), nullptr);
  EXPECT_EQ(playing(track)->entity, calm) << "the fading calm track revived, not a new one";
  EXPECT_GT(playing(track)->level, 0.0f);
}

// ORV_MUSIC_MAX caps a music stream's length only when the whole value is a number.
TEST(MixMusic, TheMusicCapTakesOnlyANumber) {
  struct Case {
    const char* value;
    std::optional<float> cap;
  };
  for (const Case c : {Case{"10", 10.0f}, Case{"+2.5", 2.5f}, Case{"10abc", std::nullopt}, Case{" 10", std::nullopt},
                       Case{"", std::nullopt}, Case{"inf", std::nullopt}}) {
    SCOPED_TRACE(c.value);
    orv::test::ScopedEnv env;
    env.set("ORV_MUSIC_MAX", c.value);
    EXPECT_EQ(orv::audio::audio_switches_from_environment().music_max, c.cap);
  }
}

}  // namespace
