// The login screens' small systems: the slides of the login box, the selection's plates and the
// create window; the login camera on the front and on the selection; the scrolling materials.
#include "login/login_fixture.hpp"

#include "assets/cache.hpp"
#include "assets/shading/material_extensions.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/ui/interaction.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_options.hpp"
#include "select_forest/components.hpp"
#include "select_forest/plugin.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "login/parts.hpp"
#include "login/scene/main_camera.hpp"
#include "login/scene/scene_systems.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <optional>

namespace login_test {
namespace {

using namespace orv;
using login::Act;
using login::ActTag;
using login::CanvasRect;

// The rectangle of the first login node that carries the act.
std::optional<CanvasRect> rect_of(engine::World& w, ActTag tag) {
  for (auto [e, act, rect] : w.query<const Act, const CanvasRect>()) {
    if (act.tag == tag) return rect;
  }
  return std::nullopt;
}

// A slide's progress p moves its node from distance · (1 − p)² away to its rest: the login box
// comes up in 0.35 s, the selection's plates and the create window in 0.25 s; each end is told once.
TEST_F(LoginWorld, TheLoginBoxThePlatesAndTheCreateWindowSlideToTheirPlaces) {
  start(0.05);
  state().box_shown = true;
  state().dirty = true;
  frame();
  EXPECT_NEAR(state().box_progress, 0.05f / 0.35f, 1e-5f);
  EXPECT_EQ(log.count("login: login box comes up"), 1);
  struct Slid {
    ActTag tag;
    float rest_y, distance;
    float login::FrontState::*progress;
    const char* done;
  };
  const auto slides_in = [&](const Slid& s) {
    for (int i = 0; i < 9; ++i) {
      frame();
      const float p = state().*s.progress;
      const auto rect = rect_of(world(), s.tag);
      ASSERT_TRUE(rect) << s.done;
      EXPECT_NEAR(rect->y, s.rest_y + s.distance * (1.0f - p) * (1.0f - p), 1e-3f) << s.done << " at " << p;
    }
    EXPECT_EQ(state().*s.progress, 1.0f) << s.done;
    EXPECT_EQ(log.count(s.done), 1) << s.done;
  };
  // The box's OK at by + 178 s on a normal screen: 212.125 + 133.5.
  slides_in({ActTag::Connect, 345.625f, 300.0f, &login::FrontState::box_progress, "login: login box up"});
  login::press_act(world(), Act{ActTag::Cancel});
  frame();
  EXPECT_EQ(state().box_progress, 0.0f) << "a hidden box is down at once";

  server_says(character_list({"Ayla"}));
  frame();
  ASSERT_EQ(screen(), Screen::Select);
  state().character_picked = true;
  state().dirty = true;
  frame();
  EXPECT_NEAR(state().plate_time, 0.2f, 1e-5f);
  slides_in({ActTag::Enter, 142.5f, 70.0f, &login::FrontState::plate_time, "login: hands out"});
  state().character_picked = false;
  frames(6);
  EXPECT_EQ(state().plate_time, 0.0f);
  EXPECT_EQ(log.count("login: hands away"), 1);
  frame();
  EXPECT_FALSE(rect_of(world(), ActTag::Enter)) << "the plates are rebuilt away once they are in";

  state().create_window = true;
  state().dirty = true;
  frame();
  slides_in({ActTag::CreateCharacter, 294.5f, -300.0f, &login::FrontState::create_progress, "login: create window down"});
}

// On the front the camera looks over the ship scene, on the selection at the stage; the black
// clear colour stands in for the engine's default.
TEST_F(LoginWorld, TheLoginCameraLooksOverTheShipOnTheFrontAndAtTheStageOnTheSelection) {
  start(0.5, [](engine::App& a) { a.insert_resource(engine::Assets<engine::StandardMaterial>{}); });
  const std::optional<engine::Entity> camera = login::main_camera(world());
  ASSERT_TRUE(camera);
  world().get_mut<engine::Camera>(*camera)->clear_color = engine::ClearColorConfig::default_color();
  frame();
  EXPECT_EQ(world().get<engine::Camera>(*camera)->clear_color,
            engine::ClearColorConfig::custom(engine::Color::linear_rgba(0, 0, 0, 1)));
  struct Place {
    Screen screen;
    glm::vec3 eye, target;
    float far;
  };
  const auto looks = [&](const Place& p) {
    const engine::Transform* at = world().get<engine::Transform>(*camera);
    ASSERT_TRUE(at);
    EXPECT_NEAR(glm::distance(at->translation, p.eye), 0.0f, 1e-2f);
    EXPECT_GT(glm::dot(at->forward(), glm::normalize(p.target - p.eye)), 0.99999f);
    EXPECT_EQ(world().get<engine::Projection>(*camera)->perspective.far, p.far);
  };
  looks({Screen::Front, {180, -1360, -79415}, {180, 8640, -79764}, 12000});

  // The materials that scroll move their texture up its height once every 4 s.
  auto& materials = world().resource_mut<engine::Assets<engine::StandardMaterial>>();
  const auto scrolling = materials.add(engine::StandardMaterial{});
  world().spawn(engine::MeshMaterial3d<engine::StandardMaterial>{scrolling}, login::Scroll{});
  wait(4.0);
  const double ms = world().resource<engine::Time>().elapsed_secs_f64 * 1000.0;
  EXPECT_NEAR(world().resource<engine::Assets<engine::StandardMaterial>>().get(scrolling)->uv_transform.translation.y,
              -std::fmod(ms, 4000.0) / 4000.0, 1e-5);
  EXPECT_NE(std::fmod(ms, 4000.0), 0.0) << "a time that shows the shift";

  server_says(character_list({"Ayla"}));
  frame();
  ASSERT_EQ(screen(), Screen::Select);
  looks({Screen::Select, {176, -1419.0908f, -39534.0898f}, {176, -1418.1003f, -39534.2266f}, 3500});
}

// The New character button's click opens the create window, and the stage's shafts are out of
// sight behind it in that same frame.
TEST_F(LoginWorld, TheCreateWindowHidesTheShaftsInTheFrameOfTheClick) {
  start(0.1, [](engine::App& a) {
    a.insert_resource(engine::Assets<engine::Mesh>{});
    a.insert_resource(engine::Assets<engine::StandardMaterial>{});
    a.insert_resource(engine::Assets<engine::Image>{});
    a.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    a.insert_resource(assets::Cache{});
    a.insert_resource(menu::GameOptions{});
    a.insert_resource(menu::MenuOptions{});
    a.add_plugins(select_forest::SelectForestPlugin{});
  });
  server_says(character_list({"Ayla"}));
  frames(2);
  ASSERT_EQ(screen(), Screen::Select);
  const auto shafts = [&] {
    std::vector<engine::Visibility> out;
    for (auto [e, ray, seen] : world().query<const select_forest::Ray, const engine::Visibility>()) out.push_back(seen);
    return out;
  };
  ASSERT_EQ(shafts(), std::vector<engine::Visibility>(7, engine::Visibility::Inherited));
  std::optional<engine::Entity> button;
  for (auto [e, act] : world().query<const Act>()) {
    if (act.tag == ActTag::NewCharacter) button = e;
  }
  ASSERT_TRUE(button);
  world().insert(*button, engine::Interaction::Pressed);
  frame();
  ASSERT_TRUE(state().create_window);
  EXPECT_EQ(shafts(), std::vector<engine::Visibility>(7, engine::Visibility::Hidden));
  EXPECT_EQ(log.count("select_forest: shaft out behind the create window"), 1);
}

TEST(LoginCamera, SixNumbersOfOrvLoginCamPlaceTheFrontCameraUnderTheShipScene) {
  const login::CameraPlace moved = login::login_camera_place(false, std::array<float, 6>{0, 0, 100, 0, 100, 100});
  EXPECT_EQ(moved.eye, glm::vec3(0, 0, -79900));
  EXPECT_EQ(moved.target, glm::vec3(0, 100, -79900));
  EXPECT_EQ(moved.far, 12000.0f);
  EXPECT_EQ(login::login_camera_place(true, std::array<float, 6>{0, 0, 100, 0, 100, 100}).far, 3500.0f)
      << "the selection's camera takes no numbers";
}

}  // namespace
}  // namespace login_test
