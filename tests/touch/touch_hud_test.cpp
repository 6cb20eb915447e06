// The phone HUD's own pieces in a headless world: the head bars over the hero while the touch bar
// is away, beside the chat's split column too; the bar tab's place and arrow; and the built-in
// pictures they are drawn with.
#include "canvas/canvas.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "player_core/hero_control.hpp"
#include "safe/safe_area.hpp"
#include "touch/touch_nodes.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/touch.hpp"
#include "support/log_capture.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace tp = orv::touch_play;

// A quarter turn about x: the camera's look down the world's y, and the map root's ground frame
// (x, y, height) turned into the world's (x, height, -y).
const glm::quat kLookDown{0.70710677f, -0.70710677f, 0.0f, 0.0f};

engine::Handle<engine::Image> tab_picture(std::uint32_t n) {
  return engine::Handle<engine::Image>::weak(engine::AssetId{engine::AssetIdKind::fixed, n, 7});
}

struct HudRig : toolkit_test::Toolkit {
  engine::Entity camera;
  HudRig() : toolkit_test::Toolkit(true, 800, 400) {
    world().insert_resource(engine::TimeUpdateStrategy{0.02f});
    world().init_resource<orv::touch::Fingers>();
    orv::canvas::Stats stats;
    stats.life = 50;
    stats.max_life = 100;
    stats.mana = 10;
    stats.max_mana = 0;
    stats.level = 1;
    world().insert_resource(stats);
    orv::touch::TouchPictures pictures;
    pictures.pictures["tab_up"] = tab_picture(1);
    pictures.pictures["tab_down"] = tab_picture(2);
    world().insert_resource(std::move(pictures));
    app.add_systems(engine::Update, {tp::show_bar_tab, tp::place_head_bars});
    // A camera 500 units above the hero, looking down; the hero under a turned map root.
    const engine::Transform high{{0.0f, 500.0f, 0.0f}, kLookDown, glm::vec3(1.0f)};
    camera = world().spawn(engine::Camera3d{}, high, engine::GlobalTransform{high.matrix()});
    viewport(800);
    const engine::Transform turn{glm::vec3(0.0f), kLookDown, glm::vec3(1.0f)};
    world().spawn(orv::player::Player{}, engine::GlobalTransform{turn.matrix()});
    orv::touch::set_touch_active(true);
    orv::touch::set_bar_slide(1.0f);  // the touch bar is away: the head bars take over
  }
  ~HudRig() {
    orv::touch::set_touch_active(false);
    orv::touch::set_bar_slide(0.0f);
    orv::safe::set_split_column_width(0.0f);
    orv::safe::set_portrait_layout(false);
  }
  // The game camera's viewport: the window's left `width` pixels.
  void viewport(std::uint32_t width) {
    engine::PerspectiveProjection lens;
    lens.aspect_ratio = static_cast<float>(width) / 400.0f;
    lens.far = 5000.0f;
    engine::ComputedCamera computed;
    computed.valid = true;
    computed.target_size = {800, 400};
    computed.viewport_size = {width, 400};
    computed.clip_from_view = engine::projection_matrix(engine::Projection::from(lens));
    world().insert(camera, computed);
  }
  // Where the camera shows the point 200 units over the hero's head.
  glm::vec2 over_head() {
    const auto* c = world().get<engine::ComputedCamera>(camera);
    const auto* t = world().get<engine::GlobalTransform>(camera);
    return *engine::world_to_viewport(*c, *t, glm::vec3(0.0f, 200.0f, 0.0f));
  }
  template <class Marker>
  std::optional<engine::Entity> one() {
    for (auto [e] : world().query<>(engine::With<Marker>{})) return e;
    return std::nullopt;
  }
  bool shown(engine::Entity e) { return *world().get<engine::Visibility>(e) != engine::Visibility::Hidden; }
  const engine::Node& node(engine::Entity e) { return *world().get<engine::Node>(e); }
};

