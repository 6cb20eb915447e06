// The cast flow as a system: packets, refusals, the waiting cast, the walk, the charge and the
// echoes, on a bare world.
#include "assets/models/animated.hpp"
#include "cast_fixture.hpp"
#include "orv/models/bmd_model.hpp"

#include "effects_core/shared_rng.hpp"
#include "skills/casting/charge.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace cast_test {
namespace {

constexpr std::uint16_t kTargetSkill = 1;  // one foe
constexpr std::uint16_t kAtSpotSkill = 5;
constexpr std::uint16_t kAroundSkill = 8;
constexpr std::uint16_t kBuffSkill = 16;
constexpr std::uint16_t kTeleport = 6;
constexpr std::uint16_t kAllyMove = 15;

TEST(CastSystem, MonsterInRangeGetsOnePacketCooldownAndAction) {
  CastWorld w;
  w.record(kTargetSkill).distance = 3;
  w.record(kTargetSkill).delay_ms = 2000;
  w.add_monster(0x0101, {102, 100});
  w.set_time(10.0);
  w.model().action = 1;
  w.request(monster_aim(0x0101), kTargetSkill);
  w.cast();
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x07, 0x19, 0x00, 0x01, 0x01, 0x01}}));
  EXPECT_FALSE(w.sk().request);
  EXPECT_DOUBLE_EQ(w.sk().cooldowns.at(kTargetSkill), 12.0);
  EXPECT_FLOAT_EQ(w.control().cast_hold, 0.3f);
  EXPECT_NE(w.model().action, 1u);  // the cast action
  EXPECT_EQ(w.model().frame, 0.0f);
  ASSERT_TRUE(w.control().turn_to);
  EXPECT_GT(w.control().turn_to->first, 0.0f);  // toward the monster, east
  EXPECT_FLOAT_EQ(w.world.resource<orv::canvas::Casting>().until, 10.4f);
  int sounds = 0;
  for (const auto& sound : w.world.read<orv::audio::SfxAt>()) sounds += sound.path.empty() ? 0 : 1;
  EXPECT_EQ(sounds, 1);

  // Nothing more without a new request; a new one while cooling is refused and keeps the
  // automatic attack.
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  w.control().cast_hold = 0.0f;
  w.set_time(11.9);
  w.sk().auto_attack = 0x0101;
  w.request(monster_aim(0x0101), kTargetSkill);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_FALSE(w.sk().request);
  EXPECT_TRUE(w.sk().auto_attack);
  EXPECT_FLOAT_EQ(w.control().cast_hold, 0.25f);
}

TEST(CastSystem, RefusalsThatConsumeTheRequest) {
  struct Case {
    const char* what;
    std::uint16_t skill;
    skills::CastAim aim;
  } cases[] = {
      {"a one-foe attack at us", kTargetSkill, me_aim()},
      {"an ally move at a monster", kAllyMove, monster_aim(300)},
      {"a target that is gone", kTargetSkill, monster_aim(999)},
      {"skill 62 without its mount", 62, me_aim()},
  };
  for (const Case& c : cases) {
    CastWorld w;
    w.add_monster(300, {101, 100});
    w.control().path = {{101, 101}};
    w.request(c.aim, c.skill);
    w.cast();
    EXPECT_TRUE(w.sent().empty()) << c.what;
    EXPECT_FALSE(w.sk().request) << c.what;
    EXPECT_TRUE(w.control().path.empty()) << c.what;
  }
}

TEST(CastSystem, SafeZoneNoticeAtMostEveryThreeSeconds) {
  CastWorld w;
  w.attributes()[100 + 256 * 100] = 1;
  const auto notices = [&] { return w.world.resource<orv::chat::ChatLog>().notice_ring.size(); };
  w.set_time(5.0);
  w.request(me_aim(), kBuffSkill);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_EQ(notices(), 1u);
  w.set_time(7.0);
  w.request(me_aim(), kBuffSkill);
  w.cast();
  EXPECT_EQ(notices(), 1u);
  // The same buff on the safe tiles of map 11 goes off.
  w.set_map(11);
  w.control().cast_hold = 0.0f;
  w.request(me_aim(), kBuffSkill);
  w.cast();
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x07, 0x19, 0x00, kBuffSkill, 0x02, 0x00}}));
}

