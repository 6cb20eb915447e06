// Monster swings (kind 34): the tick's frame, the event-map series with the bosses' skills, and the
// effects chosen by monster number. Only the step's own records, queued effects, sounds and draws
// are checked here; the spawn helpers it calls are tested where they are built.
#include "effects/machinery/animator.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "combat/arrows.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orv::effects {
namespace {

// Runs monster swings tick by tick and compares their sprites, joints, queued effects, sounds and
// arrows with exact values. Most tests build a swing effect by hand in a Rig and either run the
// whole step or call the series spawner with a prepared AttackFrame. Where a value is random, the
// test looks ahead at the generator just before the tick and works out the same formula. The last
// test instead lets the animator drive a spawned swing from its first tick to its end. Within a
// Rig, scene entries and queued effects pile up from tick to tick, so a count covers everything up
// to that point.
constexpr float kEps = 1e-3f;
// All three coordinates differ and none is zero, so a mixed-up axis or a forgotten anchor shows in
// the result.
const glm::vec3 kAt{1000.0f, 2000.0f, 50.0f};

void expect_near(glm::vec3 got, glm::vec3 want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// The next n draws of the shared generator, leaving it where it was.
std::vector<float> next_draws(int n) {
  // Call this directly before the tick under test: u[i] is then the i-th draw that tick makes. A
  // draw made in between, or a new order of draws inside the step, shifts all the expected values.
  const std::uint32_t state = shared_rng_state();
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(fx_rand_unit());
  shared_rng_reset(state);
  return out;
}

struct Sound {
  std::string path;
  glm::vec3 at;
};

// A world with just what a swing step needs, along with the state that has to outlive a tick. The
// Fx under test stays outside the world, in the test's own variable; `self` is only an entity with
// a transform that stands in for it.
struct Rig {
  engine::World world;
  Quake quake;
  std::unordered_set<engine::Entity> buffed;
  engine::Entity self;
  // A copy of the pass from the latest tick, kept so that a test can see whether the step asked to
  // end the effect.
  FxPass last_pass;

  Rig() {
    world.insert_resource(Scene{});
    world.add_message<audio::SfxAt>();
    self = world.spawn(engine::Transform::from_translation(kAt));
    // Each Rig starts the shared generator afresh, so a test that wants another state must set it
    // after building the Rig.
    shared_rng_reset();
  }
  Scene& scene() { return world.resource_mut<Scene>(); }

  // Every cell has the same height, so the ground is at `height` wherever an effect lands; the map
  // number decides whether the event-map series applies.
  void add_flat_map(std::uint16_t number, float height) {
    world::TerrainMap map;
    map.terrain.heights.assign(terrain::kCells, height);
    map.record.map = number;
    world.insert_resource(std::move(map));
  }

  // Monster, target and attack action travel inside the kind part at fixed places. Age and life
  // are left for tick() to set, and a test that spawns the effect itself has to set the life.
  Fx swing(std::uint16_t monster, std::optional<engine::Entity> owner = std::nullopt,
           std::optional<engine::Entity> target = std::nullopt, std::int64_t action = 0) {
    Fx fx;
    fx.part = KindPart::of(FxKind::MonsterAttack);
    fx.part.set<std::uint16_t>(kAttackMonsterAt, monster);
    fx.part.set_entity(kAttackTargetAt, target);
    fx.part.set<std::int64_t>(kAttackActionAt, action);
    fx.owner = owner;
    fx.pos = kAt;
    fx.dir = {0.0f, -1.0f, 0.0f};
    return fx;
  }

  // Runs `body` as one tick of the effect at `age` and applies its commands.
  void tick(Fx& fx, std::int32_t age, const std::function<void(FxFrame&, FxStep&)>& body) {
    fx.age = age;
    // Life runs out together with age: age 13 leaves 1, and age 14 leaves 0, the swing's last
    // tick.
    fx.life = 14 - age;
    // The swing thus began at tick 100, and the age can be read back from the scene's tick: age 1
    // is tick 101.
    scene().current_tick = 100 + static_cast<std::uint32_t>(age);
    FxPass pass;
    pass.life = fx.life;
    // A fixed draw makes values taken from the pass predictable without looking at the generator.
    pass.draw = 1234;
    if (fx.owner) {
      // An owner without a transform counts as not found, and the pass then has no owner position.
      if (const auto* t = world.get<engine::Transform>(*fx.owner)) {
        pass.owner_found = true;
        pass.owner_pos = t->translation;
      }
    }
    FxContext ctx = fx_context(world, nullptr);
    FxFrame frame{ctx, quake, buffed, std::nullopt};
    FxStep step{self, fx, nullptr, nullptr, pass};
    body(frame, step);
    // Effects and arrows are spawned through commands and can be queried only after this flush.
    world.flush();
    last_pass = pass;
  }

  // One tick of the whole step; the owner's last skill, when given, was used at the swing's start.
  void step(Fx& fx, std::int32_t age, std::optional<std::uint16_t> skill = std::nullopt) {
    std::optional<LastSkill> entry;
    // Used at tick 100, where the swing begins, the skill is recent at every age, so a case can
    // switch it on or off just by passing it.
    if (skill) entry = LastSkill{*skill, 100};
    tick(fx, age, [&](FxFrame& f, FxStep& s) { step_monster_attack_with(f, s, entry); });
  }

  // The result comes in query order. Tests that need the first one spawned sort by entity index,
  // which in these fresh worlds follows the order of spawning.
  std::vector<std::pair<engine::Entity, Fx>> queued(FxKind kind) {
    std::vector<std::pair<engine::Entity, Fx>> out;
    for (auto [e, fx] : world.query<const Fx>())
      if (fx.kind() == kind) out.emplace_back(e, fx);
    return out;
  }
  std::size_t queued_count() { return world.count<Fx>(); }
  // Reading takes the messages in: a later call is expected to bring only newer sounds. The
  // twister test uses this to drop the sounds of an earlier tick, so ask for only one name per
  // tick.
  std::vector<Sound> sounds() {
    std::vector<Sound> out;
    for (const auto& s : world.read<audio::SfxAt>()) out.push_back({s.path, s.at});
    return out;
  }
  std::size_t sounds_named(const std::string& path) {
    const auto all = sounds();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const Sound& s) { return s.path == path; }));
  }
  std::vector<combat::Arrow> arrows() {
    std::vector<combat::Arrow> out;
    for (auto [e, a] : world.query<const combat::Arrow>()) out.push_back(a);
    return out;
  }
};

