// The actor system on a bare world (no renderer: models are not drawn, actors still count), fed
// with the connection's messages frame by frame.
#include "actors/messages/actor_messages.hpp"
#include "actors/actor.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/looks/monster_looks.hpp"
#include "actors/motion/frame_systems.hpp"
#include "assets/models/animated.hpp"
#include "assets/asset_context.hpp"
#include "combat_core/nock.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "items/item_models.hpp"
#include "monsters/look_class.hpp"
#include "monsters/monster_info.hpp"
#include "orv/models/bmd_files.hpp"
#include "actors/looks/triangle_model.hpp"
#include "paths/folders.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "net/events.hpp"
#include "orv/terrain/terrain.hpp"
#include "support/log_capture.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace orv::actors {
namespace {

net::InView monster(std::uint16_t index, std::uint16_t class_number, std::uint8_t x, std::uint8_t y,
                    std::uint8_t tx = 0, std::uint8_t ty = 0) {
  net::InView v;
  v.kind = net::MonsterLook{class_number};
  v.index = index;
  v.x = x;
  v.y = y;
  v.target_x = tx ? tx : x;
  v.target_y = ty ? ty : y;
  return v;
}

net::InView player(std::uint16_t index, const std::string& name, std::uint8_t x, std::uint8_t y) {
  net::PlayerLook look;
  look.name = name;
  look.class_code = 1;
  net::InView v;
  v.kind = look;
  v.index = index;
  v.x = x;
  v.y = y;
  v.target_x = x;
  v.target_y = y;
  return v;
}

// A C2 13 raw copy of one monster record, flagged new or not.
net::Raw raw_monster(std::uint16_t index, bool fresh) {
  std::vector<std::uint8_t> b{0xC2, 0x00, 15, 0x13, 1};
  b.push_back(static_cast<std::uint8_t>((index >> 8) | (fresh ? 0x80 : 0)));
  b.push_back(static_cast<std::uint8_t>(index & 0xFF));
  b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  return net::Raw{b};
}

net::Raw raw_action_event(std::uint16_t index, std::uint8_t direction, std::uint8_t action) {
  return net::Raw{{0xC1, 9, 0x18, static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index & 0xFF),
                   direction, action, 0, 0}};
}

struct ActorWorld : ::testing::Test {
  engine::World world;

  ActorWorld() {
    world.add_message<net::NetEvent>();
    world.add_message<world::MapSwitched>();
    world.init_resource<Actors>();
    world.insert_resource(engine::Time{});
    world::TerrainMap map;
    map.terrain.heights.assign(terrain::kCells, 0.0f);
    map.terrain.attributes.assign(terrain::kCells, 0);
    map.record.map = 0;
    map.root = world.spawn(engine::Transform{});
    world.insert_resource(std::move(map));
  }

  void block(int x, int y) { world.resource_mut<world::TerrainMap>().terrain.attributes[x + 256 * y] = 4; }

  void frame(std::vector<net::NetEvent> events = {}) {
    for (auto& e : events) world.write(std::move(e));
    world.run_system(forget_actors_on_map_switch);
    world.run_system(actor_messages);
    world.update_messages();
    world.update_messages();
  }

  std::size_t count() const { return world.resource<Actors>().by_index.size(); }
  engine::Entity entity(std::uint16_t index) const { return *world.resource<Actors>().find(index); }
  const Actor& actor(std::uint16_t index) const { return *world.get<Actor>(entity(index)); }
};

