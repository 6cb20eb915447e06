// The ravens of owners wearing one: made and taken away with the item, following, perching on
// safe tiles, diving and bursting on the pet module's attacks, telling the effects what to draw.
#include "actors/actor.hpp"
#include "ambience_rig.hpp"
#include "effects_core/buffs.hpp"
#include "pet/pets.hpp"

namespace {

using namespace ambience_test;
using orv::pet::RavenAttack;

// A hero wearing the raven and a foe to attack. The item is put on before the map is entered, so
// the first frame of a test can already make the raven.
struct Ravens : Rig {
  engine::Entity foe;
  Ravens() {
    model("Skill/darkspirit.bmd");
    app.add_message<RavenAttack>();
    orv::actors::Actor actor;
    actor.index = 7;
    foe = world().spawn(actor, engine::Transform::from_translation({13200, 12800, 0}));
    // Attacks name their target by number, so the foe must be registered under the same 7 that its
    // actor carries.
    orv::actors::Actors registry;
    registry.by_index[7] = foe;
    world().insert_resource(registry);
    wear(true);
    enter(5, 6);
  }
  // Slot 8 is the one the raven is worn in. An empty slot value takes it off, and the change shows
  // in the world after the next frame.
  void wear(bool on) {
    orv::player::WornSlot& pet = world().get_mut<orv::player::Player>(hero)->worn[8];
    pet = on ? orv::player::WornSlot{5, 13, 0, 0, 0} : orv::player::WornSlot{};
  }
  // Empty unless exactly one raven exists, so a doubled raven fails as surely as a missing one.
  // The pair is a copy: call this again after a frame to see the new state.
  std::optional<std::pair<engine::Entity, Raven>> raven() {
    const auto all = this->all<Raven>();
    if (all.size() != 1) return std::nullopt;
    return all.front();
  }
  // Needs exactly one raven, for the optional is used without a check.
  glm::vec3 raven_at() { return world().get<engine::Transform>(raven()->first)->translation; }
  // Counts the effect messages seen so far that carry the given kind, over the whole test and not
  // per frame.
  template <class Kind>
  std::size_t fx() {
    return static_cast<std::size_t>(
        std::ranges::count_if(seen().ravens, [](const RavenFx& f) { return std::holds_alternative<Kind>(f.what); }));
  }
};

TEST(Ravens, ComeWithTheItemFollowAndGoWithIt) {
  Ravens t;
  t.frame();
  const auto raven = t.raven();
  ASSERT_TRUE(raven);
  EXPECT_EQ(raven->second.owner, t.hero);
  EXPECT_EQ(t.world().get<engine::ChildOf>(raven->first)->parent, t.root);
  EXPECT_NEAR(t.world().get<engine::Transform>(raven->first)->scale.x, 0.7f, 1e-6f);
  EXPECT_EQ(t.world().get<orv::assets::Animated>(raven->first)->speed, 10.0f);
  for (int i = 0; i < 250; ++i) {
    t.frame();
    const glm::vec3 p = t.raven_at();
    ASSERT_LE(glm::length(glm::vec2(p - t.hero_at())), 640.0f + 200.0f) << "frame " << i;
    ASSERT_GE(p.z, 50.0f - 1e-3f) << "held over the ground";
  }
  // A single frame has to bring the raven back within 250 units; flying after the hero over many
  // frames would fail here.
  t.move_hero({20000, 20000, 0});
  t.frame();
  EXPECT_LE(glm::length(glm::vec2(t.raven_at() - t.hero_at())), 250.0f) << "snapped back over its owner";
  t.wear(false);
  t.frame();
  EXPECT_FALSE(t.raven()) << "taking the raven off takes it away";
}

TEST(Ravens, PerchOnSafeTilesAndIgnoreAttacksThere) {
  Ravens t;
  t.frame();
  // The bit 0x01 on every cell makes the whole map safe tiles, so the raven perches wherever the
  // hero stands; clearing it below lifts the raven off again.
  t.map().terrain.attributes.assign(orv::terrain::kCells, 0x01);
  t.frame();
  EXPECT_TRUE(t.raven()->second.perched);
  EXPECT_EQ(t.raven_at(), t.hero_at()) << "a model without the shoulder bone: the owner's place";
  t.world().write(RavenAttack{512, 7, false});
  t.frame();
  EXPECT_EQ(t.raven()->second.state, Raven::State::Follow) << "a perched raven ignores attacks";
  t.map().terrain.attributes.assign(orv::terrain::kCells, 0x00);
  t.frame();
  EXPECT_FALSE(t.raven()->second.perched);
}

TEST(Ravens, DiveAtTheTargetAndPullOut) {
  Ravens t;
  for (int i = 0; i < 3; ++i) t.frame();
  // 512 stands for the raven's owner and 7 for the foe. The last value picks the attack: false is
  // the dive, true the burst used in the next test.
  t.world().write(RavenAttack{512, 7, false});
  t.frame();
  EXPECT_EQ(t.raven()->second.state, Raven::State::Dive);
  ASSERT_EQ(t.seen().sounds.size(), 1u);
  EXPECT_EQ(t.seen().sounds[0].path, "Sound/DSpirit_Rush.wav");
  // The loop stops at the first frame whose state is no longer Dive, and its limit of 60 leaves
  // room over the 20 frames a dive may take.
  bool pulled = false;
  for (int i = 0; i < 60 && !pulled; ++i) {
    t.frame();
    pulled = t.raven()->second.state != Raven::State::Dive;
  }
  EXPECT_TRUE(pulled) << "a dive ends after 20 frames at most";
  // Counted once the dive is over, so a puff in any later frame of it would push the number past
  // three.
  EXPECT_EQ(t.fx<RavenDive>(), 3u) << "three puffs, in its first three frames";
  ASSERT_TRUE(std::holds_alternative<RavenDive>(t.seen().ravens.front().what));
  EXPECT_TRUE(std::get<RavenDive>(t.seen().ravens.front().what).first);

  // With effect 61 on the owner the attack is dropped.
  t.world().init_resource<orv::effects::Buffs>().by_index[512] = {61};
  // Leaving the dive need not mean following yet. The raven gets 80 frames to settle, and Follow
  // is asserted before the next attack, or the last check could not tell a dropped attack from one
  // still running.
  for (int i = 0; i < 80; ++i) t.frame();
  ASSERT_EQ(t.raven()->second.state, Raven::State::Follow);
  t.world().write(RavenAttack{512, 7, false});
  t.frame();
  EXPECT_EQ(t.raven()->second.state, Raven::State::Follow);
}

TEST(Ravens, BurstSendsFifteenAfterimagesThenOneBurst) {
  Ravens t;
  t.frame();
  t.world().write(RavenAttack{512, 7, true});
  t.frame();
  EXPECT_EQ(t.seen().sounds.back().path, "Sound/DSpirit_Missile.wav");
  // Long enough for the whole attack, so the exact counts below also show that neither afterimages
  // nor a second burst come after it.
  for (int i = 0; i < 30; ++i) t.frame();
  EXPECT_EQ(t.fx<RavenAfterimage>(), 15u);
  ASSERT_EQ(t.fx<RavenBurst>(), 1u);
  const auto burst = std::ranges::find_if(t.seen().ravens, [](const RavenFx& f) { return std::holds_alternative<RavenBurst>(f.what); });
  EXPECT_EQ(std::get<RavenBurst>(burst->what).target, t.foe);
  EXPECT_TRUE(std::get<RavenBurst>(burst->what).points.empty()) << "a model of one mesh gives no spirits";
  EXPECT_EQ(t.raven()->second.state, Raven::State::Follow);

  // A vanished target sends the raven back to its owner at once.
  t.world().write(RavenAttack{512, 7, true});
  // This frame lets the attack begin before its target goes. The test leaves the registry entry
  // for 7 in place, so the raven has to cope with a number that leads to a dead entity.
  t.frame();
  t.world().despawn(t.foe);
  t.frame();
  EXPECT_EQ(t.raven()->second.state, Raven::State::Follow);
}

}  // namespace
