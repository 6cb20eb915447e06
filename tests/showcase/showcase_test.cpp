// The showcase: loader.txt and its reload, the start state, when it is over, the figure's look,
// skills and sounds, its turning, and the camera that frames it.
#include "support/log_capture.hpp"
#include "assets/models/animated.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "showcase/camera.hpp"
#include "showcase/figure.hpp"
#include "showcase/look.hpp"
#include "showcase/map_objects.hpp"
#include "showcase/showcase.hpp"
#include "showcase/plugin.hpp"
#include "showcase/showcase_state.hpp"
#include "screen/screen.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/visibility.hpp"
#include "world/components.hpp"
#include "world/terrain/terrain_map.hpp"
#include "player_core/orbit_cam.hpp"
#include "engine/render/scene/camera.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

using namespace orv::showcase;
using Spots = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

TEST(LoaderConfig, LinesWordsAndClamps) {
  const LoaderConfig defaults;
  struct Case {
    const char* text;
    float zoom, rise, lift;
    std::array<float, 3> fade;
    Spots spots;
  };
  const Spots home = defaults.spots;
  const Case cases[] = {
      {"", 1300, 160, 160, {44, 29, 40}, home},
      {"zoom 50\n", 300, 160, 160, {44, 29, 40}, home},
      {"zoom abc 700 900\r\nrise -5\nlift -40 # aim short\n", 700, 0, -40, {44, 29, 40}, home},
      {"zoom\nrise 9000\n", 1300, 1500, 160, {44, 29, 40}, home},
      {"fade 10 20\n", 1300, 160, 160, {44, 29, 40}, home},
      {"fade 10 x 20 150\n", 1300, 160, 160, {10, 20, 99}, home},
      {"spots a,b 12,7\n", 1300, 160, 160, {44, 29, 40}, {{12, 7}}},
      {"spots 1, 2,x -3,4 +5,6 7 , 8\n", 1300, 160, 160, {44, 29, 40}, {{5, 6}}},
      {"spots nothing,here\n", 1300, 160, 160, {44, 29, 40}, home},
      {"# zoom 500\nZOOM 500\nzoom nan inf 800\n", 800, 160, 160, {44, 29, 40}, home},
  };
  for (const Case& c : cases) {
    const LoaderConfig got = parse_loader_config(c.text);
    EXPECT_EQ(got.zoom, c.zoom) << c.text;
    EXPECT_EQ(got.rise, c.rise) << c.text;
    EXPECT_EQ(got.lift, c.lift) << c.text;
    EXPECT_EQ(got.fade, c.fade) << c.text;
    EXPECT_EQ(got.spots, c.spots) << c.text;
  }
}

TEST(StartState, SeedTipRandomStateAndSpot) {
  const Showcase zero = initial_showcase(0, true, {}, {}, false);
  EXPECT_EQ(zero.tip, tips(false).front());
  EXPECT_EQ(zero.random_state, 1u);
  EXPECT_EQ(zero.spot_counter, 1u);
  EXPECT_TRUE(zero.active);
  EXPECT_EQ(tips(false).size(), 21u);
  EXPECT_EQ(tips(true).front(), "Drag a finger on the world to walk. Lift it to stop.");
  // The tip takes the seed before it is made odd: seed 8 gives the second tip.
  EXPECT_EQ(initial_showcase(8, true, {}, {}, false).tip, tips(false)[1]);
  // Not timed and nothing holding it: it never starts.
  EXPECT_FALSE(initial_showcase(5, false, {}, {}, false).active);
  EXPECT_TRUE(initial_showcase(5, false, {.downloading = true}, {}, false).active);
}

TEST(StartState, WhenItIsOver) {
  Showcase s;
  s.active = true;
  s.timed = true;
  EXPECT_FALSE(over(s, false, 3.0f));  // a timed showcase waits for its first figure's clock
  s.end_at = 0.0f;                     // a skip key
  EXPECT_TRUE(over(s, false, 0.0f));
  EXPECT_FALSE(over(s, true, 100.0f));  // held: never over
  s.end_at = 8.0f;
  EXPECT_FALSE(over(s, false, 7.9f));
  EXPECT_TRUE(over(s, false, 8.0f));
  s.timed = false;
  s.end_at.reset();
  EXPECT_TRUE(over(s, false, 0.0f));  // the hold ended and nothing times it
  s.active = false;
  EXPECT_FALSE(over(s, false, 0.0f));
  EXPECT_TRUE(held({.update_running = true, .update_age_secs = 4.9f}));
  EXPECT_FALSE(held({.update_running = true, .update_age_secs = 5.0f}));
}