TEST_F(ActorWorld, RecordsCreateReplaceAndKeepActors) {
  frame({monster(512, 0, 10, 10), monster(20, 0, 10, 10), player(21, "Alda", 12, 12)});
  EXPECT_EQ(count(), 2u) << "the hero's index never makes an actor";
  const engine::Entity first = entity(20);
  EXPECT_EQ(actor(20).kind, ActorKind::Monster);
  EXPECT_FALSE(look_present(actor(20).look));
  EXPECT_EQ(actor(21).name, "Alda");
  EXPECT_TRUE(look_present(actor(21).look));
  const auto* placed = world.get<engine::Transform>(first);
  EXPECT_FLOAT_EQ(placed->translation.x, 1050.0f);
  EXPECT_FLOAT_EQ(placed->translation.y, 1050.0f);

  // Sent again with the same class: kept, moved to the new tile at once.
  frame({monster(20, 0, 14, 10)});
  EXPECT_EQ(entity(20), first);
  EXPECT_EQ(actor(20).tile, (Tile{14, 10}));
  EXPECT_FLOAT_EQ(world.get<engine::Transform>(first)->translation.x, 1450.0f);

  // Another class under the same index replaces it: one entity, the old one gone.
  frame({monster(20, 1, 14, 10)});
  EXPECT_NE(entity(20), first);
  EXPECT_FALSE(world.alive(first));
  EXPECT_EQ(actor(20).class_number, 1);
  EXPECT_EQ(count(), 2u);

  // The same player name under another index is a ghost of the first.
  const engine::Entity alda = entity(21);
  frame({player(30, "Alda", 13, 13)});
  EXPECT_FALSE(world.alive(alda));
  EXPECT_FALSE(world.resource<Actors>().find(21));
  EXPECT_EQ(actor(30).name, "Alda");

  // Leaving view removes entry and entity; an unknown index is passed over.
  const engine::Entity gone = entity(20);
  frame({net::OutOfView{{20, 99}}});
  EXPECT_FALSE(world.resource<Actors>().find(20));
  EXPECT_FALSE(world.alive(gone));
  EXPECT_EQ(count(), 1u);
}

TEST_F(ActorWorld, StagedActorsLiveBesideRealOnesOfTheSameLowIndex) {
  frame({monster(0x7E00, 0, 10, 10), monster(client_index(0x7E00), 1, 12, 12)});
  ASSERT_EQ(count(), 2u);
  const engine::Entity real = entity(0x7E00);
  EXPECT_EQ(actor(client_index(0x7E00)).class_number, 1);
  frame({net::OutOfView{{client_index(0x7E00)}}});
  EXPECT_TRUE(world.alive(real));
  EXPECT_EQ(actor(0x7E00).class_number, 0) << "the real actor stays";
  EXPECT_EQ(count(), 1u);
}

TEST_F(ActorWorld, JustCreatedActorsFadeInAndOthersTakeTheirFirstWalk) {
  // Raw copies come before the parsed records.
  frame({raw_monster(40, true), monster(40, 0, 10, 10, 14, 10), raw_monster(41, false), monster(41, 0, 20, 20, 22, 20)});
  ASSERT_EQ(count(), 2u);
  EXPECT_TRUE(world.has<assets::Fade>(entity(40)));
  EXPECT_TRUE(actor(40).path.empty()) << "a new actor does not walk at once";
  EXPECT_FALSE(world.has<assets::Fade>(entity(41)));
  EXPECT_EQ(actor(41).path, (std::deque<Tile>{{21, 20}, {22, 20}}));

  // Class 44 never fades, even when new.
  frame({raw_monster(42, true), monster(42, 44, 5, 5)});
  EXPECT_FALSE(world.has<assets::Fade>(entity(42)));

  // A summon that left view less than 3 s ago does not fade in again.
  frame({net::SummonOwner{"Brin", 43}, monster(43, 0, 8, 8)});
  EXPECT_EQ(actor(43).owner, std::optional<std::string>("Brin"));
  frame({net::OutOfView{{43}}});
  world.resource_mut<engine::Time>().elapsed_secs = 2.0f;
  frame({net::SummonOwner{"Brin", 43}, raw_monster(43, true), monster(43, 0, 8, 8)});
  EXPECT_FALSE(world.has<assets::Fade>(entity(43)));
}

// The ball game's match ball is known by its class: a monster of class 200 is marked at its
// creation, facing the direction it came with; no other class is.
TEST_F(ActorWorld, TheMatchBallIsMarkedAtItsCreation) {
  net::InView ball = monster(50, 200, 10, 10);
  ball.direction = 2;
  frame({ball, monster(51, 0, 12, 12), player(52, "Brin", 14, 14)});
  for (std::uint16_t index : {50, 51, 52}) ASSERT_TRUE(world.resource<Actors>().find(index)) << index;
  ASSERT_TRUE(world.has<Ball>(entity(50)));
  EXPECT_FLOAT_EQ(world.get<Ball>(entity(50))->a3, heading_of_direction(2));
  EXPECT_FALSE(world.has<Ball>(entity(51)));
  EXPECT_FALSE(world.has<Ball>(entity(52)));
}

