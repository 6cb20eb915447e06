// Weapon trails (by the hands and by a monster's class), bone points and the quaternion turn.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/items/bone_points.hpp"
#include "effects/items/weapon_trail.hpp"
#include "monsters/monster_info.hpp"
#include "orv/models/bmd_model.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace orv::effects {
namespace {

// Checks which trail a weapon swing gets and how a point held by a bone reaches the world. The
// table test passes an action, both hands and a speed straight to weapon_trail_texture and
// compares the choice field by field. The actor test goes through weapon_trail_for, which picks by
// held look or by monster class. The bone tests build a one-bone model in memory, so no model file
// is read. Note that item takes the group first while HandRecord stores the index first.
HandRecord item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) { return {index, group, level, 0, 0}; }
constexpr HandRecord kEmpty{};

// One row of the table below. An empty want means the swing must leave no trail, which is a result
// of its own and not a missing expectation.
struct TrailCase {
  const char* what;
  std::uint64_t action;
  HandRecord right, left;
  float speed;
  std::optional<TrailChoice> want;  // texture, bones, start, end, segments, colour
};

// ASSERT_EQ returns from this helper alone, so a row with the wrong presence is reported and the
// caller's loop still runs the rows after it. Past the next line both sides hold a value and can
// be dereferenced.
void expect_trail(const TrailCase& c, const std::optional<TrailChoice>& got) {
  ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
  if (!got) return;
  EXPECT_EQ(got->texture, c.want->texture) << c.what;
  EXPECT_EQ(got->bone_a, c.want->bone_a) << c.what;
  EXPECT_EQ(got->bone_b, c.want->bone_b) << c.what;
  EXPECT_EQ(got->start, c.want->start) << c.what;
  EXPECT_EQ(got->end, c.want->end) << c.what;
  EXPECT_EQ(got->segments, c.want->segments) << c.what;
  EXPECT_EQ(got->colour, c.want->colour) << c.what;
}

TEST(WeaponTrail, ChoosesTheTrailBySwingHandItemAndSpeed) {
  // Compared exactly, so these must equal the chosen colours bit for bit. In the rows below grey
  // goes with blur01.OZJ, which turns gold at level 8 and blue at level 99; red belongs to item
  // 2/6 on action 64, and the other trails are white.
  const glm::vec3 white(1.0f), grey(0.8f), red(1.0f, 0.2f, 0.2f), blue(0.3f, 0.2f, 1.0f), gold(1.0f, 0.6f, 0.2f);
  const TrailCase cases[] = {
      {"slow swing", 39, item(0, 5), kEmpty, 2.9f, std::nullopt},
      {"slow 145 still trails", 145, item(0, 5), kEmpty, 2.9f,
       TrailChoice{"Effect/motion_blur.OZJ", 33, 33, -20, -120, 10, white}},
      {"41 reads the left hand", 41, kEmpty, item(0, 5), 5.0f, TrailChoice{"Effect/blur01.OZJ", 42, 42, -20, -120, 10, grey}},
      {"short sword at level 8", 40, item(0, 3, 8), kEmpty, 5.0f, TrailChoice{"Effect/blur01.OZJ", 33, 33, -20, -120, 1, gold}},
      {"mace swing 49", 49, item(3, 2), kEmpty, 5.0f, TrailChoice{"Effect/motion_blur.OZJ", 33, 33, -100, -120, 10, white}},
      {"mace swing 47", 47, item(3, 2), kEmpty, 5.0f, TrailChoice{"Effect/blur01.OZJ", 33, 33, -100, -120, 10, grey}},
      {"mace 10", 47, item(3, 10), kEmpty, 5.0f, TrailChoice{"Effect/blur01.OZJ", 33, 33, -20, -120, 10, grey}},
      {"axe on a sword swing", 40, item(1, 2), kEmpty, 5.0f, std::nullopt},
      {"62 empty right hand", 62, kEmpty, item(6, 1), 5.0f, TrailChoice{"Effect/motion_blur_r.OZJ", 33, 33, -20, -120, 10, white}},
      {"62 spear", 62, item(3, 5), kEmpty, 5.0f, TrailChoice{"Effect/motion_blur_r.OZJ", 33, 33, -20, -120, 10, white}},
      {"62 sword 21", 62, item(0, 21), kEmpty, 5.0f, TrailChoice{"Effect/motion_blur.OZJ", 33, 33, -20, -120, 10, white}},
      {"sword 17", 39, item(0, 17), kEmpty, 5.0f, TrailChoice{"Effect/motion_blur_r3.OZJ", 33, 33, -20, -120, 10, white}},
      {"sword 25 on 45", 45, item(0, 25), kEmpty, 5.0f, TrailChoice{"Effect/motion_blur_r.OZJ", 33, 33, -20, -120, 10, white}},
      {"level 99", 44, item(0, 1, 99), kEmpty, 5.0f, TrailChoice{"Effect/blur01.OZJ", 33, 33, -20, -120, 10, blue}},
      {"red staff 2/6 on 64", 64, item(2, 6), kEmpty, 5.0f, TrailChoice{"Effect/motion_blur_r.OZJ", 33, 33, -20, -120, 10, red}},
      {"staff 2/5 on 64", 64, item(2, 5), kEmpty, 5.0f, TrailChoice{"Effect/motion_blur.OZJ", 33, 33, -20, -120, 10, white}},
      {"80 bare-handed", 80, kEmpty, item(6, 0), 5.0f, TrailChoice{"Effect/motion_blur_r.OZJ", 33, 33, -20, -120, 10, white}},
      {"an action without trails", 50, item(0, 5), kEmpty, 5.0f, std::nullopt},
  };
  // The right hand goes first in the pair. The order matters: action 41 reads the left hand and
  // trails from bone 42, while the other trails in the table use bone 33.
  for (const TrailCase& c : cases) expect_trail(c, weapon_trail_texture(c.action, {c.right, c.left}, c.speed));
  // Speed 9 is well above the 5 that trails in the table, so only the empty hands can explain a
  // missing trail here.
  for (std::uint64_t a : {39u, 41u, 46u, 60u, 64u, 80u, 145u})
    EXPECT_FALSE(weapon_trail_texture(a, {kEmpty, kEmpty}, 9.0f)) << "empty hands, action " << a;
}

