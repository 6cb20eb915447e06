// The rain around the hero: it falls, splashes on the ground, comes back around the hero where he
// goes, thins by the density rules, and follows the fortress weather; mist puffs on the fortress.
#include "ambience_rig.hpp"

#include <cstdlib>

namespace {

using namespace ambience_test;

// A rig with the rain pictures. The number after a splash picture is its width, 4 or 8, and the
// tests tell the two splashes apart by it.
struct Rain : Rig {
  explicit Rain(bool enhanced = true) : Rig(enhanced) {
    texture("World1/rain01.OZT");
    texture("World1/rain011.OZT");
    texture("World1/rain02.OZT", 4);
    texture("World10/rain03.OZT", 8);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Thinned drops are hidden, not removed, so the density shows here while count<Drop>() stays the
  // same.
  std::size_t shown_drops() {
    std::size_t n = 0;
    for (auto [e, drop, v] : world().query<const Drop, const engine::Visibility>()) n += v != engine::Visibility::Hidden;
    return n;
  }
};

// Forces the fortress weather through the environment for as long as it lives. Declare it before
// the rig, so that the value is there when the rig is built and is removed after the rig is gone,
// leaving later tests unforced.
struct Weather {
  explicit Weather(const char* value) { setenv("ORV_WEATHER", value, 1); }
  ~Weather() { unsetenv("ORV_WEATHER"); }
};

TEST(Rain, FallsSplashesOnTheGroundAndFollowsTheHero) {
  Rain t;
  t.enter(5, 10);
  ASSERT_EQ(t.count<Drop>(), 400u);
  t.frames(30);
  const auto splashes = t.all<Splash>();
  ASSERT_FALSE(splashes.empty()) << "drops reached the ground";
  bool wide = false;
  for (auto [e, s] : splashes) {
    const auto* place = t.world().get<engine::Transform>(e);
    EXPECT_FLOAT_EQ(place->translation.z, 2.0f) << "on the ground, 2 over it";
    EXPECT_EQ(t.world().get<engine::ChildOf>(e)->parent, t.root);
    EXPECT_TRUE(s.width == 4.0f || s.width == 8.0f);
    wide = wide || s.width == 8.0f;
    // The factor runs from 0.5 at life 0 to 1 at life 20. A splash of size 1 and width 8 is thus 6
    // across at life 10: 8 x (0.25 + 0.5).
    EXPECT_NEAR(place->scale.x, s.size * s.width * (s.life / 40.0f + 0.5f), 1e-3f);
  }
  EXPECT_TRUE(wide) << "the second splash texture shows three times in four";

  // The hero walks 5000 units away: every drop comes back down around him.
  t.move_hero({17800, 12800, 0});
  t.frames(40);
  for (auto [e, d, place] : t.world().query<const Drop, const engine::Transform>()) {
    // 800 is the reach of the box that drops are placed in and 100 is leeway. A drop left at the
    // old place, near x = 12800, lies far below the lower limit of 16900.
    ASSERT_GE(place.translation.x, 17800.0f - 800.0f - 100.0f);
    ASSERT_LT(place.translation.x, 17800.0f + 800.0f + 100.0f);
  }
  const engine::Entity one = t.all<Splash>().front().first;
  // One frame more than a splash lives, so that even one born in the last frame has ended.
  t.frames(21);
  EXPECT_FALSE(t.world().alive(one)) << "a splash lives 20 frames";
}

// The splash's picture is picked with a number of its own even when only one picture loaded, so
// the rain after the splash falls as it does with both pictures.
TEST(Rain, TheSplashPickTakesItsNumberWithOnePictureToo) {
  // The rain of 30 frames, with the splash pictures the rig has (one game-data folder at a time).
  const auto rain = [](Rig& t, float width) {
    // The positions are worth comparing only if a splash has already picked its picture, so the
    // run must show one of the expected width.
    t.enter(5, 10);
    for (int i = 0; i < 30; ++i) t.frame();
    bool seen = false;
    for (auto [e, s] : t.all<Splash>()) seen = seen || s.width == width;
    EXPECT_TRUE(seen) << "splashes of the " << width << " wide picture";
    std::vector<glm::vec3> at;
    for (auto [e, d, place] : t.world().query<const Drop, const engine::Transform>()) at.push_back(place.translation);
    return at;
  };
  std::vector<glm::vec3> with_both;
  {
    // The enhanced look is off in both runs, which keeps the gusts out, for they follow the time
    // of day. The block ends this rig before the next one is made.
    Rain both(false);
    with_both = rain(both, 8.0f);
  }
  // A plain Rig, since the Rain rig would load the 8 wide picture as well.
  Rig one(false);
  one.texture("World1/rain01.OZT");
  one.texture("World1/rain02.OZT", 4);
  // Compared exactly. If the pick took no number with one picture, the draws after it would shift
  // and the drops would land elsewhere.
  EXPECT_EQ(rain(one, 4.0f), with_both);
}

TEST(Rain, DensityRules) {
  {
    Rain t(false);
    t.enter(5, 10);
    t.frame();
    // The equality checks both directions: an entity index of 149 leaves 49 and must be shown, 150
    // leaves 50 and must be hidden.
    for (auto [e, d, v] : t.world().query<const Drop, const engine::Visibility>())
      ASSERT_EQ(v == engine::Visibility::Hidden, e.index % 100 >= 50) << "without the enhanced look, half by index";
  }
  {
    Rain t(true);
    t.enter(5, 10);
    t.frame();
    // The lowest gust density is 0.5, and half of 400 drops is 200.
    const std::size_t shown = t.shown_drops();
    EXPECT_GE(shown, 200u) << "the gusts never thin below the plain look";
  }
  for (float d : {0.0f, 3600.0f, 86399.0f}) {
    EXPECT_GE(gust_density(1'800'000'000.0 + d), 0.5f);
    EXPECT_LE(gust_density(1'800'000'000.0 + d), 1.0f);
  }
  // Only the second of the UTC day counts: every client at that moment, on any day, has the same.
  EXPECT_EQ(gust_density(1'800'000'123.5), gust_density(1'800'000'123.5 + 3 * 86400.0)) << "the same on every client";
}

TEST(Rain, FortressWeatherFollowsTheForcedMode) {
  {
    Weather w("1");
    Rain t;
    t.move_hero({12800, 12800, 0});
    t.enter(34, 35);
    t.frames(30);
    EXPECT_EQ(t.world().resource<BrenniskWeather>().mode, 1);
    // The fortress has 60 drops in total, so this mode hides none.
    EXPECT_EQ(t.shown_drops(), 60u) << "rain mode: every drop";
    EXPECT_FALSE(t.all<Splash>().empty());
    EXPECT_TRUE(t.seen().mist.empty());
  }
  // Neither mode shows rain, and they differ in the mist: 2 has it and 0 does not. The plus sign
  // in "+0" must not change how the number is read.
  for (const char* mode : {"2", "+0"}) {
    Weather w(mode);
    Rain t;
    t.enter(34, 35);
    t.frames(200);
    EXPECT_EQ(t.shown_drops(), 0u) << mode;
    EXPECT_TRUE(t.all<Splash>().empty()) << mode;
    if (mode[0] == '2') {
      ASSERT_FALSE(t.seen().mist.empty()) << "mist mode puffs around the hero";
      for (const auto& puff : t.seen().mist) {
        EXPECT_EQ(puff.point.z, 400.0f);
        EXPECT_LT(glm::length(glm::vec2(puff.point) - glm::vec2(12800, 12800)), 700.0f);
        EXPECT_EQ(puff.colour, glm::vec3(0.07f));
      }
    } else {
      EXPECT_TRUE(t.seen().mist.empty());
    }
  }
  struct Case {
    const char* text;
    std::optional<std::uint8_t> mode;
  };
  // An empty mode means that the text is refused. 256 has to be tested for range before it is
  // narrowed, since in eight bits it would turn into 0, a valid mode.
  for (const Case& c : {Case{"0", 0}, Case{"+2", 2}, Case{"1", 1}, Case{"3", {}}, Case{"-1", {}}, Case{"rain", {}},
                        Case{"", {}}, Case{"1x", {}}, Case{"+", {}}, Case{"256", {}}})
    EXPECT_EQ(forced_weather(c.text), c.mode) << c.text;
}

TEST(Rain, NoGroundAndHeavenRainMakeNoSplash) {
  Rain t;
  // The bit 0x08 takes the ground away from every cell, so there is nothing for a drop to hit or
  // splash on.
  t.map().terrain.attributes.assign(orv::terrain::kCells, 0x08);
  t.enter(9, 19);
  float lowest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    t.frame();
    for (auto [e, d, place] : t.world().query<const Drop, const engine::Transform>()) lowest = std::min(lowest, place.translation.z);
  }
  EXPECT_LT(lowest, -500.0f) << "falling on through tiles without ground";
  EXPECT_TRUE(t.all<Splash>().empty());
  for (auto [e, d, place] : t.world().query<const Drop, const engine::Transform>())
    ASSERT_GE(place.scale.z, 1.5f) << "the Zaldrin drops are stretched";

  // A new rig without those tiles: there is ground here, so the lack of splashes comes from the
  // rain of folder 11 itself.
  Rain heaven;
  heaven.enter(9, 11);
  heaven.frames(40);
  EXPECT_EQ(heaven.count<Drop>(), 160u);
  EXPECT_TRUE(heaven.all<Splash>().empty());
}

TEST(Mist, TulvarachBoxPuffsFromTheGroundAndStopsOutsideIt) {
  Rain t;
  t.move_hero({8000, 10000, 0});
  t.enter(31, 32);
  t.frames(300);
  const std::size_t standing = t.seen().mist.size();
  // Without this check the loop below would pass on an empty list, and the silence outside the box
  // would prove nothing.
  EXPECT_GT(standing, 0u);
  for (const auto& puff : t.seen().mist) {
    EXPECT_LT(puff.point.z, 20.0f);
    EXPECT_EQ(puff.colour, glm::vec3(0.05f, 0.05f, 0.1f));
  }
  t.move_hero({3000, 10000, 0});
  // One frame passes at the new place before the list is cleared, so puffs from inside the box are
  // not counted against the outside. Only x has changed, so it is the box's side along x that is
  // tested.
  t.frame();
  t.seen().mist.clear();
  t.frames(300);
  EXPECT_TRUE(t.seen().mist.empty()) << "outside the box: none";
}

}  // namespace