TEST_F(ActorWorld, MessagesForMissingActorsWaitOneFrame) {
  // A held walk is older than the frame's own: it goes before them, so the newer walk of the
  // frame in which its actor is known wins.
  frame({net::Walked{48, {10, 10, 13, 10}}});
  frame({monster(48, 0, 10, 10), net::Walked{48, {10, 10, 10, 12}}});
  EXPECT_EQ(actor(48).path.back(), (Tile{10, 12})) << "the older held walk came after the newer one";

  frame({net::Walked{51, {10, 10, 13, 10}}});
  frame();
  frame({monster(51, 0, 10, 10)});
  EXPECT_TRUE(actor(51).path.empty()) << "a walk held for an actor that never came is forgotten";
}

TEST_F(ActorWorld, WalksCatchUpAndPaceWithTheServer) {
  frame({monster(60, 0, 10, 10)});
  // Two tiles off: the tile stays, the path starts from it.
  frame({net::Walked{60, {12, 10, 15, 10}}});
  EXPECT_EQ(actor(60).tile, (Tile{10, 10}));
  EXPECT_EQ(actor(60).path.back(), (Tile{15, 10}));
  EXPECT_EQ(actor(60).path.size(), 5u);

  // Three tiles off: it catches up to the server's tile first.
  frame({net::Walked{60, {13, 10, 20, 10}}});
  EXPECT_EQ(actor(60).tile, (Tile{13, 10}));
  EXPECT_EQ(actor(60).path.size(), 7u);
  EXPECT_FLOAT_EQ(actor(60).glide, 0.6f) << "within 600 units it glides";

  // Drawn 1.5 tiles behind the server: pace 1.25.
  frame({monster(61, 0, 30, 30)});
  world.get_mut<engine::Transform>(entity(61))->translation.x -= 150.0f;
  frame({net::Walked{61, {30, 30, 32, 30}}});
  EXPECT_FLOAT_EQ(actor(61).pace, 1.25f);

  // A closed tile on the way: the walk goes round it (of the two equal routes, always the same).
  block(42, 40);
  frame({monster(62, 0, 40, 40)});
  frame({net::Walked{62, {40, 40, 44, 40}}});
  EXPECT_EQ(actor(62).path, (std::deque<Tile>{{41, 41}, {42, 41}, {43, 41}, {44, 40}}));

  // A trap never walks.
  frame({monster(63, 100, 50, 50)});
  frame({net::Walked{63, {50, 50, 52, 50}}});
  EXPECT_TRUE(actor(63).path.empty());
}

TEST_F(ActorWorld, ViewClearsOnTeleportAndForgetsOnMapSwitch) {
  frame({monster(80, 0, 10, 10), monster(81, 0, 11, 11)});
  const engine::Entity first = entity(80);
  // Too short to be the teleport.
  frame({net::Raw{{0xC3, 6, 0x1C, 0x0F, 0x01, 0}}});
  EXPECT_EQ(count(), 2u);
  frame({net::Raw{{0xC3, 9, 0x1C, 0x0F, 0x01, 0, 0, 5, 5}}});
  EXPECT_EQ(count(), 0u);
  EXPECT_FALSE(world.alive(first));

  frame({monster(82, 0, 10, 10)});
  const engine::Entity kept = entity(82);
  frame({net::Respawned{0, 10, 10}});
  EXPECT_FALSE(world.alive(kept));

  // A map switch forgets every actor before the same frame's records are read.
  frame({monster(83, 0, 10, 10)});
  const engine::Entity old = entity(83);
  world.write(world::MapSwitched{});
  frame({monster(84, 0, 12, 12)});
  EXPECT_FALSE(world.alive(old));
  EXPECT_EQ(count(), 1u);
  EXPECT_TRUE(world.resource<Actors>().find(84));
}

TEST_F(ActorWorld, CastOnSomeoneOutOfViewKeepsTheFacing) {
  frame({player(90, "Dov", 10, 10)});
  const glm::quat before = world.get<engine::Transform>(entity(90))->rotation;
  frame({net::SkillUsed{9, 90, 300}});
  const glm::quat after = world.get<engine::Transform>(entity(90))->rotation;
  EXPECT_FLOAT_EQ(before.w, after.w);
  EXPECT_FLOAT_EQ(before.z, after.z);

  frame({monster(91, 0, 10, 12)});
  frame({net::SkillUsed{9, 90, 91}});
  const glm::quat turned = world.get<engine::Transform>(entity(90))->rotation;
  EXPECT_NE(turned.z, before.z);
}