// A small item world: class 1 wears group 8 items 0..3 and helms 0 and 2 (no helm 1 or 3); every
// class may hold sword 0, bows 1 and 9, and wings 12/2.
bool small_world(std::uint8_t group, std::uint16_t index, std::uint8_t cls) {
  switch (group) {
    case 7: return cls == 1 && (index == 0 || index == 2);
    case 8: case 9: case 10: case 11: return cls == 1 && index < 4;
    case 0: return index == 0;
    case 4: return index == 1 || index == 9;
    case 12: return index == 2;
    default: return false;
  }
}

TEST(Look, DrawnFromWhatTheClassMayWear) {
  std::array<int, 4> sets{};  // the sets seen, by index
  for (std::uint32_t seed = 1; seed < 400; seed += 3) {
    for (std::uint8_t cls : {1, 2, 3}) {
      std::uint32_t state = seed;
      // The set the pose's first two draws choose (class 1 may wear armours 0..3): the first under
      // 0.33 chooses one, the second picks its index.
      std::uint32_t ahead = seed;
      const bool with_set = cls == 1 && draw(ahead) < 0.33f;
      const std::uint16_t set = with_set ? static_cast<std::uint16_t>(std::min(3.0f, std::floor(4.0f * draw(ahead)))) : 0;
      const GearLook look = showcase_pose(cls, state, small_world);
      if (with_set) ++sets[set];
      EXPECT_NE(state, seed);
      for (const LookSlot& s : look.slots) {
        if (s.empty()) continue;
        EXPECT_LE(s.level, 13);
        EXPECT_LE(s.excellent, 1);
      }
      EXPECT_TRUE(look.slots[8].empty());
      // Only class 1 wears armour. A set dresses every piece in its own index; a set without a
      // helm (1, 3) leaves the helm empty rather than taking another one.
      for (int slot = 2; slot <= 6; ++slot) {
        if (cls != 1) EXPECT_TRUE(look.slots[slot].empty());
        if (!look.slots[slot].empty() && slot == 2) EXPECT_TRUE(look.slots[2].index == 0 || look.slots[2].index == 2);
        if (!with_set) continue;
        const bool has_piece = slot != 2 || set == 0 || set == 2;
        ASSERT_EQ(look.slots[slot].empty(), !has_piece) << "seed " << seed << " set " << set << " slot " << slot;
        if (has_piece) EXPECT_EQ(look.slots[slot].index, set) << "seed " << seed << " slot " << slot;
      }
      // Class 1 holds staffs only, and the small world has none.
      if (cls == 1) EXPECT_TRUE(look.slots[0].empty() && look.slots[1].empty());
      // Bows go to the left hand with arrows (15) in the right; crossbows (9) right with bolts (7).
      if (!look.slots[0].empty() && look.slots[0].group == 4) {
        if (look.slots[0].index == 15) {
          EXPECT_EQ(look.slots[1].index, 1);
        } else {
          EXPECT_EQ(look.slots[0].index, 9);
          EXPECT_EQ(look.slots[1].index, 7);
        }
      }
    }
  }
  for (int k = 0; k < 4; ++k) EXPECT_GT(sets[k], 0) << "set " << k << " never drawn";
}

