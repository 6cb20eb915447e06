// Combat messages: answers release the pacing, hits feed Stuck and Landed and make the struck
// flinch, the hero's death and the three ways back to life; the hit reaction tables.
#include "canvas/canvas.hpp"
#include "combat_fixture.hpp"
#include "orv/models/bmd_model.hpp"
#include "party_core/party.hpp"

#include <gtest/gtest.h>

using namespace combat_test;

namespace {

// An empty target means the hero is the one struck; a number names another actor. The reaction
// travels in `extra`.
net::Hit hit_on(std::optional<std::uint16_t> target, std::uint32_t damage, std::uint8_t reaction = 1) {
  net::Hit h;
  h.target = target;
  h.damage = damage;
  h.extra = reaction;
  return h;
}

// Puts the pacing in a waiting state, two sends without an answer and a hold, so a test can tell
// whether a message released it.
void hold_pacing(CombatWorld& w) {
  auto& t = w.tokens();
  t.unanswered = {0.5f, 0.6f};
  t.hold = 0.7f;
  t.sent = 2;
}

}  // namespace

TEST(CombatMessages, AHitOnAMonsterAnswersEvenWithoutDamage) {
  CombatWorld w;
  const engine::Entity e = w.add_actor(300, {101, 100});
  // A known starting action, so a flinch to 5 can't be confused with the default.
  w.world.get_mut<orv::assets::Animated>(e)->action = 0;
  hold_pacing(w);
  // A hit on 300 has to erase the whole entry, not just lower the count, since the target has
  // proved reachable.
  w.world.resource_mut<combat::Stuck>().unanswered_swings[300] = 3;
  w.set_time(1.0f);
  w.event(hit_on(300, 0));
  w.world.run_system(combat::combat_messages);
  EXPECT_FALSE(w.tokens().hold);
  EXPECT_TRUE(w.tokens().unanswered.empty());
  EXPECT_FALSE(w.world.resource<combat::Stuck>().unanswered_swings.contains(300));
  const auto& landed = w.world.resource<combat::Landed>();
  // The hit is recorded although it did no damage; damage only decides the flinch.
  ASSERT_EQ(landed.hits.size(), 1u);
  EXPECT_EQ(landed.hits[0].first, 300);
  EXPECT_EQ(w.world.get<orv::assets::Animated>(e)->action, 0u);  // no damage, no flinch

  // Hits two seconds old are dropped when the next arrives.
  w.set_time(3.0f);
  // At 3.0 the hit from 1.0 is exactly two seconds old and must already be gone, so the limit
  // itself counts as expired. Otherwise two entries would remain.
  w.event(hit_on(300, 10));
  w.world.run_system(combat::combat_messages);
  EXPECT_EQ(w.world.resource<combat::Landed>().hits.size(), 1u);
  EXPECT_EQ(w.world.get<orv::assets::Animated>(e)->action, 5u);
}

TEST(CombatMessages, HitsOnTheHeroAndOthersCastsAnswerNothing) {
  CombatWorld w;
  hold_pacing(w);
  // Only replies to the hero's own actions release the pacing. A blow the hero takes and a cast by
  // actor 300 are neither, so the hold must survive both.
  w.event(hit_on(std::nullopt, 20));
  net::SkillUsed cast;
  cast.caster = 300;
  w.event(cast);
  w.world.run_system(combat::combat_messages);
  EXPECT_TRUE(w.tokens().hold);
  // Landed collects hits on other actors; one on the hero is not added.
  EXPECT_TRUE(w.world.resource<combat::Landed>().hits.empty());
  EXPECT_EQ(w.world.get<orv::assets::Animated>(w.hero)->action, 230u);  // the hero flinches

  // 512 is the hero's own index in these tests, so this cast does count as an answer.
  cast.caster = 512;
  w.event(cast);
  w.world.run_system(combat::combat_messages);
  EXPECT_FALSE(w.tokens().hold);
}

