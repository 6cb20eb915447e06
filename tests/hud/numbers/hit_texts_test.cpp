// Hit packets become floating numbers over the object hit (colour and size by kind, double and
// triple copies, streak offsets, shield damage), Struck messages and monster health; hits wait
// while the hero's swing or spell is still on its way.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/events/event_state.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "hud/hud_types.hpp"
#include "hud/numbers/hit_texts.hpp"
#include "hud/numbers/points.hpp"
#include "hud/targets/summons.hpp"
#include "hud_core/hit_texts.hpp"
#include "net/events.hpp"
#include "orv/models/bmd_model.hpp"
#include "player_core/hero_control.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace orv;

// A hit packet: flags, object id (little-endian, top bit set on the wire), health, damage, shield.
net::NetEvent hit(std::uint16_t id, std::uint32_t damage, std::uint8_t flags = 0, std::uint8_t health = 100,
                  std::uint32_t shield = 0) {
  // Sixteen zeroed bytes match the length written into byte 1. Byte 7 is not set below, so it
  // stays 0 between the health and the damage.
  std::vector<std::uint8_t> p(16, 0);
  p[0] = 0xC1, p[1] = 16, p[2] = 0x11, p[3] = flags;
  // 0x0123 goes out as 0x23, 0x81. Ids must stay below 0x8000, because the top bit is overwritten
  // here and a larger id would look the same as a smaller one.
  p[4] = static_cast<std::uint8_t>(id), p[5] = static_cast<std::uint8_t>(0x80 | (id >> 8));
  p[6] = health;
  // Damage fills bytes 8 to 11 and shield bytes 12 to 15, lowest byte first: a damage of 300
  // (0x12C) becomes 0x2C, 0x01, 0, 0.
  for (int i = 0; i < 4; ++i) {
    p[8 + i] = static_cast<std::uint8_t>(damage >> (8 * i));
    p[12 + i] = static_cast<std::uint8_t>(shield >> (8 * i));
  }
  return net::Raw{p};
}

constexpr std::uint16_t kMonster = 0x0123;
// The two places differ on both ground axes, so a number's position alone tells which object it
// was put over.
const glm::vec3 kHeroAt{100, 0, 200};
const glm::vec3 kMonsterAt{300, 0, 400};

// One app with a hero and one monster, the least the hit systems need to place a number. Tests
// drive it with frame() and then read what that frame left behind.
struct HitRig {
  engine::App app;
  engine::Entity hero, monster;
  HitRig() {
    hud::add_hit_texts_systems(app);
    app.add_systems(engine::Update, hud::show_hit_texts);  // the rig has no screens
    w().init_resource<effects::Inbound>();
    // Every update counts as 0.1 s whatever the real clock does, so waits are counted in frames:
    // 11 frames are 1.1 s, 20 are 2 s.
    w().insert_resource(engine::TimeUpdateStrategy{0.1});
    hero = w().spawn(player::Player{}, engine::GlobalTransform{glm::translate(glm::mat4(1.0f), kHeroAt)});
    monster = w().spawn(engine::GlobalTransform{glm::translate(glm::mat4(1.0f), kMonsterAt)});
    // Just the monster is entered by its id. The hero is spawned with the Player marker and has no
    // entry here, yet hits on id 512 land on it.
    w().init_resource<actors::Actors>().by_index[kMonster] = monster;
  }
  engine::World& w() { return app.world(); }
  void frame(std::vector<net::NetEvent> events = {}) {
    // Events are written before the update so that the same frame already handles them.
    for (auto& e : events) w().write(std::move(e));
    app.update();
  }
  // The numbers on screen, in spawn order while no slot was reused.
  std::vector<hud::Point> points() {
    // The points are copied out, so a list taken earlier stays valid after later frames or a
    // clear. Sorting by entity index gives the tests a fixed order to index into.
    std::vector<std::pair<engine::Entity, hud::Point>> found;
    for (auto [e, p] : w().query<const hud::Point>()) found.emplace_back(e, p);
    std::ranges::sort(found, {}, [](const auto& f) { return f.first.index; });
    std::vector<hud::Point> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
  }
  void clear_points() {
    w().run_system(hud::clear_points);
  }
  std::vector<hud::Struck> struck() {
    std::vector<hud::Struck> out;
    for (const hud::Struck& s : w().read<hud::Struck>()) out.push_back(s);
    return out;
  }
  std::optional<int> health(std::uint16_t id) {
    // An id without an entry gives nullopt, which keeps an unknown health apart from a known
    // health of 0.
    const auto& known = w().resource<hud::TargetHealth>().health;
    const auto it = known.find(id);
    return it == known.end() ? std::nullopt : std::optional<int>(it->second);
  }
};