TEST_F(ActorWorld, EventPoseTurnsPlayersOnTheEventMapsOnly) {
  frame({player(100, "Esk", 10, 10), monster(101, 0, 12, 12), raw_action_event(100, 3, 128)});
  ASSERT_EQ(actor(100).acting, 1u);
  const net::Raw pose{{0xC1, 4, 0x9B, 0x00}};
  frame({pose});
  EXPECT_EQ(actor(100).acting, 1u) << "map 0 has no event pose";

  world.resource_mut<world::TerrainMap>().record.map = 11;
  frame({net::Raw{{0xC1, 4, 0x9B, 0x05}}});
  EXPECT_EQ(actor(100).acting, 1u) << "byte 5 is the castle maps' pose";
  frame({pose});
  EXPECT_EQ(actor(100).acting, 0u);
  const glm::quat turned = world.get<engine::Transform>(entity(100))->rotation;
  EXPECT_NEAR(std::abs(turned.z), 1.0f, 1e-5f) << "a half turn about the vertical axis";
  EXPECT_NEAR(world.get<engine::Transform>(entity(101))->rotation.w,
              glm::angleAxis(heading_of_direction(0), glm::vec3(0, 0, 1)).w, 1e-5f)
      << "monsters keep their facing";
}

TEST_F(ActorWorld, MonstersOfContentThatIsOffAreNotShown) {
  if (std::getenv("ORV_CONTENT") != nullptr) GTEST_SKIP() << "ORV_CONTENT is set";
  orv::test::LogCapture log;
  frame({monster(110, 406, 10, 10), monster(111, 256, 11, 11)});
  EXPECT_FALSE(world.resource<Actors>().find(110)) << "tier 6 is off unless asked for";
  EXPECT_EQ(log.count("content tier"), 0) << "the record is passed over without a line of its own";
  EXPECT_TRUE(world.resource<Actors>().find(111)) << "tier 2 is always on";
  EXPECT_EQ(count(), 1u);
}

TEST_F(ActorWorld, ShotsAreQueuedAsPendingShotsWithTheGearTheyAreShotWith) {
  frame({player(130, "Ira", 10, 10), monster(131, 0, 14, 10)});
  frame({net::GearChanged{130, 0, 4, 3, 0, false, 1}});  // a bow in the left hand
  frame({net::Raw{{0xC1, 9, 0x18, 0, 130, 2, 120, 0, 131}}});  // attack action at 131
  std::vector<combat::Nock> nocks;
  for (auto [e, n] : world.query<const combat::Nock>()) nocks.push_back(n);
  ASSERT_EQ(nocks.size(), 1u);
  EXPECT_FALSE(nocks[0].aimed);
  EXPECT_FALSE(nocks[0].started);
  EXPECT_EQ(nocks[0].shooter, entity(130));
  EXPECT_EQ(nocks[0].target, entity(131));
  EXPECT_TRUE(nocks[0].gear[1].is(4, 0));
  EXPECT_EQ(nocks[0].gear[1].level, 3);
  EXPECT_FALSE(nocks[0].gear[0].present());
  EXPECT_EQ(nocks[0].skill, 0);

  // Skill 24 at a spot with a four-arrow crossbow: four shots by direction, a quarter turn round.
  std::vector<engine::Entity> loosed;
  for (auto [e, n] : world.query<const combat::Nock>()) loosed.push_back(e);
  for (const engine::Entity e : loosed) world.despawn(e);
  frame({net::GearChanged{130, 18, 4, 0, 0, false, 0}});
  frame({net::AreaSkill{24, 130, 12, 10, 64}});
  nocks.clear();
  for (auto [e, n] : world.query<const combat::Nock>()) nocks.push_back(n);
  ASSERT_EQ(nocks.size(), 4u);
  for (const combat::Nock& n : nocks) {
    EXPECT_TRUE(n.aimed);
    EXPECT_EQ(n.skill, 24);
    EXPECT_GT(n.direction.x, 0.95f) << "east, within 15 degrees";
    EXPECT_NEAR(n.direction.x * n.direction.x + n.direction.y * n.direction.y, 1.0f, 1e-5f);
  }
}

TEST_F(ActorWorld, LookChangesReachPlayersOnly) {
  frame({player(120, "Fen", 10, 10), monster(121, 0, 12, 12)});
  net::GearChanged sword{120, 5, 0, 7, 2, true, 0};
  net::GearChanged bare{120, 0, 0xFF, 0, 0, std::nullopt, 2};
  net::GearChanged past_the_end{120, 9, 1, 0, 0, false, 9};
  frame({sword, bare, past_the_end, net::GearChanged{121, 5, 0, 7, 2, true, 0}});
  EXPECT_EQ(actor(120).look[0], (LookSlot{5, 0, 7, 2, 0}));
  EXPECT_TRUE(actor(120).look[2].empty()) << "group 255 empties the slot";
  EXPECT_FALSE(look_present(actor(121).look)) << "a monster drawn as a monster keeps no look";
}