// The frame for the series and boss tests: anchor kAt, facing along dir.
AttackFrame frame_of(std::uint16_t monster, glm::vec3 dir, std::optional<std::uint16_t> skill = std::nullopt,
                     std::int64_t action = 0) {
  // Builds by hand what the whole step would work out from the owner, so that the series can be
  // tested alone. The target fields stay empty, and tests fill them in as needed.
  AttackFrame swing;
  swing.monster = monster;
  swing.anchor = kAt;
  // The unturned facing is -y, and this is the turn from there to `dir`. glm::rotation expects
  // unit vectors, hence the normalize.
  swing.facing = glm::rotation(glm::vec3(0.0f, -1.0f, 0.0f), glm::normalize(dir));
  swing.skill = skill;
  // Skill 50 marks a charged swing; an empty skill compares unequal and leaves it uncharged.
  swing.charged = skill == std::uint16_t{50};
  swing.action = action;
  return swing;
}

// ---- the tick's frame

TEST(MonsterAttackFrame, FacesTheOwnersWayNotesTheAttackActionAndKeepsItsKindPart) {
  // Direction and action follow the owner only when it has a model; otherwise both keep what the
  // swing started with. In this table action 4 is noted, while action 5 is not an attack and
  // leaves the 3 from the start.
  struct Case {
    const char* name;
    bool owner;
    bool model;
    glm::quat rotation;
    std::size_t action;
    glm::vec3 want_dir;
    std::int64_t want_action;
  };
  // A unit vector that no turned owner in the table gives, so a direction that was left alone can
  // be told from one that was set.
  const glm::vec3 start_dir{0.6f, 0.8f, 0.0f};
  const std::vector<Case> cases = {
      {"turned a quarter", true, true, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), 4, {1, 0, 0}, 4},
      {"facing straight down", true, true, glm::quat(0.5f, 0.5f, 0.5f, 0.5f), 5, {0, -1, 0}, 3},
      {"owner without a model", true, false, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), 4, start_dir, 3},
      {"no owner", false, false, glm::quat(1, 0, 0, 0), 4, start_dir, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    std::optional<engine::Entity> owner;
    if (c.owner) {
      engine::Transform t = engine::Transform::from_translation(kAt);
      t.rotation = c.rotation;
      // Only the Animated component separates these owners; the rotation is there in both cases.
      if (c.model) {
        assets::Animated model;
        model.action = c.action;
        owner = rig.world.spawn(t, std::move(model));
      } else {
        owner = rig.world.spawn(t);
      }
    }
    const engine::Entity target = rig.world.spawn(engine::Transform::from_translation({0, 0, 0}));
    Fx fx = rig.swing(1165, owner, target, 3);
    fx.dir = start_dir;
    rig.step(fx, 3);
    // A quarter turn about z takes (0, -1, 0) to (1, 0, 0). The quaternion of four halves takes it
    // to (0, 0, -1), which has no direction on the ground, so the default -y is used.
    expect_near(fx.dir, c.want_dir);
    EXPECT_EQ(fx.part.kind(), FxKind::MonsterAttack);
    // Rewriting the action must not disturb its neighbours in the kind part, so kind, monster and
    // target are read back too.
    EXPECT_EQ(fx.part.get<std::uint16_t>(kAttackMonsterAt), 1165);
    EXPECT_EQ(fx.part.entity(kAttackTargetAt), target);
    EXPECT_EQ(fx.part.get<std::int64_t>(kAttackActionAt), c.want_action);
    EXPECT_FALSE(rig.last_pass.end);
  }
}

// At age 14 the life is 14 - 14 = 0, and the step must ask for the effect to end.
TEST(MonsterAttackFrame, EndsWhenItsLifeIsOut) {
  Rig rig;
  Fx fx = rig.swing(1);
  rig.step(fx, 14);
  EXPECT_TRUE(rig.last_pass.end);
}

// The rule is used + 2 >= tick - age in unsigned 32-bit arithmetic. For 93, 100 and 5 that is 95
// >= 95. Near the wrap it is a plain comparison: in the last case 2 is set against 0xFFFFFFFE, so
// the skill is not recent.
TEST(MonsterAttackFrame, SkillIsRecentFromTwoTicksBeforeTheSwingBegan) {
  struct Case {
    std::uint32_t used;
    std::uint32_t tick;
    std::int32_t age;
    bool recent;
  };
  const std::vector<Case> cases = {
      {93, 100, 5, true},                 // 95 >= 95
      {92, 100, 5, false},                // 94 < 95: older than the swing
      {200, 100, 5, true},                // a later use counts
      {0xFFFFFFFCu, 3, 5, true},          // both sides wrapped: 0xFFFFFFFE >= 0xFFFFFFFE
      {0, 3, 5, false},                   // the swing began before the counter wrapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.used << " " << c.tick << " " << c.age);
    const auto s = recent_skill(LastSkill{17, c.used}, c.tick, c.age);
    EXPECT_EQ(s.has_value(), c.recent);
    if (c.recent) {
      EXPECT_EQ(*s, 17);
    }
  }
  // Without a last skill there is nothing to compare, and the result is empty.
  EXPECT_FALSE(recent_skill(std::nullopt, 100, 1));
}