void expect_colour(const hud::Point& p, glm::vec3 c) {
  // Compared with a tolerance because some colours come out of a float subtraction, such as the
  // darkened copies.
  EXPECT_NEAR(p.colour.r, c.r, 1e-6);
  EXPECT_NEAR(p.colour.g, c.g, 1e-6);
  EXPECT_NEAR(p.colour.b, c.b, 1e-6);
}

TEST(HitTexts, AHitOnTheHeroAndOnAMonster) {
  HitRig t;
  t.frame({hit(512, 120)});
  auto points = t.points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].value, 120u);
  EXPECT_TRUE(points[0].number);
  expect_colour(points[0], {1, 0, 0});
  EXPECT_EQ(points[0].size, 15.0f);
  EXPECT_EQ(points[0].position, kHeroAt + glm::vec3(0, 140, 0));
  auto struck = t.struck();
  ASSERT_EQ(struck.size(), 1u);
  EXPECT_FALSE(struck[0].not_hero);

  // The hero's number would otherwise still be standing and make the count below 2.
  t.clear_points();
  t.frame({hit(kMonster, 120, 0, 77)});
  points = t.points();
  ASSERT_EQ(points.size(), 1u);
  expect_colour(points[0], {1, 0.6f, 0});
  EXPECT_EQ(points[0].position, kMonsterAt + glm::vec3(0, 140, 0));
  EXPECT_EQ(t.health(kMonster), 77);
  // The frame before stored 77 for this monster, so this checks that 255 takes the old entry away
  // and doesn't just leave it unchanged.
  t.frame({hit(kMonster, 5, 0, 255)});
  EXPECT_EQ(t.health(kMonster), std::nullopt) << "255: unknown";
}

TEST(HitTexts, ColoursAndSizesByKind) {
  // Zero damage decides before the kind does: kind 3 with 0 damage is grey on a monster and white
  // on the hero, at size 15, while with 9 damage it is blue at size 50.
  struct Case {
    std::uint32_t damage;
    std::uint8_t kind;
    bool hero;
    glm::vec3 colour;
    float size;
  } cases[] = {{0, 3, false, {0.5f, 0.5f, 0.5f}, 15}, {0, 3, true, {1, 1, 1}, 15}, {9, 1, true, {0, 1, 1}, 50},
               {9, 2, false, {0, 1, 0.6f}, 50},      {9, 3, false, {0, 0.6f, 1}, 50}, {9, 4, false, {1, 0, 1}, 15},
               {9, 5, true, {0, 1, 0}, 15},          {9, 6, false, {0.7f, 0.4f, 1}, 15}, {9, 15, false, {1, 1, 1}, 15}};
  for (const Case& c : cases) {
    const hud::HitLook look = hud::hit_look(c.damage, c.kind, c.hero);
    EXPECT_EQ(look.colour, c.colour) << int(c.kind);
    EXPECT_EQ(look.size, c.size) << int(c.kind);
  }
}

