// The Rudav: following its owner, its errands to drops with their retries and give-ups, and the
// system that spawns, puts away and sends its pick-up requests.
#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/shading/model_lighting.hpp"
#include "drops/drops.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "founder_pet/founder_pet.hpp"
#include "helper_core/helper.hpp"
#include "inventory/inventory.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using namespace orv::founder_pet;
namespace drops = orv::drops;
namespace net = orv::net;

// Simulated time per frame in seconds. FounderWorld feeds the same value to the app's clock, so
// 100 frames are 4 s in both set-ups.
constexpr float kStep = 0.04f;  // one frame: f = 1

// Plays the movement and pick-up functions by hand, with no app or world. Nothing here answers a
// request or takes a drop away, so a drop lies unanswered until a test changes the list.
struct Sim {
  Rudav rudav;
  glm::vec3 pos{0.0f};
  glm::vec3 owner{1050.0f, 1050.0f, 30.0f};  // tile (10, 10)
  RudavFrame frame;
  LeftDrops left;
  std::vector<GroundDrop> drops;
  std::vector<std::pair<float, std::uint16_t>> asked;  // (time, index)

  Sim() {
    rudav.hero = true;
    frame.f = 1.0f;
    frame.hero_tile = {10, 10};
    pos = owner + glm::vec3(50.0f, 0.0f, 20.0f);
  }
  // The clock moves before the two calls and carries on from one run to the next. run(kStep) plays
  // exactly one frame: t = 0 passes the test, t = 0.04 does not.
  void run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) {
      frame.now += kStep;
      frame.elapsed_ms = frame.now * 1000.0;
      // Movement comes first, so the pick-up step works from the position this frame has just
      // produced.
      move_rudav(rudav, pos, owner, frame);
      if (auto index = rudav_pick_ups(rudav, drops, pos, owner, frame, left)) asked.push_back({frame.now, *index});
    }
  }
};

GroundDrop item_drop(std::uint16_t index, std::int32_t tx, std::int32_t ty, bool pelk = false) {
  GroundDrop d;
  d.index = index;
  d.entity = engine::Entity{index, 1};
  d.pelk = pelk;
  d.wanted = d.fits = true;
  d.tile_x = tx;
  d.tile_y = ty;
  // The centre of a tile 100 units wide: tile 11 gives 1150, 100 units from the owner at 1050.
  d.x = (tx + 0.5f) * 100.0f;
  d.y = (ty + 0.5f) * 100.0f;
  return d;
}

TEST(RudavMotion, SettlesAtTheFixedAngleBesideItsOwnerAndJumpsBackFromAfar) {
  Sim s;
  s.frame.angle_deg = 90.0f;
  s.pos = s.owner + glm::vec3(-400.0f, 300.0f, 0.0f);
  s.run(30.0f);
  EXPECT_NEAR(s.pos.x, s.owner.x, 12.0f);
  // At 90 degrees the whole 50-unit distance lies along y, so x should match the owner's. The
  // tolerance of 12 leaves room for an approach that stops near the place.
  EXPECT_NEAR(s.pos.y, s.owner.y + 50.0f, 12.0f);
  EXPECT_FLOAT_EQ(s.pos.z, s.owner.z + 20.0f);
  EXPECT_EQ(s.rudav.state, kFollowing);

  s.rudav.state = kWalking;
  s.rudav.target_kind = kItem;
  // 2701 units is far enough for the jump, which has to finish in a single call. Only move_rudav
  // runs here, so the cleared errand is the jump's doing and not that of rudav_pick_ups.
  s.pos = s.owner + glm::vec3(2701.0f, 0.0f, 0.0f);
  s.frame.now += kStep;
  move_rudav(s.rudav, s.pos, s.owner, s.frame);
  EXPECT_NEAR(s.pos.x, s.owner.x, 0.01f);
  EXPECT_NEAR(s.pos.y, s.owner.y + 50.0f, 0.01f);
  EXPECT_EQ(s.rudav.state, kFollowing);
  EXPECT_EQ(s.rudav.target_kind, kNoTarget);
}