TEST_F(ActorWorld, RingedPlayersWearAMonsterSkinThatLeavesWithThem) {
  net::InView ringed = player(130, "Gil", 10, 10);
  std::get<net::PlayerLook>(ringed.kind).ring = 1;
  frame({ringed});
  const engine::Entity body = entity(130);
  std::vector<engine::Entity> skins;
  for (auto [skin, of] : world.query<const SkinOf>()) {
    EXPECT_EQ(of.owner, body);
    EXPECT_EQ(of.monster_class, 1);
    skins.push_back(skin);
  }
  ASSERT_EQ(skins.size(), 1u);
  EXPECT_EQ(actor(130).ring_flag, 1);

  frame({net::OutOfView{{130}}});
  EXPECT_FALSE(world.alive(body));
  EXPECT_FALSE(world.alive(skins.front()));
}

// The same system with the renderer's stores: bodies are built from the game data's models and
// name boxes stand on their model tops.
class DrawnActors : public ActorWorld {
 protected:
  void SetUp() override {
    setenv("ORV_DATA", (std::string(::testing::TempDir()) + "/orv_actors_drawn_no_data").c_str(), 1);
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
    put(std::string(kPlayerModel), model_of(48, 150.0f));
  }
  void TearDown() override { unsetenv("ORV_DATA"); }

  // `bones` bones at the origin, two actions, one triangle on bone 0 reaching `height` up.
  static bmd::SharedBmd model_of(std::size_t bones, float height) { return test::triangle_model(bones, 2, height); }
  void put(const std::string& path, bmd::SharedBmd model) {
    world.resource_mut<assets::Cache>().models.models[(paths::data_dir() / path).string()] = std::move(model);
  }
  std::optional<engine::Entity> box_of(engine::Entity owner) {
    for (auto [root, tag] : world.query<const NameTag>())
      if (tag.actor == owner) return root;
    return std::nullopt;
  }
};

TEST_F(DrawnActors, BodiesAreBuiltAndNameBoxesStandOnTheirTops) {
  const auto info = monsters::monster_info(0);
  ASSERT_TRUE(info);
  put(std::string(info->model), model_of(2, 80.0f));
  frame({player(200, "Ida", 10, 10), monster(201, 0, 12, 12), monster(202, 1, 14, 14)});

  const auto* body = world.get<assets::Animated>(entity(200));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->model, bmd::read_bmd(world.resource_mut<assets::Cache>().models, kPlayerModel));
  EXPECT_FLOAT_EQ(world.get<LabelHeight>(entity(200))->height, 0.9f * 150.0f + 10.0f);
  EXPECT_TRUE(box_of(entity(200)));

  const auto* beast = world.get<assets::Animated>(entity(201));
  ASSERT_NE(beast, nullptr);
  EXPECT_FLOAT_EQ(world.get<LabelHeight>(entity(201))->height, info->scale * 80.0f + 10.0f);
  EXPECT_EQ(actor(201).idle.action, 0u);
  EXPECT_FALSE(world.resource<Actors>().find(202)) << "a class whose model cannot be read is dropped";

  // A sword in the right hand rebuilds the body with the sword on the hand bone.
  const auto sword = items::item_model_file(0, 5);
  ASSERT_TRUE(sword);
  put(std::string(sword->path), model_of(1, 40.0f));
  auto in_hand = [&] {
    bool found = false;
    for (const assets::ModelPart& part : world.get<assets::Animated>(entity(200))->parts)
      found |= part.link && part.link->bone == kRightHandBone;
    return found;
  };
  frame({net::GearChanged{200, 5, 0, 0, 0, false, 0}});
  EXPECT_TRUE(in_hand());
  const std::vector<engine::Entity> drawn = world.get<assets::Animated>(entity(200))->entities;
  EXPECT_FALSE(drawn.empty()) << "the sword is drawn";
  // Emptied again: the sword's meshes leave with it.
  frame({net::GearChanged{200, 0, 0xFF, 0, 0, std::nullopt, 0}});
  EXPECT_FALSE(in_hand());
  for (const engine::Entity old : drawn) EXPECT_FALSE(world.alive(old));
}