TEST(HitTexts, DoubleAndTripleCopiesButOneMissWord) {
  HitRig t;
  t.frame({hit(kMonster, 0, 0x80 | 0x40)});
  auto points = t.points();
  ASSERT_EQ(points.size(), 1u) << "a miss is one word whatever the bits";
  EXPECT_FALSE(points[0].number);
  expect_colour(points[0], {0.5f, 0.5f, 0.5f});

  t.clear_points();
  // The low four bits are the kind and the high bits are flags, so 0x81 reads as kind 1 with the
  // triple bit.
  t.frame({hit(kMonster, 300, 0x80 | 1)});  // kind 1, triple
  points = t.points();
  ASSERT_EQ(points.size(), 4u);
  // Three copies grow and climb while getting brighter, and a fourth number in the plain size and
  // full colour stands where the first one does.
  const float sizes[] = {50, 55, 60, 50}, lifts[] = {0, 10, 20, 0}, darken[] = {0.4f, 0.2f, 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].size, sizes[i]);
    EXPECT_EQ(points[i].position, kMonsterAt + glm::vec3(0, 140 + lifts[i], 0));
    // The darkening is taken from each channel and stopped at 0: (0, 1, 1) less 0.4 gives (0, 0.6,
    // 0.6), not a negative red.
    expect_colour(points[i], glm::max(glm::vec3(0, 1, 1) - darken[i], glm::vec3(0)));
  }

  t.clear_points();
  t.frame({hit(kMonster, 300, 0x40)});
  EXPECT_EQ(t.points().size(), 3u) << "double";
}

TEST(HitTexts, StreakHitsStepDownAndAside) {
  HitRig t;
  // With n streak hits before it, a number stands 20 * n lower, and 40 aside on z when n is odd:
  // 140, then 120 and aside, then 100.
  t.frame({hit(kMonster, 10, 0x10)});
  t.frame({hit(kMonster, 10, 0x10)});
  t.frame({hit(kMonster, 10, 0x10)});
  auto points = t.points();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].position, kMonsterAt + glm::vec3(0, 140, 0));
  EXPECT_EQ(points[1].position, kMonsterAt + glm::vec3(0, 120, 40));
  EXPECT_EQ(points[2].position, kMonsterAt + glm::vec3(0, 100, 0));

  t.clear_points();
  // Clearing the numbers doesn't touch the streak count, so this hit still has three before it:
  // 140 - 3 * 20 = 80, and aside because 3 is odd.
  t.frame({hit(kMonster, 10, 0x20)});  // the streak's last hit, count 3, resets for the next
  t.frame({hit(kMonster, 10, 0x10)});
  // The hit just before left the count at 1. Without the reset after this gap the next number
  // would stand at 120 and aside. The numbers themselves neither move nor expire in this rig, so
  // all three can be compared afterwards.
  for (int i = 0; i < 11; ++i) t.frame();  // more than 1 s
  t.frame({hit(kMonster, 10, 0x10)});
  points = t.points();
  ASSERT_EQ(points.size(), 3u);
  // The lowest number comes first. The other two share one position, so their order doesn't
  // matter.
  std::ranges::sort(points, {}, [](const hud::Point& p) { return p.position.y; });  // slots are reused
  EXPECT_EQ(points[0].position, kMonsterAt + glm::vec3(0, 80, 40)) << "the last of the streak";
  EXPECT_EQ(points[1].position, kMonsterAt + glm::vec3(0, 140, 0)) << "counted from 0 again";
  EXPECT_EQ(points[2].position, kMonsterAt + glm::vec3(0, 140, 0)) << "the gap reset the count";
}

TEST(HitTexts, ShieldDamageRisesAboveAndStruckCarriesTheSum) {
  HitRig t;
  // Damage 100 and shield 40 give two numbers, the shield's second and 25 higher (165 against
  // 140), but one Struck message with the sum.
  t.frame({hit(kMonster, 100, 0, 50, 40)});
  const auto points = t.points();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].value, 40u);
  EXPECT_EQ(points[1].position, kMonsterAt + glm::vec3(0, 165, 0));
  expect_colour(points[1], {0.8f, 1, 0});
  EXPECT_EQ(t.struck()[0].damage, 140u);
}

TEST(HitTexts, OwnSummonsAndUnknownObjectsShowNoNumber) {
  HitRig t;
  t.w().init_resource<hud::Summon>().entries = {{kMonster, "Summon"}};
  // Two different reasons give no number: the first id is listed as a summon, the second has no
  // entry in Actors and so no place to show it. Both still send Struck.
  t.frame({hit(kMonster, 30, 0, 90), hit(0x0999, 30)});
  EXPECT_TRUE(t.points().empty());
  EXPECT_EQ(t.struck().size(), 2u);
  EXPECT_EQ(t.health(kMonster), 90) << "the summon's health is still kept";
}

