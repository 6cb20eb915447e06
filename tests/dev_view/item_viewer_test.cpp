// The item viewer's specs and its turntable.
#include "dev_view/item_viewer.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cstdlib>

namespace orv::dev {
namespace {

// A spec reads as group-index, then an optional +level, then the marks x for excellent and a for
// ancient. A part that cannot be read stays 0 and does not reject the whole item.
TEST(ItemSpecs, GroupIndexLevelAndMarks) {
  struct Case {
    const char* spec;
    std::uint8_t group;
    std::uint16_t index;
    std::uint8_t level;
    bool excellent, ancient;
  };
  const Case cases[] = {
      {"0-5", 0, 5, 0, false, false},      {"0-5+9xa", 0, 5, 9, true, true}, {"0-5x", 0, 5, 0, true, false},
      {"", 0, 0, 0, false, false},         {"12-3+13", 12, 3, 13, false, false},
      {"7-2+300", 7, 2, 0, false, false},  // a level beyond a byte is level 0
      {"260-1", 4, 1, 0, false, false},    // the group is the number's low byte
      {"3-q-4", 3, 0, 0, false, false},    // numbers stop at the first that fails
  };
  for (const Case& c : cases) {
    const items::Item item = parse_item_spec(c.spec);
    EXPECT_EQ(item.group, c.group) << c.spec;
    EXPECT_EQ(item.index, c.index) << c.spec;
    EXPECT_EQ(item.level, c.level) << c.spec;
    EXPECT_EQ(items::is_excellent(item), c.excellent) << c.spec;
    // The ancient mark is stored as a set number, so being non-zero is what counts.
    EXPECT_EQ(item.ancient_set != 0, c.ancient) << c.spec;
  }
}

TEST(ItemTurntable, ItemsWaitForTheShotTimeThenTurnAboutTheirCentre) {
  ::setenv("ORV_VIEW_TURN", "90", 1);
  engine::World world;
  world.insert_resource(engine::Time{});
  // The item belongs at cell centre (100, -50), its model's centre is (2, 0, 0) and its scale is
  // 3. Unturned, the origin must therefore sit at x = 100 - 3 * 2 = 94.
  const engine::Entity e = world.spawn(engine::Transform{}, ViewItem{100, -50, 0, 0, 0, 2, 0, 0, 3});
  const auto at = [&](float secs) {
    world.resource_mut<engine::Time>().elapsed_secs = secs;
    world.run_system(turn_view_items);
    // Returns a copy, so the first pose survives the second run for comparison.
    return *world.get<engine::Transform>(e);
  };
  const engine::Transform still = at(3.0f);
  EXPECT_NEAR(glm::angle(still.rotation), 0.0f, 1e-5f);
  EXPECT_EQ(still.scale, glm::vec3(3.0f));
  EXPECT_NEAR(still.translation.x, 94.0f, 1e-4f) << "the model's centre sits on the cell centre";
  // The turn starts at 4 s, so one second at 90 degrees per second has passed.
  const engine::Transform turned = at(5.0f);
  EXPECT_NEAR(glm::degrees(glm::angle(turned.rotation)), 90.0f, 1e-3f);
  // Carries the model's centre through scale, rotation and translation; it must land on the cell
  // centre again, or the item would swing around its origin.
  const glm::vec3 centre_on_screen = turned.translation + turned.scale * (turned.rotation * glm::vec3(2, 0, 0));
  EXPECT_NEAR(centre_on_screen.x, 100.0f, 1e-3f);
  EXPECT_NEAR(centre_on_screen.y, -50.0f, 1e-3f);
  ::unsetenv("ORV_VIEW_TURN");
}

}  // namespace
}  // namespace orv::dev
