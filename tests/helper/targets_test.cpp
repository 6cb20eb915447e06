// The helper's choice of target through its tick, and the home spot the settings window's Set
// button moves: which monsters are hunted, how far a kept target may stray, when a Golden Tarn, a
// harder hitter or a monster in reach takes its place, that bosses come last, and that the hunt
// follows a home set where the hero stands.
#include "engine/ui/interaction.hpp"
#include "helper_ui/helper_ui.hpp"
#include "helper_ui/window.hpp"
#include "helper_world.hpp"
#include "support/log_capture.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// One actor of a case: a monster of its class (a player without one), with an owner name or none,
// spawned before the frame at `arrives`.
struct Mob {
  std::uint16_t index;
  player::Tile tile;
  std::optional<std::uint16_t> monster_class = 2;
  std::optional<std::string> owner = std::nullopt;
  float arrives = 1.5f;
};

void spawn(HelperWorld& w, const Mob& m) {
  actors::Actor a;
  a.index = m.index;
  a.tile = m.tile;
  a.owner = m.owner;
  if (m.monster_class) {
    a.kind = actors::ActorKind::Monster;
    a.class_number = *m.monster_class;
    a.plain_monster = true;
    a.name = *m.monster_class == 700 || *m.monster_class == 701 ? "Golden Tarn" : *m.monster_class == 275 ? "Boss" : "Beetle";
  } else {
    a.kind = actors::ActorKind::Player;
    a.name = "Rook";
  }
  w.world.spawn(std::move(a));
}

// What the server synchronisation records: a hit on the hero, a monster's life share seen.
void hit(HelperWorld& w, std::uint16_t by, std::int32_t damage, float now) {
  w.state().hits.push_back({now, by, damage});
  w.state().attackers[by] = now;
  w.state().attack_since.try_emplace(by, now);
}
void seen(HelperWorld& w, std::uint16_t index, std::uint8_t share_of_250, float now) {
  w.state().health_seen[index] = {share_of_250, now};
}
void move(HelperWorld& w, std::uint16_t index, player::Tile tile) {
  for (auto [e, a] : w.world.query<actors::Actor>())
    if (a.index == index) a.tile = tile;
}
void kill(HelperWorld& w, std::uint16_t index) {
  for (auto [e, a] : w.world.query<actors::Actor>())
    if (a.index == index) a.dying = true;
}

