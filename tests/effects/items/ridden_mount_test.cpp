// The mount model a character rides.
#include "actors/actor.hpp"
#include "effects/items/ridden_mount.hpp"
#include "player_core/hero_control.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::effects {
namespace {

// Checks how a rider, given as hero or as actor, is matched to a mount model among candidates: the
// item in slot 8 must be present, and the model must be visible, of the right kind and less than
// 50 units away on the ground. The item's fourth value comes back as the variant.
TEST(RiddenMount, IsTheNearVisibleMountModelOfARiderWithTheMountItem) {
  player::Player hero;
  hero.worn[8] = {37, 13, 0, 3, 0};
  const engine::Entity far{1, 0}, hidden{2, 0}, other{3, 0}, near{4, 0};
  auto at = [](glm::vec3 p) { return engine::Transform::from_translation(p); };
  const std::vector<MountCandidate> candidates{
      {far, at({150, 0, 0}), 0, 58}, {hidden, at({10, 0, 0}), 1, 58}, {other, at({10, 0, 0}), 0, 57},
      {near, at({120, 130, 500}), 0, 58}};
  const auto found = find_mount_model(&hero, nullptr, {100, 100, 0}, candidates);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->entity, near);
  EXPECT_EQ(found->variant, 3);
  // The offset from here is (30, 40), a length of exactly 50, so the limit is exclusive.
  EXPECT_FALSE(find_mount_model(&hero, nullptr, {90, 90, 0}, candidates)) << "50 units away is too far";

  hero.worn[8].state = 2;
  EXPECT_FALSE(find_mount_model(&hero, nullptr, {100, 100, 0}, candidates));
  actors::Actor rider;
  rider.look[0].state = 0;
  rider.look[8] = {37, 13, 0, 1, 0};
  EXPECT_EQ(find_mount_model(nullptr, &rider, {100, 100, 0}, candidates)->variant, 1);
  rider.look[0].state = actors::kNoLook;
  EXPECT_FALSE(find_mount_model(nullptr, &rider, {100, 100, 0}, candidates));
}

}  // namespace
}  // namespace orv::effects