TEST(Look, DrawsStayInRange) {
  std::uint32_t state = 1;
  for (int i = 0; i < 10000; ++i) {
    const float r = draw(state);
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

GearLook holding(std::optional<LookSlot> right, std::optional<LookSlot> left) {
  GearLook look;
  if (right) look.slots[0] = *right;
  if (left) look.slots[1] = *left;
  return look;
}
LookSlot item(std::uint8_t group, std::uint16_t index) { return {index, group, 0, 0, 0}; }

TEST(Figure, SkillsByClassAndHands) {
  EXPECT_EQ(showcase_class_skills(1, {}), (std::vector<std::uint16_t>{14, 10, 39, 8, 12, 4, 5, 3, 13}));
  EXPECT_TRUE(showcase_class_skills(2, {}).empty());
  EXPECT_EQ(showcase_class_skills(2, holding(item(6, 0), std::nullopt)).front(), 41);  // a shield counts
  EXPECT_TRUE(showcase_class_skills(2, holding(item(0, 0), item(5, 0))).empty());      // a staff does not
  EXPECT_EQ(showcase_class_skills(3, holding(item(4, 15), item(4, 1))), (std::vector<std::uint16_t>{24, 52}));
  EXPECT_TRUE(showcase_class_skills(3, holding(item(0, 0), std::nullopt)).empty());
  EXPECT_EQ(showcase_class_skills(4, holding(item(5, 1), std::nullopt)), (std::vector<std::uint16_t>{13, 8, 14, 10}));
  EXPECT_TRUE(showcase_class_skills(5, holding(item(0, 0), std::nullopt)).empty());
}

TEST(Figure, Sounds) {
  EXPECT_EQ(weapon_sound(holding(item(4, 9), item(4, 7)), true, 0.9f), "Sound/eCrossbow.wav");
  EXPECT_EQ(weapon_sound(holding(item(4, 15), item(4, 1)), true, 0.9f), "Sound/eBow.wav");
  EXPECT_EQ(weapon_sound(holding(item(0, 10), std::nullopt), true, 0.9f), "Sound/eSwingLightSword.wav");
  EXPECT_EQ(weapon_sound(holding(item(0, 1), std::nullopt), true, 0.4f), "Sound/eSwingWeapon1.wav");
  EXPECT_EQ(weapon_sound(holding(item(0, 1), std::nullopt), true, 0.6f), "Sound/eSwingWeapon2.wav");
  EXPECT_EQ(weapon_sound(holding(std::nullopt, item(6, 1)), false, 0.6f), "Sound/eSwingWeapon1.wav");
  EXPECT_EQ(weapon_sound({}, true, 0.5f), "");
  struct Case { std::uint16_t skill; const char* file; };
  const Case cases[] = {{1, "Sound/pHeartBeat.wav"}, {4, "Sound/eMeteorite.wav"}, {6, "Sound/sMagic.wav"},
                        {18, "Sound/sKnightDefense.wav"}, {25, "Sound/sMagic.wav"}, {26, "Sound/sKnightDefense.wav"},
                        {37, "Sound/sKnightDefense.wav"}, {41, "Sound/sKnightSkill4.wav"},
                        {78, "Sound/Ostranne_firescream.wav"}, {79, "Sound/sMagic.wav"}};
  for (const Case& c : cases) EXPECT_EQ(showcase_skill_sound(c.skill), c.file) << c.skill;
}

TEST(Figure, SwitchValues) {
  EXPECT_EQ(parse_skill_override("41"), 41);
  EXPECT_EQ(parse_skill_override("+41"), 41);
  EXPECT_EQ(parse_skill_override("65535"), 65535);
  for (const char* bad : {"", "+", "-", "-4", "65536", " 4", "4x"}) EXPECT_FALSE(parse_skill_override(bad)) << bad;
  EXPECT_FALSE(parse_skill_override(std::nullopt));
  EXPECT_EQ(parse_class_override("+4"), 4u);
  EXPECT_FALSE(parse_class_override("5"));
  EXPECT_FALSE(parse_class_override("0"));
  EXPECT_EQ(worn_text(holding(item(0, 10), item(6, 2))), "0/10+0 6/2+0");
}

TEST(Figure, TurningByDragAndByItself) {
  Showcase s;
  turn_step(s, {100.0f, 1.0f, 0.1f});
  EXPECT_FLOAT_EQ(s.yaw, 0.0f);  // the first drag frame only notes the cursor
  turn_step(s, {150.0f, 1.1f, 0.1f});
  EXPECT_NEAR(s.yaw, 0.6f, 1e-6f);
  turn_step(s, {std::nullopt, 2.0f, 0.1f});  // released: waits 1.5 s
  EXPECT_NEAR(s.yaw, 0.6f, 1e-6f);
  EXPECT_FALSE(s.drag_x);
  turn_step(s, {std::nullopt, 2.7f, 0.1f});
  EXPECT_NEAR(s.yaw, 0.66f, 1e-6f);
  s.act_ends_at = 5.0f;  // no turning while it acts
  turn_step(s, {std::nullopt, 3.0f, 0.1f});
  EXPECT_NEAR(s.yaw, 0.66f, 1e-6f);
}

TEST(Figure, ActsAttackWithoutSkillsAndOnlyCastTheForcedOne) {
  Showcase s;
  s.random_state = 7;
  EXPECT_FALSE(choose_act(s, std::nullopt).cast);
  s.skills = {41};
  for (int i = 0; i < 50; ++i) {
    const Act act = choose_act(s, 41);
    EXPECT_TRUE(act.cast);
    EXPECT_EQ(act.skill, 41);
  }
  int attacks = 0;
  for (int i = 0; i < 400; ++i) attacks += choose_act(s, std::nullopt).cast ? 0 : 1;
  EXPECT_GT(attacks, 50);
  EXPECT_LT(attacks, 150);
}

void expect_near(glm::vec3 got, glm::vec3 want, float tolerance = 0.05f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Camera, FramesTheFigure) {
  // The orbit placement alone (rise 0): 41.5 degrees down along the -pi/4 diagonal.
  const engine::Transform flat = follow_placement({10000, 10000, 0}, 1300, 0, 160);
  expect_near(flat.translation, {10806.10f, 9193.90f, 1150});
  expect_near(flat.forward(), {-0.5295916f, 0.5295916f, -0.6626201f}, 1e-4f);

  // Raised by 160 and aimed back at where the first line of sight met the ground.
  const engine::Transform raised = follow_placement({10000, 10000, 0}, 1300, 160, 160);
  expect_near(raised.translation, {10806.10f, 9193.90f, 1310});
  const glm::vec3 ground{9886.98f, 10113.02f, 0.0f};
  expect_near(raised.forward(), glm::normalize(ground - raised.translation), 1e-4f);
  EXPECT_NEAR(glm::degrees(std::asin(-raised.forward().z)), 45.2f, 0.1f);

  // A figure at height 200: the aim stays on the ground plane, beyond the look point.
  const engine::Transform high = follow_placement({10000, 10000, 200}, 1300, 160, 160);
  EXPECT_NEAR(high.translation.z, 1510.0f, 0.05f);
  const float t = high.translation.z / -high.forward().z;
  const glm::vec3 aim = high.translation + high.forward() * t;
  EXPECT_NEAR(aim.z, 0.0f, 0.05f);
  EXPECT_NEAR(glm::length(glm::vec2(aim) - glm::vec2(9886.86f, 10113.14f)), 226.0f, 1.5f);

  // lift 0 looks at the figure itself.
  const engine::Transform plain = follow_placement({0, 0, 0}, 1300, 0, 0);
  const float s = plain.translation.z / -plain.forward().z;
  expect_near(plain.translation + plain.forward() * s, {0, 0, 0}, 0.5f);
}

using Lines = orv::test::LogCapture;

TEST(Reload, AnEditTakesEffectWithinASecondAndIsLoggedOnce) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(::testing::TempDir()) / ("orv_showcase_" + std::to_string(::getpid()));
  fs::create_directories(data);
  ::setenv("ORV_DATA", data.c_str(), 1);
  ::setenv("ORV_OVERLAY", (data / "none").c_str(), 1);
  Lines log;
  engine::App app;
  app.insert_resource(engine::TimeUpdateStrategy{0.25});
  app.insert_resource(Showcase{});
  app.add_systems(engine::Update, showcase_reload_config);
  ASSERT_TRUE(app.finish());
  app.update();
  std::ofstream(data / "loader.txt") << "zoom 900\n";
  for (int i = 0; i < 6; ++i) app.update();
  EXPECT_EQ(app.world().resource<Showcase>().config.zoom, 900.0f);
  EXPECT_EQ(log.count("showcase: loader.txt now zoom 900"), 1);
  for (int i = 0; i < 8; ++i) app.update();
  EXPECT_EQ(log.count("showcase: loader.txt now"), 1);
  ::unsetenv("ORV_DATA");
  ::unsetenv("ORV_OVERLAY");
  fs::remove_all(data);
}

// The file is read again every second whatever its size and time say: new words of the same
// size under the old time take effect, and so does a long file.
TEST(Reload, EachSecondReadsTheWordsAsTheyStand) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(::testing::TempDir()) / ("orv_showcase_stamp_" + std::to_string(::getpid()));
  fs::create_directories(data);
  ::setenv("ORV_DATA", data.c_str(), 1);
  ::setenv("ORV_OVERLAY", (data / "none").c_str(), 1);
  const fs::path file = data / "loader.txt";
  std::ofstream(file) << "zoom 900\n";
  engine::App app;
  app.insert_resource(engine::TimeUpdateStrategy{0.5});
  app.insert_resource(Showcase{});
  app.add_systems(engine::Update, showcase_reload_config);
  ASSERT_TRUE(app.finish());
  for (int i = 0; i < 4; ++i) app.update();
  ASSERT_EQ(app.world().resource<Showcase>().config.zoom, 900.0f);

  const fs::file_time_type stamp = fs::last_write_time(file);
  std::ofstream(file) << "zoom 500\n";
  fs::last_write_time(file, stamp);
  for (int i = 0; i < 4; ++i) app.update();
  EXPECT_EQ(app.world().resource<Showcase>().config.zoom, 500.0f);

  {
    std::ofstream big(file);
    for (int n = 0; n < 4000; ++n) big << "# a long comment line that makes the file large\n";
    big << "zoom 700\n";
  }
  for (int i = 0; i < 4; ++i) app.update();
  EXPECT_EQ(app.world().resource<Showcase>().config.zoom, 700.0f);
  EXPECT_EQ(read_loader_config().zoom, 700.0f);
  ::unsetenv("ORV_DATA");
  ::unsetenv("ORV_OVERLAY");
  fs::remove_all(data);
}

}  // namespace

