// Labels anchored to the world: centred over their projected anchor with their canvas offset,
// hidden off screen, faded and removed when timed, removed with their anchor.
#include "canvas/world_text.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/hud_plugin.hpp"
#include "screen/screen.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orv;

// Places labels over world points, entities and screen points, and checks the node positions that
// one or more updates write. The fixture sets up a window, a hand-filled computed camera and an
// anchor entity, and gives each label a fixed laid-out size, so expected corners can be worked out
// from the projected point. Time moves 0.5 s per update, which makes ages multiples of a half.
// Labels tied to an entity also record their top edge in the shared Overhead resource, keyed by
// that entity, and the tests check that entries appear and go with the labels.
class WorldTexts : public testing::Test {
 protected:
  void SetUp() override {
    app.add_plugins(engine::TransformPlugin{});
    screen::init_screen_state(app);
    app.add_plugins(hud::HudPlugin{});
    app.world().insert_resource(engine::TimeUpdateStrategy{0.5});
    engine::Window window;
    // At scale 2 the canvas units in a label's offset and text size count as two pixels each,
    // while its anchor is in world units or window pixels.
    window.resolution.physical_width = 1280;  // the canvas at scale 2
    window.resolution.physical_height = 960;
    w().spawn(std::move(window), engine::PrimaryWindow{});

    // A camera 500 units in front of the origin, looking down -z at it.
    camera = w().spawn(engine::Camera3d{}, engine::Transform::from_xyz(0.0f, 0.0f, 500.0f));
    engine::PerspectiveProjection lens;
    lens.aspect_ratio = 1280.0f / 960.0f;
    lens.far = 5000.0f;
    engine::ComputedCamera computed;
    computed.valid = true;
    computed.target_size = {1280, 960};
    computed.viewport_size = {1280, 960};
    computed.clip_from_view = engine::projection_matrix(engine::Projection::from(lens));
    w().insert(camera, computed);
    anchor = w().spawn(engine::Transform::from_xyz(10.0f, 0.0f, 0.0f));
  }
  engine::World& w() { return app.world(); }

  // The laid-out size is set by hand to 40x20, so a centred label starts 20 pixels left of its
  // point and 10 above it. The font and colour components are there because the size and the fade
  // are written to them.
  engine::Entity label(canvas::WorldText text) {
    engine::ComputedNode laid;
    laid.size = {40.0f, 20.0f};
    return w().spawn(engine::Node{}, laid, engine::TextFont{}, engine::TextColor{}, std::move(text));
  }
  // Reads the camera's global transform, so an update has to run after the camera is spawned or
  // moved before this gives the right place. The point must be in front of the camera.
  glm::vec2 projected(glm::vec3 p) {
    return *engine::world_to_viewport(*w().get<engine::ComputedCamera>(camera), *w().get<engine::GlobalTransform>(camera), p);
  }
  const engine::Node& node(engine::Entity e) { return *w().get<engine::Node>(e); }

  engine::App app;
  engine::Entity camera, anchor;
};

TEST_F(WorldTexts, CentredOverTheAnchorWithTheCanvasOffset) {
  canvas::WorldText text;
  text.anchor = canvas::EntityAnchor{anchor, 100.0f};
  text.offset = {0.0f, -10.0f};
  text.size = 10.0f;
  const engine::Entity e = label(text);
  // An inactive camera beside it (the select screen's face camera lives on) places nothing.
  engine::Camera idle;
  idle.is_active = false;
  // This camera matches a query for 3D cameras too, so the active one has to be picked out and not
  // merely counted.
  w().spawn(engine::Camera3d{}, idle, engine::Transform{}, engine::ComputedCamera{});
  app.update();

  // The anchor stands at x = 10 and the label hangs 100 units over it.
  const glm::vec2 at = projected({10.0f, 100.0f, 0.0f});
  EXPECT_EQ(node(e).display, engine::Display::Flex);
  EXPECT_EQ(node(e).position_type, engine::PositionType::Absolute);
  EXPECT_EQ(node(e).left, engine::Val::px(std::round(at.x - 20.0f)));
  EXPECT_EQ(node(e).top, engine::Val::px(std::round(at.y - 20.0f - 10.0f)));  // offset -10 at scale 2
  // A text size of 10 becomes 20 pixels at scale 2.
  EXPECT_EQ(w().get<engine::TextFont>(e)->font_size, 20.0f);
  // The recorded edge is the label's own top: 20 pixels of offset and 10 of half height above the
  // projected point.
  EXPECT_EQ(w().resource<canvas::Overhead>().top_by_anchor.at(anchor), std::round(at.y - 30.0f));

  // Behind the camera: hidden where it stood; back in view: shown again.
  const engine::Val left = node(e).left, top = node(e).top;
  // The camera stands at z = 500 and looks down -z, so z = 900 is behind it.
  w().get_mut<engine::Transform>(anchor)->translation.z = 900.0f;
  app.update();
  EXPECT_EQ(node(e).display, engine::Display::None);
  EXPECT_EQ(node(e).left, left);
  EXPECT_EQ(node(e).top, top);
  // A hidden label must not leave its old edge in the map, or whatever is placed by it would
  // follow a label that isn't shown.
  EXPECT_FALSE(w().resource<canvas::Overhead>().top_by_anchor.contains(anchor));
  w().get_mut<engine::Transform>(anchor)->translation.z = 0.0f;
  app.update();
  EXPECT_EQ(node(e).display, engine::Display::Flex);

  // The label is a separate entity, so it goes on the next update, not at the moment its anchor
  // does.
  w().despawn(anchor);
  app.update();
  EXPECT_FALSE(w().alive(e));
}