// A class whose model file is not supplied yet: an NPC with a service (the smith, 243; the supply
// stall's keeper, 376) stands in the common robed body; a trap, a siege-war piece or a placed
// fixture is dropped as a class without a model.
TEST_F(DrawnActors, OnlyNpcsWithoutAModelOfTheirOwnStandInTheCommonBody) {
  put("NPC/Man01.bmd", model_of(2, 160.0f));
  const std::uint16_t npcs[] = {243, 376};
  const std::uint16_t dropped[] = {105, 216, 217, 218, 219, 367, 368};
  std::vector<net::NetEvent> events;
  std::uint16_t index = 1;
  const auto add = [&](std::uint16_t c) {
    events.push_back(monster(index, c, static_cast<std::uint8_t>(10 + 2 * index), 20));
    ++index;
  };
  for (const std::uint16_t c : npcs) add(c);
  for (const std::uint16_t c : dropped) add(c);
  for (const std::uint16_t c : npcs) ASSERT_TRUE(monsters::monster_info(c)->model.empty()) << c;
  for (const std::uint16_t c : dropped) ASSERT_TRUE(monsters::monster_info(c)->model.empty()) << c;
  frame(events);
  index = 1;
  for (const std::uint16_t c : npcs) {
    const auto e = world.resource<Actors>().find(index++);
    ASSERT_TRUE(e) << c;
    const auto* body = world.get<assets::Animated>(*e);
    ASSERT_NE(body, nullptr) << c;
    EXPECT_EQ(body->model, bmd::read_bmd(world.resource_mut<assets::Cache>().models, "NPC/Man01.bmd")) << c;
  }
  for (const std::uint16_t c : dropped) EXPECT_FALSE(world.resource<Actors>().find(index++)) << c << " is dropped";
  std::size_t robed = 0;
  for (auto [e, a] : world.query<const Actor>()) robed += a.class_number != 243 && a.class_number != 376;
  EXPECT_EQ(robed, 0u) << "nothing else walks about as a robed figure";
}

// The event-castle fighters: the index picks the variant (1 x -25033 has the top of its low 16
// bits set, 2 x -25033 not), which takes class + 1000's model; the same index keeps its variant.
TEST_F(DrawnActors, FightersTakeTheModelTheirIndexPicks) {
  put("Monster/Monster72.bmd", model_of(2, 80.0f));
  put("Monster/Monster73.bmd", model_of(2, 120.0f));
  frame({monster(1, 163, 10, 10), monster(2, 163, 12, 12)});
  EXPECT_EQ(monsters::look_class(163, 1), 1163);
  EXPECT_EQ(monsters::look_class(163, 2), 163);
  EXPECT_FLOAT_EQ(world.get<LabelHeight>(entity(1))->height, 0.9f * 120.0f + 10.0f) << "Monster73, the variant";
  EXPECT_FLOAT_EQ(world.get<LabelHeight>(entity(2))->height, 0.9f * 80.0f + 10.0f) << "Monster72";
}

// A ringed player stays its ring's monster: neither the carry rule (a town's safe tiles put the
// weapons on the back), nor a step off the safe tiles, nor a look change build its character
// under the skin.
TEST_F(DrawnActors, RingedPlayersAreDrawnOnceAsTheirMonster) {
  const auto ring = monsters::monster_info(1);
  ASSERT_TRUE(ring);
  put(std::string(ring->model), model_of(2, 80.0f));
  const auto sword = items::item_model_file(0, 5);
  ASSERT_TRUE(sword);
  put(std::string(sword->path), model_of(1, 40.0f));
  for (int x = 0; x < 20; ++x) world.resource_mut<world::TerrainMap>().terrain.attributes[x + 256 * 10] = 1;
  net::InView ringed = player(130, "Gil", 10, 10);
  auto& look = std::get<net::PlayerLook>(ringed.kind);
  look.ring = 1;
  look.gear[0] = net::GearPiece{5, 0, 0, 0, 0};
  frame({ringed});
  const auto skins = [&] {
    std::size_t n = 0;
    for (auto [skin, of] : world.query<const SkinOf>()) n += of.owner == entity(130);
    return n;
  };
  const auto bare = [&] {
    const auto* body = world.get<assets::Animated>(entity(130));
    if (body == nullptr) return false;
    for (const assets::ModelPart& part : body->parts)
      if (part.link) return false;
    return true;
  };
  ASSERT_EQ(skins(), 1u);
  ASSERT_TRUE(bare());
  EXPECT_TRUE(actor(130).on_safe_tile);
  EXPECT_TRUE(actor(130).weapons_on_back) << "worked out as for every player";

  const auto carry = [&] {
    world.run_system(carry_weapons);
    world.flush();
  };
  carry();
  EXPECT_TRUE(bare()) << "the carry rule finds nothing to change";
  frame({net::Moved{130, std::nullopt, 10, 11}});
  carry();
  EXPECT_FALSE(actor(130).on_safe_tile);
  EXPECT_FALSE(actor(130).weapons_on_back);
  EXPECT_TRUE(bare()) << "off the safe tiles: the flags change, the body stays bare";
  frame({net::GearChanged{130, 0, 0xFF, 0, 0, std::nullopt, 2}, net::GearChanged{130, 5, 0, 0, 0, false, 0}});
  carry();
  EXPECT_TRUE(bare()) << "a look change";
  EXPECT_EQ(skins(), 1u);
}