TEST(RudavMotion, CirclesItsOwnerWithoutAFixedAngle) {
  Sim s;
  s.run(10.0f);
  const glm::vec3 a = s.pos;
  // Ten seconds let it settle first, so the distance covered in this further second comes from
  // circling and not from the first approach.
  s.run(1.0f);
  EXPECT_GT(std::hypot(s.pos.x - a.x, s.pos.y - a.y), 20.0f) << "the place beside the owner moves round";
  EXPECT_LT(std::hypot(s.pos.x - s.owner.x, s.pos.y - s.owner.y), 120.0f);
}

TEST(RudavPickUps, AnUnansweredDropIsAskedOnArrivalAndOnceMore12SecondsLater) {
  Sim s;
  s.drops = {item_drop(7, 11, 10)};
  // The first request comes before 3 s and the second less than 14 s later, so by 17 s at the
  // latest. The remaining 23 s would show a third try if one were made.
  s.run(40.0f);
  ASSERT_EQ(s.asked.size(), 2u);
  EXPECT_EQ(s.asked[0].second, 7);
  EXPECT_LT(s.asked[0].first, 3.0f) << "walked there and asked at once";
  const float gap = s.asked[1].first - s.asked[0].first;
  EXPECT_GE(gap, 12.0f);
  EXPECT_LT(gap, 14.0f) << "chosen again 12 s after the first try, asked on arrival";
  EXPECT_EQ(s.rudav.requests.at(7).tries, 2);
  EXPECT_EQ(s.rudav.target_kind, kNoTarget) << "given up again after no answer";
}

TEST(RudavPickUps, AskSwitchOffWalksButNeverAsks) {
  Sim s;
  s.frame.ask = false;
  s.drops = {item_drop(7, 11, 10)};
  // One second is enough to choose the drop, which proves that an errand is under way. Without
  // this check, the empty `asked` below could also mean that no drop was chosen.
  s.run(1.0f);
  EXPECT_EQ(s.rudav.target_index, 7);
  s.run(30.0f);
  EXPECT_TRUE(s.asked.empty());
}

// Tiles 8 and 12 are both two tiles from the hero, while the Rudav itself starts on the side of
// tile 12. The ties therefore hold only if distance is counted from the owner.
TEST(RudavPickUps, ChoosesTheNearestWorthATryPelkFirstThenTheLowerIndex) {
  struct Case {
    std::vector<GroundDrop> drops;
    std::optional<std::uint16_t> chosen;
  };
  auto unwanted = [](GroundDrop d) { d.wanted = false; return d; };
  auto ours = [](GroundDrop d) { d.ours = true; return d; };
  // A drop that does not fit can still be chosen if it is pelk: drop 3 below wins with `fits`
  // false.
  auto full = [](GroundDrop d) { d.fits = false; return d; };
  const Case cases[] = {
      {{item_drop(9, 12, 10), item_drop(4, 13, 10)}, 9},
      {{item_drop(3, 12, 10), item_drop(8, 8, 10, true)}, 8},  // equal distance: pelk first
      {{item_drop(6, 12, 10), item_drop(5, 8, 10)}, 5},        // equal distance: lower index
      {{unwanted(item_drop(1, 11, 10)), item_drop(2, 14, 10)}, 2},
      {{ours(item_drop(1, 11, 10)), full(item_drop(2, 11, 10)), full(item_drop(3, 11, 10, true))}, 3},
      {{item_drop(1, 19, 10)}, std::nullopt},  // 9 tiles from the hero
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Sim s;
    s.drops = cases[i].drops;
    s.run(kStep);
    if (cases[i].chosen) {
      // target_index means something only while target_kind names a target, so no target is turned
      // into nullopt before comparing.
      EXPECT_EQ(s.rudav.target_kind == kNoTarget ? std::nullopt : std::optional(s.rudav.target_index), cases[i].chosen) << i;
    } else {
      EXPECT_EQ(s.rudav.target_kind, kNoTarget) << i;
    }
  }
}

