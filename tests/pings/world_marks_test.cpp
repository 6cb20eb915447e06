// The marks in the scene as the client builds it: the map root turned from the map's z-up frame
// into the engine's y-up one, a camera 45 degrees over the hero, and the marks' layers, labels,
// edge arrows and the Alt+click that drops a ping.
#include "canvas/canvas.hpp"
#include "combat_core/hovered.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "party_core/party.hpp"
#include "pings/mark_label.hpp"
#include "pings/mark_pointers.hpp"
#include "pings/marks.hpp"
#include "pings/pings_plugin.hpp"
#include "pings/world_marks.hpp"
#include "player/records.hpp"
#include "player_core/hero_control.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace orv;
using namespace orv::pings;

constexpr float kPi = std::numbers::pi_v<float>;

// The hero on tile (128, 128) of a flat map under a root turned as the client turns it, seen by a
// camera 1000 units up and 1000 south of the hero's tile centre, looking 45 degrees down at it (the
// hero's point lands on the centre of the 640 x 480 window).
struct SceneRig : toolkit_test::Toolkit {
  engine::Entity root, camera;
  glm::quat root_turn = glm::angleAxis(-kPi / 2.0f, glm::vec3(1, 0, 0));
  glm::quat camera_turn = glm::angleAxis(-kPi / 4.0f, glm::vec3(1, 0, 0));

  SceneRig() : toolkit_test::Toolkit(false) {
    app.add_plugins(PingsPlugin{});
    world().insert_resource(engine::TimeUpdateStrategy{0.25});
    world().insert_resource(canvas::Stats{.name = "Me"});
    world().init_resource<party::Party>();
    const engine::Transform turned = engine::Transform::from_rotation(root_turn);
    root = world().spawn(turned, engine::GlobalTransform{turned.matrix()});
    world::TerrainMap map;
    map.root = root;
    world().insert_resource(std::move(map));
    player::Player hero;
    hero.tile = {128, 128};
    world().spawn(hero);
    engine::ComputedCamera computed;
    computed.valid = true;
    computed.viewport_size = computed.target_size = {640, 480};
    engine::Projection p = engine::Projection::from(engine::PerspectiveProjection{.near = 1.0f, .far = 20000.0f});
    engine::update_projection(p, computed.logical_viewport_size());
    computed.clip_from_view = engine::projection_matrix(p);
    // The hero's point (12850, 12850, 8) of the map is (12850, 8, -12850) in the scene.
    const engine::Transform eye{glm::vec3(12850.0f, 1008.0f, -11850.0f), camera_turn, glm::vec3(1.0f)};
    camera = world().spawn(engine::Camera{}, engine::Camera3d{}, computed, engine::GlobalTransform{eye.matrix()});
    go(screen::Screen::Playing);
  }
  void party(std::vector<std::string> names) {
    auto& p = world().resource_mut<party::Party>();
    p.members.clear();
    for (auto& n : names) p.members.push_back({n});
  }
  float now() { return world().resource<engine::Time>().elapsed_secs; }
  void pin_of(const std::string& owner, std::int32_t x, std::int32_t y) {
    world().resource_mut<Marks>().place(owner, {MarkKind::Pin, 0, x, y}, true, now());
  }
  const WorldMark* mark_of(const std::string& owner) {
    for (auto [e, m] : world().query<const WorldMark>())
      if (m.owner == owner) return &m;
    return nullptr;
  }
  const MarkPointer* pointer_of(const std::string& owner) {
    for (auto [e, p] : world().query<const MarkPointer>())
      if (p.owner == owner) return &p;
    return nullptr;
  }
};

glm::vec3 turned(const glm::quat& q, glm::vec3 v) { return q * v; }

void expect_near(glm::vec3 got, glm::vec3 want, float eps, const char* what) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