TEST(CastSystem, ManaPotionAndTheWaitingCast) {
  CastWorld w;
  w.record(kTargetSkill).mana = 30;
  w.add_monster(300, {101, 100});
  w.stats().mana = 10;
  w.stats().max_mana = 100;
  w.stats().max_life = w.stats().life = 100;
  w.world.resource_mut<orv::menu::GameOptions>().auto_mana_potion = 1;
  orv::items::Item potion;
  potion.group = 14;
  potion.index = 4;
  w.world.resource_mut<orv::inventory::Inventory>().items[20] = potion;
  w.set_time(3.0);
  w.request(monster_aim(300), kTargetSkill);
  w.cast();
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x06, 0x26, 20, 0x00, 0x00}}));
  ASSERT_TRUE(w.sk().mana_wait);
  EXPECT_DOUBLE_EQ(w.sk().mana_wait->deadline, 5.5);
  EXPECT_EQ(w.sk().mana_wait->skill, kTargetSkill);
  // Refused again within the wait: the first deadline stays, no second drink while one is pending.
  w.set_time(4.0);
  w.request(monster_aim(300), kTargetSkill);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_DOUBLE_EQ(w.sk().mana_wait->deadline, 5.5);
  // Once the mana moved the drink is over: 1.5 s after the first, the next potion goes.
  w.stats().mana = 20;
  w.set_time(4.6);
  w.request(monster_aim(300), kTargetSkill);
  w.cast();
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x06, 0x26, 20, 0x00, 0x00}}));

  // Option off, or a cost beyond the maximum: no potion, no waiting cast.
  for (int variant = 0; variant < 2; ++variant) {
    CastWorld v;
    v.record(kTargetSkill).mana = variant == 0 ? 30 : 300;
    v.add_monster(300, {101, 100});
    v.stats().mana = 10;
    v.stats().max_mana = 100;
    v.world.resource_mut<orv::menu::GameOptions>().auto_mana_potion = variant == 0 ? 0 : 1;
    v.world.resource_mut<orv::inventory::Inventory>().items[20] = potion;
    v.sk().auto_attack = 300;
    v.request(monster_aim(300), kTargetSkill);
    v.cast();
    EXPECT_TRUE(v.sent().empty()) << variant;
    EXPECT_FALSE(v.sk().mana_wait) << variant;
    EXPECT_EQ(v.sk().auto_attack.has_value(), variant == 0) << variant;
  }
}

TEST(CastSystem, OutOfRangeWalksThenCastsOnArrival) {
  CastWorld w;
  w.record(kTargetSkill).distance = 2;
  w.add_monster(300, {106, 100});
  w.request(monster_aim(300), kTargetSkill);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_TRUE(w.sk().request);  // waits
  ASSERT_FALSE(w.control().path.empty());
  EXPECT_EQ(w.control().goal, (player::Tile{106, 100}));
  EXPECT_NE(w.control().path.back(), (player::Tile{106, 100}));  // stops next to it
  // Exactly at the range is in range.
  w.place_hero({104, 100});
  w.cast();
  EXPECT_EQ(w.sent().size(), 1u);
  EXPECT_TRUE(w.control().path.empty());
  EXPECT_FALSE(w.control().goal);
}

TEST(CastSystem, WaitsForTheHeroToBeReady) {
  CastWorld w;
  w.add_monster(300, {101, 100});
  w.world.get_mut<engine::Transform>(w.hero)->translation.x += 30.0f;  // between tiles
  w.request(monster_aim(300), kTargetSkill);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_TRUE(w.sk().request);
  // A push lets it go off between tiles, once the hold after the last cast has run out.
  w.sk().sliding_until = 1.0;
  w.control().cast_hold = 0.15f;
  w.set_time(0.1, 0.1f);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  w.set_time(0.2, 0.1f);
  w.cast();
  EXPECT_EQ(w.sent().size(), 1u);
}

// A one-shot action holds the cast back until its last key; a stance (a looping action) never does.
TEST(CastSystem, AnActionStillPlayingHoldsTheCastBack) {
  CastWorld w;
  w.add_monster(300, {101, 100});
  auto model = std::make_shared<orv::bmd::BmdModel>();
  for (int i = 0; i < 240; ++i) model->actions.push_back({10, false, 0});
  w.model().model = model;
  w.model().action = 60;
  w.model().looping = false;
  w.model().frame = 8.5f;
  w.request(monster_aim(300), kTargetSkill);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_TRUE(w.sk().request) << "the cast waits";
  w.model().frame = 9.0f;  // the last key
  w.cast();
  EXPECT_EQ(w.sent().size(), 1u);

  w.set_time(5.0);
  w.control().cast_hold = 0.0f;  // the cast's own hold is over
  w.model().action = 0;
  w.model().looping = true;
  w.model().frame = 2.0f;
  w.request(monster_aim(300), kTargetSkill);
  w.cast();
  EXPECT_EQ(w.sent().size(), 1u) << "a stance is no hold";
}

