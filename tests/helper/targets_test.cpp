// The helper's choice of target through its tick, and the home spot the settings window's Set
// button moves: a Golden Tarn of ours goes before the kept target, an attacker that hits twice as
// hard takes over once the target has been held two seconds, a target out of reach is left for
// one in reach, and the hunt follows a home set where the hero stands.
#include "engine/ui/interaction.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "helper_world.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace helper_test;

engine::Entity add_actor(HelperWorld& w, std::uint16_t index, player::Tile tile, std::uint16_t monster_class) {
  actors::Actor a;
  a.index = index;
  a.kind = actors::ActorKind::Monster;
  a.class_number = monster_class;
  a.tile = tile;
  a.name = monster_class == 700 ? "Golden Tarn" : "Beetle";
  a.plain_monster = true;
  return w.world.spawn(std::move(a));
}

TEST(HelperTargets, TheKeptTargetGivesWayToAGoldenTarnAHarderHitterOrOneInReach) {
  struct Case {
    const char* what;
    player::Tile kept_at;
    std::function<void(HelperWorld&)> arrives;  // once the target is kept
    std::function<void(HelperWorld&)> each_frame;
    std::uint16_t taken;
    bool swing_left = false;  // the hero's swing at the target left for another goes too
  };
  const auto nothing = [](HelperWorld&) {};
  const Case cases[] = {
      // A Golden Tarn of ours (class 700, no owner) in the circle and reachable goes first.
      {"a Golden Tarn", {129, 120}, [](HelperWorld& w) { add_actor(w, 300, {132, 121}, 700); }, nothing, 300},
      // Another monster hits the hero 8 a second, the kept target nothing: after 2 s of the
      // target it takes over.
      {"a harder hitter", {129, 120}, [](HelperWorld& w) { add_actor(w, 258, {127, 120}, 2); },
       [](HelperWorld& w) {
         w.world.write(net::NetEvent{net::Swing{258, 512}});
         w.world.write(net::NetEvent{net::Hit{std::nullopt, 10}});
       },
       258},
      // The kept target stands 6 tiles off, beyond the swing's reach of 1; a monster beside the
      // hero is in reach, so the target is left for it.
      {"one in reach", {134, 120}, [](HelperWorld& w) { add_actor(w, 258, {129, 120}, 2); }, nothing, 258, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HelperWorld w;
    add_actor(w, 257, c.kept_at, 2);
    w.started();
    float t = 1.35f;
    for (; t < 2.0f; t += 0.25f) w.frame(t);
    ASSERT_EQ(w.state().own_target, std::optional<std::uint16_t>(257));
    ASSERT_EQ(w.control().attack_target, std::optional<std::uint16_t>(257));
    c.arrives(w);
    // Held under 2 s nothing takes the target from a harder hitter; the others go at once.
    for (; t < 5.0f; t += 0.25f) {
      c.each_frame(w);
      w.frame(t);
    }
    EXPECT_EQ(w.state().own_target, std::optional<std::uint16_t>(c.taken));
    if (c.swing_left) EXPECT_EQ(w.control().attack_target, std::optional<std::uint16_t>(c.taken)) << "the hero fights the new target";
  }
}

// The Set button while the helper runs: home becomes the hero's tile, the time away, the walk back
// and the farthest distance count from it, the hero's current path is left alone, and the helper
// hunts round the new home.
TEST(HelperHome, TheSetButtonMovesTheHomeToTheHerosTile) {
  HelperWorld w;
  w.world.init_resource<orv::helper_ui::Ui>();
  w.world.init_resource<orv::ui::Fields>();
  w.world.init_resource<orv::ui::Panes>().open_right(orv::helper_ui::kPane);
  w.setup().hunt_range = 2;  // a circle of 3 tiles
  add_actor(w, 257, {129, 121}, 2);  // by the old home
  add_actor(w, 258, {142, 121}, 2);  // by the new one
  w.started();
  ASSERT_EQ(w.state().home, (player::Tile{128, 120}));
  w.control().tile = {140, 120};
  w.control().path = {{139, 120}, {138, 120}};
  w.state().going_home = true;
  w.state().away_secs = 30;
  w.state().farthest = 12;
  w.state().own_target.reset();
  w.control().attack_target.reset();

  const engine::Entity set = w.world.spawn(orv::helper_ui::Ctl{{orv::helper_ui::ActionKind::SetHome, 0, 0, {}}},
                                           engine::Interaction::Pressed);
  orv::helper_ui::settings_clicks(w.world);
  w.world.despawn(set);
  EXPECT_EQ(w.state().home, (player::Tile{140, 120}));
  EXPECT_FALSE(w.state().going_home);
  EXPECT_EQ(w.state().away_secs, 0u);
  EXPECT_EQ(w.state().farthest, 0u);
  EXPECT_EQ(w.control().path.size(), 2u) << "the hero's path is left alone";

  for (float t = 1.35f; t < 2.0f; t += 0.25f) w.frame(t);
  EXPECT_EQ(w.state().own_target, std::optional<std::uint16_t>(258)) << "the hunt is round the new home";
}

}  // namespace
