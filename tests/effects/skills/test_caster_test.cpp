// The effect test caster: its switches, its sound table, and the hero casting the listed skills
// in turn at the nearest living actor.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "combat_core/nock.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/skills/test_caster.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::effects {
namespace {

// The list drops each bad piece and keeps the rest: 70000 does not fit 16 bits and -1 is negative,
// while spaces around a number and a leading plus are accepted. The pause is one single value, so
// a bad one gives the default of 2 seconds.
TEST(TestCaster, ReadsTheSkillListAndThePauseSafely) {
  struct ListCase {
    const char* text;
    std::vector<std::uint16_t> skills;
  };
  const ListCase lists[] = {
      {"19, 20,x,40", {19, 20, 40}}, {"3, abc, 70000, +8", {3, 8}}, {" 7 ", {7}}, {"", {}}, {"-1,65535", {65535}},
  };
  for (const ListCase& c : lists) EXPECT_EQ(parse_test_cast_list(c.text), c.skills) << c.text;

  // Unlike the list, the pause does not allow a leading space: " 1.5" gives 2.0. Negative numbers
  // and infinity are kept as they are.
  const std::pair<std::optional<std::string_view>, float> pauses[] = {
      {std::nullopt, 2.0f}, {"0.5", 0.5f}, {"-1", -1.0f}, {"letters", 2.0f}, {" 1.5", 2.0f}, {"", 2.0f},
      {"inf", std::numeric_limits<float>::infinity()},  // a number all the same: no further cast
  };
  for (const auto& [text, seconds] : pauses)
    EXPECT_EQ(parse_test_cast_pause(text), seconds) << text.value_or("(unset)");
}

// Puts the right hand in place 0 and the left in place 1. A hand given as nullopt keeps the empty
// slot of a default look.
actors::GearLook test_hands(std::optional<actors::GearSlot> right, std::optional<actors::GearSlot> left) {
  actors::GearLook gear;
  if (right) gear[0] = *right;
  if (left) gear[1] = *left;
  return gear;
}

TEST(TestCaster, ItsOwnSoundTableAndTheWeaponSounds) {
  // The pairs are chosen around the first number: with 4 as the second number, 2 and 3 have bow or
  // crossbow sounds of their own, while 7 and 15 fall to the general swing.
  const actors::GearSlot bow{3, 4, 0, 0, 0}, bow7{7, 4, 0, 0, 0}, xbow15{15, 4, 0, 0, 0}, xbow{2, 4, 0, 0, 0};
  const actors::GearSlot light_sword{10, 0, 0, 0, 0}, sword{5, 0, 0, 0, 0}, mace0{0, 3, 0, 0, 0}, axe{2, 1, 0, 0, 0};
  struct Case {
    std::uint16_t skill;
    actors::GearLook gear;
    std::optional<std::string_view> want;
  };
  const actors::GearLook bare;
  // Three groups are covered: skills with a fixed sound, unlisted ones such as 0, 6 and 100 that
  // fall back to the magic sound, and skills 24, 51 and 52 that sound by the weapon held. Skills
  // 40 and 55 stay silent, as does 24 with bare hands. A bow in the left hand is heard over the
  // sword in the right at skill 52, but bow7 there leaves the light sword to be heard.
  const Case cases[] = {
      {1, bare, "Sound/pHeartBeat.wav"},
      {4, bare, "Sound/eMeteorite.wav"},
      {26, bare, "Sound/sKnightDefense.wav"},
      {37, bare, "Sound/sKnightDefense.wav"},
      {66, bare, "Sound/sKnightSkill1.wav"},
      {41, bare, "Sound/sKnightSkill4.wav"},
      {56, bare, "Sound/sKnightSkill3.wav"},
      {65, bare, "Sound/sDarkElecSpike.wav"},
      {75, bare, "Sound/sMagic.wav"},
      {78, bare, "Sound/Ostranne_firescream.wav"},
      {0, bare, "Sound/sMagic.wav"},
      {6, bare, "Sound/sMagic.wav"},
      {100, bare, "Sound/sMagic.wav"},
      {40, test_hands(sword, std::nullopt), std::nullopt},
      {55, bare, std::nullopt},
      {24, bare, std::nullopt},
      {24, test_hands(xbow15, std::nullopt), "Sound/eSwingWeapon1.wav"},
      {51, test_hands(xbow, std::nullopt), "Sound/eCrossbow.wav"},
      {52, test_hands(sword, bow), "Sound/eBow.wav"},
      {52, test_hands(std::nullopt, bow7), "Sound/eSwingWeapon1.wav"},
      {24, test_hands(light_sword, bow7), "Sound/eSwingLightSword.wav"},
      {24, test_hands(mace0, std::nullopt), "Sound/eSwingLightSword.wav"},
      {24, test_hands(axe, std::nullopt), "Sound/eSwingWeapon1.wav"},
  };
  for (const Case& c : cases) EXPECT_EQ(test_cast_sound(c.skill, c.gear), c.want) << "skill " << c.skill;
}

// A world with a clock, a sound queue and one hero. Casting is steered through environment
// variables, so a test sets these and then calls frame() with rising clock times.
struct CasterRig {
  engine::World world;
  engine::Entity hero;