// Each case starts from a Rudav already walking to a drop four tiles away, then breaks one
// condition. A drop given up while it still lies there is entered in `requests`; one that has gone
// leaves no entry.
TEST(RudavPickUps, GivesUpWhenTheHeroWalksAwayOrDiesTheDropGoesOrItStraysOrStalls) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; they change
    // only the Sim they are given.
    void (*change)(Sim&);
    // One frame shows the give-ups that come at once. The stall needs time to run out, so that
    // case gets 5.2 s with f = 0, which keeps the Rudav from moving.
    float then_run;
    bool counts_as_tried;
  };
  const Case cases[] = {
      {"owner out of reach", [](Sim& s) { s.frame.hero_tile = {23, 10}; }, kStep, true},
      {"owner died", [](Sim& s) { s.frame.hero_alive = false; }, kStep, true},
      {"gone", [](Sim& s) { s.drops.clear(); }, kStep, false},
      {"too far from its owner", [](Sim& s) { s.pos = s.owner + glm::vec3(1900.0f, 0.0f, 0.0f); }, kStep, true},
      {"never got there", [](Sim& s) { s.frame.f = 0.0f; }, 5.2f, true},  // frozen in place
  };
  for (const Case& c : cases) {
    Sim s;
    // With asking off, no request can be sent, so an entry in `requests` must come from giving up.
    s.frame.ask = false;
    s.drops = {item_drop(7, 14, 10)};
    s.run(kStep);
    ASSERT_EQ(s.rudav.state, kWalking) << c.what;
    c.change(s);
    s.run(c.then_run);
    EXPECT_EQ(s.rudav.state, kReturning) << c.what;
    EXPECT_EQ(s.rudav.target_kind, kNoTarget) << c.what;
    EXPECT_EQ(s.rudav.requests.contains(7), c.counts_as_tried) << c.what;
  }
}

// The system in an app: a hero wearing the item, a drop, a map, a session.
std::uint16_t g_map = 0;
// The ground source takes a plain function, which cannot capture a world or a test, so the map
// number reaches it through the global g_map.
std::optional<orv::assets::ModelGround> ground_of_map(engine::World&) { return orv::assets::ModelGround{g_map}; }

// Builds the smallest app the plugin needs and plays one frame, so a test begins with the Playing
// screen already applied. The receiver `out` stands at the far end of the session and shows what
// the game sends.
struct FounderWorld {
  engine::App app;
  engine::Receiver<net::Packet> out;
  engine::Entity hero;

  // `drawn`: with the renderer's stores, so the quads get meshes and materials.
  explicit FounderWorld(bool drawn = false) {
    orv::screen::init_screen_state(app);
    if (drawn) {
      app.world().insert_resource(engine::Assets<engine::Mesh>{});
      app.world().insert_resource(engine::Assets<engine::StandardMaterial>{});
      app.world().insert_resource(engine::Assets<engine::Image>{});
      app.world().insert_resource(engine::Assets<orv::assets::AlphaTestMaterial>{});
      app.world().insert_resource(orv::assets::Cache{});
    }
    app.add_plugins(FounderPetPlugin{});
    app.insert_resource(engine::TimeUpdateStrategy{kStep});
    // The global outlives each world, and the castle test leaves it at 2, so every new world sets
    // it back.
    g_map = 0;
    app.world().insert_resource(orv::assets::ModelGroundSource{&ground_of_map});
    app.world().init_resource<orv::inventory::Inventory>().items[8] = orv::items::Item{80, 13};
    hero = app.world().spawn(orv::player::Player{}, engine::Transform::from_xyz(1050.0f, 1050.0f, 0.0f));
    auto state = std::make_unique<net::ServerState>();
    // The sending half goes into the session and the receiving half stays with the test, so no
    // real connection is involved.
    auto [out_tx, out_rx] = engine::channel<net::Packet>();
    out = std::move(out_rx);
    state->out = std::move(out_tx);
    state->shared = std::make_shared<net::SessionShared>();
    state->shared->online = true;
    app.world().insert_resource(net::Server(std::move(state)));
    // The screen is only requested here; the frame that follows makes the change.
    app.world().resource_mut<engine::NextState<orv::screen::Screen>>().set(orv::screen::Screen::Playing);
    frame();
  }
  void frame() { app.update(); }
  // A pile of pelk (drop 0x0123) one tile from the hero, known to the drops' index.
  void drop_pelk() {
    drops::Drop pelk;
    pelk.index = 0x0123;
    pelk.tile_x = 11;
    pelk.tile_y = 10;
    pelk.world_x = 1150.0f;
    pelk.world_y = 1050.0f;
    // The entity comes first because the index entry must hold its id. Both are needed: the
    // component carries the place, the index leads from the drop's number to the entity.
    const engine::Entity box = app.world().spawn(pelk);
    app.world().init_resource<drops::Drops>().by_index[0x0123] = {box, std::nullopt};
  }
  std::size_t rudavs() {
    std::size_t n = 0;
    for (auto row : app.world().query<const Rudav>()) ++n, (void)row;
    return n;
  }
};

