// The gold look over a few frames in the world: name colours, the murderer's red light, the
// gilded look and the crown badges.
#include "actors/actor.hpp"
#include "actors/names/marks.hpp"
#include "assets/shading/model_lighting.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/pk_states.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/app.hpp"
#include "engine/image/image.hpp"
#include "engine/ui/node.hpp"
#include "gold_look/gold_look.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

#include <array>

namespace orv::gold_look {
namespace {

// Channels come as 0 to 255 and are divided straight into linear values with alpha 1, with no
// gamma step. The colours are compared exactly, so the expected values have to be built by this
// same division.
engine::Color bytes(int r, int g, int b) { return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The index in the list is the state, 0 to 9. From state 6 on the colour is the same pure red, so
// the four last entries are equal on purpose.
TEST(PkNameColour, TableByState) {
  const std::array<engine::Color, 10> want = {bytes(150, 255, 240), bytes(100, 120, 255), bytes(140, 180, 255),
                                              bytes(200, 220, 255), bytes(255, 150, 60),  bytes(255, 80, 30),
                                              bytes(255, 0, 0),     bytes(255, 0, 0),     bytes(255, 0, 0),
                                              bytes(255, 0, 0)};
  // The state is printed through int because a std::uint8_t streams as a character, which would
  // make the failure message unreadable.
  for (std::uint8_t state = 0; state < want.size(); ++state) EXPECT_EQ(pk_name_colour(state), want[state]) << int(state);
}

TEST(CrownPicture, GoldCellsOverADarkerBase) {
  const engine::ImageData crown = crown_mask_pixels();
  ASSERT_EQ(crown.width, 9u);
  ASSERT_EQ(crown.height, 6u);
  // Pixels lie row by row, 9 to a row and 4 bytes each: row 5, column 0 starts at byte (5 * 9 + 0)
  // * 4 = 180.
  auto px = [&](std::uint32_t r, std::uint32_t c) {
    const std::uint8_t* p = &crown.pixels[(r * 9 + c) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  for (std::uint32_t c = 0; c < 9; ++c) EXPECT_EQ(px(5, c), (std::array<int, 4>{190, 130, 0, 255})) << c;
  EXPECT_EQ(px(0, 0), (std::array<int, 4>{255, 204, 26, 255}));
  // Only the alpha counts for the gap beside the corner point; the colour bytes under a
  // transparent pixel are left open.
  EXPECT_EQ(px(0, 1)[3], 0);
}

// Each test gets its own app, already one frame into the world with a hero. The helpers write the
// resources the plugin reads, and a test must run app.update() before it looks at the result.
class GoldLook : public testing::Test {
 protected:
  // The resources and the hero are in place before the first update, which is also the one that
  // carries out the change to Screen::World.
  void SetUp() override {
    screen::init_screen_state(app);
    app.add_plugins(GoldLookPlugin{});
    // This name is the key under which the hero's colour appears in NameColors.
    w().insert_resource(canvas::Stats{.name = "Hero"});
    w().insert_resource(windows::Hero{});
    w().insert_resource(combat::PkStates{});
    w().insert_resource(effects::Buffs{});
    w().resource_mut<engine::NextState<screen::Screen>>().set(screen::Screen::World);
    hero = w().spawn(player::Player{});
    app.update();
  }
  engine::World& w() { return app.world(); }
  // The index is what ties an actor to its entries in PkStates and Buffs, while its colour is
  // filed under its name.
  engine::Entity spawn_actor(std::uint16_t index, std::string name, actors::ActorKind kind = actors::ActorKind::Player) {
    actors::Actor a;
    a.index = index;
    a.name = std::move(name);
    a.kind = kind;
    return w().spawn(std::move(a));
  }
  const actors::NameColors& colours() { return w().resource<actors::NameColors>(); }
  bool lit(engine::Entity e) { return w().has<MurdererLit>(e); }
  void pk(std::uint16_t index, std::uint8_t state) { w().resource_mut<combat::PkStates>().levels[index] = state; }
  // Whether NameColors changed since this reader last looked.
  bool colours_changed() {
    // The reader keeps its own record of when it last looked, so calling this also resets it: a
    // second call with no update between them gives false.
    bool seen = false;
    w().run_as(reader, [&](engine::World& world) { seen = world.resource_changed<actors::NameColors>(); });
    return seen;
  }

  engine::App app;
  engine::Entity hero;
  engine::SystemState reader;
};

// The hero's state comes from windows::Hero and not from PkStates. State 3 has a colour in the
// table but makes no entry for him; state 4 makes one, and the red light waits for state 6.
TEST_F(GoldLook, TheHerosNameIsColouredFromState4) {
  w().resource_mut<windows::Hero>().pk_level = 3;
  app.update();
  EXPECT_TRUE(colours().by_name.empty());
  EXPECT_FALSE(lit(hero));
  w().resource_mut<windows::Hero>().pk_level = 4;
  app.update();
  ASSERT_EQ(colours().by_name.size(), 1u);
  EXPECT_EQ(colours().by_name.at("Hero"), bytes(255, 150, 60));
  w().resource_mut<windows::Hero>().pk_level = 6;
  app.update();
  EXPECT_TRUE(lit(hero));
  ASSERT_TRUE(w().has<assets::GroundLight>(hero));
  EXPECT_EQ(w().get<assets::GroundLight>(hero)->colour, (orv::Rgb{1.0f, 0.1f, 0.1f}));
}

TEST_F(GoldLook, MurderersAreLitRedUntilTheirStateDrops) {
  const engine::Entity brute = spawn_actor(7, "Brute");
  const engine::Entity wolf = spawn_actor(8, "Wolf", actors::ActorKind::Monster);
  const engine::Entity quiet = spawn_actor(9, "Quiet");
  pk(7, 9);
  pk(8, 9);  // a monster listed by mistake
  app.update();
  EXPECT_EQ(colours().by_name.at("Brute"), bytes(255, 0, 0));
  EXPECT_FALSE(colours().by_name.contains("Wolf"));
  EXPECT_TRUE(lit(brute));
  EXPECT_TRUE(w().has<assets::GroundLight>(brute));
  EXPECT_FALSE(lit(wolf));
  EXPECT_FALSE(lit(quiet));

  // State 5 is just under the light's threshold, so both the marker and the GroundLight must go,
  // while the name keeps a colour of its own.
  pk(7, 5);
  app.update();
  EXPECT_FALSE(lit(brute));
  EXPECT_FALSE(w().has<assets::GroundLight>(brute));
  EXPECT_EQ(colours().by_name.at("Brute"), bytes(255, 80, 30));

  // A state no longer known leaves the light as it is.
  pk(7, 7);
  app.update();
  EXPECT_TRUE(lit(brute));
  // Erasing the entry differs from lowering it: the name colour is dropped with the state, but the
  // light stays since nothing says the state fell.
  w().resource_mut<combat::PkStates>().levels.erase(7);
  app.update();
  EXPECT_TRUE(lit(brute));
  EXPECT_FALSE(colours().by_name.contains("Brute"));
}

TEST_F(GoldLook, UnchangedStatesLeaveTheNameColoursUntouched) {
  spawn_actor(7, "Brute");
  pk(7, 4);
  app.update();
  colours_changed();  // a reader's first look counts the colours as new
  // The state is the same in these frames, so NameColors may not even be rewritten with equal
  // values: a mutable access alone could count as a change for its readers.
  for (int i = 0; i < 3; ++i) app.update();
  EXPECT_FALSE(colours_changed());
  pk(7, 5);
  app.update();
  EXPECT_TRUE(colours_changed());
}

TEST_F(GoldLook, GoldMembersAreGildedAndTheirCrownsSized) {
  const engine::Entity member = spawn_actor(7, "Goldie");
  const engine::Entity other = spawn_actor(8, "Plain");
  // Buff 41 is the one that gilds. The other actor shares buff 3, which shows that having some
  // buff is not enough.
  w().resource_mut<effects::Buffs>().by_index[7] = {3, 41};
  w().resource_mut<effects::Buffs>().by_index[8] = {3};
  // The hero is spawned without an Actor and so has no index of his own here; his buffs are found
  // under 512.
  w().resource_mut<effects::Buffs>().by_index[512] = {41};
  const engine::Entity crown = w().spawn(actors::CrownIcon{}, engine::Node{});
  app.update();
  EXPECT_TRUE(w().has<actors::Gilded>(member));
  EXPECT_FALSE(w().has<actors::Gilded>(other));
  EXPECT_TRUE(w().has<actors::Gilded>(hero));
  const engine::Node* node = w().get<engine::Node>(crown);
  EXPECT_EQ(node->width, engine::Val::px(9.0f));  // canvas scale 1 without a window
  EXPECT_EQ(node->height, engine::Val::px(6.0f));
  EXPECT_EQ(node->margin.left, engine::Val::px(2.0f));
  EXPECT_EQ(node->margin.right, engine::Val::px(2.0f));
  EXPECT_TRUE(w().has_resource<actors::CrownImage>());

  // With the whole list gone the gilding goes too, unlike the red light, which outlasts a missing
  // state.
  w().resource_mut<effects::Buffs>().by_index.erase(7);
  app.update();
  EXPECT_FALSE(w().has<actors::Gilded>(member));
}

}  // namespace
}  // namespace orv::gold_look