namespace {

class Running : public ::testing::Test {
 protected:
  void start(bool timed) {
    ::unsetenv("ORV_SHOWCASE");
    ::setenv("ORV_DATA", "/nonexistent-orv-data", 1);
    app.insert_resource(engine::TimeUpdateStrategy{0.5});
    app.insert_resource(engine::ButtonInput<engine::KeyCode>{});
    app.add_plugins(ShowcasePlugin{timed});
    ASSERT_TRUE(app.finish());
  }
  const Showcase& showcase() { return app.world().resource<Showcase>(); }
  engine::App app;
  Lines log;
};

TEST_F(Running, ATimedShowcaseEndsFiveSecondsInEvenWithoutAMap) {
  start(true);
  EXPECT_TRUE(app.world().resource<ShowcaseState>().holding);
  EXPECT_TRUE(app.world().resource<orv::screen::FrontCovered>().covered);
  for (int i = 0; i < 8; ++i) app.update();
  EXPECT_TRUE(showcase().active);
  for (int i = 0; i < 6; ++i) app.update();
  EXPECT_FALSE(showcase().active);
  EXPECT_FALSE(app.world().resource<ShowcaseState>().holding);
  EXPECT_FALSE(app.world().resource<orv::screen::FrontCovered>().covered);
  EXPECT_EQ(log.count("showcase: done, on to the login screen"), 1);
}

// The showcase frames its figure with the game's main camera, the one with OrbitCam: placed in
// the map's frame (z up) and carried through the map root's turn into the engine's (y up), as the
// world's orbit camera is. With no orbit camera, or two, nothing is written, not even the clear.
TEST_F(Running, TheOrbitCameraFramesTheFigureOnTheTurnedMap) {
  start(true);
  engine::World& w = app.world();
  orv::world::TerrainMap map;
  map.root = w.spawn(engine::Transform{glm::vec3(0.0f), glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f), glm::vec3(1.0f)});
  w.insert_resource(std::move(map));
  const auto near_black = engine::ClearColorConfig::custom(engine::Color::srgb_u8(11, 12, 14));
  const engine::Entity plain = w.spawn(engine::Camera3d{}, engine::Transform{});
  app.update();
  app.update();
  const Showcase& s = showcase();
  ASSERT_TRUE(s.figure);
  EXPECT_EQ(w.get<engine::Transform>(plain)->translation, glm::vec3(0.0f)) << "no orbit camera: nothing placed";
  EXPECT_NE(w.get<engine::Camera>(plain)->clear_color, near_black) << "no orbit camera: the clear stays";