TEST(WorldMarkGeometry, GroundLayersHugTheSlopeAndShaftsStandOnTheCentre) {
  const GroundHeight slope = [](float x, float y) { return 0.5f * x - 0.25f * y + 40.0f; };
  const glm::vec2 centre(1250.0f, 3350.0f);
  const float r = 0.3f;
  const engine::Mesh square = ground_square(centre, 120.0f, r, slope);
  // A 240-unit square: two halves of 64 triangles each, no vertex shared.
  ASSERT_EQ(square.positions.size(), 384u);
  ASSERT_EQ(square.indices.size(), 384u);
  ASSERT_EQ(square.uv0.size(), 384u);
  for (const glm::vec3& p : square.positions) {
    ASSERT_NEAR(p.z, slope(p.x, p.y) + 6.0f, 1e-3f) << "6 units over the ground at " << p.x << ", " << p.y;
    const glm::vec2 d(p.x - centre.x, p.y - centre.y);
    ASSERT_LE(std::max(std::abs(d.x * std::cos(r) + d.y * std::sin(r)), std::abs(-d.x * std::sin(r) + d.y * std::cos(r))),
              120.0f + 1e-3f)
        << "inside the turned square";
  }
  // The texture covers the square and turns with it: the corner turned from (-1, -1) takes (0, 0).
  const glm::vec2 corner = centre + glm::vec2(std::cos(r) * -120.0f + std::sin(r) * 120.0f, std::sin(r) * -120.0f - std::cos(r) * 120.0f);
  bool found = false;
  for (std::size_t i = 0; i < square.positions.size(); ++i)
    if (glm::distance(glm::vec2(square.positions[i]), corner) < 1e-2f) {
      found = true;
      EXPECT_NEAR(square.uv0[i].x, 0.0f, 1e-4f);
      EXPECT_NEAR(square.uv0[i].y, 0.0f, 1e-4f);
    }
  EXPECT_TRUE(found);
  EXPECT_TRUE(ground_square(centre, 0.99f, r, slope).positions.empty()) << "below a half-width of 1";

  const engine::Mesh shaft = light_shaft(centre, 30.0f, 100.0f, 310.0f);
  ASSERT_EQ(shaft.positions.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    const bool bottom = i % 4 < 2;
    EXPECT_EQ(shaft.positions[i].z, bottom ? 100.0f : 310.0f) << i;
    EXPECT_EQ(shaft.colors[i].a, bottom ? 1.0f : 0.0f) << "opaque at the foot, clear at the top: " << i;
  }
  EXPECT_EQ(shaft.positions[0], glm::vec3(1220.0f, 3350.0f, 100.0f)) << "one quad across x";
  EXPECT_EQ(shaft.positions[4], glm::vec3(1250.0f, 3320.0f, 100.0f)) << "one across y";
}

TEST(WorldMarkGeometry, IntensityOfPinsAndPings) {
  struct Case {
    bool pin;
    float t, want;
  };
  for (const Case& c : {Case{true, 116.0f, 0.68f}, {true, 119.0f, 0.17f}, {true, 60.0f, 0.85f}, {true, 120.0f, 0.0f},
                        {false, 0.0f, 0.0f}, {false, 0.5f, 0.8f}, {false, 2.5f, 0.5f}, {false, 4.0f, 0.0f}})
    EXPECT_NEAR(mark_intensity(c.pin, c.t), c.want, 1e-4f) << (c.pin ? "pin at " : "ping at ") << c.t;
}

TEST(WorldMarks, TheSparkleFacesTheCameraThroughTheTurnedRootAndTheLabelStandsOverTheMark) {
  SceneRig t;
  t.world().write(Place{false, {128, 130}});
  for (int i = 0; i < 3; ++i) t.frame();  // stored, drawn, placed
  const WorldMark* mark = t.mark_of("Me");
  ASSERT_NE(mark, nullptr);
  const float age = t.now() - t.world().resource<Marks>().marks.at(0).placed_at;
  ASSERT_GT(age, 0.0f);

  // The layer's rotation is the mark root's (identity) under the map root: in the scene it must be
  // the camera's, turned by 0.8 t about the view axis.
  const engine::Transform* sparkle = t.world().get<engine::Transform>(mark->layers[6].entity);
  ASSERT_NE(sparkle, nullptr);
  const glm::quat in_scene = t.root_turn * sparkle->rotation;
  const glm::quat want = t.camera_turn * glm::angleAxis(0.8f * age, glm::vec3(0, 0, 1));
  expect_near(turned(in_scene, {0, 0, 1}), turned(t.camera_turn, {0, 0, 1}), 1e-4f, "faces the camera");
  expect_near(turned(in_scene, {1, 0, 0}), turned(want, {1, 0, 0}), 1e-4f, "spun about the view axis");
  EXPECT_EQ(sparkle->translation.x, 12850.0f);
  EXPECT_EQ(sparkle->translation.y, 13050.0f) << "placed in the map's frame";

  // The ground layers lie in the map's frame, z up, 6 over the flat ground.
  const auto& meshes = t.world().resource<engine::Assets<engine::Mesh>>();
  const engine::Mesh* ring = meshes.get(mark->layers[0].mesh);
  ASSERT_NE(ring, nullptr);
  ASSERT_FALSE(ring->positions.empty());
  EXPECT_EQ(ring->positions[0].z, 6.0f);

  // The label over the mark: straight ahead of the camera's centre line, above the hero's point.
  const auto* label = t.world().get<engine::Node>(mark->label);
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->display, engine::Display::Flex);
  const auto* text = t.world().get<engine::Text>((*t.world().get<engine::Children>(mark->label))[0]);
  EXPECT_EQ(text->text, "Me");
  const float w = mark_label_width("Me", 1.0f);
  EXPECT_NEAR(label->left.value + w / 2.0f, 320.0f, 1.0f);
  EXPECT_LT(label->top.value, 240.0f) << "two tiles north is higher up the screen";

  // Past 0.6 s the spreading ring is gone while the rings under it stay.
  for (int i = 0; i < 3; ++i) t.frame();
  EXPECT_EQ(*t.world().get<engine::Visibility>(mark->layers[3].entity), engine::Visibility::Hidden);
  EXPECT_EQ(*t.world().get<engine::Visibility>(mark->layers[0].entity), engine::Visibility::Visible);
}

