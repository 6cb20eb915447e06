// The target strip: the hovered actor (else the hero's attack target) with its name, a monster's
// level and the health fill, in the monster or the player palette, sized with the canvas.
#include "actors/actor.hpp"
#include "assets/content/monster_level.hpp"
#include "combat_core/hovered.hpp"
#include "engine/core/app.hpp"
#include "engine/ui/gradient.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/hud_types.hpp"
#include "hud/targets/target_bar.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// Builds the strip's tree by hand: the strip holds the box, and the box holds the fill and the
// text. The rig adds no TerrainMap and no hero, so drawing has to work without them; the tests
// that need them add their own.
struct BarRig {
  engine::App app;
  engine::Entity strip, box, fill, text;
  BarRig() {
    app.add_systems(engine::Update, hud::draw_target_bar);
    engine::Window window;
    window.resolution.physical_width = 1280;  // the canvas at scale 2
    window.resolution.physical_height = 960;
    w().spawn(std::move(window), engine::PrimaryWindow{});
    w().init_resource<hud::TargetHealth>();
    w().init_resource<combat::Hovered>();
    w().init_resource<actors::Actors>();
    // The strip as the main bar builds it: the box with the fill and the name inside.
    strip = w().spawn(engine::Node{}, hud::TargetName{});
    box = w().spawn(engine::Node{}, hud::BarPart{}, engine::BackgroundColor{}, engine::BorderColor{}, engine::ChildOf{strip});
    fill = w().spawn(engine::Node{}, hud::BarPart{}, engine::BackgroundGradient{}, engine::ChildOf{box});
    text = w().spawn(engine::Node{}, engine::Text{}, engine::TextFont{}, engine::TextColor{}, engine::TextShadow{},
                     engine::ChildOf{box});
  }
  engine::World& w() { return app.world(); }
  // A hovered target is given by its entity but an attack target by its index, so the actor is
  // also entered in by_index. Without that entry the attack target could not be found. Reusing an
  // index points the entry at the newer actor.
  engine::Entity actor(std::uint16_t index, std::string name, bool monster, std::uint16_t cls = 0) {
    actors::Actor a;
    a.index = index;
    a.name = std::move(name);
    a.kind = monster ? actors::ActorKind::Monster : actors::ActorKind::Player;
    a.class_number = cls;
    if (monster) a.look[0].state = actors::kNoLook;
    const engine::Entity e = w().spawn(std::move(a));
    w().resource_mut<actors::Actors>().by_index[index] = e;
    return e;
  }
  bool shown() { return w().get<engine::Node>(strip)->display == engine::Display::Flex; }
  const std::string& name() { return w().get<engine::Text>(text)->text; }
  float fill_percent() { return w().get<engine::Node>(fill)->width.value; }
  engine::Color back() { return w().get<engine::BackgroundColor>(box)->color; }
};