// The hero's Rudav follows inventory slot 8, another player's follows slot 8 of its look. Taking
// the item out of the inventory therefore removes one of the two, while the castle map or leaving
// the Playing screen removes both.
TEST(FounderPetSystem, TheWearerGetsARudavThatIsPutAwayOnCastleMapsAndWhenTakenOff) {
  FounderWorld t;
  t.frame();
  EXPECT_EQ(t.rudavs(), 1u);
  orv::actors::Actor player;
  player.look[0].state = 0;
  player.look[8] = orv::actors::LookSlot{80, 13, 0, 0, 0};
  t.app.world().spawn(player, engine::Transform::from_xyz(3000.0f, 3000.0f, 0.0f));
  t.frame();
  EXPECT_EQ(t.rudavs(), 2u);
  g_map = 21;
  t.frame();
  EXPECT_EQ(t.rudavs(), 0u);
  g_map = 2;
  t.frame();
  EXPECT_EQ(t.rudavs(), 2u);
  t.app.world().resource_mut<orv::inventory::Inventory>().items.erase(8);
  t.frame();
  EXPECT_EQ(t.rudavs(), 1u);
  t.app.world().resource_mut<engine::NextState<orv::screen::Screen>>().set(orv::screen::Screen::Select);
  t.frame();
  EXPECT_EQ(t.rudavs(), 0u);
}

TEST(FounderPetSystem, TheHerosRudavNotesAndSendsThePickUp) {
  FounderWorld t;
  // The request list is shared by the whole process, so anything left by an earlier test is
  // drained before counting.
  drops::take_pick_up_requests();
  t.drop_pelk();
  std::vector<net::Packet> sent;
  // Allows up to 4 s for the walk and stops at the first frame that sends something, so the size
  // check also catches two packets sent in one frame.
  for (int i = 0; i < 100 && sent.empty(); ++i) {
    t.frame();
    for (auto r = t.out.try_recv(); r.ok(); r = t.out.try_recv()) sent.push_back(*r);
  }
  ASSERT_EQ(sent.size(), 1u);
  // The second byte is the packet's length, five, and the drop's index 0x0123 follows high byte
  // first, as 0x01 then 0x23.
  EXPECT_EQ(sent[0], (net::Packet{0xC3, 0x05, 0x22, 0x01, 0x23}));
  EXPECT_EQ(drops::take_pick_up_requests(), std::vector<std::uint16_t>{0x0123});
}

TEST(FounderPetSystem, AHeroOffEveryMapIsOutOfReachOfEveryDrop) {
  // Tile 0 for a position that is not a number, the end of the 32-bit range for one far away.
  for (const float x : {std::numeric_limits<float>::quiet_NaN(), -1e12f, 1e12f}) {
    FounderWorld t;
    drops::take_pick_up_requests();
    // 1e12 / 100 is 1e10, beyond the 32-bit limit of about 2.1e9, and every ordered comparison
    // with NaN is false. Neither may end up as a tile near the drop.
    t.app.world().get_mut<engine::Transform>(t.hero)->translation.x = x;
    t.drop_pelk();
    // The same 4 s in which the previous test's hero, standing one tile away, gets its request
    // sent.
    for (int i = 0; i < 100; ++i) t.frame();
    EXPECT_FALSE(t.out.try_recv().ok()) << x;
    EXPECT_TRUE(drops::take_pick_up_requests().empty()) << x;
  }
}