TEST(MonsterAttackFrame, ChargedFireRingNeedsAnOwnerAndUsesTheTicksDraw) {
  {
    Rig rig;  // a last skill without an owner is never read
    Fx fx = rig.swing(35);
    rig.step(fx, 1, 50);
    EXPECT_TRUE(rig.scene().sprites.empty());
  }
  Rig rig;
  // The owner stands 10 away from the effect's own position, which shows that the flames start at
  // the owner.
  const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt + glm::vec3(10, 0, 0)));
  Fx fx = rig.swing(35, owner);
  // The first flame takes its speed, size and angle from these three draws, in that order.
  const auto u = next_draws(3);
  rig.step(fx, 1, 50);
  const Scene& scene = rig.scene();
  // Eighteen flames at steps of 20 degrees close the full circle.
  ASSERT_EQ(scene.sprites.size(), 18u);
  // The brightness comes from the pass's draw, not from the generator: 0.7 + 0.3 * 0.1234 is about
  // 0.737.
  const float c = 0.7f + 0.3f * (1234 % 10000) / 10000.0f;
  const Sprite& first = scene.sprites[0];
  EXPECT_EQ(first.texture, "Effect/Fire01.OZJ");
  expect_near(first.pos, kAt + glm::vec3(10, 0, 0));
  expect_near(first.velocity, (3.2f + 1.5f * u[0]) * glm::vec3(0, -1, 0));
  EXPECT_NEAR(first.size, 1.28f + 0.63f * u[1], kEps);
  EXPECT_NEAR(first.angle, 360.0f * u[2], 0.01f);
  expect_near(first.colour, {c, 0.1f * c, 0.0f});
  EXPECT_NEAR(first.rise_accel, 0.04f, kEps);
  // The tenth flame flies out at 180 degrees.
  EXPECT_GT(scene.sprites[9].velocity.y, 0.0f);
  ASSERT_EQ(scene.ground_lights.size(), 1u);
  EXPECT_EQ(scene.ground_lights[0].tick, 101u);
  EXPECT_EQ(rig.sounds_named("Sound/eMeteorite.wav"), 1u);
  // Not at the other ticks.
  rig.step(fx, 2, 50);
  // The count is still 18, so the tick at age 2 added no flames.
  EXPECT_EQ(rig.scene().sprites.size(), 18u);
}

// ---- the event-map series

TEST(MonsterAttackSeries, LowRanksRingTheirVictimAtTheHit) {
  for (const bool with_target : {false, true}) {
    SCOPED_TRACE(with_target);
    Rig rig;
    const glm::vec3 victim{1500.0f, 2500.0f, 30.0f};
    const engine::Entity target = rig.world.spawn(engine::Transform::from_translation(victim));
    // Moving the effect's entity by (5, 5, 0) separates it from the anchor: without a target the
    // ring must appear over the entity, not over kAt.
    rig.world.get_mut<engine::Transform>(rig.self)->translation = kAt + glm::vec3(5, 5, 0);
    Fx fx = rig.swing(150, std::nullopt, with_target ? std::optional(target) : std::nullopt);
    AttackFrame swing = frame_of(150, fx.dir);
    // The series reads the victim's place from the frame, so it is given here; the target in the
    // effect alone would not be enough.
    if (with_target) swing.target_at = victim;
    rig.tick(fx, 13, [&](FxFrame& f, FxStep& s) { spawn_series_attack(f, s, swing, 2); });
    // Age 13 is one tick before the hit, and the ring must not show yet.
    EXPECT_TRUE(rig.scene().sprites.empty());
    const float u = next_draws(1)[0];
    rig.tick(fx, 14, [&](FxFrame& f, FxStep& s) { spawn_series_attack(f, s, swing, 2); });
    ASSERT_EQ(rig.scene().sprites.size(), 1u);
    const Sprite& ring = rig.scene().sprites[0];
    EXPECT_EQ(ring.texture, "Effect/ring.OZJ");
    EXPECT_EQ(ring.life, 15);
    EXPECT_EQ(ring.size_mode, 2);
    EXPECT_NEAR(ring.angle, 360.0f * u, 0.01f);
    // The ring hangs 150 above the victim at (1500, 2500, 180), or above the entity at (1005,
    // 2005, 200) when there is no victim.
    expect_near(ring.pos, (with_target ? victim : kAt + glm::vec3(5, 5, 0)) + glm::vec3(0, 0, 150));
  }
}

// These ranks strike at age 13, a tick before the ring of the low ranks. Action 3 burns, action 4
// leaves rank 7 with nothing, and rank 5 has no inferno at all.
TEST(MonsterAttackSeries, InfernosBurnAtTheHitUnlessTheSecondAttackIsPlayed) {
  struct Case {
    std::uint8_t rank;
    std::int64_t action;
    std::vector<std::pair<FxKind, std::uint8_t>> want;  // kind and sub flag
  };
  const std::vector<Case> cases = {
      {6, 3, {{FxKind::RisingSpinModel, 0}, {FxKind::FlameRing, 1}}},
      {7, 3, {{FxKind::FlareScorch, 0}, {FxKind::FlameRing, 0}}},
      {7, 4, {}},
      {5, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.rank) << " " << c.action);
    Rig rig;
    Fx fx = rig.swing(150);
    fx.dir = {1, 0, 0};
    const AttackFrame swing = frame_of(150, fx.dir, std::nullopt, c.action);
    rig.tick(fx, 13, [&](FxFrame& f, FxStep& s) { spawn_series_attack(f, s, swing, c.rank); });
    std::vector<std::pair<FxKind, std::uint8_t>> got;
    for (auto [e, q] : rig.world.query<const Fx>()) got.emplace_back(q.kind(), q.part.sub());
    // Both lists are sorted, because the order in which the query gives the effects is not what is
    // being tested.
    std::sort(got.begin(), got.end());
    auto want = c.want;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    for (auto [e, q] : rig.world.query<const Fx>()) {
      expect_near(q.pos, kAt);
      const bool scorch = q.kind() == FxKind::FlareScorch;
      // The scorch lies unturned on the ground; the other effects take over the swing's facing, +x
      // here.
      expect_near(q.dir, scorch ? glm::vec3(0, -1, 0) : glm::vec3(1, 0, 0));
      EXPECT_EQ(q.life, q.kind() == FxKind::FlameRing ? 10 : 15);
    }
  }
}