TEST_F(WorldTexts, ACameraViewportPlacesLabelsInsideItOnce) {
  // The camera draws into the window's quarter from (200, 100).
  engine::ComputedCamera& cam = *w().get_mut<engine::ComputedCamera>(camera);
  cam.viewport_position = {200, 100};
  cam.viewport_size = {640, 480};
  app.update();  // the camera's transform propagated
  // A point that shows near the viewport's right edge (beyond 640 in the window).
  const auto ray = engine::viewport_to_world(*w().get<engine::ComputedCamera>(camera), *w().get<engine::GlobalTransform>(camera), {200.0f + 600.0f, 100.0f + 240.0f});
  ASSERT_TRUE(ray);
  // Solves for the place where the ray crosses the plane z = 0: the distance is -origin.z /
  // direction.z, so the ray must not run parallel to that plane.
  const glm::vec3 right = ray->point_at(-ray->origin.z / ray->direction.z);
  canvas::WorldText text;
  text.anchor = canvas::WorldPoint{right};
  const engine::Entity e = label(text);
  app.update();
  const glm::vec2 at = projected(right);
  // Projected positions are window positions, with the viewport's corner already in them.
  // Comparing 800 with the viewport's width of 640 would wrongly hide the label, and adding the
  // corner again would put it at 1000.
  EXPECT_NEAR(at.x, 800.0f, 0.5f);
  EXPECT_EQ(node(e).display, engine::Display::Flex) << "inside the viewport";
  EXPECT_EQ(node(e).left, engine::Val::px(std::round(at.x - 20.0f))) << "the viewport's corner counts once";
  EXPECT_EQ(node(e).top, engine::Val::px(std::round(at.y - 10.0f)));
}

TEST_F(WorldTexts, TwoLabelsOnOneActorRecordTheHigherTopEdge) {
  canvas::WorldText name_box;
  name_box.anchor = canvas::EntityAnchor{anchor, 100.0f};
  canvas::WorldText balloon = name_box;
  balloon.anchor = canvas::EntityAnchor{anchor, 160.0f};
  // The higher label is spawned first, so keeping whichever edge is written last would fail here
  // if labels are visited in spawn order.
  label(balloon);
  label(name_box);
  app.update();
  EXPECT_EQ(w().resource<canvas::Overhead>().top_by_anchor.at(anchor),
            std::round(projected({10.0f, 160.0f, 0.0f}).y - 10.0f));
}

TEST_F(WorldTexts, TimedLabelsRiseFadeAndGo) {
  canvas::WorldText text;
  text.anchor = canvas::WorldPoint{{0.0f, 0.0f, 0.0f}};
  text.life = 2.0f;
  // Checked below at age 1 s, when the label has climbed 30 world units; the rise is applied
  // before projection, not as pixels.
  text.rise = 30.0f;
  const engine::Entity e = label(text);
  app.update();
  app.update();  // age 1 s
  EXPECT_FLOAT_EQ(w().get<canvas::WorldText>(e)->age, 1.0f);
  // Half of its life is over and little of the fade: 0.875 is 1 - 0.5 cubed, so most of the fading
  // falls near the end.
  EXPECT_FLOAT_EQ(w().get<engine::TextColor>(e)->color.a, 0.875f);
  EXPECT_EQ(node(e).top, engine::Val::px(std::round(projected({0.0f, 30.0f, 0.0f}).y - 10.0f)));
  app.update();
  EXPECT_TRUE(w().alive(e));
  // Reaching the full life is enough; the label doesn't have to pass it.
  app.update();  // age 2 s
  EXPECT_FALSE(w().alive(e));
}

TEST_F(WorldTexts, ScreenPointsIgnoreTheCamera) {
  canvas::WorldText text;
  text.anchor = canvas::ScreenPoint{{300.0f, 200.0f}};
  text.offset = {5.0f, 0.0f};
  const engine::Entity e = label(text);
  w().despawn(camera);
  app.update();
  EXPECT_EQ(node(e).left, engine::Val{}) << "nothing moves without exactly one camera";
  // A fresh node clears whatever was set before, so the position read below comes from the next
  // update.
  w().insert(e, engine::Node{});
  // The computed camera is left at its defaults: a screen point needs a camera to exist but no
  // projection from it.
  camera = w().spawn(engine::Camera3d{}, engine::Transform{}, engine::ComputedCamera{});
  app.update();
  // The point is in window pixels and is not scaled, but the offset is: 300 + 5 * 2 - 20 = 290.
  EXPECT_EQ(node(e).left, engine::Val::px(300.0f + 10.0f - 20.0f));
  EXPECT_EQ(node(e).top, engine::Val::px(190.0f));
  // A screen point belongs to no entity, so there is no key to record an edge under.
  EXPECT_TRUE(w().resource<canvas::Overhead>().top_by_anchor.empty());
}

}  // namespace