// On an event map's safe tile the ring's bare body takes the same motion set as a plain player
// there: the sword's stance, which a safe tile elsewhere puts away.
TEST_F(ActorWorld, RingedPlayersTakeTheEventMapsMotionSet) {
  world.resource_mut<world::TerrainMap>().record.map = 11;
  world.resource_mut<world::TerrainMap>().terrain.attributes[10 + 256 * 10] = 1;
  world.resource_mut<world::TerrainMap>().terrain.attributes[12 + 256 * 10] = 1;
  net::InView ringed = player(130, "Gil", 10, 10);
  std::get<net::PlayerLook>(ringed.kind).ring = 1;
  net::InView plain = player(131, "Ned", 12, 10);
  for (net::InView* v : {&ringed, &plain}) std::get<net::PlayerLook>(v->kind).gear[0] = net::GearPiece{5, 0, 0, 0, 0};
  frame({ringed, plain});
  EXPECT_NE(actor(131).idle.action, 1u) << "the fixture: the sword's stance";
  EXPECT_EQ(actor(130).idle.action, actor(131).idle.action);
  EXPECT_EQ(actor(130).walk.action, actor(131).walk.action);
  EXPECT_EQ(actor(130).weapons_on_back, actor(131).weapons_on_back);
}

// With the model stores, so the gestures' actions are seen on the bodies.
TEST_F(DrawnActors, PlacementsAttacksAndGestures) {
  const auto info = monsters::monster_info(0);
  ASSERT_TRUE(info);
  put(std::string(info->model), model_of(2, 80.0f));
  frame({player(70, "Cara", 10, 10), net::Walked{70, {10, 10, 14, 10}}});
  ASSERT_EQ(actor(70).path.size(), 4u);
  const auto body = [&] { return world.get<assets::Animated>(entity(70)); };
  ASSERT_NE(body(), nullptr);
  // A gesture cuts the walk at its end and loops the action.
  frame({raw_action_event(70, 3, 130)});
  EXPECT_EQ(actor(70).tile, (Tile{14, 10}));
  EXPECT_TRUE(actor(70).path.empty());
  EXPECT_EQ(actor(70).acting, 1u);
  EXPECT_EQ(actor(70).gesture, 237u);
  EXPECT_EQ(body()->action, 237u);
  EXPECT_TRUE(body()->looping);
  EXPECT_EQ(body()->frame, 0.0f);

  // A short gesture plays once; ending a gesture brings the standing action back, looping.
  frame({raw_action_event(70, 3, 148)});
  EXPECT_EQ(actor(70).acting, 0u);
  EXPECT_EQ(body()->action, 228u);
  EXPECT_FALSE(body()->looping);
  frame({raw_action_event(70, 3, 122)});
  EXPECT_EQ(body()->action, actor(70).idle.action);
  EXPECT_TRUE(body()->looping);

  // An attack on the hero draws the attacker to its walk's end.
  frame({monster(71, 0, 20, 20), net::Walked{71, {20, 20, 23, 20}}});
  ASSERT_TRUE(world.resource<Actors>().find(71));
  frame({net::Swing{71, 512}});
  EXPECT_EQ(actor(71).tile, (Tile{23, 20}));
  EXPECT_TRUE(actor(71).path.empty());

  // Placed on a tile: the walk is dropped, the tile taken.
  frame({net::Walked{71, {23, 20, 28, 20}}, net::Moved{71, std::nullopt, 25, 21}});
  EXPECT_EQ(actor(71).tile, (Tile{25, 21}));
  EXPECT_TRUE(actor(71).path.empty());

  // Attack messages for nobody in view are dropped at once and break nothing.
  frame({net::Swing{99, 512}, net::GearChanged{99, 1, 0, 0, 0, std::nullopt, 0}});
  frame();
  EXPECT_FALSE(world.resource<Actors>().find(99));
}

}  // namespace
}  // namespace orv::actors