// Rank 1 goes by the action and adds a sky bolt to the blow when action 4 plays. Rank 4 goes by
// the skill: 17 gives a blow alone, 16 nothing.
TEST(MonsterAttackSeries, GroundBreakLandsAheadOfTheSwingWithItsBasePoint) {
  struct Case {
    std::uint8_t rank;
    std::int64_t action;
    std::optional<std::uint16_t> skill;
    std::size_t bolts;
    std::size_t blows;
  };
  const std::vector<Case> cases = {
      {1, 4, std::nullopt, 1, 1},
      {1, 3, std::nullopt, 0, 0},
      {4, 0, 17, 0, 1},
      {4, 0, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.rank));
    Rig rig;
    Fx fx = rig.swing(150);
    fx.dir = {1, 0, 0};
    const AttackFrame swing = frame_of(150, fx.dir, c.skill, c.action);
    rig.tick(fx, 14, [&](FxFrame& f, FxStep& s) { spawn_series_attack(f, s, swing, c.rank); });
    // The spot is 25 ahead along the facing and 80 below the anchor: (1025, 2000, -30).
    const glm::vec3 ahead = kAt + glm::vec3(25, 0, -80);
    const auto blows = rig.queued(FxKind::RageBlow);
    ASSERT_EQ(blows.size(), c.blows);
    for (const auto& [e, blow] : blows) {
      EXPECT_EQ(blow.part.sub(), 1);
      EXPECT_EQ(blow.life, 20);
      expect_near(blow.pos, ahead);
      ASSERT_NE(rig.world.get<Fall>(e), nullptr);
      // For this effect Fall does not hold a speed: its vector carries the anchor as the blow's
      // base point.
      expect_near(rig.world.get<Fall>(e)->v, kAt);
    }
    const auto bolts = rig.queued(FxKind::SkyBolt);
    ASSERT_EQ(bolts.size(), c.bolts);
    for (const auto& [e, bolt] : bolts) expect_near(bolt.pos, ahead);
  }
}

// The target entity exists in both rounds, but is handed to the swing in only one, so the flares
// must depend on what the swing was given.
TEST(MonsterAttackSeries, RankFiveSendsThreeSeekingFlaresOnlyAtAGivenTarget) {
  for (const bool with_target : {true, false}) {
    SCOPED_TRACE(with_target);
    Rig rig;
    const engine::Entity target = rig.world.spawn(engine::Transform::from_translation({0, 0, 0}));
    Fx fx = rig.swing(150, std::nullopt, with_target ? std::optional(target) : std::nullopt);
    fx.dir = {0, -1, 0};
    AttackFrame swing = frame_of(150, fx.dir, 17);
    if (with_target) swing.target = target;
    rig.tick(fx, 14, [&](FxFrame& f, FxStep& s) { spawn_series_attack(f, s, swing, 5); });
    const auto& joints = rig.scene().joints;
    ASSERT_EQ(joints.size(), with_target ? 3u : 0u);
    // The three flares leave in this order, turned about z by these degrees from the facing.
    const float turns[] = {0.0f, -30.0f, -15.0f};
    for (std::size_t i = 0; i < joints.size(); ++i) {
      const Joint& j = joints[i];
      EXPECT_EQ(j.kind, JointKind::Swirl);
      EXPECT_EQ(j.target, target);
      EXPECT_EQ(j.params[0], 0.0f);
      EXPECT_EQ(j.params[3], 150.0f);
      EXPECT_TRUE(j.fade);
      EXPECT_EQ(j.fade_start, 15);
      EXPECT_EQ(j.life, 50);
      EXPECT_EQ(j.max_points, 16u);
      EXPECT_EQ(j.colour_mode, 3);
      expect_near(j.head, kAt + glm::vec3(0, 0, 100));  // no model: 100 above the anchor
      // turn_about_z also serves as the yardstick here, so this checks which angle is used rather
      // than the turning itself.
      expect_near(j.direction, turn_about_z({0, -1, 0}, turns[i]));
    }
  }
}

// ---- the bosses' skills

TEST(MonsterAttackBoss, SkullsComeInBothHitTicksWithTheirTailsAndOwner) {
  Rig rig;
  const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
  Fx fx = rig.swing(160, owner);
  const AttackFrame swing = frame_of(160, fx.dir, 55);
  // Age 12 is too early. Ages 13 and 14 bring three skulls each, which makes 6, and two tails for
  // each skull, which makes 12 joints.
  for (const int age : {12, 13, 14}) {
    rig.tick(fx, age, [&](FxFrame& f, FxStep& s) { spawn_series_attack(f, s, swing, 8); });
  }
  const auto skulls = rig.queued(FxKind::Xelvorn);
  ASSERT_EQ(skulls.size(), 6u);
  const auto& joints = rig.scene().joints;
  ASSERT_EQ(joints.size(), 12u);
  std::vector<float> angles;
  for (const auto& [e, skull] : skulls) {
    EXPECT_EQ(skull.life, 49);
    // The skull's own owner field stays empty; the boss is kept inside the kind part instead, at
    // offset 40.
    EXPECT_FALSE(skull.owner);
    expect_near(skull.pos, kAt + glm::vec3(0, 0, 200));
    EXPECT_EQ(skull.part.entity(40), owner);
    angles.push_back(skull.part.f32(12));
    // The skull knows its tails only by joint id, at offsets 28 and 32, so the ids are looked up
    // in the scene to prove that they point to real joints.
    const std::uint32_t first = skull.part.u32(28);
    const std::uint32_t second = skull.part.u32(32);
    const auto find = [&](std::uint32_t id) {
      return std::find_if(joints.begin(), joints.end(), [&](const Joint& j) { return j.id == id; });
    };
    ASSERT_NE(find(first), joints.end());
    ASSERT_NE(find(second), joints.end());
    EXPECT_EQ(find(first)->max_points, 5u);
    EXPECT_EQ(find(second)->max_points, 8u);
    expect_near(find(first)->head, kAt + glm::vec3(0, 0, 200));
  }
  std::sort(angles.begin(), angles.end());
  // Each tick spreads its three skulls 120 degrees apart from the same start, so every angle turns
  // up twice.
  EXPECT_EQ(angles, (std::vector<float>{0, 0, 120, 120, 240, 240}));
  EXPECT_EQ(rig.sounds_named("Sound/eSkull.wav"), 2u);
}