TEST(WeaponTrail, AnActorsTrailByItsLookOrItsMonsterClass) {
  actors::Actor player;
  player.kind = actors::ActorKind::Player;
  player.look[0] = {5, 0, 0, 0, 0};
  // The third argument is the swing's speed: a fast swing at frame 0 still trails.
  EXPECT_TRUE(weapon_trail_for(player, 40, 0.0f, 5.0f));
  // The two calls swap which of the last two numbers is high. Frame 5 does not make up for speed
  // 2, so a player's trail hangs on the last argument.
  EXPECT_FALSE(weapon_trail_for(player, 40, 5.0f, 2.0f));

  // Same actor without a look. Frame and speed are both 5 and action 3 is one that class 147
  // trails on below, so the refusal can only come from the kind.
  actors::Actor npc_player = player;
  npc_player.look[0].state = actors::kNoLook;
  npc_player.kind = actors::ActorKind::Player;
  EXPECT_FALSE(weapon_trail_for(npc_player, 3, 5.0f, 5.0f)) << "only monsters go on";

  for (const std::uint16_t t : {147, 145, 160}) {
    // GTEST_SKIP leaves the whole test, so the comparison of 721 with 19 is skipped too; the
    // player checks above have already run.
    if (!monsters::monster_info(t)) GTEST_SKIP() << "no built-in row for class " << t;
  }
  actors::Actor monster;
  monster.look[0].state = actors::kNoLook;
  monster.class_number = 147;
  // Speed is 0 here, so a monster's trail goes by the frame instead: 3.0 trails and 2.9, checked
  // below, does not.
  const auto swing = weapon_trail_for(monster, 3, 3.0f, 0.0f);
  ASSERT_TRUE(swing);
  EXPECT_EQ(swing->texture, "Effect/motion_blur_r.OZJ");
  // A monster's band spans two different bones, whereas each hand-held trail in the table lies
  // along a single bone between start and end.
  EXPECT_NE(swing->bone_a, swing->bone_b);
  EXPECT_EQ(swing->colour, glm::vec3(1.0f));
  EXPECT_FALSE(weapon_trail_for(monster, 3, 2.9f, 0.0f));
  EXPECT_FALSE(weapon_trail_for(monster, 2, 5.0f, 0.0f));
  monster.class_number = 145;
  EXPECT_EQ(weapon_trail_for(monster, 4, 3.0f, 0.0f)->end, -200.0f);

  // 721 takes class 19's model, bones and held items, on an "any other" row of the trail table.
  monster.class_number = 721;
  const auto as_721 = weapon_trail_for(monster, 3, 3.0f, 0.0f);
  monster.class_number = 19;
  const auto as_19 = weapon_trail_for(monster, 3, 3.0f, 0.0f);
  // Both may be empty and still pass; the details are compared only when there is a trail to look
  // at.
  ASSERT_EQ(as_721.has_value(), as_19.has_value());
  if (as_721) {
    EXPECT_EQ(as_721->bone_a, as_19->bone_a);
    EXPECT_EQ(as_721->colour, as_19->colour);
    EXPECT_EQ(as_721->segments, 1u);
  }
}

TEST(BonePoint, CarriesAPointInABonesSpaceIntoTheWorld) {
  auto model = std::make_shared<bmd::BmdModel>();
  bmd::BmdBone bone;
  // glm's quaternion constructor takes w first, so this is the identity and the bone only shifts
  // points by 10 along x.
  bone.keys = {{glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0)}};
  model->bones.push_back(bone);
  model->actions.push_back({1, false, 0});
  assets::Animated animated;
  animated.model = model;
  engine::Transform tf = engine::Transform::from_translation({100, 0, 0});
  tf.scale = glm::vec3(2.0f);
  tf.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  // Bone first, then scale, turn and move: (1, 0, 0) becomes (11, 0, 0), doubled (22, 0, 0),
  // turned a quarter about z (0, 22, 0), and moved to (100, 22, 0). Another order would give other
  // numbers.
  const glm::vec3 p = bone_world_point(animated, tf, 0, {1, 0, 0});
  EXPECT_NEAR(p.x, 100.0f, 1e-4f);
  EXPECT_NEAR(p.y, 22.0f, 1e-4f);
  // Bone 1 is one past the only bone. The fallback is the entity's own position with the offset
  // dropped, so exact comparison works.
  EXPECT_EQ(bone_world_point(animated, tf, 1, {1, 0, 0}), tf.translation) << "no such bone";
  EXPECT_EQ(bone_world_point(assets::Animated{}, tf, 0, {1, 0, 0}), tf.translation) << "no model";
}

TEST(BonePoint, TurnsByAQuaternionAsTheRotationDoes) {
  // Four different non-zero parts, one of them negative, make a swapped component or sign show up.
  // It is normalised because only a unit quaternion is a pure rotation.
  const glm::quat q = glm::normalize(glm::quat(0.3f, 0.5f, -0.2f, 0.8f));
  const glm::vec3 v(3, -1, 2);
  const glm::vec3 want = q * v;
  const glm::vec3 got = rotate_by_quat(q, v);
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

}  // namespace
}  // namespace orv::effects