  const engine::Entity main = w.spawn(engine::Camera3d{}, engine::Transform{}, orv::player::OrbitCam{});
  app.update();
  const glm::vec3 figure = w.get<engine::Transform>(*s.figure)->translation;
  const engine::Transform in_map = follow_placement(figure, s.config.zoom, s.config.rise, s.config.lift);
  const auto placed = [&] { return w.get<engine::Transform>(main)->translation; };
  expect_near(placed(), {in_map.translation.x, in_map.translation.z, -in_map.translation.y});
  EXPECT_NEAR(placed().y, 1310.0f, 0.05f) << "zoom 1300 less 150, raised by 160, above the ground";
  EXPECT_EQ(w.get<engine::Camera>(main)->clear_color, near_black);
  EXPECT_LT(w.get<engine::Transform>(main)->forward().y, -0.5f) << "looking down at the ground";
  EXPECT_EQ(w.get<engine::Transform>(plain)->translation, glm::vec3(0.0f)) << "only the orbit camera is placed";

  const engine::Entity other = w.spawn(engine::Camera3d{}, engine::Transform{}, orv::player::OrbitCam{});
  w.insert(main, engine::Transform{});
  app.update();
  EXPECT_EQ(placed(), glm::vec3(0.0f)) << "two orbit cameras: none is placed";
  EXPECT_EQ(w.get<engine::Transform>(other)->translation, glm::vec3(0.0f));
}