// Only the first of the five stars is worked out from the draws: one for the place on the ring,
// one for the height, one for the slant and one for the speed.
TEST(MonsterAttackBoss, PoisonStarsFallFromARingOfFiveInDrawOrder) {
  Rig rig;
  const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
  Fx fx = rig.swing(160, owner);
  const AttackFrame swing = frame_of(160, fx.dir, 1);
  const auto u = next_draws(16);
  rig.tick(fx, 13, [&](FxFrame& f, FxStep& s) { spawn_series_attack(f, s, swing, 7); });
  auto stars = rig.queued(FxKind::PoisonBlast);
  ASSERT_EQ(stars.size(), 5u);
  // The lowest entity index is the star spawned first, which is the one that used the first draws.
  std::sort(stars.begin(), stars.end(), [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
  const auto& [e, star] = stars[0];
  EXPECT_EQ(star.part.sub(), 1);
  expect_near(star.part.vec3(4), {0.1f, 1.0f, 0.0f});
  EXPECT_EQ(star.life, 40);
  const float psi = glm::radians(72.0f + 360.0f * u[0]);
  // With draws of 0 the star would start at 72 degrees on a circle of 300, about (-285, 93) from
  // the anchor and 500 above it. The height draw adds up to 300.
  expect_near(star.pos, {kAt.x - 300.0f * std::sin(psi), kAt.y + 300.0f * std::cos(psi), kAt.z + 500 + 300 * u[1]}, 0.05f);
  const float a = glm::radians(5.0f + 4.0f * u[2]);
  const float d = 50.0f + 50.0f * u[3];
  ASSERT_NE(rig.world.get<Fall>(e), nullptr);
  // The star falls at 50 to 100 a tick, leaning 5 to 9 degrees from straight down towards -x.
  expect_near(rig.world.get<Fall>(e)->v, {-d * std::sin(a), 0.0f, -d * std::cos(a)});
  ASSERT_NE(rig.world.get<Trail>(e), nullptr);
  const auto& joints = rig.scene().joints;
  ASSERT_EQ(joints.size(), 5u);
  // The star and its trail are tied by joint id; the first star must hold the first joint.
  EXPECT_EQ(rig.world.get<Trail>(e)->joint, joints[0].id);
  expect_near(joints[0].head, star.pos);
  EXPECT_EQ(joints[0].max_points, 20u);
  EXPECT_EQ(rig.sounds_named("Sound/eGreatPoison.wav"), 1u);
}

// Both hit ticks are run, yet only one shield may be listed. Skill 201 raises the magic kind (1)
// and 202 the other (0); without an owner there is nobody to shield.
TEST(MonsterAttackBoss, ShieldsRaiseOnceAndOnlyWithAnOwner) {
  struct Case {
    std::uint16_t skill;
    bool owner;
    std::vector<std::uint8_t> magic;
  };
  const std::vector<Case> cases = {{201, true, {1}}, {202, true, {0}}, {201, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    Rig rig;
    std::optional<engine::Entity> owner;
    if (c.owner) owner = rig.world.spawn(engine::Transform::from_translation(kAt));
    Fx fx = rig.swing(160, owner);
    const AttackFrame swing = frame_of(160, fx.dir, c.skill);
    for (const int age : {13, 14}) rig.tick(fx, age, [&](FxFrame& f, FxStep& s) { spawn_series_attack(f, s, swing, 7); });
    std::vector<std::uint8_t> magic;
    // The list may not exist when no shield was raised, so a missing resource counts as an empty
    // one.
    if (const auto* shields = rig.world.get_resource<BossShields>()) {
      for (const BossShield& s : shields->list) {
        EXPECT_EQ(s.owner, *owner);
        magic.push_back(s.magic);
      }
    }
    EXPECT_EQ(magic, c.magic);
    EXPECT_EQ(rig.sounds_named("Sound/eGreatShield.wav"), c.magic.size());
  }
}

// Unlike the shields, the circle and its storm come at age 13 and again at 14, hence two of each.
TEST(MonsterAttackBoss, SummonCircleCallsItsStormTwice) {
  Rig rig;
  const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
  Fx fx = rig.swing(160, owner);
  const AttackFrame swing = frame_of(160, fx.dir, 200);
  for (const int age : {13, 14}) rig.tick(fx, age, [&](FxFrame& f, FxStep& s) { spawn_series_attack(f, s, swing, 8); });
  const auto fades = rig.queued(FxKind::FadeInOutModel);
  const auto storms = rig.queued(FxKind::ThunderStorm);
  ASSERT_EQ(fades.size(), 2u);
  ASSERT_EQ(storms.size(), 2u);
  EXPECT_EQ(fades[0].second.life, 30);
  EXPECT_EQ(fades[0].second.part.sub(), 1);
  EXPECT_EQ(storms[0].second.life, 20);
  EXPECT_EQ(storms[0].second.part.sub(), 1);
}

// ---- the effects by monster number

TEST(MonsterAttackNumbers, BombArrowsFanFromTheFacing) {
  struct Case {
    std::uint16_t monster;
    std::optional<std::uint16_t> skill;
    std::vector<float> angles;
  };
  // Monster 57 shoots a fan of three and 54 a single arrow. Monster 151 goes by its skill: none
  // with 24, one with 17.
  const std::vector<Case> cases = {{57, std::nullopt, {0, 20, -20}}, {54, std::nullopt, {0}}, {151, 24, {}}, {151, 17, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.monster);
    Rig rig;
    const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
    Fx fx = rig.swing(c.monster, owner);
    rig.step(fx, 1, c.skill);
    // The second tick must add nothing, since the size check below counts the arrows of both.
    rig.step(fx, 2, c.skill);
    const auto arrows = rig.arrows();
    ASSERT_EQ(arrows.size(), c.angles.size());
    for (std::size_t i = 0; i < arrows.size(); ++i) {
      const float a = glm::radians(c.angles[i]);
      // This turns -y by the angle: 0 degrees gives (0, -1), and 20 degrees gives about (0.34,
      // -0.94).
      EXPECT_NEAR(arrows[i].direction.x, std::sin(a), kEps);
      EXPECT_NEAR(arrows[i].direction.y, -std::cos(a), kEps);
      EXPECT_EQ(arrows[i].model, combat::kBombArrow);
      EXPECT_EQ(arrows[i].shooter, owner);
    }
  }
}

// The target lies (300, 400) away, a distance of 500, so the direction is (0.6, 0.8). Monster 173
// without a target shoots along its facing. Monster 164 does not shoot at age 8, and 163 not yet
// at age 7.
TEST(MonsterAttackNumbers, CastleArchersShootAtTheirTargetOnTickEight) {
  struct Case {
    std::uint16_t monster;
    std::int32_t age;
    bool target;
    std::optional<glm::vec2> want;
  };
  const std::vector<Case> cases = {
      {163, 8, true, glm::vec2(0.6f, 0.8f)},
      {173, 8, false, glm::vec2(0.0f, -1.0f)},
      {164, 8, true, std::nullopt},
      {163, 7, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.monster << " " << c.age);
    Rig rig;
    const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
    const engine::Entity target = rig.world.spawn(engine::Transform::from_translation(kAt + glm::vec3(300, 400, 0)));
    Fx fx = rig.swing(c.monster, owner, c.target ? std::optional(target) : std::nullopt);
    rig.step(fx, c.age, 17);
    const auto arrows = rig.arrows();
    ASSERT_EQ(arrows.size(), c.want ? 1u : 0u);
    if (c.want) {
      EXPECT_NEAR(arrows[0].direction.x, c.want->x, kEps);
      EXPECT_NEAR(arrows[0].direction.y, c.want->y, kEps);
      EXPECT_EQ(arrows[0].model, combat::kCarowArrow);
    }
  }
}

TEST(MonsterAttackNumbers, BleedingMonsterDripsEveryTickInDrawOrder) {
  Rig rig;
  Fx fx = rig.swing(45);
  for (int age = 1; age <= 14; ++age) {
    // The generator has moved on with the last tick, so the draws are looked up afresh for every
    // age.
    const auto u = next_draws(9);
    const std::size_t before = rig.scene().sprites.size();
    rig.step(fx, age);
    ASSERT_EQ(rig.scene().sprites.size(), before + 8);
    // Only the tick's first drop and first blood sprite are compared with the draws; the other six
    // of its eight sprites are covered by the count.
    const Sprite& drop = rig.scene().sprites[before];
    const Sprite& blood = rig.scene().sprites[before + 1];
    EXPECT_EQ(drop.texture, "Object8/drop01.OZJ");
    expect_near(drop.pos, kAt + glm::vec3(0, 0, 100));  // no model: 100 above the anchor
    // The draw is cut down to whole ticks: 0.57 gives floor(35.7) = 35.
    EXPECT_EQ(drop.life, static_cast<int>(std::floor(30 + 10 * u[3])));
    expect_near(drop.velocity, {4 * u[4] - 2, 4 * u[5] - 2, 0.5f + 0.5f * u[6]});
    EXPECT_NEAR(drop.size, 0.12f + 0.15f * u[7], kEps);
    EXPECT_EQ(blood.texture, "Effect/blood.OZT");
    EXPECT_NEAR(blood.size, 0.4f + 0.2f * u[8], kEps);
    EXPECT_EQ(blood.blend, 2);
  }
}

TEST(MonsterAttackNumbers, SparkLinesComeEveryFifthTickAndFanOutWhenCharged) {
  Rig rig;
  const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
  Fx fx = rig.swing(49, owner);
  std::vector<int> ticks;
  for (int age = 1; age <= 14; ++age) {
    const std::size_t before = rig.queued(FxKind::LightLine).size();
    rig.step(fx, age);
    // Earlier lines are still queued, so a tick counts as active when the number grows, not when
    // it is above zero.
    if (rig.queued(FxKind::LightLine).size() > before) ticks.push_back(age);
  }
  EXPECT_EQ(ticks, (std::vector<int>{1, 6, 11}));
  // Three active ticks with 20 sprites each make 60; the charged swing below lays 10 lines in one
  // tick and so 200.
  EXPECT_EQ(rig.scene().sprites.size(), 60u);

  Rig charged;
  const engine::Entity caster = charged.world.spawn(engine::Transform::from_translation(kAt));
  Fx fan = charged.swing(49, caster);
  charged.step(fan, 1, 50);
  EXPECT_EQ(charged.scene().sprites.size(), 200u);
  auto lines = charged.queued(FxKind::LightLine);
  ASSERT_EQ(lines.size(), 10u);
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
  expect_near(lines[1].second.pos, kAt + glm::vec3(0, 0, 50));
  expect_near(lines[1].second.dir, turn_about_z({0, -1, 0}, 60.0f));
  expect_near(lines[1].second.part.vec3(4), {0.5f, 0.7f, 1.0f});
  // Sprites 0 to 19 belong to the first line, so number 21 is the second sprite of the second
  // line: one step of 50 along its direction.
  expect_near(charged.scene().sprites[21].pos, kAt + glm::vec3(0, 0, 50) + 50.0f * turn_about_z({0, -1, 0}, 60.0f));
}

TEST(MonsterAttackNumbers, FrostShowerFallsAheadWithoutATarget) {
  Rig rig;
  Fx fx = rig.swing(70);
  fx.dir = {1, 0, 0};
  rig.step(fx, 4);
  EXPECT_EQ(rig.queued_count(), 0u);
  // Looked up after the tick at age 4, directly before the one that spawns the balls.
  const auto u = next_draws(5);
  rig.step(fx, 5);
  auto balls = rig.queued(FxKind::FrostBlast);
  ASSERT_EQ(balls.size(), 20u);
  // With no target, the shower is centred 200 ahead of the swing, at (1200, 2000, 50).
  const glm::vec3 centre = kAt + glm::vec3(200, 0, 0);
  std::sort(balls.begin(), balls.end(), [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
  for (const auto& [e, ball] : balls) {
    EXPECT_GE(ball.pos.x - centre.x, 0.0f);
    EXPECT_LE(ball.pos.x - centre.x, 200.0f);
    EXPECT_GE(ball.pos.y - centre.y, -100.0f);
    EXPECT_LE(ball.pos.y - centre.y, 100.0f);
    EXPECT_GE(ball.pos.z - centre.z, 500.0f);
    EXPECT_LE(ball.pos.z - centre.z, 700.0f);
    ASSERT_NE(rig.world.get<Fall>(e), nullptr);
    EXPECT_LE(rig.world.get<Fall>(e)->v.z, -30.0f);
  }
  const auto& [first_e, first] = balls[0];
  // The first ball starts at the lowest height, 500 above the centre; the third draw has no part
  // in the values checked here.
  expect_near(first.pos, {centre.x + 200 * u[0], centre.y + 200 * u[1] - 100, centre.z + 500});
  // The life is a whole number from 15 up: a draw of 0.5 gives 22.
  EXPECT_EQ(first.life, static_cast<int>(std::floor(15 + 14 * u[3])));
  EXPECT_NEAR(rig.world.get<Fall>(first_e)->v.z, -(30 + 30 * u[4]), kEps);
  const auto sounds = rig.sounds();
  ASSERT_EQ(sounds.size(), 1u);
  // The single sound comes from the centre of the shower, not from the monster.
  expect_near(sounds[0].at, centre);
}

TEST(MonsterAttackNumbers, SeekingFlaresNeedTheSkillAndATarget) {
  for (const bool with_target : {true, false}) {
    SCOPED_TRACE(with_target);
    Rig rig;
    const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
    const engine::Entity target = rig.world.spawn(engine::Transform::from_translation({0, 0, 0}));
    Fx fx = rig.swing(69, owner, with_target ? std::optional(target) : std::nullopt);
    const auto u = next_draws(2);
    rig.step(fx, 1, 17);
    const auto& joints = rig.scene().joints;
    // All four flares come in one tick; without a target the skill alone gives none.
    ASSERT_EQ(joints.size(), with_target ? 4u : 0u);
    if (!with_target) continue;
    const Joint& j = joints[0];
    EXPECT_EQ(j.kind, JointKind::Wisp);
    // The first draw is cut to a whole slowness, and that one number goes into both the parameter
    // and the life: 0.37 gives 3 and a life of 33.
    const int slowness = static_cast<int>(std::floor(10 * u[0]));
    EXPECT_EQ(j.params[3], std::floor(10000 * u[1]));
    EXPECT_EQ(j.params[4], static_cast<float>(slowness));
    EXPECT_EQ(j.life, 30 + slowness);
    expect_near({j.params[0], j.params[1], j.params[2]}, kAt);
    EXPECT_EQ(j.target, target);
  }
}

TEST(MonsterAttackNumbers, DarkPhoenixSpiritsAndLightning) {
  struct Case {
    const char* name;
    std::int32_t age;
    std::optional<std::uint16_t> skill;
    std::size_t joints;
    JointKind kind;
    float width;
  };
  // A charged swing sends 40 spirits at age 2 and none at age 3. Lightning needs a skill that is
  // not the charge and starts at age 8: age 7 is too early, and without a skill even age 14 gives
  // none.
  const std::vector<Case> cases = {
      {"charged spirits", 2, 50, 40, JointKind::Straight, 50.0f},
      {"charged, off tick", 3, 50, 0, JointKind::Straight, 0.0f},
      {"weapon lightning", 8, 3, 4, JointKind::Bolt, 80.0f},
      {"too early", 7, 3, 0, JointKind::Bolt, 0.0f},
      {"no skill", 14, std::nullopt, 0, JointKind::Bolt, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own Rig, so the joint count belongs to this single tick.
    Rig rig;
    const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
    const glm::vec3 victim{500, 600, 20};
    const engine::Entity target = rig.world.spawn(engine::Transform::from_translation(victim));
    Fx fx = rig.swing(77, owner, target);
    rig.step(fx, c.age, c.skill);
    const auto& joints = rig.scene().joints;
    ASSERT_EQ(joints.size(), c.joints);
    for (const Joint& j : joints) {
      EXPECT_EQ(j.kind, c.kind);
      EXPECT_EQ(j.width, c.width);
      if (c.kind == JointKind::Straight) {
        EXPECT_EQ(j.speed, 140.0f);
        continue;
      }
      expect_near(j.head, kAt + glm::vec3(0, 0, 150));  // no weapon part: 150 above the anchor
      // The bolt aims 80 above the victim's feet: (500, 600, 100).
      expect_near({j.params[0], j.params[1], j.params[2]}, victim + glm::vec3(0, 0, 80));
      EXPECT_NEAR(j.params[3], 512.0f / 80.0f, kEps);
      EXPECT_EQ(j.params[4], 50.0f);
      EXPECT_EQ(j.scroll, 1);
      EXPECT_GT(j.direction.z, 0.0f);
    }
  }
}

TEST(MonsterAttackNumbers, HellCirclesLieOnTheGroundOnTheFirstTick) {
  Rig rig;
  // The ground at 40 differs from the anchor's height of 50, which shows that the circle is laid
  // on the terrain and not at the swing.
  rig.add_flat_map(2, 40.0f);
  const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
  Fx fx = rig.swing(38, owner);
  rig.step(fx, 1, 50);
  const auto fading = rig.queued(FxKind::FadingModel);
  const auto quake = rig.queued(FxKind::QuakeField);
  ASSERT_EQ(fading.size(), 1u);
  ASSERT_EQ(quake.size(), 1u);
  EXPECT_EQ(fading[0].second.life, 45);
  EXPECT_EQ(quake[0].second.life, 40);
  expect_near(fading[0].second.pos, {kAt.x, kAt.y, 40.0f});
  EXPECT_EQ(rig.sounds_named("Sound/sHellFire.wav"), 1u);
  rig.step(fx, 2, 50);
  // Still one after the second tick: the circles belong to the first tick only.
  EXPECT_EQ(rig.queued(FxKind::FadingModel).size(), 1u);
}

// Action 3 scorches at age 11 and action 4 brings the meteor's sound at age 13, so each case
// checks its own strike and the absence of the other.
TEST(MonsterAttackNumbers, TwistersStrikeByTheirAttackAction) {
  struct Case {
    std::int64_t action;
    std::size_t scorches;  // at tick 11
    std::size_t meteor_sounds;  // at tick 13
  };
  for (const Case& c : {Case{3, 1, 0}, Case{4, 0, 1}}) {
    SCOPED_TRACE(c.action);
    Rig rig;
    Fx fx = rig.swing(73, std::nullopt, std::nullopt, c.action);
    rig.step(fx, 11);
    EXPECT_EQ(rig.queued(FxKind::FlareScorch).size(), c.scorches);
    // This takes in the sounds of age 11, so that the count below holds only those of age 13.
    rig.sounds();
    rig.step(fx, 13);
    EXPECT_EQ(rig.sounds_named("Sound/eMeteorite.wav"), c.meteor_sounds);
  }
}

TEST(MonsterAttackNumbers, FireRockFliesAlongTheFacing) {
  Rig rig;
  const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
  Fx fx = rig.swing(87, owner);
  rig.step(fx, 12, 17);
  // Both ticks are run to prove that one swing throws one rock, not one per tick.
  rig.step(fx, 13, 17);
  const auto rocks = rig.queued(FxKind::BouncingFireRock);
  ASSERT_EQ(rocks.size(), 1u);
  EXPECT_EQ(rocks[0].second.life, 40);
  expect_near(rocks[0].second.pos, kAt + glm::vec3(0, 0, 100));
  ASSERT_NE(rig.world.get<Fall>(rocks[0].first), nullptr);
  // The rock moves 30 a tick along the facing, -y, and starts with 5 upwards.
  expect_near(rig.world.get<Fall>(rocks[0].first)->v, {0, -30, 5});
}

TEST(MonsterAttackNumbers, FireCallersScorchOrCallSkyFireByADraw) {
  // Find generator states whose next draw falls on each side of one half.
  std::optional<std::uint32_t> low;
  std::optional<std::uint32_t> high;
  // A side may be overwritten while the other is still missing, which does no harm: any state
  // whose next draw falls on that side will do.
  for (std::uint32_t seed = 1; seed < 100 && (!low || !high); ++seed) {
    shared_rng_reset(seed);
    (fx_rand_unit() < 0.5f ? low : high) = seed;
  }
  ASSERT_TRUE(low && high);
  for (const bool scorch : {true, false}) {
    SCOPED_TRACE(scorch);
    Rig rig;
    const engine::Entity owner = rig.world.spawn(engine::Transform::from_translation(kAt));
    Fx fx = rig.swing(89, owner);
    // This must come after the Rig is built, because its constructor resets the generator, and
    // directly before the step, whose choice hangs on the next draw.
    shared_rng_reset(scorch ? *low : *high);
    rig.step(fx, 1, 50);
    const auto scorches = rig.queued(FxKind::FlareScorch);
    ASSERT_EQ(scorches.size(), scorch ? 1u : 0u);
    if (scorch) {
      EXPECT_EQ(scorches[0].second.life, 35);
    }
    // The sound belongs to the sky fire alone, so it shows that exactly one of the two branches
    // ran.
    EXPECT_EQ(rig.sounds_named("Sound/eMeteorite.wav"), scorch ? 0u : 1u);
  }
}


// ---- through the animator

// A series monster of the given rank with no effect of its own by number, or none.
std::optional<std::uint16_t> plain_series_monster(std::uint8_t rank) {
  for (std::uint16_t m = 144; m <= 335; ++m) {
    // These monsters also have effects chosen by number, which would mix with the series effect
    // that the test counts.
    if (m == 151 || is_castle_archer(m)) continue;
    if (monster_series_rank(m) == rank) return m;
  }
  return std::nullopt;
}

// Maps 25 and 36 show the ring and map 30 does not, with the same monster on each. The swing has
// no owner, so the ring can come only from the series.
TEST(MonsterAttackAnimated, SeriesRingShowsOnTheEventMapsAtTheLastTickAndTheSwingEnds) {
  const auto monster = plain_series_monster(0);
  ASSERT_TRUE(monster);
  for (const std::uint16_t map : {25, 36, 30}) {
    SCOPED_TRACE(map);
    Rig rig;
    rig.add_flat_map(map, 0.0f);
    // The animator runs as a system and takes Quake and Clock from the world, where the other
    // tests pass the Rig's own Quake.
    rig.world.insert_resource(Quake{});
    rig.world.insert_resource(Clock{0.0f, 1, 0});
    Fx swing = rig.swing(*monster);
    // swing() sets no life, and here no tick() sets it either, so the effect gets its 14 ticks by
    // hand.
    swing.life = 14;
    const engine::Entity e = rig.world.spawn(swing, engine::Transform::from_translation(kAt));
    const bool event_map = map != 30;
    for (int tick = 1; tick <= 14; ++tick) {
      ASSERT_TRUE(rig.world.alive(e));
      Clock& clock = rig.world.resource_mut<Clock>();
      // Exactly one tick is due per run, so the loop counter matches the swing's age.
      clock.ticks_due = 1;
      clock.tick_count += 1;
      rig.world.run_system(&animate_effects);
      EXPECT_EQ(rig.scene().sprites.size(), event_map && tick == 14 ? 1u : 0u) << tick;
    }
    // The swing spawns the ring in its 14th tick and is removed by that same run; the ring stays
    // in the scene without it.
    EXPECT_FALSE(rig.world.alive(e));
    if (event_map && !rig.scene().sprites.empty()) expect_near(rig.scene().sprites[0].pos, kAt + glm::vec3(0, 0, 150));
  }
}

}  // namespace
}  // namespace orv::effects