TEST(CastSystem, SpotAndAroundPacketsCarryTileDirectionAndTarget) {
  CastWorld w;
  w.record(kAtSpotSkill).distance = 5;
  w.request(ground_aim(103, 100), kAtSpotSkill);  // due east: 63
  w.cast();
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x0D, 0x1E, 0x00, 5, 103, 100, 63, 0, 0, 0xFF, 0xFF, 0}}));
  EXPECT_FLOAT_EQ(w.control().cast_hold, 0.0f);

  w.record(kAroundSkill).distance = 3;
  w.add_monster(0x0123, {100, 98});
  w.request(monster_aim(0x0123), kAroundSkill);  // north: 0, cast from the hero's tile
  w.cast();
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x0D, 0x1E, 0x00, 8, 100, 100, 0, 0, 0, 0x01, 0x23, 0}}));
}

// The bow skills play their weapon's sound, and the cast takes nothing from the effects' shared
// generator: the effects after it draw what they would have drawn without it.
TEST(CastSystem, BowSkillsPlayTheWeaponsSoundAndLeaveTheSharedGeneratorAlone) {
  const player::WornSlot bow{0, 4, 0, 0, 0}, arrows{15, 4, 0, 0, 0}, crossbow{8, 4, 0, 0, 0}, bolts{7, 4, 0, 0, 0};
  struct Case {
    std::uint16_t skill;
    player::WornSlot right, left;
    const char* sound;
  };
  for (const Case& c : {Case{24, arrows, bow, "Sound/eBow.wav"}, Case{51, crossbow, bolts, "Sound/eCrossbow.wav"},
                        Case{52, arrows, bow, "Sound/eBow.wav"}}) {
    CastWorld w;
    w.record(c.skill).distance = 6;
    w.control().worn[0] = c.right;
    w.control().worn[1] = c.left;
    w.add_monster(0x0101, {102, 100});
    orv::effects::shared_rng_reset(0x2545F491u);
    w.request(monster_aim(0x0101), c.skill);
    w.cast();
    ASSERT_EQ(w.sent().size(), 1u) << c.skill;
    EXPECT_EQ(orv::effects::shared_rng_state(), 0x2545F491u) << c.skill;
    std::vector<std::string> sounds;
    for (const auto& sound : w.world.read<orv::audio::SfxAt>()) sounds.push_back(sound.path);
    EXPECT_EQ(sounds, std::vector<std::string>{c.sound}) << c.skill;
    // Skill 52's bow pose goes back to its cast frame and is held there; the others play once.
    EXPECT_EQ(orv::assets::holds_pose(w.model()), c.skill == 52) << c.skill;
    if (c.skill == 52) EXPECT_FLOAT_EQ(w.model().hold_frame, 3.2f);
  }
}

TEST(CastSystem, TeleportLandingAndRepeatBlock) {
  CastWorld w;
  w.record(kTeleport).distance = 8;
  w.request(ground_aim(100, 100), kTeleport);  // the hero's own tile
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_FALSE(w.sk().request);

  w.set_time(20.0);
  w.request(ground_aim(103, 102), kTeleport);
  w.cast();
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x08, 0x1C, 0x00, 0x00, 0x00, 103, 102}}));
  EXPECT_EQ(w.control().awaited_moves.back(), 512);
  EXPECT_GE(w.control().steps_wait, 1.5f + 1.8f - 0.001f);

  w.control().cast_hold = 0.0f;
  w.set_time(21.9);
  w.request(ground_aim(104, 102), kTeleport);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  w.set_time(22.0);
  w.request(ground_aim(104, 102), kTeleport);
  w.cast();
  EXPECT_EQ(w.sent().size(), 1u);
}

TEST(CastSystem, AllyMoveWithEveryNeighbourBlockedSendsNothing) {
  CastWorld w;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx != 0 || dy != 0) w.attributes()[(100 + dx) + 256 * (100 + dy)] = 4;
  w.request({skills::AimKind::Player, 77, 0, 0}, kAllyMove);
  w.add_monster(77, {101, 101});
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_FALSE(w.sk().request);
  // One free neighbour: the move goes there, the ally's index little-endian.
  w.attributes()[99 + 256 * 99] = 0;
  w.request({skills::AimKind::Player, 0x0177, 0, 0}, kAllyMove);
  w.world.resource_mut<actors::Actors>().by_index[0x0177] = w.world.resource<actors::Actors>().by_index.at(77);
  w.cast();
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x07, 0xB0, 0x77, 0x01, 99, 99}}));
}

TEST(CastSystem, SkillSeventySevenGreyIsRefused) {
  CastWorld w;
  w.sk().greyed = {77};
  w.request(me_aim(), 77);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_FALSE(w.sk().request);
  EXPECT_FLOAT_EQ(w.control().cast_hold, 0.25f);
}

// ---- the charge