// Every figure starts with its own weapon-hiding record at zero: a cast of the last figure
// leaves nothing hidden or held on the next.
TEST_F(Running, EachFigureStartsWithItsWeaponShown) {
  start(true);
  ::setenv("ORV_SHOWCASE", "1", 1);  // held: figures follow one another every 10 s
  engine::World& w = app.world();
  orv::world::TerrainMap map;
  map.root = w.spawn(engine::Transform{});
  w.insert_resource(std::move(map));
  app.update();
  app.update();
  ASSERT_TRUE(showcase().figure);
  const engine::Entity first = *showcase().figure;
  w.resource_mut<Showcase>().weapon = WeaponHiding{12, true, true};
  for (int i = 0; i < 21 && showcase().figure == first; ++i) app.update();
  ASSERT_NE(showcase().figure, first);
  EXPECT_EQ(showcase().weapon.countdown, 0u);
  EXPECT_FALSE(showcase().weapon.held);
  EXPECT_FALSE(showcase().weapon.hidden);
  ::unsetenv("ORV_SHOWCASE");
}

TEST_F(Running, EscapeInTheFirstFrameEndsIt) {
  start(true);
  app.world().resource_mut<engine::ButtonInput<engine::KeyCode>>().press(engine::KeyCode::Escape);
  app.update();
  app.update();
  EXPECT_FALSE(showcase().active);
}

TEST_F(Running, AnUntimedUnheldShowcaseNeverStarts) {
  start(false);
  EXPECT_FALSE(showcase().active);
  EXPECT_FALSE(app.world().has_resource<orv::screen::FrontCovered>());
  app.update();
  EXPECT_EQ(log.count("showcase:"), 0);
}

TEST(MapObjects, HideWhileTheShowcasePlays) {
  Lines log;
  engine::App app;
  app.add_systems(engine::Update, hide_objects_under_showcase);
  const engine::Entity a = app.world().spawn(engine::Transform{}, orv::world::MapObject{});
  const engine::Entity b = app.world().spawn(engine::Transform{}, orv::world::MapObject{});
  app.world().insert_resource(Showcase{});
  app.world().resource_mut<Showcase>().active = true;
  app.update();
  app.update();
  for (engine::Entity e : {a, b}) {
    ASSERT_TRUE(app.world().has<engine::RenderLayers>(e));
    EXPECT_EQ(*app.world().get<engine::RenderLayers>(e), engine::RenderLayers::layer(9));
  }
  EXPECT_EQ(log.count("world: the map's 2 objects hidden for the loading screen"), 1);
  app.world().resource_mut<Showcase>().active = false;
  app.update();
  for (engine::Entity e : {a, b}) EXPECT_FALSE(app.world().has<engine::RenderLayers>(e));
  EXPECT_EQ(log.count("world: the map's 2 objects back after the loading screen"), 1);
}

}  // namespace