TEST(RudavGlow, EachLookSizesAndColoursTheQuadsItsOwnWay) {
  for (std::uint8_t a = 0; a < 3; ++a) {
    for (std::uint8_t b = a + 1; b < 3; ++b) {
      // Both poses are taken at time 0, and the sprites at phase 0, so any difference comes from
      // the look alone.
      const GlowPose ra = ring_pose(glow_look(a), 0.0), rb = ring_pose(glow_look(b), 0.0);
      const GlowPose sa = sprite_pose(glow_look(a), 0.0f, 0.0), sb = sprite_pose(glow_look(b), 0.0f, 0.0);
      EXPECT_TRUE(ra.size != rb.size || ra.colour != rb.colour) << int(a) << " " << int(b);
      EXPECT_TRUE(sa.size != sb.size || sa.colour != sb.colour || sa.offset != sb.offset) << int(a) << " " << int(b);
    }
  }
  // Comparing addresses shows that the unknown number yields the very same entry, not merely equal
  // values.
  EXPECT_EQ(&glow_look(9), &glow_look(0)) << "an unknown look is the plain one";
  EXPECT_GT(glow_look(1).red, glow_look(1).blue) << "the gold look is golden";
}

TEST(RudavGlow, TheRingTurnsInPlaceAndTheSpritesCircleTheBody) {
  const GlowLook& look = glow_look(0);
  const GlowPose r0 = ring_pose(look, 1.0), r1 = ring_pose(look, 1.5);
  EXPECT_EQ(r0.offset, r1.offset);
  // Spin is in degrees per second and the turn in radians, hence half a second times pi / 180.
  EXPECT_NEAR(r1.turn - r0.turn, look.ring_spin * 0.5f * 3.14159265f / 180.0f, 1e-4f);
  const GlowPose s0 = sprite_pose(look, 1.0f, 2.0), s1 = sprite_pose(look, 1.0f, 2.5);
  for (const GlowPose& s : {s0, s1}) {
    EXPECT_NEAR(std::hypot(s.offset.x, s.offset.y), look.orbit_radius, 1e-3f);
    EXPECT_GT(s.offset.z, 0.0f) << "above the body's feet";
    EXPECT_LE(s.colour.x, look.red);
    EXPECT_GE(s.colour.x, 0.7f * look.red);
  }
  const float moved = std::atan2(s1.offset.y, s1.offset.x) - std::atan2(s0.offset.y, s0.offset.x);
  // atan2 jumps at half a turn, so the raw difference can be a full turn off: from 3.1 to -3.1 it
  // is -6.2, which std::remainder folds to about 0.083. This works while half a second moves the
  // sprite less than half a turn.
  EXPECT_NEAR(std::remainder(moved, 2.0f * 3.14159265f), look.orbit_speed * 0.5f * 3.14159265f / 180.0f, 1e-3f);
  // Two sprites of different phases stand apart.
  EXPECT_NE(sprite_pose(look, 0.0f, 2.0).offset, sprite_pose(look, 2.0f, 2.0).offset);
}