TEST(HeadBars, OverTheHeroWhileTheBarIsAwayAndBesideASplitColumn) {
  HudRig t;
  orv::touch::set_bar_slide(0.4f);  // not yet half away
  t.frame();
  EXPECT_FALSE(t.one<tp::HeadBars>()) << "nothing before the bar is half away";
  orv::touch::set_bar_slide(1.0f);
  t.frame();  // spawned
  t.frame();
  const auto bars = t.one<tp::HeadBars>();
  ASSERT_TRUE(bars);
  ASSERT_TRUE(t.shown(*bars));
  const glm::vec2 head = t.over_head();
  EXPECT_FLOAT_EQ(t.node(*bars).left.value, std::round(head.x - 30.0f));
  EXPECT_FLOAT_EQ(t.node(*bars).top.value, std::round(head.y - 20.0f));
  std::vector<float> fills;
  for (auto [e, fill] : t.world().query<const tp::HeadFill>()) fills.push_back(t.node(e).width.value);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_TRUE(fills == (std::vector<float>{50.0f, 0.0f}) || fills == (std::vector<float>{0.0f, 50.0f}))
      << "half the life; no mana bar without a maximum";
  // A head point beyond the view's edge still places the bars, partly off the screen.
  for (auto [e, place] : t.world().query<engine::GlobalTransform>(engine::With<orv::player::Player>{}))
    place.matrix[3].x = 1000.0f;
  t.frame();
  const auto* c = t.world().get<engine::ComputedCamera>(t.camera);
  const auto* ct = t.world().get<engine::GlobalTransform>(t.camera);
  const auto beyond = engine::world_to_viewport(*c, *ct, glm::vec3(1000.0f, 200.0f, 0.0f));
  ASSERT_TRUE(beyond && beyond->x > 800.0f);
  EXPECT_TRUE(t.shown(*bars));
  EXPECT_FLOAT_EQ(t.node(*bars).left.value, std::round(beyond->x - 30.0f));
  for (auto [e, place] : t.world().query<engine::GlobalTransform>(engine::With<orv::player::Player>{}))
    place.matrix[3].x = 0.0f;

  // The chat's split column takes 300 px: while the camera still draws the whole window the bars
  // wait, then they stand over the hero in the narrowed view, and the experience line stops at
  // the column.
  orv::safe::set_split_column_width(300.0f);
  t.frame();
  EXPECT_FALSE(t.shown(*bars)) << "the viewport is still catching up with the game view";
  t.viewport(500);
  t.frame();
  EXPECT_TRUE(t.shown(*bars));
  EXPECT_FLOAT_EQ(t.node(*bars).left.value, std::round(t.over_head().x - 30.0f));
  EXPECT_LT(t.over_head().x, 260.0f) << "the narrowed view's own middle";
  const auto line = t.one<tp::XpLine>();
  ASSERT_TRUE(line);
  EXPECT_TRUE(t.shown(*line));
  EXPECT_FLOAT_EQ(t.node(*line).width.value, 500.0f);
  EXPECT_FLOAT_EQ(t.node(*line).top.value, 397.0f);

  orv::touch::set_bar_slide(0.0f);
  t.frame();
  EXPECT_FALSE(t.shown(*bars)) << "the bar is back";
  EXPECT_FALSE(t.shown(*line));
}

TEST(BarTab, OverTheBarWithItsArrowAndGoneWhileTheGameSharesTheScreen) {
  HudRig t;
  orv::touch::set_bar_slide(0.0f);
  t.frame();
  t.frame();
  const auto tab = t.one<tp::Tab>();
  ASSERT_TRUE(tab);
  EXPECT_TRUE(t.shown(*tab));
  EXPECT_EQ(t.world().get<engine::ImageNode>(*tab)->image, tab_picture(2)) << "down: a tap puts the bar away";
  EXPECT_FLOAT_EQ(t.node(*tab).left.value, 400.0f - 32.0f);
  // Its handle for a finger is 96 x 36, centred 10 px over the bar's top row (the tab's bottom).
  const float bar = t.node(*tab).top.value + 14.0f;
  EXPECT_TRUE(tp::bar_tab_hit(t.world(), {400.0f - 48.0f, bar - 28.0f}));
  EXPECT_TRUE(tp::bar_tab_hit(t.world(), {400.0f + 48.0f, bar + 8.0f}));
  EXPECT_FALSE(tp::bar_tab_hit(t.world(), {400.0f + 49.0f, bar}));
  EXPECT_FALSE(tp::bar_tab_hit(t.world(), {400.0f, bar + 9.0f}));
  // In the upright layout the bar is slid away for the chat: no tab, and its arrow points up.
  orv::safe::set_portrait_layout(true);
  t.frame();
  EXPECT_FALSE(t.shown(*tab));
  EXPECT_EQ(t.world().get<engine::ImageNode>(*tab)->image, tab_picture(1));
  EXPECT_FALSE(tp::bar_tab_hit(t.world(), {400.0f, bar - 10.0f})) << "a hidden tab takes no finger";
  orv::safe::set_portrait_layout(false);
  t.frame();
  EXPECT_TRUE(t.shown(*tab));
}

