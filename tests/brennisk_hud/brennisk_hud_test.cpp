/*
 * Exercises the siege HUD in three layers: helpers called directly with plain values, the plugin
 * inside a running app, and the lookup that decides which actor ids count as targets. The app
 * tests write the Brennisk resource by hand, run frames, then read back the ui::Part entities
 * whose pane name matches. The map number matters as much as the event state, so the rig loads map
 * 34 before it enters the Playing screen. Expected strings come from a small text table registered
 * before the first test.
 */
#include "brennisk_hud/brennisk_hud.hpp"

#include "brennisk_hud/glyphs.hpp"
#include "brennisk_hud/target_actor.hpp"
#include "actors/actor.hpp"
#include "engine/core/visibility.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "item_info/game_text.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/toolkit_fixture.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

namespace {

using orv::brennisk::Brennisk;
using namespace orv::brennisk_hud;

// Supplies the game texts by number. Some entries hold printf-style marks, so the tests can see
// them resolved: "%d elves" must be shown as "3 elves" and "Held 100%%" as "Held 100%".
struct Texts : ::testing::Environment {
  void SetUp() override {
    orv::item_info::provide_game_text_table({{1948, "%d elves"}, {1969, "Page four"}, {1957, "Page one"},
                                             {2000, "Held 100%%"}, {680, "No"}, {681, "Name"}});
  }
};
// googletest owns the environment once it is registered, so nothing here may delete it. The
// variable gives the registration a place to run during static initialisation, before the tests
// start.
const auto* const kTexts = ::testing::AddGlobalTestEnvironment(new Texts);

TEST(BrenniskHudParts, ClockGlyphsAltarIconsAndBannerPath) {
  Brennisk b;
  b.state = 4;
  b.timer = orv::brennisk::Countdown{12, 0, 10.0f};
  // Five seconds after the countdown's 10.0 the clock reads 12:55: the seconds run down from 60
  // while the minutes figure stays at 12.
  Clock c = panel_clock(b, 15.0f);
  EXPECT_TRUE(c.runs);
  EXPECT_EQ(c.minutes, 12);
  EXPECT_EQ(c.seconds, 55);
  // With repeats at 3, the seconds read 0 at 25 s into the countdown rather than running down from
  // 60 again.
  b.timer->repeats = 3;
  EXPECT_EQ(panel_clock(b, 35.0f).seconds, 0);
  // The timer is still set here, so the state alone is what stops the clock.
  b.state = 3;
  EXPECT_FALSE(panel_clock(b, 35.0f).runs);

  auto xs = [](std::int32_t m, std::int32_t s) {
    std::vector<std::pair<int, float>> out;
    for (const ClockGlyph& g : clock_glyphs(m, s)) out.emplace_back(g.digit, g.x + 7.0f);  // centre of a 1-digit number
    return out;
  };
  // Both halves are padded to two digits: 5 and 7 give 0 5 0 7, with centres 10 apart inside a
  // pair and 17 across the gap (580 to 597).
  EXPECT_EQ(xs(5, 7), (std::vector<std::pair<int, float>>{{0, 570.0f}, {5, 580.0f}, {0, 597.0f}, {7, 607.0f}}));
  // Minutes of three digits add a fifth glyph; the number then begins 21 to the left of 580 and
  // its digits step by 9.8.
  const auto wide = clock_glyphs(120, 30);
  ASSERT_EQ(wide.size(), 5u);
  EXPECT_FLOAT_EQ(wide[0].x, 580.0f - 21.0f);
  EXPECT_FLOAT_EQ(wide[1].x, 580.0f - 21.0f + 9.8f);

  struct Icon { std::uint8_t byte; std::optional<std::string> file; };
  // The two hex digits are read apart. A high digit of 0 gives no picture at all; with a high
  // digit of 1, low digits 1 and 2 choose number1_1 and number2_1, while 3 chooses number0_2. A
  // high digit of 2 drops the suffix, so 0x21 is plain number1.
  for (const Icon& i : {Icon{0x12, "in_main_number2_1.OZT"}, {0x13, "in_main_number0_2.OZT"}, {0x03, std::nullopt},
                        {0x21, "in_main_number1.OZT"}, {0x11, "in_main_number1_1.OZT"}})
    EXPECT_EQ(altar_icon(i.byte), i.file) << int(i.byte);

  // The banner moves 15 a frame: -329 + 31 * 15 = 136. One more step would reach 151, so it is
  // held at 150 from frame 32 through 400. Frame 431 is the last with a position, and from 432 the
  // result is empty.
  EXPECT_FLOAT_EQ(banner_at(0)->first, -329.0f);
  EXPECT_FLOAT_EQ(banner_at(31)->first, 136.0f);
  EXPECT_FLOAT_EQ(banner_at(32)->first, 150.0f);
  EXPECT_FLOAT_EQ(banner_at(399)->first, 150.0f);
  EXPECT_FLOAT_EQ(banner_at(400)->first, 150.0f);
  EXPECT_TRUE(banner_at(431));
  EXPECT_FALSE(banner_at(432));
  EXPECT_FLOAT_EQ(banner_at(0)->second, 0.3f);
}

struct Rig : toolkit_test::Toolkit {
  Rig() : Toolkit(false) {
    world().insert_resource(orv::ui::InterfaceArt{{}, &toolkit_test::any_art});  // every picture the HUD asks for
    app.add_plugins(BrenniskHudPlugin{});
    orv::world::TerrainMap terrain;
    terrain.record.map = 34;
    world().insert_resource(std::move(terrain));
    go(orv::screen::Screen::Playing);
  }
  Brennisk& b() { return world().resource_mut<Brennisk>(); }
  // Returns the strings in query order, which is what front() and the whole-vector comparisons in
  // the tests see.
  std::vector<std::string> texts(std::string_view pane) {
    std::vector<std::string> out;
    for (auto [e, part, text] : world().query<const orv::ui::Part, const engine::Text>())
      if (part.pane == pane) out.push_back(text.text);
    return out;
  }
  std::size_t nodes(std::string_view pane) {
    std::size_t n = 0;
    for (auto [e, part] : world().query<const orv::ui::Part>()) n += part.pane == pane ? 1 : 0;
    return n;
  }
};

TEST(BrenniskHud, PanelFollowsTheEventAndLeavesWithTheMap) {
  Rig r;
  r.frame();
  EXPECT_EQ(r.nodes("bk_panel"), 0u);
  r.b().state = 4;
  r.b().dark_elves = 3;
  r.b().shield = 60;
  // Only this altar is given a byte; the others keep their default and add no node to the count
  // below.
  r.b().altars[0] = 0x12;
  r.frame();
  r.frame();
  // The text is a node as well, so together with the nine parts named below it makes the ten
  // expected.
  EXPECT_EQ(r.texts("bk_panel"), (std::vector<std::string>{"3 elves"}));
  // frame, one altar, elves icon, clock plate, shield bar, four clock glyphs
  EXPECT_EQ(r.nodes("bk_panel"), 10u);
  r.world().resource_mut<orv::world::TerrainMap>().record.map = 3;
  r.frame();
  r.frame();
  EXPECT_EQ(r.nodes("bk_panel"), 0u);
}

TEST(BrenniskHud, ResultBannerThenTheHeroesBoxOnce) {
  Rig r;
  // Each update now moves the clock one whole second, so a few frames carry the banner through its
  // entire run.
  r.world().insert_resource(engine::TimeUpdateStrategy{1.0});
  r.frame();
  const float now = r.world().resource<engine::Time>().elapsed_secs;
  r.b().result = true;
  // Starting the result at the current clock puts the banner at its beginning; the two updates
  // that follow leave it still on screen, with no box queued yet.
  r.b().result_at = now;
  r.b().heroes.push_back({"Aria", 50, 4, 1});
  r.frame();
  r.frame();
  EXPECT_GT(r.nodes("bk_result"), 0u);
  EXPECT_TRUE(r.world().resource<orv::ui::Asks>().queue.empty());
  for (int i = 0; i < 20; ++i) r.frame();  // past frame 432
  EXPECT_EQ(r.nodes("bk_result"), 0u);
  // This reference is used only until the next frames run; the last check fetches the queue again.
  const auto& queue = r.world().resource<orv::ui::Asks>().queue;
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_NE(queue[0].text.find("1      Aria"), std::string::npos);
  EXPECT_NE(queue[0].text.find("Held 100%"), std::string::npos);
  EXPECT_EQ(queue[0].text.find("%%"), std::string::npos);
  // The result flag stays set while the map is left and entered again, so a box tied merely to
  // arriving on the map would be posted twice.
  r.world().resource_mut<orv::world::TerrainMap>().record.map = 3;
  r.frame();
  r.world().resource_mut<orv::world::TerrainMap>().record.map = 34;
  for (int i = 0; i < 3; ++i) r.frame();
  EXPECT_EQ(r.world().resource<orv::ui::Asks>().queue.size(), 1u) << "posted once per outcome";
}

TEST(BrenniskHud, NoticesPageEveryTenSecondsInStateThree) {
  Rig r;
  r.world().insert_resource(engine::TimeUpdateStrategy{37.0});
  r.b().state = 3;
  r.frame();
  r.frame();
  EXPECT_EQ(r.texts("bk_notices").front(), "Page four");
  // Two steps of 3 s are shorter than one ten-second page, so they can cross one page boundary at
  // most: the page after the fourth is the first again.
  r.world().insert_resource(engine::TimeUpdateStrategy{3.0});
  r.frame();
  r.frame();
  EXPECT_EQ(r.texts("bk_notices").front(), "Page one");
  r.b().state = 4;
  r.frame();
  r.frame();
  EXPECT_EQ(r.nodes("bk_notices"), 0u);
}

// The target test: shown actors without a player figure, and the fortress's player-looking
// monsters; a hidden, removed or despawned actor is no target.
TEST(BrenniskTargetActor, WhichActorsCountAsTargets) {
  struct Case {
    const char* what;
    orv::actors::ActorKind kind;
    std::uint16_t class_number;
    bool player_look;
    bool hidden;
    bool counts;
  };
  const Case cases[] = {
      {"a monster", orv::actors::ActorKind::Monster, 14, false, false, true},
      {"a hidden monster", orv::actors::ActorKind::Monster, 14, false, true, false},
      {"a player", orv::actors::ActorKind::Player, 0, true, false, false},
      {"a player-looking monster of class 700", orv::actors::ActorKind::Monster, 700, true, false, true},
      {"a player-looking monster of class 701", orv::actors::ActorKind::Monster, 701, true, false, true},
      {"a player-looking monster of class 702", orv::actors::ActorKind::Monster, 702, true, false, false},
  };
  for (const Case& c : cases) {
    // Each case has a world of its own, so no actor or index entry is left over from the one
    // before.
    engine::World w;
    w.init_resource<orv::actors::Actors>();
    orv::actors::Actor a;
    a.index = 77;
    a.kind = c.kind;
    a.class_number = c.class_number;
    a.player_look = c.player_look;
    const engine::Entity e = w.spawn(a);
    if (c.hidden) w.insert(e, engine::Visibility::Hidden);
    w.resource_mut<orv::actors::Actors>().by_index[77] = e;
    EXPECT_EQ(actor_state_by_id(w, 77), c.counts ? std::optional<std::uint16_t>(77) : std::nullopt) << c.what;
    EXPECT_EQ(actor_state_by_id(w, 78), std::nullopt) << c.what << ": an id nobody has";
    // The by_index entry for 77 is left in place, so the lookup has to notice that the entity
    // itself is gone.
    w.despawn(e);
    EXPECT_EQ(actor_state_by_id(w, 77), std::nullopt) << c.what << ": despawned but still listed";
  }
}

}  // namespace
