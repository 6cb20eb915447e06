/*
 * Checks that world positions follow from local transforms along ChildOf links. The tests spawn
 * small hierarchies, run propagate_transforms through run_system and read GlobalTransform, so an
 * edit to a Transform or a link is followed by another run before positions are read.
 */
#include "engine/core/transform.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Transform;
using engine::World;

glm::vec3 world_pos(World& w, engine::Entity e) { return w.get<engine::GlobalTransform>(e)->translation(); }

TEST(Transform, PropagatesThroughTheHierarchyWhenSomethingChanges) {
  World w;
  engine::Entity root = w.spawn(Transform::from_xyz(10, 0, 0));
  engine::Entity child = w.spawn(Transform::from_xyz(0, 5, 0), engine::ChildOf{root});
  engine::Entity grandchild = w.spawn(Transform::from_xyz(1, 0, 0), engine::ChildOf{child});
  w.run_system(engine::propagate_transforms);
  EXPECT_EQ(world_pos(w, grandchild), glm::vec3(11, 5, 0));

  // Rotating the root by 90 degrees about Z moves the children with it.
  w.get_mut<Transform>(root)->rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  w.run_system(engine::propagate_transforms);
  glm::vec3 p = world_pos(w, grandchild);
  // Relative to the root the grandchild sits at (1, 5, 0). A quarter turn about Z maps (x, y) to
  // (-y, x), giving (-5, 1), and the root's own 10 makes (5, 1).
  EXPECT_NEAR(p.x, 10 - 5, 1e-4);
  EXPECT_NEAR(p.y, 1, 1e-4);

  // Re-parenting to nothing leaves the child at its local place.
  w.remove<engine::ChildOf>(child);
  w.run_system(engine::propagate_transforms);
  EXPECT_EQ(world_pos(w, child), glm::vec3(0, 5, 0));
  EXPECT_EQ(world_pos(w, grandchild), glm::vec3(1, 5, 0));
}

TEST(Transform, ScaleAppliesToChildOffsets) {
  World w;
  // The identity rotation leaves scale as the sole effect on the child's offset.
  engine::Entity root = w.spawn(Transform{{0, 0, 0}, {1, 0, 0, 0}, {2, 2, 2}});
  engine::Entity child = w.spawn(Transform::from_xyz(1, 1, 1), engine::ChildOf{root});
  w.run_system(engine::propagate_transforms);
  EXPECT_EQ(world_pos(w, child), glm::vec3(2, 2, 2));
}

}  // namespace