TEST(CombatMessages, DeathClearsTheIntentsAndRevivals) {
  CombatWorld w;
  auto& c = w.control();
  // Every intent is filled first, so the checks after the death prove each one was cleared.
  c.attack_target = 300;
  c.talk_target = 301;
  c.goal = player::Tile{3, 4};
  c.path = {{1, 1}};
  // The first value is the one who died, empty for the hero, and the second is the killer.
  w.event(net::Killed{std::nullopt, 300});
  w.world.run_system(combat::combat_messages);
  EXPECT_TRUE(w.control().dead);
  EXPECT_FALSE(w.control().attack_target || w.control().talk_target || w.control().goal);
  EXPECT_TRUE(w.control().path.empty());
  const auto* model = w.world.get<orv::assets::Animated>(w.hero);
  EXPECT_EQ(model->action, 231u);
  EXPECT_FLOAT_EQ(model->speed, 11.25f);

  // While dead, hits make no reaction.
  w.event(hit_on(std::nullopt, 20));
  // A flinch would replace the death action 231 with 230, so an unchanged 231 shows that the hit
  // was ignored.
  w.world.run_system(combat::combat_messages);
  EXPECT_EQ(w.world.get<orv::assets::Animated>(w.hero)->action, 231u);

  // A death for another character is not ours.
  w.control().dead = false;
  // Here the victim is 300 and the hero, 512, is the killer, so the two values must not be
  // swapped. The flag was lowered by hand just before to make a wrong death visible.
  w.event(net::Killed{std::uint16_t{300}, 512});
  w.world.run_system(combat::combat_messages);
  EXPECT_FALSE(w.control().dead);

  w.control().dead = true;
  // A respawn message lifts the death by itself, with no vitals or world entry needed.
  w.event(net::Respawned{0, 10, 20});
  w.world.run_system(combat::combat_messages);
  EXPECT_FALSE(w.control().dead);
}

// Revival depends on life going from zero to above zero between two Vitals messages. They arrive
// in separate runs, so the last life has to be remembered from one run to the next, apart from any
// value the display keeps.
TEST(CombatMessages, LifeAfterNoLifeRevivesWhateverTheDisplayStoredFirst) {
  CombatWorld w;
  w.control().dead = true;
  w.event(net::Vitals{0, 10});
  w.world.run_system(combat::combat_messages);
  EXPECT_TRUE(w.control().dead);
  w.event(net::Vitals{50, 10});
  w.world.run_system(combat::combat_messages);
  EXPECT_FALSE(w.control().dead);
  // Life after life does not touch the flag.
  w.control().dead = true;
  // The life before this was 50, not 0, so nothing has risen from zero and the flag set by hand
  // must stay.
  w.event(net::Vitals{60, 10});
  w.world.run_system(combat::combat_messages);
  EXPECT_TRUE(w.control().dead);
}

TEST(CombatMessages, WorldEntryOnlyRevivesTheDead) {
  CombatWorld w;
  auto* model = w.world.get_mut<orv::assets::Animated>(w.hero);
  // A marker value: any write to the action during the run would show.
  model->action = 77;
  net::EnteredWorld entry;
  entry.map = 0;
  w.event(entry);
  w.world.run_system(combat::combat_messages);
  EXPECT_EQ(w.world.get<orv::assets::Animated>(w.hero)->action, 77u);  // alive: nothing changes

  w.control().dead = true;
  w.event(entry);
  w.world.run_system(combat::combat_messages);
  EXPECT_FALSE(w.control().dead);
  // Only the change from the marker and the looping are checked, not which standing action is
  // chosen.
  EXPECT_NE(w.world.get<orv::assets::Animated>(w.hero)->action, 77u);
  EXPECT_TRUE(w.world.get<orv::assets::Animated>(w.hero)->looping);  // the standing pose holds
}

TEST(CombatMessages, MapSwitchForgetsUnansweredSwingsAndBars) {
  CombatWorld w;
  auto& stuck = w.world.resource_mut<combat::Stuck>();
  stuck.unanswered_swings[300] = 4;
  // The clock is never moved in this test, so a bar until 99 can't run out by itself; only the map
  // switch can remove it.
  stuck.barred[301] = 99.0f;
  w.world.write(orv::world::MapSwitched{});
  w.world.run_system(combat::combat_messages);
  EXPECT_TRUE(w.world.resource<combat::Stuck>().unanswered_swings.empty());
  EXPECT_TRUE(w.world.resource<combat::Stuck>().barred.empty());
}