  CasterRig() {
    world.add_message<audio::SfxAt>();
    world.insert_resource(engine::Time{});
    assets::Animated model;
    // The values differ from those of a fresh animation, so a test can tell that a cast blends
    // from this pose, restarts the frame at 0 and releases the hold.
    model.action = 1;
    model.frame = 4.5f;
    model.held_still = 1;
    // The hero is not turned, so it faces (0, -1). All aim points and directions expected below
    // follow from this and from the position (1000, 1000).
    hero = world.spawn(player::Player{}, engine::Transform::from_xyz(1000, 1000, 0), std::move(model));
    unsetenv("ORV_FX_EVERY");
  }
  // Environment variables belong to the whole process, so switches left set would reach the tests
  // that run afterwards.
  ~CasterRig() {
    unsetenv("ORV_FX");
    unsetenv("ORV_FX_EVERY");
  }
  engine::Entity actor(glm::vec3 at, bool dying = false) {
    actors::Actor a;
    a.dying = dying;
    return world.spawn(std::move(a), engine::Transform::from_translation(at));
  }
  // One frame at clock time `t`: the sounds heard and the cast records made.
  std::pair<std::vector<std::string>, std::vector<Pending>> frame(float t) {
    world.resource_mut<engine::Time>().elapsed_secs = t;
    // The entities are gathered first and despawned afterwards, so the world does not change while
    // the query walks it. Clearing the old records means that frame() returns only the casts of
    // this frame.
    std::vector<engine::Entity> old;
    for (auto [e, p] : world.query<const Pending>()) old.push_back(e);
    for (const engine::Entity e : old) world.despawn(e);
    cast_test_skills(world);
    // The records are counted only after the flush, which applies what the caster queued.
    world.flush();
    std::vector<std::string> heard;
    for (const audio::SfxAt& s : world.read<audio::SfxAt>()) heard.push_back(s.path);
    std::vector<Pending> casts;
    for (auto [e, p] : world.query<const Pending>()) casts.push_back(p);
    return {heard, casts};
  }
};

TEST(TestCaster, CastsTheListInTurnAtTheNearestLivingActor) {
  CasterRig rig;
  rig.actor({1600, 1000, 0});                // exactly 600 away: out of reach
  rig.actor({1100, 1000, 0}, true);          // near but dead
  // The distance is the root of 500² + 300², about 583, which is inside the reach of 600. The
  // other two actors are closer to the limits: one stands exactly on it, the other is near but
  // dying.
  const engine::Entity near = rig.actor({1000, 1500, 300});  // 583 away in three dimensions
  setenv("ORV_FX", "1, 2", 1);
  EXPECT_TRUE(rig.frame(11.9f).second.empty()) << "not before 12 s";

  auto [heard, casts] = rig.frame(12.0f);
  EXPECT_EQ(heard, std::vector<std::string>{"Sound/pHeartBeat.wav"});
  ASSERT_EQ(casts.size(), 1u);
  EXPECT_EQ(casts[0].skill, 1u);
  EXPECT_EQ(casts[0].caster, rig.hero);
  EXPECT_EQ(casts[0].target, near);
  // From (1000, 1000) 300 along (0, -1) gives (1000, 700). A tile is 100 wide, so that is tile
  // (10, 7). The aim point follows the facing even though the target stands on the other side.
  EXPECT_EQ(casts[0].aim_point, glm::vec3(1000, 700, 0)) << "300 ahead along the unturned facing";
  EXPECT_EQ(casts[0].aim_tile, std::pair(10, 7));
  EXPECT_FALSE(casts[0].last_action);
  const assets::Animated& model = *rig.world.get<assets::Animated>(rig.hero);
  // The old pose has to be saved in the blend before action and frame are overwritten, or the hero
  // would jump into the cast.
  ASSERT_TRUE(model.blend);
  EXPECT_EQ(model.blend->from_action, 1u);
  EXPECT_EQ(model.blend->from_frame, 4.5f);
  EXPECT_EQ(model.frame, 0.0f);
  EXPECT_FALSE(model.held_still);

  // The default pause of 2 seconds puts the casts at 12, 14 and 16. The third takes skill 1 again,
  // as the list starts over after its last entry.
  EXPECT_TRUE(rig.frame(13.9f).second.empty());
  EXPECT_EQ(rig.frame(14.0f).second.at(0).skill, 2u);
  EXPECT_EQ(rig.frame(16.0f).second.at(0).skill, 1u);

  // A bad pause falls back to two seconds; a pause of zero casts every frame.
  setenv("ORV_FX_EVERY", " 1", 1);
  // The leading space makes the pause unreadable, so 2 seconds apply and 19.5 is still too early
  // after the cast at 18. If it were read as one second, the next line would see a cast.
  EXPECT_EQ(rig.frame(18.0f).second.size(), 1u);
  EXPECT_TRUE(rig.frame(19.5f).second.empty());
  setenv("ORV_FX_EVERY", "0", 1);
  EXPECT_EQ(rig.frame(20.0f).second.size(), 1u);
  // The clock has not moved since the last frame, and with a pause of zero the next cast is due
  // all the same. The switches are read again on each frame, which is why changing them midway
  // works.
  EXPECT_EQ(rig.frame(20.0f).second.size(), 1u);

  unsetenv("ORV_FX");
  EXPECT_TRUE(rig.frame(30.0f).second.empty()) << "idle without the list";
  // A list that is set but leaves no readable skill must count as empty, so that the caster never
  // picks from an empty list.
  setenv("ORV_FX", "x, y", 1);
  EXPECT_TRUE(rig.frame(40.0f).second.empty()) << "nothing readable: idle";
}

// Unreadable switches are no failure: the caster falls back (idle, pieces dropped, the default
// pause) without a line of its own.
TEST(TestCaster, UnreadableSwitchesFallBackWithoutAWord) {
  CasterRig rig;
  // The capture starts before the first frame, so that it sees every line the caster might write.
  test::LogCapture log;
  setenv("ORV_FX", "1, x", 1);
  setenv("ORV_FX_EVERY", "letters", 1);
  EXPECT_EQ(rig.frame(12.0f).second.size(), 1u);
  EXPECT_TRUE(rig.frame(13.9f).second.empty()) << "the default pause";
  EXPECT_EQ(rig.frame(14.0f).second.size(), 1u);
  // The byte 0xFF cannot occur in UTF-8, so this is a switch that is set but is not text. The cast
  // at 16 was already due, and the idle frame at 17.9 shows that the default pause holds after it.
  setenv("ORV_FX_EVERY", "\xff", 1);
  EXPECT_EQ(rig.frame(16.0f).second.size(), 1u);
  EXPECT_TRUE(rig.frame(17.9f).second.empty()) << "the default pause";
  setenv("ORV_FX", "\xff", 1);
  EXPECT_TRUE(rig.frame(20.0f).second.empty()) << "not valid text: idle";
  EXPECT_EQ(log.lines, std::vector<std::string>{});
}

TEST(TestCaster, TheAimTileOfAHeroFarOffOrNowhereSaturates) {
  // Converting a float outside the integer's range, or a NaN, is undefined in C++, so the tile
  // must be limited before the conversion. 1e12 / 100 is 1e10, far above 2147483647, and gives the
  // largest value.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max(), kMin = std::numeric_limits<std::int32_t>::min();
  const std::pair<float, std::int32_t> cases[] = {
      {-50.0f, -1}, {1e12f, kMax}, {-1e12f, kMin}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& [x, tile] : cases) {
    CasterRig rig;
    rig.world.get_mut<engine::Transform>(rig.hero)->translation.x = x;
    setenv("ORV_FX", "1", 1);
    const auto casts = rig.frame(12.0f).second;
    ASSERT_EQ(casts.size(), 1u) << x;
    EXPECT_EQ(casts[0].aim_tile, std::pair(tile, 7)) << x;
  }
}

TEST(TestCaster, TrineShotLoosesItsVolleyAndIceArrowNocksItsSecondFlightAtTheTarget) {
  struct Case {
    const char* list;
    bool target;
    std::size_t aimed, at_target;
  };
  const Case cases[] = {
      {"24", true, 3, 0},   // three arrows fanned about the aim point, target or not
      {"24", false, 3, 0},
      {"51", true, 0, 1},   // the second flight at the target
      {"51", false, 0, 0},  // nothing to fly at
      {"1", true, 0, 0},    // a plain skill shoots nothing
  };
  for (const Case& c : cases) {
    // A new rig for each case starts the clock, the list position and the nocked arrows from
    // nothing, so the counts belong to this case alone.
    CasterRig rig;
    engine::Entity near{};
    if (c.target) near = rig.actor({1000, 1300, 0});
    setenv("ORV_FX", c.list, 1);
    const auto [heard, casts] = rig.frame(12.0f);
    ASSERT_EQ(casts.size(), 1u) << c.list << ": the cast record comes with every skill";
    std::size_t aimed = 0, at_target = 0;
    std::vector<glm::vec2> directions;
    for (auto [e, nock] : rig.world.query<const combat::Nock>()) {
      EXPECT_EQ(nock.shooter, rig.hero) << c.list;
      // Works because every list in the table holds a single skill number.
      EXPECT_EQ(nock.skill, std::stoi(c.list)) << c.list;
      // A nock either carries a direction or names a target, and the flag tells which. Only the
      // matching field is checked.
      if (nock.aimed) {
        ++aimed;
        directions.push_back(nock.direction);
      } else {
        EXPECT_EQ(nock.target, near) << c.list;
        ++at_target;
      }
    }
    EXPECT_EQ(aimed, c.aimed) << c.list << (c.target ? " at a target" : "");
    EXPECT_EQ(at_target, c.at_target) << c.list << (c.target ? " at a target" : "");
    // The volley fans about the caster's facing, (0, -1): 15 degrees either side and straight on.
    if (!directions.empty()) {
      // Turning (0, -1) by 15 degrees gives an x of about 0.259 to either side. Sorted by x, the
      // three arrows must read -0.259, 0 and 0.259, in whatever order they were nocked.
      const float side = std::sin(glm::radians(15.0f));
      std::vector<float> xs;
      for (const glm::vec2 d : directions) xs.push_back(d.x);
      std::sort(xs.begin(), xs.end());
      EXPECT_NEAR(xs.front(), -side, 1e-5f);
      EXPECT_NEAR(xs[1], 0.0f, 1e-5f);
      EXPECT_NEAR(xs.back(), side, 1e-5f);
      // The x values alone would also fit a fan thrown backwards, so y is checked to point
      // forward.
      for (const glm::vec2 d : directions) EXPECT_LT(d.y, 0.0f);
    }
  }
}

TEST(TestCaster, SkillFiftyTwoRepeatsHeldAtItsCastFrameAndTheNextCastEndsIt) {
  CasterRig rig;
  setenv("ORV_FX", "52, 1", 1);
  rig.frame(12.0f);
  assets::Animated& model = *rig.world.get_mut<assets::Animated>(rig.hero);
  EXPECT_TRUE(model.looping);
  // The action loops, but the hold frame stops it at 3.2 on the way, so the hero stays in the
  // casting pose until something else replaces it.
  EXPECT_EQ(model.hold_frame, 3.2f);
  model.speed = 10.0f;
  // The step is made large on purpose. With a small one the frame might rest at 3.2 for the moment
  // and the test would miss a hold that lets go later.
  assets::advance_animation(model, 5.0f);  // far past the action's end
  EXPECT_EQ(model.frame, 3.2f) << "held, not looped back";

  rig.frame(14.0f);
  const assets::Animated& next = *rig.world.get<assets::Animated>(rig.hero);
  EXPECT_FALSE(next.looping);
  EXPECT_EQ(next.frame, 0.0f);
  ASSERT_TRUE(next.blend);
  // The next cast blends from the frame at which the model was held, so the end of the hold shows
  // no jump.
  EXPECT_EQ(next.blend->from_frame, 3.2f);
  unsetenv("ORV_FX");
}

// Skill 6 leaves the usual path: it makes its effect and the fade directly and adds no cast
// record, while the sound is still played.
TEST(TestCaster, SkillSixShowsItsSparkColumnAndFadesTheHero) {
  CasterRig rig;
  setenv("ORV_FX", "6", 1);
  auto [heard, casts] = rig.frame(12.0f);
  EXPECT_TRUE(casts.empty()) << "no cast record";
  EXPECT_EQ(heard, std::vector<std::string>{"Sound/sMagic.wav"});
  std::vector<Fx> shown;
  for (auto [e, fx] : rig.world.query<const Fx>()) shown.push_back(fx);
  // Asserted before the entry is used, since the checks below index the list.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind(), FxKind::SparkColumn);
  EXPECT_EQ(shown[0].life, 10);
  EXPECT_EQ(shown[0].pos, glm::vec3(1000, 1000, 0));
  EXPECT_EQ(shown[0].dir, glm::vec3(0, -1, 0));
  // No owner is set, so the column belongs to the place of the cast and not to the hero who is
  // fading away.
  EXPECT_FALSE(shown[0].owner);
  EXPECT_TRUE(rig.world.has<Vanish>(rig.hero));
  const assets::Fade* fade = rig.world.get<assets::Fade>(rig.hero);
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->current, 1.0f);
  EXPECT_EQ(fade->target, 0.0f);
  EXPECT_EQ(fade->speed, 3.75f);
}

}  // namespace
}  // namespace orv::effects