namespace orv::showcase {
namespace {

TEST(FigureActs, WeaponHidesInTheHeldCastAndEarlyInTheOther) {
  struct Step {
    std::uint64_t action;
    float frame;
    std::uint32_t ticks;
    bool hidden;
  };
  WeaponHiding h;
  h.held = true;
  // Action 65 holding: shown until frame 5, then hidden for 15 ticks.
  const Step held_cast[] = {{65, 2.0f, 1, false}, {65, 5.0f, 1, true}, {65, 6.0f, 10, true}, {65, 7.0f, 4, false}};
  for (const Step& s : held_cast) EXPECT_EQ(weapon_hiding_step(h, s.action, s.frame, s.ticks), s.hidden) << s.frame;
  EXPECT_FALSE(h.held);
  // Action 66 hides it up to frame 4; other actions never.
  EXPECT_TRUE(weapon_hiding_step(h, 66, 4.0f, 1));
  EXPECT_FALSE(weapon_hiding_step(h, 66, 4.5f, 1));
  EXPECT_FALSE(weapon_hiding_step(h, 65, 9.0f, 1));  // not held any more
  EXPECT_FALSE(weapon_hiding_step(h, 38, 0.0f, 0));
}

// The weapon's countdown runs on the effect clock's ticks of the frame, not on the frame's time.
TEST(FigureActs, TheWeaponCountdownRunsOnTheEffectClock) {
  engine::App app;
  app.insert_resource(engine::TimeUpdateStrategy{0.25});  // six 25 Hz ticks of time a frame
  orv::effects::Clock clock;
  clock.ticks_due = 2;
  app.insert_resource(clock);
  Showcase s;
  s.next_act_at = 1000.0f;
  s.weapon = WeaponHiding{15, false, true};
  assets::Animated model;
  model.action = 4;
  s.figure = app.world().spawn(std::move(model), engine::Transform{});
  app.insert_resource(std::move(s));
  app.add_systems(engine::Update, showcase_act);
  ASSERT_TRUE(app.finish());
  app.update();
  app.update();
  EXPECT_EQ(app.world().resource<Showcase>().weapon.countdown, 11u);
  EXPECT_TRUE(app.world().resource<Showcase>().weapon.hidden);
}

std::uint64_t fake_attack(std::uint32_t, const GearLook&, std::uint32_t counter) { return 39 + counter % 2; }
float fake_attack_speed(std::uint32_t, const GearLook&) { return 6.25f; }
std::pair<std::uint64_t, float> fake_cast(std::uint16_t skill, std::uint32_t, const GearLook&, std::uint16_t) {
  return {static_cast<std::uint64_t>(skill) + 100, 9.0f};
}
bool never_at_last_frame(const assets::Animated&) { return false; }

TEST(FigureActs, AttacksPlayOnceThenTheFigureStandsAgain) {
  engine::App app;
  app.insert_resource(engine::TimeUpdateStrategy{0.25});
  FigureModels models;
  models.rules = {&fake_attack, &fake_attack_speed, &fake_cast, &never_at_last_frame, nullptr};
  app.insert_resource(models);
  Showcase s;
  s.idle_action = 4;
  s.idle_speed = 6.5f;
  s.next_act_at = 0.0f;
  s.look.slots[0] = LookSlot{0, 4, 0, 0, 0};  // a crossbow: the attack shoots
  assets::Animated model;
  model.action = 4;
  model.looping = true;
  s.figure = app.world().spawn(std::move(model), engine::Transform{});
  app.insert_resource(std::move(s));
  app.add_systems(engine::Update, showcase_act);
  ASSERT_TRUE(app.finish());

  app.update();
  const engine::Entity figure = *app.world().resource<Showcase>().figure;
  const assets::Animated* a = app.world().get<assets::Animated>(figure);
  EXPECT_EQ(a->action, 39u);
  EXPECT_EQ(a->speed, 6.25f);
  EXPECT_FALSE(a->looping);
  ASSERT_TRUE(a->blend);
  EXPECT_EQ(a->blend->from_action, 4u);
  EXPECT_TRUE(app.world().resource<Showcase>().arrow_pending);
  EXPECT_EQ(app.world().resource<Showcase>().attack_counter, 1u);

  // 1.8 s on the act is over: back to standing, looping; the next swing is the counter's next.
  for (int i = 0; i < 8; ++i) app.update();
  a = app.world().get<assets::Animated>(figure);
  EXPECT_EQ(a->action, 4u);
  EXPECT_EQ(a->speed, 6.5f);
  EXPECT_TRUE(a->looping);
  EXPECT_FALSE(app.world().resource<Showcase>().arrow_pending);
  for (int i = 0; i < 6; ++i) app.update();
  EXPECT_EQ(app.world().get<assets::Animated>(figure)->action, 40u);
}

}  // namespace
}  // namespace orv::showcase