// Docked window columns reaching over the bottom centre hide the tab, with one line; one column
// at the right edge leaves it, and closing the columns brings it back without a line.
TEST(BarTab, HidesUnderDockedColumnsOverTheBottomCentreOnce) {
  HudRig t;
  orv::test::LogCapture log;
  orv::touch::set_bar_slide(0.0f);
  t.world().init_resource<orv::windows::Open>();
  t.world().init_resource<orv::ui::Panes>();
  t.frame();
  t.frame();
  const auto tab = t.one<tp::Tab>();
  ASSERT_TRUE(tab);
  const auto columns = [&](bool inventory, bool character) {
    auto& open = t.world().resource_mut<orv::windows::Open>();
    open.inventory_open = inventory;
    open.character_open = character;
    t.frame();
  };
  columns(true, false);
  EXPECT_TRUE(t.shown(*tab)) << "the bag's column (canvas 450 on) stands right of the tab";
  columns(true, true);
  EXPECT_FALSE(t.shown(*tab)) << "two columns (canvas 260 on) reach over it";
  t.frame();
  EXPECT_EQ(log.count("touch_hud: bar tab hidden under a window"), 1);
  columns(false, false);
  EXPECT_TRUE(t.shown(*tab));
  EXPECT_EQ(log.count("touch_hud: bar tab hidden under a window"), 1);
}

// Every built-in picture decodes, at the sizes the buttons are laid out for (a face of size n is
// 3 (n + 32) pixels square: three texels a unit with a 16-unit margin), and the font loads.
TEST(TouchPictures, All47BuiltInPicturesDecodeAndTheFontLoads) {
  engine::World world;
  world.init_resource<engine::Assets<engine::Image>>();
  world.init_resource<engine::TextPipeline>();
  tp::load_touch_pictures(world);
  world.flush();
  const auto* pictures = world.get_resource<orv::touch::TouchPictures>();
  ASSERT_TRUE(pictures);
  EXPECT_EQ(pictures->pictures.size(), 47u);
  EXPECT_TRUE(pictures->font) << "the touch font";
  const auto& images = world.resource<engine::Assets<engine::Image>>();
  const auto side = [&](std::string_view name) -> std::uint32_t {
    const engine::Image* image = images.get(orv::touch::image_by_name(*pictures, name));
    if (!image) return 0;
    return image->width() == image->height() ? image->width() : 0;
  };
  for (const std::string_view name : orv::touch::kPictureNames) EXPECT_TRUE(images.get(orv::touch::image_by_name(*pictures, name))) << name;
  const std::pair<std::string_view, std::uint32_t> faces[] = {
      {"face_44", 228}, {"face_50", 246}, {"face_50_held", 246}, {"face_54", 258}, {"face_38", 210},
      {"face_38_pvp", 210}, {"face_88", 360}, {"face_88_pvp", 360}, {"face_soft", 204}, {"face_soft_lit", 204}};
  for (const auto& [name, px] : faces) EXPECT_EQ(side(name), px) << name;
  for (const std::string_view glyph : {"crosshair", "swords", "tag", "hand", "pin", "plus", "potion_red", "potion_blue"})
    EXPECT_EQ(side(glyph), 72u) << glyph;
  for (const std::string_view weapon : {"sword", "axe", "mace", "spear", "scythe", "staff", "scepter", "bow", "crossbow"})
    EXPECT_EQ(side(weapon), 144u) << weapon;
}

}  // namespace