namespace orv::actors {
namespace {

// Numbers of the dressed-NPC table come into view as characters in their armour; their neighbours
// in the numbering stay monsters.
TEST_F(ActorWorld, DressedNpcNumbersComeIntoViewAsCharacters) {
  frame({monster(120, 229, 10, 10), monster(121, 248, 12, 12), monster(122, 257, 14, 14)});
  const Actor& guard = actor(120);
  EXPECT_TRUE(guard.player_look);
  EXPECT_EQ(guard.body, 1);
  EXPECT_EQ(guard.look[0], (LookSlot{7, 3, 8, 0, 0})) << "the spear in the right hand";
  EXPECT_TRUE(guard.look[1].empty());
  for (std::size_t k = 2; k < 7; ++k)
    EXPECT_EQ(guard.look[k], (LookSlot{9, static_cast<std::uint8_t>(5 + k), 7, 0, 0})) << "armour piece " << k;
  EXPECT_FALSE(actor(121).player_look);
  EXPECT_EQ(actor(122).look[7], (LookSlot{3, 12, 0, 0, 0})) << "the only dressed look with wings";
  EXPECT_EQ(world.get<engine::Transform>(entity(122))->scale.x, 1.0f);
}

}  // namespace
}  // namespace orv::actors

namespace orv::actors {
namespace {

// The Zezu Diri comes into view seated: his throne pose (action 7) plays at once and stays while
// he stands; a model with fewer than eight actions keeps its standing action.
TEST_F(DrawnActors, TheZezuDiriSitsOnHisThroneFromTheStart) {
  const auto info = monsters::monster_info(704);
  ASSERT_TRUE(info);
  put(std::string(info->model), test::triangle_model(2, 8, 100.0f));
  frame({monster(90, 704, 10, 10)});
  const auto* body = world.get<assets::Animated>(entity(90));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(actor(90).acting, 1u);
  EXPECT_EQ(body->action, 7u);
  EXPECT_FLOAT_EQ(body->speed, 25.0f);
  EXPECT_TRUE(body->looping);
  world.resource_mut<engine::Time>().delta_secs = 0.04f;
  world.run_system(move_actors);
  EXPECT_EQ(world.get<assets::Animated>(entity(90))->action, 7u) << "the pose holds while he stands";
  EXPECT_EQ(actor(90).acting, 1u);

  put(std::string(info->model), test::triangle_model(2, 7, 100.0f));
  frame({monster(91, 704, 12, 12)});
  EXPECT_EQ(actor(91).acting, 0u);
  EXPECT_NE(world.get<assets::Animated>(entity(91))->action, 7u);
}

}  // namespace
}  // namespace orv::actors

namespace orv::actors {
namespace {

// The supply stall's box beside its keeper takes the ground's light where it stands.
TEST_F(DrawnActors, TheSupplyStallsBoxIsLitByTheGroundUnderIt) {
  put("NPC/Man01.bmd", model_of(2, 160.0f));
  put("NPC/box.bmd", test::triangle_model(1, 1, 7.0f));
  world.resource_mut<world::TerrainMap>().terrain.light.assign(terrain::kCells, glm::vec3(0.5f, 0.25f, 0.75f));
  frame({monster(40, 376, 10, 10)});
  ASSERT_TRUE(world.resource<Actors>().find(40));
  std::size_t boxes = 0;
  world.resource<engine::Assets<engine::Mesh>>().for_each([&](engine::AssetId, const engine::Mesh& mesh) {
    if (mesh.positions.size() != 3 || mesh.positions[2].z != 7.0f) return;  // the box's one triangle
    ++boxes;
    EXPECT_EQ(mesh.colors, std::vector<glm::vec4>(3, glm::vec4(0.5f, 0.25f, 0.75f, 1.0f)));
  });
  EXPECT_EQ(boxes, 1u);
}

}  // namespace
}  // namespace orv::actors