TEST(HitReaction, PlayerLooksByMount) {
  using R = combat::Reaction;
  // Hands left out keep an empty slot, which is how the reaction tells an armed side from a bare
  // one.
  const auto gear_with = [](actors::GearSlot pet, bool right, bool left) {
    actors::GearLook g;
    g[actors::kPet] = pet;
    if (right) g[actors::kRightHand] = {1, 0, 0, 0, 0};
    if (left) g[actors::kLeftHand] = {3, 4, 0, 0, 0};
    return g;
  };
  const actors::GearSlot none{};
  const actors::GearSlot zavu{37, 13, 0, 0, 0};
  const actors::GearSlot pothrak{3, 13, 0, 0, 0};
  const actors::GearSlot fairy{1, 13, 0, 0, 0};
  EXPECT_EQ(combat::player_hit_reaction(gear_with(none, true, false), false, 0), (R{230, 10.0f}));
  // With this mount the hands choose the action: left only 109, right only 108, both 107, none
  // 106. Both hands must be tested before either one alone, or 107 would never be reached.
  EXPECT_EQ(combat::player_hit_reaction(gear_with(zavu, false, true), false, 0), (R{109, 10.0f}));
  EXPECT_EQ(combat::player_hit_reaction(gear_with(zavu, true, false), false, 0), (R{108, 10.0f}));
  EXPECT_EQ(combat::player_hit_reaction(gear_with(zavu, true, true), false, 0), (R{107, 10.0f}));
  EXPECT_EQ(combat::player_hit_reaction(gear_with(zavu, false, false), false, 0), (R{106, 10.0f}));
  // On a safe tile the mount is ignored and the reaction is the one used on foot.
  EXPECT_EQ(combat::player_hit_reaction(gear_with(zavu, false, false), true, 0), (R{230, 10.0f}));  // safe tile
  // This pet allows no reaction whatever the hands hold, while the fairy below changes nothing and
  // leaves the one used on foot.
  EXPECT_FALSE(combat::player_hit_reaction(gear_with(pothrak, true, true), false, 0));
  EXPECT_EQ(combat::player_hit_reaction(gear_with(fairy, true, true), false, 0), (R{230, 10.0f}));
  // The same gear as in the first check flinches with a last argument of 0; with 67 it must not.
  EXPECT_FALSE(combat::player_hit_reaction(gear_with(none, true, false), false, 67));
}

TEST(HitReaction, Monsters) {
  actors::Actor a;
  a.kind = actors::ActorKind::Monster;
  a.class_number = 2;
  EXPECT_EQ(combat::monster_hit_reaction(a, 0), (combat::Reaction{5, 12.5f}));
  // The second argument can veto the flinch: class 2 reacts to 0 but not to 3.
  EXPECT_FALSE(combat::monster_hit_reaction(a, 3));
  a.class_number = 275;
  EXPECT_FALSE(combat::monster_hit_reaction(a, 0));
  a.class_number = 760;
  EXPECT_FALSE(combat::monster_hit_reaction(a, 8));
  // Class 760 is refused for 8 but not for 2, so its refusal depends on that value and is not
  // general.
  EXPECT_TRUE(combat::monster_hit_reaction(a, 2));
  a.player_look = true;
  // An actor with a player's look takes the player's action and speed instead of the monster's 5
  // at 12.5, even for the value 3 that stopped class 2.
  EXPECT_EQ(combat::monster_hit_reaction(a, 3), (combat::Reaction{230, 10.0f}));
}

TEST(HitReaction, ASecondFlinchWaitsForTheFirstToEnd) {
  orv::assets::Animated model;
  auto bmd = std::make_shared<orv::bmd::BmdModel>();
  // Six entries, so that index 5, the flinch action, exists. Its six keys are frames 0 to 5, which
  // makes 5.0 the end of the action.
  bmd->actions.resize(6);
  bmd->actions[5].key_count = 6;
  model.model = bmd;
  combat::start_reaction(model, {5, 12.5f});
  model.frame = 2.0f;
  // The same action is still at frame 2, so this call must not rewind it; otherwise quick hits
  // would hold the model in its first frames.
  combat::start_reaction(model, {5, 12.5f});
  EXPECT_FLOAT_EQ(model.frame, 2.0f);
  model.frame = 5.0f;  // the last frame
  combat::start_reaction(model, {5, 12.5f});
  EXPECT_FLOAT_EQ(model.frame, 0.0f);
}

TEST(TrackPkStates, NamesAndLevelsFromTheHeroThePartyAndRawPackets) {
  CombatWorld w;
  // The fixture doesn't add these two resources, so the test adds them before the system runs.
  w.world.init_resource<orv::canvas::Stats>().name = "Hero";
  w.world.init_resource<orv::party::Party>().members = {{"Friend"}};
  // The index is sent high byte first, 0x01 * 256 + 0x2C = 300, and the last byte is the level, 6.
  // In the next packet 0x02, 0x00 gives 512, the hero, so only one level is stored.
  w.event(net::Raw{{0xC1, 0x07, 0xF3, 0x08, 0x01, 0x2C, 0x06}});
  w.event(net::Raw{{0xC1, 0x07, 0xF3, 0x08, 0x02, 0x00, 0x07}});  // the hero: skipped
  w.world.run_system(combat::track_pk_states);
  const auto& pk = w.world.resource<combat::PkStates>();
  EXPECT_EQ(pk.hero_name, "Hero");
  EXPECT_EQ(pk.party_names, std::vector<std::string>{"Friend"});
  EXPECT_EQ(pk.levels.size(), 1u);
  EXPECT_EQ(pk.levels.at(300), 6);

  // The party's names follow the party when it changes.
  w.world.resource_mut<orv::party::Party>().members.clear();
  // The names must be replaced on each change, not added to, or the departed member would stay in
  // the list.
  w.world.run_system(combat::track_pk_states);
  EXPECT_TRUE(w.world.resource<combat::PkStates>().party_names.empty());
}