// Divides the 0 to 255 values straight into linear colour with no sRGB conversion. The checks
// compare colours exactly, so the drawn palette has to be made the same way.
engine::Color rgb(int r, int g, int b) { return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

TEST(TargetBar, AHoveredMonsterWithItsLevelAndHealth) {
  // Looks for the first class from 1 on that has a level above zero, so the test is not tied to
  // one monster. It relies on the table having such an entry, as the loop has no other end.
  std::uint16_t cls = 1;
  while (!assets::monster_level(cls) || assets::monster_level(cls)->level == 0) ++cls;
  const std::uint16_t level = assets::monster_level(cls)->level;
  BarRig t;
  const engine::Entity m = t.actor(40, "Gorlak", true, cls);
  // Health counts to 250, so 125 fills 50 percent. The fill keeps fractions: a health of 1 gives
  // 0.4 percent, not 0.
  t.w().resource_mut<hud::TargetHealth>().health[40] = 125;
  t.w().resource_mut<combat::Hovered>().entity = m;
  t.app.update();
  EXPECT_TRUE(t.shown());
  EXPECT_EQ(t.name(), "Gorlak · Lv " + std::to_string(level));
  EXPECT_FLOAT_EQ(t.fill_percent(), 50.0f);
  EXPECT_EQ(t.back(), rgb(30, 6, 4));
  EXPECT_EQ(t.w().get<engine::TextColor>(t.text)->color, rgb(255, 230, 200));

  t.w().resource_mut<hud::TargetHealth>().health[40] = 1;
  t.app.update();
  EXPECT_FLOAT_EQ(t.fill_percent(), 0.4f);
  t.w().resource_mut<hud::TargetHealth>().health.clear();
  t.app.update();
  EXPECT_FLOAT_EQ(t.fill_percent(), 100.0f) << "unknown health shows full";
}

TEST(TargetBar, APlayerInBlueAndTheAttackTargetWhenNothingIsHovered) {
  BarRig t;
  const engine::Entity p = t.actor(7, "Brenna", false);
  t.actor(41, "Wolf", true, 0);
  player::Player hero;
  // The attack target is set before the first update, so the checks on Brenna also show that a
  // hovered actor takes precedence over it.
  hero.attack_target = 41;
  t.w().spawn(std::move(hero));
  t.w().resource_mut<combat::Hovered>().entity = p;
  t.app.update();
  EXPECT_EQ(t.name(), "Brenna");
  EXPECT_EQ(t.back(), rgb(6, 12, 40));
  EXPECT_EQ(t.w().get<engine::BorderColor>(t.box)->top, rgb(90, 150, 255));

  t.w().resource_mut<combat::Hovered>().entity.reset();
  t.app.update();
  // Just the start of the text is compared, since what follows the name depends on the level
  // table's entry for class 0.
  EXPECT_TRUE(t.name().starts_with("Wolf")) << t.name();
  EXPECT_EQ(t.back(), rgb(30, 6, 4));

  world::TerrainMap castle;
  castle.record.map = 20;
  t.w().insert_resource(std::move(castle));
  // The same player was shown when hovered before, so it is the map that hides the strip this
  // time.
  t.w().resource_mut<combat::Hovered>().entity = p;
  t.app.update();
  EXPECT_FALSE(t.shown()) << "no target on the castle maps";
}

TEST(TargetBar, NothingTargetedHidesTheStrip) {
  BarRig t;
  const engine::Entity not_actor = t.w().spawn(engine::Node{});
  // The hovered entity has no Actor component, and with no hero in the world there is no attack
  // target to fall back on.
  t.w().resource_mut<combat::Hovered>().entity = not_actor;
  t.app.update();
  EXPECT_FALSE(t.shown());
}

TEST(TargetBar, TextNamesTheTargetWithItsLevel) {
  EXPECT_EQ(hud::target_bar_text("Gorlak", 45), "Gorlak · Lv 45");
  EXPECT_EQ(hud::target_bar_text("Brenna", std::nullopt), "Brenna");
  EXPECT_EQ(hud::target_bar_text("", 9), " · Lv 9") << "the name as the actor has it, even an empty one";
}

TEST(TargetBar, SizesFollowTheCanvasScale) {
  // Scale 2 doubles the unit sizes 4, 2, 1, 82 and 10. At scale 0.5 the border would be half a
  // pixel but comes out as 1, so it stays visible.
  const hud::TargetBarSizes two = hud::target_bar_sizes(2.0f);
  EXPECT_EQ(std::tie(two.pad_x, two.pad_y, two.border, two.min_width, two.font), std::make_tuple(8.f, 4.f, 2.f, 164.f, 20.f));
  const hud::TargetBarSizes half = hud::target_bar_sizes(0.5f);
  EXPECT_EQ(std::tie(half.pad_x, half.pad_y, half.border, half.shadow), std::make_tuple(2.f, 1.f, 1.f, 1.f));

  BarRig t;
  t.w().resource_mut<combat::Hovered>().entity = t.actor(7, "Brenna", false);
  t.app.update();
  EXPECT_EQ(t.w().get<engine::Node>(t.box)->min_width, engine::Val::px(164.0f)) << "the window puts the canvas at scale 2";
  EXPECT_EQ(t.w().get<engine::TextFont>(t.text)->font_size, 20.0f);
}

}  // namespace
