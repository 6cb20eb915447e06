// The map flame sparks: 25 decisions a second whatever the frame rate, a fixed random sequence,
// and the 2400-unit reach.
#include "effects_core/event_messages.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/time.hpp"
#include "npc/map_flames.hpp"
#include "npc_rig.hpp"
#include "world/objects/fire_markers.hpp"

#include <gtest/gtest.h>

namespace {

using namespace npc_test;

TEST(MapFlames, NearSourcesFlameOnTheFixedSequence) {
  NpcRig t;
  // The fire plugin runs the sparks in the program; here the system alone.
  t.app.add_message<orv::effects::MapFlame>();
  t.app.add_systems(engine::Update, orv::npc::spark_map_flames);
  t.world().insert_resource(engine::TimeUpdateStrategy{0.02});  // 50 frames a second
  t.world().spawn(orv::fire::FlameSpot{90.0f}, engine::Transform::from_translation({2399.0f, 0.0f, 10.0f}));
  t.world().spawn(orv::fire::FlameSpot{0.0f}, engine::Transform::from_translation({0.0f, 2400.0f, 0.0f}));  // too far
  t.messages<orv::effects::MapFlame>();
  std::vector<orv::effects::MapFlame> flames;
  for (int i = 0; i < 1000; ++i) {  // 20 s: 500 decision passes
    t.frame();
    for (const auto& f : t.messages<orv::effects::MapFlame>()) flames.push_back(f);
  }

  std::uint32_t x = orv::npc::kFlameSeed;
  std::size_t expected = 0;
  for (int pass = 0; pass < 500; ++pass) {
    x = orv::effects::xorshift32(x);
    if (static_cast<float>(x % 10000) / 10000.0f < 1.0f / 64.0f) ++expected;
  }
  ASSERT_GT(expected, 0u);
  EXPECT_NEAR(static_cast<double>(flames.size()), static_cast<double>(expected), 1.0) << "one pass each second frame";
  for (const auto& f : flames) {
    EXPECT_EQ(f.position, glm::vec3(2399.0f, 0.0f, 10.0f));
    EXPECT_EQ(f.angle, 90.0f);
  }
}

}  // namespace