TEST(HitTexts, AHitWaitsForTheSwingsStrikingFrame) {
  HitRig t;
  auto bmd = std::make_shared<bmd::BmdModel>();
  // The list must reach past index 38, the action the swing plays.
  bmd->actions.resize(40);
  bmd->actions[38].key_count = 10;
  assets::Animated swing;
  swing.model = bmd;
  swing.action = 38;
  swing.frame = 3.0f;
  t.w().insert(t.hero, std::move(swing));
  t.frame({hit(kMonster, 70), hit(512, 20)});
  ASSERT_EQ(t.points().size(), 1u) << "a hit on the hero shows at once";
  EXPECT_TRUE(t.w().resource<hud::Held>().names(kMonster));
  // Nothing in the rig advances the animation, so the swing stays at frame 3 and the hit stays
  // held until the test moves the frame itself.
  t.frame();
  EXPECT_EQ(t.points().size(), 1u);
  t.w().get_mut<assets::Animated>(t.hero)->frame = 5.0f;
  t.frame();
  EXPECT_EQ(t.points().size(), 2u);
  EXPECT_FALSE(t.w().resource<hud::Held>().names(kMonster));
}

// The swing's window ends at its last key frame, one less where the model marks the action's last
// key as a repeat of its first: the model's mark counts, not whether the action plays as a loop.
TEST(HitTexts, TheSwingsLastKeyIsTheModelsNotThePlaybacks) {
  struct Case {
    const char* what;
    bool marked, looping;
    bool held;
  } cases[] = {
      {"neither: last key 3", false, false, true},
      {"marked, played once: last key 2", true, false, false},
      {"played as a loop, unmarked: last key 3", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HitRig t;
    auto bmd = std::make_shared<bmd::BmdModel>();
    bmd->actions.resize(40);
    // Four keys are numbered 0 to 3, so the last is 3, or 2 when the model marks it as a repeat.
    bmd->actions[38].key_count = 4;
    bmd->actions[38].lock_positions = c.marked;
    assets::Animated swing;
    swing.model = bmd;
    swing.action = 38;
    // Frame 2.5 lies between the two possible ends: before key 3 the hit is held, past key 2 it
    // shows in the same frame.
    swing.frame = 2.5f;
    swing.looping = c.looping;
    t.w().insert(t.hero, std::move(swing));
    t.frame({hit(kMonster, 70)});
    EXPECT_EQ(t.w().resource<hud::Held>().names(kMonster), c.held);
    EXPECT_EQ(t.points().size(), c.held ? 0u : 1u);
  }
}

TEST(HitTexts, HitsWaitForTheSpellOneArrivalReleasesOne) {
  HitRig t;
  // Two spells are under way to the monster. The hero has no animation here, so the spell count is
  // the sole reason to wait.
  t.w().resource_mut<effects::Inbound>().counts[kMonster] = 2;
  t.frame({hit(kMonster, 70), hit(kMonster, 80)});
  EXPECT_TRUE(t.points().empty());
  EXPECT_EQ(t.w().resource<hud::Held>().hits.size(), 2u);
  // The count dropping from 2 to 1 is one arrival, and it lets go of one hit, the oldest, although
  // another spell is still out.
  t.w().resource_mut<effects::Inbound>().counts[kMonster] = 1;
  t.frame();
  auto points = t.points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].value, 70u) << "the first held hit";
  // The release frame and these 19 make 2.0 s since the hits came in, and the second is still
  // held. One more frame passes the limit and shows it, with the count still at 1.
  for (int i = 0; i < 19; ++i) t.frame();
  EXPECT_EQ(t.points().size(), 1u) << "the second waits up to 2 s";
  t.frame();
  EXPECT_EQ(t.points().size(), 2u);
}

}  // namespace
