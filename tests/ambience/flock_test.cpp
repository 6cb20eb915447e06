// The flocks in flight: flying members come back around a hero who left them, swoop near the hero
// and wheel by their neighbours, hovering members steer home without jumping, and members call
// with their map's sounds.
#include "ambience_rig.hpp"

#include <algorithm>
#include <vector>

namespace {

using namespace ambience_test;

struct Flock : Rig {
  Flock() {
    for (const char* m : {"Object1/Bird01.bmd", "Object1/Butterfly01.bmd", "Object12/Crow01.bmd"}) model(m);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::size_t calls(std::string_view sound) {
    return static_cast<std::size_t>(std::ranges::count_if(seen().sounds, [&](const auto& s) { return s.path == sound; }));
  }
};

TEST(Flock, FlyingMembersComeBackAroundATeleportedHero) {
  Flock t;
  t.enter(0, 1);
  t.frames(5);
  for (auto [e, bird] : t.all<Bird>()) t.world().remove<orv::assets::Fade>(e);
  t.move_hero({20000, 20000, 0});
  t.frame();
  ASSERT_EQ(t.count<Bird>(), 5u);
  for (auto [e, bird, place] : t.world().query<const Bird, const engine::Transform>()) {
    EXPECT_LE(std::abs(place.translation.x - 20000.0f), 512.0f + 25.0f);
    EXPECT_LE(std::abs(place.translation.y - 20000.0f), 512.0f + 25.0f);
    EXPECT_GE(place.translation.z, 150.0f);
    EXPECT_LT(place.translation.z, 350.0f);
    EXPECT_EQ(bird.state, 0);
    EXPECT_TRUE(t.world().has<orv::assets::Fade>(e)) << "a respawned member fades in";
  }
  // They keep flying: a cruising member covers 25 units a frame.
  std::vector<std::pair<engine::Entity, glm::vec3>> at;
  for (auto [e, bird, place] : t.world().query<const Bird, const engine::Transform>()) at.emplace_back(e, place.translation);
  t.frame();
  for (auto [e, p] : at)
    EXPECT_NEAR(glm::length(glm::vec2(t.world().get<engine::Transform>(e)->translation - p)), 25.0f, 3.0f);
}

// Birds made by hand on a map without a flock of its own, cruising along +x (heading 0).
engine::Entity bird_at(Flock& t, glm::vec3 at) {
  Bird b;
  b.aim = glm::vec2(at) + glm::vec2(75.0f, 0.0f);  // three frames ahead at 25 a frame
  return t.world().spawn(b, engine::Transform::from_translation(at));
}

TEST(Flock, ABirdNearTheHeroSwoopsToTheGroundAndClimbsBack) {
  Flock t;
  t.enter(5, 6);
  const glm::vec3 h = t.hero_at();
  const engine::Entity near = bird_at(t, h + glm::vec3(300, 0, 300));
  const engine::Entity far = bird_at(t, h + glm::vec3(0, -900, 300));  // never 200..400 from the hero
  std::vector<std::uint8_t> states;
  float lowest = 1e9f, fastest = 0.0f;
  // Until it cruises again, before either flies 1500 from the hero and comes back near him.
  for (int i = 0; i < 40 && !(states.size() == 3 && states.back() == 0); ++i) {
    t.frame();
    const Bird& b = *t.world().get<Bird>(near);
    if (states.empty() || states.back() != b.state) states.push_back(b.state);
    lowest = std::min(lowest, t.world().get<engine::Transform>(near)->translation.z);
    fastest = std::max(fastest, b.speed);
    ASSERT_EQ(t.world().get<Bird>(far)->state, 0) << "frame " << i;
  }
  EXPECT_EQ(states, (std::vector<std::uint8_t>{1, 2, 0})) << "down, back up, cruising";
  EXPECT_LE(lowest, 20.0f) << "down to the ground (at 0)";
  EXPECT_NEAR(fastest, 1.1f - 0.005f, 1e-4f) << "the climb starts a tenth faster";
}

TEST(Flock, NeighboursWheelTheFlockAndALoneMemberFliesStraight) {
  Flock t;
  t.enter(5, 6);
  const glm::vec3 h = t.hero_at();
  const engine::Entity a = bird_at(t, h + glm::vec3(0, 1000, 400));
  const engine::Entity b = bird_at(t, h + glm::vec3(0, 1100, 400));
  const engine::Entity lone = bird_at(t, h + glm::vec3(0, -1000, 400));
  t.frame();
  // Each steers by the other's look-ahead point and travel, turned a quarter to the left: both
  // turn left, by the most a frame allows.
  EXPECT_NEAR(t.world().get<Bird>(a)->heading, glm::radians(13.0f), 1e-4f);
  EXPECT_NEAR(t.world().get<Bird>(b)->heading, glm::radians(13.0f), 1e-4f);
  const glm::vec3 from = t.world().get<engine::Transform>(lone)->translation;
  for (int i = 0; i < 10; ++i) t.frame();
  EXPECT_EQ(t.world().get<Bird>(lone)->heading, 0.0f);
  const glm::vec3 to = t.world().get<engine::Transform>(lone)->translation;
  EXPECT_NEAR(to.x - from.x, 250.0f, 0.1f);
  EXPECT_EQ(to.y, from.y);
}

TEST(Flock, HoveringMembersSteerHomeAndNeverJump) {
  Flock t;
  t.enter(3, 4);
  t.move_hero({16000, 12800, 100});
  std::vector<float> distance;
  for (int i = 0; i < 100; ++i) {
    const auto before = t.all<Bird>();
    std::vector<glm::vec3> at;
    for (auto [e, b] : before) at.push_back(t.world().get<engine::Transform>(e)->translation);
    t.frame();
    for (std::size_t j = 0; j < before.size(); ++j) {
      const glm::vec3 now = t.world().get<engine::Transform>(before[j].first)->translation;
      ASSERT_LE(glm::length(glm::vec2(now - at[j])), 1.07f * 50.0f * 0.04f + 0.01f) << "no respawn, at most the top speed";
    }
  }
  for (auto [e, bird] : t.all<Bird>()) {
    const glm::vec2 to = glm::vec2(16000, 12800) - glm::vec2(t.world().get<engine::Transform>(e)->translation);
    EXPECT_GT(glm::dot(glm::normalize(bird.velocity), glm::normalize(to)), 0.9f) << "heading for the hero";
  }
}

TEST(Flock, MembersCallWithTheirMapsSounds) {
  {
    Flock t;
    t.enter(0, 1);
    t.frames(400);
    EXPECT_GT(t.calls("Sound/aBird1.wav") + t.calls("Sound/aBird2.wav"), 0u);
    for (const auto& s : t.seen().sounds) EXPECT_TRUE(s.path == "Sound/aBird1.wav" || s.path == "Sound/aBird2.wav");
  }
  {
    Flock t;
    t.enter(11, 12);
    t.frames(300);
    EXPECT_EQ(t.calls("Sound/eCrow.wav"), 0u) << "silent off the safe tiles";
    t.map().terrain.attributes.assign(orv::terrain::kCells, 0x01);
    t.frames(300);
    EXPECT_GT(t.calls("Sound/eCrow.wav"), 0u);
  }
  {
    Flock t;
    t.map().terrain.attributes.assign(orv::terrain::kCells, 0x01);
    t.enter(82, 82);
    t.frames(300);
    EXPECT_EQ(t.count<Bird>(), 5u);
    EXPECT_TRUE(t.seen().sounds.empty()) << "the crows of map 82 never call";
  }
}

}  // namespace