// The target choice through the tick. Home is the hero's tile (128, 120), hunt range 6 (a circle
// of 9 tiles), a melee reach of 1. The first target is taken at 1.5 s, so the two-second hold
// ends at exactly 3.5 s; the helper's target is read after each listed frame.
TEST(HelperTargets, TheTargetIsChosenKeptAndGivenUpByItsRules) {
  using Want = std::pair<float, std::optional<std::uint16_t>>;
  constexpr std::optional<std::uint16_t> kNone;
  struct Case {
    const char* what;
    std::vector<Mob> mobs;
    std::function<void(HelperWorld&, float)> at;  // before the frame at each time
    std::vector<Want> want;
    std::vector<std::pair<const char*, int>> lines = {};  // log lines and how often they came
    bool swing_follows = false;                           // the hero's swing goes to the new target
  };
  const auto nothing = [](HelperWorld&, float) {};
  const Case cases[] = {
      // A harder hitter: 8/s against nothing, beside the hero like the target.
      {"a harder hitter takes over once the target was held 2 s",
       {{257, {129, 120}}, {258, {127, 120}, 2, std::nullopt, 2.0f}},
       [](HelperWorld& w, float t) {
         if (t == 2.0f) hit(w, 258, 20, t);
       },
       {{1.5f, 257}, {2.0f, 257}, {3.25f, 257}, {3.5f, 258}},
       {{"helper: switch 257 -> 258: it hits us 4.0/s, the target 0.0/s", 1}}},
      {"exactly twice the target's damage rate is enough",
       {{257, {129, 120}}, {258, {127, 120}, 2, std::nullopt, 2.0f}},
       [](HelperWorld& w, float t) {
         if (t == 1.5f) hit(w, 257, 10, t);  // 2/s
         if (t == 2.0f) hit(w, 258, 20, t);  // 4/s
       },
       {{3.25f, 257}, {3.5f, 258}}},
      {"less than twice keeps the target",
       {{257, {129, 120}}, {258, {127, 120}, 2, std::nullopt, 2.0f}},
       [](HelperWorld& w, float t) {
         if (t == 1.5f) hit(w, 257, 10, t);  // 2/s
         if (t == 2.0f) hit(w, 258, 19, t);  // 3.8/s
       },
       {{3.5f, 257}, {4.5f, 257}}},
      {"a target under 30 % life is not given up for a harder hitter",
       {{257, {129, 120}}, {258, {127, 120}, 2, std::nullopt, 2.0f}},
       [](HelperWorld& w, float t) {
         if (t == 1.5f) seen(w, 257, 70, t);  // 28 %
         if (t == 2.0f) hit(w, 258, 20, t);
       },
       {{3.5f, 257}, {4.5f, 257}}},
      {"a boss hitting harder does not take an ordinary target, and says so once",
       {{257, {129, 120}}, {258, {127, 120}, 275, std::nullopt, 2.0f}},
       [](HelperWorld& w, float t) {
         if (t == 2.0f) hit(w, 258, 20, t);
       },
       {{3.5f, 257}, {4.5f, 257}},
       {{"helper: keeps 257 (Beetle), not switching to 258 (Boss): a golden, boss or event monster", 1}}},
      {"with life under 40 % the boss takes over after the hold",
       {{257, {129, 120}}, {258, {127, 120}, 275, std::nullopt, 2.0f}},
       [](HelperWorld& w, float t) {
         if (t == 2.0f) hit(w, 258, 20, t), w.stats().life = 70;
       },
       {{3.25f, 257}, {3.5f, 258}},
       {{"not switching to", 0}}},

      // The kept target's distance from home: radius + 1, + 4 below half life with a fresh
      // record, any distance while it hits the hero.
      {"a target at half life stays 10 tiles from home and goes at 11",
       {{257, {137, 120}}},
       [](HelperWorld& w, float t) {
         if (t == 1.5f) seen(w, 257, 125, t);
         if (t == 2.0f) move(w, 257, {138, 120});
         if (t == 2.5f) move(w, 257, {139, 120});
       },
       {{1.5f, 257}, {2.25f, 257}, {2.75f, kNone}},
       {{"helper: left target 257 (Beetle): 11 tiles from the centre, 50% life", 1}}},
      {"a target below half life stays up to 13 tiles from home",
       {{257, {137, 120}}},
       [](HelperWorld& w, float t) {
         if (t == 1.5f) seen(w, 257, 100, t);
         if (t == 2.0f) move(w, 257, {141, 120});
         if (t == 2.5f) move(w, 257, {142, 120});
       },
       {{2.25f, 257}, {2.75f, kNone}}},
      {"a target that hits the hero stays at any distance",
       {{257, {137, 120}}},
       [](HelperWorld& w, float t) {
         if (t == 1.5f) hit(w, 257, 1, t);
         if (t == 2.0f) move(w, 257, {150, 120});
       },
       {{2.5f, 257}}},

      // Golden Tarns.
      {"a Golden Tarn of ours goes first",
       {{257, {129, 120}}, {300, {132, 121}, 700, std::nullopt, 2.0f}},
       nothing,
       {{1.75f, 257}, {2.0f, 300}},
       {{"helper: Golden Tarn 300 (Golden Tarn) 5 tiles off goes first, over 257 (Beetle)", 1}}},
      {"the hero's own class 701 Golden Tarn goes first",
       {{257, {129, 120}}, {300, {132, 121}, 701, "Hero", 2.0f}},
       nothing,
       {{2.0f, 300}}},
      {"no Golden Tarn first while life is under 40 %",
       {{257, {129, 120}}, {300, {132, 121}, 700, std::nullopt, 2.0f}},
       [](HelperWorld& w, float t) {
         if (t == 2.0f) w.stats().life = 70;
       },
       {{2.5f, 257}}},
      {"no Golden Tarn first over a target under 30 % life",
       {{257, {129, 120}}, {300, {132, 121}, 700, std::nullopt, 2.0f}},
       [](HelperWorld& w, float t) {
         if (t == 1.5f) seen(w, 257, 70, t);
       },
       {{2.5f, 257}}},
      {"another player's Golden Tarn is never hunted",
       {{300, {129, 120}, 700, "Stranger"}},
       nothing,
       {{1.5f, kNone}, {2.5f, kNone}}},
      {"an ownerless class 701 is hunted but does not go first",
       {{257, {129, 120}}, {300, {130, 121}, 701, std::nullopt, 2.0f}},
       [](HelperWorld& w, float t) {
         if (t == 2.75f) kill(w, 257);
       },
       {{2.5f, 257}, {3.0f, 300}}},
      {"a Golden Tarn of ours is not left for a monster in reach",
       {{300, {134, 120}, 700}, {258, {129, 120}, 2, std::nullopt, 2.0f}},
       nothing,
       {{1.5f, 300}, {2.5f, 300}}},

      // Players, reach and the flagged (special) monsters.
      {"a player is never chosen, even one that hits the hero",
       {{600, {129, 120}, std::nullopt}},
       [](HelperWorld& w, float t) {
         if (t == 1.5f) hit(w, 600, 10, t);
       },
       {{1.5f, kNone}, {2.0f, kNone}}},
      {"a target out of reach is left for a monster in reach",
       {{257, {134, 120}}, {258, {129, 120}, 2, std::nullopt, 2.0f}},
       nothing,
       {{1.75f, 257}, {2.0f, 258}},
       {{"helper: left target 257 (Beetle) 6 tiles off: others in reach (1)", 1}},
       true},
      {"nothing in reach: an ordinary monster farther off before a boss (a diagonal step is 2 tiles)",
       {{258, {129, 121}, 275}, {259, {133, 120}}},
       nothing,
       {{1.5f, 259}}},
      {"a boss in reach before an ordinary monster out of reach",
       {{258, {129, 120}, 275}, {259, {133, 120}}},
       nothing,
       {{1.5f, 258}}},
      {"a boss alone is taken",
       {{258, {131, 120}, 275}},
       nothing,
       {{1.5f, 258}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orv::test::LogCapture log;
    HelperWorld w;
    w.stats().name = "Hero";
    w.setup().hunt_range = 6;
    w.started();
    std::vector<bool> spawned(c.mobs.size(), false);
    const float last = c.want.back().first;
    std::size_t next = 0;
    for (float t = 1.5f; t <= last; t += 0.25f) {
      for (std::size_t i = 0; i < c.mobs.size(); ++i)
        if (!spawned[i] && c.mobs[i].arrives <= t) spawn(w, c.mobs[i]), spawned[i] = true;
      c.at(w, t);
      w.frame(t);
      if (next < c.want.size() && c.want[next].first == t) {
        EXPECT_EQ(w.state().own_target, c.want[next].second) << "at " << t << " s";
        ++next;
      }
    }
    EXPECT_EQ(next, c.want.size()) << "a time off the 0.25 s steps";
    for (const auto& [text, times] : c.lines) EXPECT_EQ(log.count(text), times) << text;
    if (c.swing_follows) EXPECT_EQ(w.control().attack_target, c.want.back().second) << "the hero fights the new target";
  }
}

// While a cast waits and the hero walks toward a target beyond reach, a monster in reach stops the
// walk and the choice starts over; with none in reach nothing changes. The target need only be in
// sight: one that died on the way does not keep the hero walking.
TEST(HelperTargets, AWalkTowardAFarTargetStopsForAMonsterInReachWhileACastWaits) {
  struct Case {
    const char* what;
    bool neighbour;          // a monster 1 tile from the hero
    bool target_dies;        // the far target dies before the tick
    std::optional<std::uint16_t> target_after;
    bool walks_on;
  };
  for (const Case& c : {Case{"a monster in reach stops the walk", true, false, 258, false},
                        Case{"nothing in reach: the walk goes on", false, false, 257, true},
                        Case{"a target that died stops the walk as well", true, true, 258, false}}) {
    SCOPED_TRACE(c.what);
    orv::test::LogCapture log;
    HelperWorld w;
    w.stats().name = "Hero";
    w.started();
    spawn(w, {257, {135, 120}});  // 7 tiles off, melee reach 1
    w.frame(1.5f);
    ASSERT_EQ(w.state().own_target, std::optional<std::uint16_t>(257));
    if (c.neighbour) spawn(w, {258, {127, 120}, 2, std::nullopt});
    if (c.target_dies) kill(w, 257);
    w.skills().request = orv::skills::CastAim{orv::skills::AimKind::Monster, 257, 0, 0};
    w.control().path = {{129, 120}, {130, 120}};
    w.frame(1.75f);
    EXPECT_EQ(w.state().own_target, c.target_after);
    EXPECT_EQ(w.control().path.size(), c.walks_on ? 2u : 0u);
    EXPECT_EQ(log.count("helper: the walk to 257 (Beetle) 7 tiles off stops: others in reach (1)"), c.walks_on ? 0 : 1);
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