TEST(MarkPointers, ArrowsStandOnTheInsetEdgeTowardMarksOutOfViewAndGoWhileTheMapIsOpen) {
  SceneRig t;
  t.party({"Me", "Ann", "Bo", "Cy"});
  t.pin_of("Ann", 200, 128);  // far east: off the right edge
  t.pin_of("Bo", 128, 100);   // south, behind the camera: its point does not project
  t.pin_of("Cy", 129, 129);   // next to the hero, in view
  for (int i = 0; i < 3; ++i) t.frame();
  constexpr float kSize = 34.0f, kMargin = 0.7f * kSize, kBarTop = 430.0f;
  struct Want {
    const char* owner;
    bool shown;
    float x, y, degrees;
    const char* label;
  };
  for (const Want& w : {Want{"Ann", true, 640.0f - kMargin, 240.0f, 0.0f, "Ann 72m"},
                        Want{"Bo", true, 320.0f, kBarTop - kMargin, 90.0f, "Bo 28m"},
                        Want{"Cy", false, 0.0f, 0.0f, 0.0f, ""}}) {
    const MarkPointer* p = t.pointer_of(w.owner);
    ASSERT_NE(p, nullptr) << w.owner;
    const auto* arrow = t.world().get<engine::Node>(p->arrow);
    ASSERT_NE(arrow, nullptr) << w.owner;
    EXPECT_EQ(arrow->display == engine::Display::Flex, w.shown) << w.owner;
    if (!w.shown) continue;
    EXPECT_NEAR(arrow->left.value + kSize / 2.0f, w.x, 0.5f) << w.owner;
    EXPECT_NEAR(arrow->top.value + kSize / 2.0f, w.y, 0.5f) << w.owner;
    EXPECT_NEAR(t.world().get<engine::UiTransform>(p->arrow)->rotation * 180.0f / kPi, w.degrees, 0.5f) << w.owner;
    EXPECT_EQ(t.world().get<engine::Text>((*t.world().get<engine::Children>(p->label))[0])->text, w.label);
  }

  t.world().resource_mut<ui::Panes>().open("map", 0, 0, 640, 480);
  t.frame();
  t.frame();
  EXPECT_EQ(t.world().query<const MarkPointer>().count(), 0u) << "no edge arrows over the full map";
  t.world().resource_mut<ui::Panes>().close("map");
  for (int i = 0; i < 3; ++i) t.frame();
  EXPECT_EQ(t.world().query<const MarkPointer>().count(), 3u) << "back once it closes";
}

TEST(AltClick, AltAndALeftPressOnTheGroundPingsTheTileUnlessTheClickIsTakenElsewhere) {
  struct Case {
    const char* name;
    bool alt;
    void (*before)(engine::World&);
    bool pings;
  };
  const Case cases[] = {
      {"alt and a press on open ground", true, [](engine::World&) {}, true},
      {"no alt", false, [](engine::World&) {}, false},
      {"over a window", true, [](engine::World& w) { w.insert_resource(windows::PointerOverUi{true}); }, false},
      {"over an actor", true, [](engine::World& w) { w.insert_resource(combat::Hovered{engine::Entity{}}); }, false},
      {"a click already queued", true,
       [](engine::World& w) { w.insert_resource(player::ClickQueue{player::ClickIntent{player::WalkTo{{1, 1}}}, 0.0f}); }, false},
      {"the press taken", true, [](engine::World& w) { w.insert_resource(player::Press{.taken = true}); }, false},
  };
  for (const Case& c : cases) {
    SceneRig t;
    c.before(t.world());
    if (c.alt) t.key(engine::KeyCode::AltLeft, engine::NamedKey::Alt);
    t.pointer(320.0f, 240.0f);  // the hero's tile under the window's centre
    t.mouse(engine::ButtonState::Pressed);
    t.frame();
    const auto& marks = t.world().resource<Marks>().marks;
    if (!c.pings) {
      EXPECT_TRUE(marks.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(marks.size(), 1u) << c.name;
    EXPECT_EQ(marks[0].kind, 0) << c.name;
    EXPECT_EQ(marks[0].x, 128) << c.name;
    EXPECT_EQ(marks[0].y, 128) << c.name;
  }
}

}  // namespace