TEST(RudavGlow, EveryRudavGetsItsQuadsWhichMoveAndGoWithIt) {
  ::setenv("ORV_FOUNDER_LOOK", "gold", 1);
  ::setenv("ORV_DATA", (std::string(::testing::TempDir()) + "/orv_founder_no_data").c_str(), 1);
  // The look variable has to be set before this line, because the constructor already plays a
  // frame.
  FounderWorld t(true);
  engine::World& w = t.app.world();
  t.frame();
  ::unsetenv("ORV_FOUNDER_LOOK");
  ASSERT_EQ(t.rudavs(), 1u);
  const engine::Entity rudav = std::get<0>(*w.single<const Rudav>());
  EXPECT_TRUE(w.get<orv::assets::Tint>(rudav)) << "the gold look tints the body";
  std::vector<engine::Entity> sprites;
  std::vector<float> phases;
  std::size_t rings = 0;
  for (auto [e, ring, child_of] : w.query<const Ring, const engine::ChildOf>()) {
    ++rings;
    EXPECT_EQ(child_of.parent, rudav);
    EXPECT_EQ(ring.look, 1);
    EXPECT_TRUE(w.get<engine::Mesh3d>(e));
  }
  for (auto [e, sprite, child_of] : w.query<const Sprite, const engine::ChildOf>()) {
    sprites.push_back(e);
    phases.push_back(sprite.phase);
    EXPECT_EQ(child_of.parent, rudav);
    EXPECT_EQ(sprite.look, 1);
  }
  EXPECT_EQ(rings, 1u);
  // Stops the test on a wrong count, since the lines below index into both vectors.
  ASSERT_EQ(sprites.size(), kGlowSprites);
  EXPECT_NE(phases[0], phases[1]) << "each sprite draws its own phase";

  // Copies the vector, as the component itself is changed by the next frames.
  const glm::vec3 before = w.get<engine::Transform>(sprites[0])->translation;
  for (int i = 0; i < 5; ++i) t.frame();
  const glm::vec3 after = w.get<engine::Transform>(sprites[0])->translation;
  EXPECT_GT(glm::length(after - before), 1.0f) << "the sprite circles";
  // The sprite is a child of the Rudav and its transform is relative to it, so the radius can be
  // measured without subtracting the body's position.
  EXPECT_NEAR(std::hypot(after.x, after.y), glow_look(1).orbit_radius, 1e-3f);
  EXPECT_FLOAT_EQ(w.get<engine::Transform>(sprites[0])->scale.x, glow_look(1).sprite_size);
  const auto& materials = w.resource<engine::Assets<engine::StandardMaterial>>();
  const auto* handle = w.get<engine::MeshMaterial3d<engine::StandardMaterial>>(sprites[0]);
  ASSERT_TRUE(handle);
  const engine::StandardMaterial* m = materials.get(handle->material);
  ASSERT_TRUE(m);
  EXPECT_GT(m->base_color.r, m->base_color.b) << "coloured by the gold look";

  // Leaving the Playing screen must remove the children as well as the Rudav; the saved ids let
  // the test ask about each sprite afterwards.
  t.app.world().resource_mut<engine::NextState<orv::screen::Screen>>().set(orv::screen::Screen::Select);
  t.frame();
  for (engine::Entity e : sprites) EXPECT_FALSE(w.alive(e)) << "put away with the Rudav";
  ::unsetenv("ORV_DATA");
}

// The switch set to 1 grants the pet without the item, and 0 does not. Look names ignore case, and
// an unknown or absent name falls back to look 0.
TEST(FounderPetWanted, TheItemOrTheSwitch) {
  ::unsetenv("ORV_FOUNDER");
  EXPECT_TRUE(founder_pet_wanted(orv::items::Item{80, 13}));
  EXPECT_FALSE(founder_pet_wanted(orv::items::Item{80, 12}));
  EXPECT_FALSE(founder_pet_wanted(std::nullopt));
  ::setenv("ORV_FOUNDER", "0", 1);
  EXPECT_FALSE(founder_pet_wanted(std::nullopt));
  ::setenv("ORV_FOUNDER", "1", 1);
  EXPECT_TRUE(founder_pet_wanted(std::nullopt));
  ::unsetenv("ORV_FOUNDER");
  EXPECT_EQ(founder_look(std::string("GOLD")), 1);
  EXPECT_EQ(founder_look(std::string("c")), 2);
  EXPECT_EQ(founder_look(std::string("x")), 0);
  EXPECT_EQ(founder_look(std::nullopt), 0);
}

}  // namespace
