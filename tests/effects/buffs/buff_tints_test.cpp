/*
 * Runs the tint system on a small world without drawing and checks the Tint component it leaves on
 * each character. A test writes effect lists into Buffs by object number, runs the system once,
 * and reads the tint back from the entity. Buffs also holds, in `tints`, what the system needs to
 * give a character its own tint back, so the tests follow that state over several runs: effects
 * starting, mixing and ending, a character leaving the index, and a clear-out in between.
 */
#include "effects/buffs/buff_systems.hpp"
#include "effects/machinery/clear.hpp"

#include "effects/packets_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace orv::effects {
namespace {

struct TintWorld : packet_fixture::EffectWorld {
  void set(std::uint32_t number, std::vector<std::uint8_t> list) { world.resource_mut<Buffs>().by_index[number] = std::move(list); }
  // The flush applies what the system queued, so tint() sees the result of this run.
  void run() {
    world.run_system(&tint_buffed_characters);
    world.flush();
  }
  // None means the entity has no Tint at all, which is not the same as having a neutral colour.
  std::optional<Rgb> tint(engine::Entity e) {
    const auto* t = world.get<assets::Tint>(e);
    return t ? std::optional{t->colour} : std::nullopt;
  }
};

TEST(TintBuffedCharacters, FollowsEffects55And56AndGivesTheOwnTintBack) {
  TintWorld w;
  const auto plain = w.monster(7, 3, {});
  const auto own = w.monster(8, 3, {});
  w.world.insert(own, assets::Tint{{0.2f, 0.4f, 0.6f}});

  w.set(7, {3, 55});
  w.set(8, {56});
  w.run();
  EXPECT_EQ(w.tint(plain), (Rgb{0.3f, 1.0f, 0.5f}));
  // The buff's colour replaces the own tint and is not multiplied with it: the hero, tinted by 56
  // below, gets the same values.
  EXPECT_EQ(w.tint(own), (Rgb{0.6f, 1.0f, 2.0f}));

  w.set(7, {3, 55, 56});
  w.run();
  // Both effects together have a colour of their own, neither the product of the two (0.18, 1, 1)
  // nor their sum (0.9, 2, 2.5).
  EXPECT_EQ(w.tint(plain), (Rgb{0.6f, 2.0f, 1.6f}));

  // Two ways for a tint to end: a list that holds only other effects, and an entry that is gone.
  w.set(7, {3});
  w.world.resource_mut<Buffs>().by_index.erase(8);
  w.run();
  EXPECT_EQ(w.tint(plain), std::nullopt) << "it had no tint of its own";
  EXPECT_EQ(w.tint(own), (Rgb{0.2f, 0.4f, 0.6f})) << "the tint from before the first buff, not the blue";
  EXPECT_TRUE(w.world.resource<Buffs>().tints.empty());

  w.set(7, {55});
  // The entity lives on and its list still holds 55, but the number no longer leads to it, so the
  // system has to take the tint off through what it remembered.
  w.world.resource_mut<actors::Actors>().by_index.erase(7);  // no longer shown under its number
  w.run();
  EXPECT_EQ(w.tint(plain), std::nullopt);
}

TEST(TintBuffedCharacters, TheHeroIsFiledUnder512) {
  TintWorld w;
  w.set(512, {56});
  w.run();
  EXPECT_EQ(w.tint(w.hero), (Rgb{0.6f, 1.0f, 2.0f}));

  // With no hero entity there is nothing to tint, and no tint may be remembered for it.
  TintWorld none;
  none.world.despawn(none.hero);
  none.set(512, {56});
  none.run();
  EXPECT_TRUE(none.world.resource<Buffs>().tints.empty());
}

TEST(TintBuffedCharacters, AMapSwitchKeepsTheHerosOwnTintToGiveBack) {
  TintWorld w;
  w.world.insert(w.hero, assets::Tint{{0.5f, 0.5f, 0.5f}});
  w.set(512, {55});
  w.run();
  // The clear-out puts the own tint back; the hero keeps its effect and is tinted again.
  w.world.run_system(+[](engine::World& world) { clear_effects_keep_hero_buffs(world); });
  // The clear-out's changes must be in place before the next run, or the green could be taken for
  // the hero's own tint.
  w.world.flush();
  w.run();
  EXPECT_EQ(w.tint(w.hero), (Rgb{0.3f, 1.0f, 0.5f}));
  w.set(512, {});
  w.run();
  // Had the second run remembered the green as the own tint, this would read (0.3, 1, 0.5).
  EXPECT_EQ(w.tint(w.hero), (Rgb{0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace orv::effects
