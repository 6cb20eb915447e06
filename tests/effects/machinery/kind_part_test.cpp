// The kind part's byte places: numbers and entities read back as written, and a place never
// written holds no entity (not the entity in slot 0).
#include "effects/machinery/fx.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

TEST(KindPart, PlacesReadBackAndUnwrittenEntitiesAreNone) {
  KindPart part = KindPart::of(FxKind::FireScream, 3);
  EXPECT_EQ(part.kind(), FxKind::FireScream);
  EXPECT_EQ(part.sub(), 3);
  EXPECT_FALSE(part.entity(8).has_value());

  const engine::Entity first{0, 0};
  const engine::Entity later{41, 7};
  part.set_entity(8, first).set_entity(16, later).set_f32(24, 2.5f).set_vec3(28, {1, 2, 3});
  EXPECT_EQ(part.entity(8), first);
  EXPECT_EQ(part.entity(16), later);
  EXPECT_FLOAT_EQ(part.f32(24), 2.5f);
  EXPECT_EQ(part.vec3(28), glm::vec3(1, 2, 3));

  part.set_entity(8, std::nullopt);
  EXPECT_FALSE(part.entity(8).has_value());
  // A place past the part's end is ignored, never written.
  part.set_f32(46, 1.0f);
  EXPECT_FLOAT_EQ(part.f32(46), 0.0f);
}

}  // namespace
}  // namespace orv::effects