TEST(Charge, SlotStartDeathDropAndServerRelease) {
  CastWorld w;
  w.set_time(10.0);
  w.sk().pending = skills::PendingCast{40, me_aim()};
  w.request(me_aim(), 40);
  w.cast();
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x07, 0x19, 0x00, 58, 0x02, 0x00}}));
  EXPECT_EQ(skills::charge_state(w.sk()), skills::ChargeState::BySlot);
  EXPECT_EQ(w.model().action, skills::kChargingAction);
  EXPECT_FALSE(w.sk().pending);
  // A further slot request neither starts nor releases.
  w.sk().pending = skills::PendingCast{40, me_aim()};
  w.request(me_aim(), 40);
  w.cast();
  EXPECT_TRUE(w.sent().empty());
  EXPECT_EQ(skills::charge_state(w.sk()), skills::ChargeState::BySlot);

  // The server lets it go.
  w.world.write(net::NetEvent{net::SkillUsed{40, 512, 300}});
  skills::cast_echoes(w.world);
  EXPECT_EQ(skills::charge_state(w.sk()), skills::ChargeState::Idle);
  EXPECT_EQ(w.model().action, skills::kReleaseAction);
  EXPECT_FLOAT_EQ(w.control().cast_hold, 0.5f);

  // A death while charging drops it silently; a release from the server while idle changes nothing.
  w.sk().nova_charging = w.sk().nova_by_slot = true;
  w.control().dead = true;
  EXPECT_TRUE(skills::drop_charge_on_death(w.world));
  EXPECT_EQ(skills::charge_state(w.sk()), skills::ChargeState::Idle);
  EXPECT_TRUE(w.sent().empty());
  w.model().action = 5;
  w.world.write(net::NetEvent{net::SkillUsed{40, 512, 300}});
  skills::cast_echoes(w.world);
  EXPECT_EQ(w.model().action, 5u);
}

TEST(Charge, MouseStartRulesAndRelease) {
  CastWorld w;
  w.set_time(10.0);
  w.sk().teleport_at = 8.5;  // 1.5 s ago
  EXPECT_FALSE(skills::start_charge_by_mouse(w.world));
  w.sk().teleport_at = 8.0;  // 2.0 s ago
  w.stats().mana = 49;
  EXPECT_FALSE(skills::start_charge_by_mouse(w.world));
  w.stats().mana = 50;
  ASSERT_TRUE(skills::start_charge_by_mouse(w.world));
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x07, 0x19, 0x00, 58, 0x02, 0x00}}));
  EXPECT_EQ(skills::charge_state(w.sk()), skills::ChargeState::ByMouse);
  // The charging pose keeps its first frame, and the model counts as free meanwhile.
  EXPECT_EQ(w.model().action, 72u);
  orv::assets::advance_animation(w.model(), 1.0f);
  EXPECT_EQ(w.model().frame, 0.0f);
  EXPECT_TRUE(orv::assets::held_still(w.model()));
  // Held: nothing; let go with nothing attackable under the cursor: at us.
  EXPECT_FALSE(skills::release_charge_by_mouse(w.world, true));
  EXPECT_TRUE(skills::release_charge_by_mouse(w.world, false));
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x07, 0x19, 0x00, 40, 0x02, 0x00}}));
  EXPECT_EQ(skills::charge_state(w.sk()), skills::ChargeState::Idle);
  // The release pose plays on.
  EXPECT_EQ(w.model().action, 73u);
  EXPECT_FALSE(orv::assets::held_still(w.model()));

  // Let go over a monster: at it.
  ASSERT_TRUE(skills::start_charge_by_mouse(w.world));
  w.sent();
  w.world.resource_mut<orv::combat::Hovered>().entity = w.add_monster(0x0105, {103, 100});
  EXPECT_TRUE(skills::release_charge_by_mouse(w.world, false));
  EXPECT_EQ(w.sent(), (std::vector<Bytes>{{0xC3, 0x07, 0x19, 0x00, 40, 0x01, 0x05}}));
}

TEST(CastEchoes, PushOpensTheSlideWindowTeleportAnswerDoesNot) {
  CastWorld w;
  w.set_time(5.0);
  w.world.write(net::NetEvent{net::Moved{std::nullopt, 3, 101, 100}});  // the teleport's answer
  w.world.write(net::NetEvent{net::Moved{7, std::nullopt, 101, 100}});  // somebody else
  skills::cast_echoes(w.world);
  EXPECT_DOUBLE_EQ(w.sk().sliding_until, 0.0);
  w.world.write(net::NetEvent{net::Moved{std::nullopt, std::nullopt, 101, 100}});
  skills::cast_echoes(w.world);
  EXPECT_DOUBLE_EQ(w.sk().sliding_until, 5.6);
}

}  // namespace
}  // namespace cast_test
