// Cursor pictures: the animation frames of a sheet, the "#45" turn, the choice of file and the
// picture the window is given.
#include "actors/actor.hpp"
#include "combat/hover.hpp"
#include "combat_core/hovered.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/window/window.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "ui/ui_plugin.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orv::combat {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Reads four bytes per pixel, row by row, without a bounds check, so x must be below the width and
// y below the height. With width 32, pixel (5, 5) starts at byte (5 * 32 + 5) * 4 = 660.
Rgba pixel(const std::vector<std::uint8_t>& px, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t(y) * width + x) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

// A sheet whose 32 x 32 quarters are red (top left), green (top right), blue (bottom left) and
// white (bottom right).
RgbaImage quarters(std::uint32_t side = 64) {
  // The quarters scale with `side`: 16 gives 8 x 8 quarters, which the test of a too small sheet
  // relies on.
  RgbaImage image{std::vector<std::uint8_t>(std::size_t(side) * side * 4), side, side};
  for (std::uint32_t y = 0; y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) {
      const bool right = x >= side / 2, bottom = y >= side / 2;
      const Rgba c = !bottom ? (right ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255})
                             : (right ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 255, 255});
      std::copy(c.begin(), c.end(), image.pixels.begin() + (std::size_t(y) * side + x) * 4);
    }
  }
  return image;
}

// The frames run through the four quarters and back over the middle two: 0, 1, 2, 3, 2, 1. The
// seventh entry is the first one again, which proves the cycle closes after six steps.
TEST(CursorImages, SixStepsCycleInSixTenthsOfASecond) {
  const glm::uvec2 expected[] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}, {0, 32}, {32, 0}, {0, 0}};
  for (int step = 0; step < 7; ++step) {
    // 60 seconds is a whole number of 0.6 second cycles, so step 0 starts there. The extra 0.05
    // samples the middle of each step, where float rounding can't push the time into a neighbour.
    EXPECT_EQ(cursor_frame_origin(60.0f + step * 0.1f + 0.05f), expected[step]) << step;
  }
  // A time that is not a number must still give an origin inside the sheet, here the first frame.
  EXPECT_EQ(cursor_frame_origin(std::numeric_limits<float>::quiet_NaN()), glm::uvec2(0, 0));
}

TEST(CursorImages, AnimatedPictureIsTheFramesRectangle) {
  const RgbaImage sheet = quarters();
  // The two flags are animated and turned. Checking both far corners of the result shows that the
  // cut matches the blue quarter exactly, since a shift of one pixel would bring in another
  // colour.
  const engine::CustomCursor third = cursor_picture(sheet, true, false, 0.25f);  // step 2: (0, 32)
  ASSERT_EQ(third.width, 32u);
  ASSERT_EQ(third.height, 32u);
  EXPECT_EQ(pixel(third.rgba, 32, 0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixel(third.rgba, 32, 31, 31), (Rgba{0, 0, 255, 255}));
  // 0.35 seconds falls in step 3, the white quarter at (32, 32).
  const engine::CustomCursor fourth = cursor_picture(sheet, true, false, 0.35f);
  EXPECT_EQ(pixel(fourth.rgba, 32, 16, 16), (Rgba{255, 255, 255, 255}));
  const engine::CustomCursor still = cursor_picture(sheet, false, false, 0.35f);
  EXPECT_EQ(still.width, 64u) << "a still cursor is the whole image";

  const RgbaImage small = quarters(16);  // a sheet too small for its frames: the rest is clear
  // The cut starts at (8, 8) of a 16 x 16 sheet, so only its first 8 x 8 pixels have a source, the
  // white quarter. Target pixel (8, 8) would come from (16, 16), just past the edge, and has to be
  // zero in all four channels.
  const RgbaImage cut = cut_rect(small, 8, 8, 32, 32);
  EXPECT_EQ(pixel(cut.pixels, 32, 0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixel(cut.pixels, 32, 8, 8), (Rgba{0, 0, 0, 0}));
}

TEST(CursorImages, TurnedPictureTurnsClockwiseOntoALargerClearSquare) {
  // Left half red, right half blue.
  RgbaImage source{std::vector<std::uint8_t>(8 * 8 * 4), 8, 8};
  for (std::uint32_t y = 0; y < 8; ++y)
    for (std::uint32_t x = 0; x < 8; ++x) {
      const Rgba c = x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
      std::copy(c.begin(), c.end(), source.pixels.begin() + (y * 8 + x) * 4);
    }
  // The hotspot goes in as a point of the source and comes back as a point of the turned picture.
  glm::uvec2 hotspot{0, 0};
  const RgbaImage turned = turn_45(source, hotspot);
  // The side grows to the diagonal, rounded up: 8 * 1.414 = 11.3 becomes 12.
  ASSERT_EQ(turned.width, 12u);
  ASSERT_EQ(turned.height, 12u);
  // The turned square is a diamond that reaches toward the middle of each side, so the corners
  // have no source pixel and must have alpha 0.
  for (const auto& [x, y] : {std::pair{0u, 0u}, {11u, 0u}, {0u, 11u}, {11u, 11u}}) {
    EXPECT_EQ(pixel(turned.pixels, 12, x, y)[3], 0) << "corner " << x << "," << y;
  }
  EXPECT_EQ(pixel(turned.pixels, 12, 3, 3), (Rgba{255, 0, 0, 255})) << "the left half now lies up and left";
  EXPECT_EQ(pixel(turned.pixels, 12, 8, 8), (Rgba{0, 0, 255, 255}));
  // This pixel comes from the top middle of the source, right on the line between the halves,
  // where x = 4 is already blue. It is the check most sensitive to a change in rounding or in the
  // pixel centre.
  EXPECT_EQ(pixel(turned.pixels, 12, 8, 3), (Rgba{0, 0, 255, 255})) << "the top edge turned to the right";
  // The centre of source pixel (0, 0) is 3.5 left of and 3.5 above the middle, a distance of 4.95.
  // Turned, it lies straight above the new middle at 6 - 4.95 = 1.05, hence row 1.
  EXPECT_EQ(hotspot, glm::uvec2(6, 1)) << "the top-left tip moves to the top middle";

  // The frame is cut before it is turned: 32 * 1.414 = 45.3 rounds up to 46, while turning the
  // whole 64 pixel sheet would give 91.
  const engine::CustomCursor cursor = cursor_picture(quarters(), true, true, 0.0f);
  EXPECT_EQ(cursor.width, 46u) << "a turned animated cursor turns its 32 x 32 frame";
  EXPECT_EQ(cursor.hotspot_x, 23u);
}

// Only the full "#45" ending counts as a turn; a shorter "#4" stays part of the name.
TEST(CursorImages, TurnSuffixIsSplitOff) {
  EXPECT_EQ(split_turned_name("CursorRepair.OZT#45"), (std::pair<std::string_view, bool>{"CursorRepair.OZT", true}));
  EXPECT_EQ(split_turned_name("Cursor.ozt"), (std::pair<std::string_view, bool>{"Cursor.ozt", false}));
  EXPECT_EQ(split_turned_name("#4"), (std::pair<std::string_view, bool>{"#4", false}));
}

TEST(CursorChoices, FileByWhatLiesUnderThePointer) {
  struct Case {
    CursorFacts facts;
    CursorChoice choice;
  };
  // Each row sets only the facts it tests. Together they fix the precedence: an override file
  // beats an attackable actor, a window under the pointer hides actors, drops and the pressed
  // button, and a drop or an operate file beats the pressed button. The second value of a choice
  // says whether the file is an animated sheet. A "#45" ending is still in the chosen name, so it
  // has to be split off afterwards.
  const Case cases[] = {
      {{}, {"Cursor.ozt", false}},
      {{.left_held = true}, {"CursorPush.ozt", false}},
      {{.over_ui = true, .left_held = true}, {"Cursor.ozt", false}},
      {{.override_file = "CursorEye.ozt", .actor_hovered = true, .may_attack = true}, {"CursorEye.ozt", true}},
      {{.override_file = "CursorRepair.OZT#45"}, {"CursorRepair.OZT#45", false}},
      {{.actor_hovered = true, .may_attack = true}, {"CursorAttack.ozt", false}},
      {{.over_ui = true, .actor_hovered = true, .may_attack = true}, {"Cursor.ozt", false}},
      {{.actor_hovered = true, .talks = true}, {"CursorTalk.ozt", true}},
      {{.actor_hovered = true, .left_held = true}, {"CursorPush.ozt", false}},  // a monster from a safe tile
      {{.drop_hovered = true, .left_held = true}, {"CursorGet.ozt", false}},
      {{.over_ui = true, .drop_hovered = true}, {"Cursor.ozt", false}},
      {{.left_held = true, .operate_file = "CursorSit.ozt"}, {"CursorSit.ozt", false}},
  };
  for (const Case& c : cases) EXPECT_EQ(cursor_for(c.facts), c.choice) << c.choice.file;
}

// An OZT file: 4 bytes, then an uncompressed 32-bit TGA stored bottom up.
void write_ozt(const std::filesystem::path& path, const RgbaImage& image) {
  // The 4 + n offsets keep n equal to the field's place in the TGA header. The last header byte
  // stays 0, which in TGA means the origin is at the bottom left, so the rows below must be
  // written last to first.
  std::vector<std::uint8_t> bytes(4 + 18, 0);
  bytes[4 + 2] = 2;
  // Sizes are 16-bit with the low byte first: 64 is stored as 64, 0.
  bytes[4 + 12] = image.width & 0xFF;
  bytes[4 + 13] = image.width >> 8;
  bytes[4 + 14] = image.height & 0xFF;
  bytes[4 + 15] = image.height >> 8;
  bytes[4 + 16] = 32;
  // The test comes before the decrement, so the unsigned row runs from height - 1 down to 0
  // without wrapping, and a height of 0 writes nothing.
  for (std::uint32_t row = image.height; row-- > 0;) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const Rgba c = pixel(image.pixels, image.width, x, row);
      // TGA stores blue, green, red, alpha, so red and blue trade places.
      bytes.insert(bytes.end(), {c[2], c[1], c[0], c[3]});
    }
  }
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // a system can read it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A loaded map, the window and the hero on tile (10, 10); cursor files in a data folder of the test's own.
struct CursorWorld : ::testing::Test {
  engine::World world;
  engine::Entity window;
  // The process id keeps test programs that run at the same time apart. Tests within one process
  // reuse the path, which is why TearDown has to remove it.
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("orv-cursor-" + std::to_string(::getpid()));
  void SetUp() override {
    ::setenv("ORV_DATA", data.c_str(), 1);
    // Only the talk and attack pictures are written; a choice of another file finds nothing here.
    write_ozt(data / "Interface" / "CursorTalk.ozt", quarters());
    // 8 x 8 with every byte 200: neither its size nor its colour can be mistaken for the talk
    // sheet.
    RgbaImage attack{std::vector<std::uint8_t>(8 * 8 * 4, 200), 8, 8};
    write_ozt(data / "Interface" / "CursorAttack.ozt", attack);
    window = world.spawn(engine::Window{}, engine::PrimaryWindow{}, engine::CursorIcon{});
    world.insert_resource(engine::Time{});
    world::TerrainMap map;
    map.terrain.attributes.assign(terrain::kCells, 0);
    world.insert_resource(std::move(map));
    world.insert_resource(Hovered{});
    player::Player hero;
    // The same tile as the position 1050 below: (10 + 0.5) * 100.
    hero.tile = {10, 10};
    world.spawn(engine::Transform::from_xyz(1050, 1050, 0), std::move(hero));
  }
  void TearDown() override {
    std::filesystem::remove_all(data);
    ::unsetenv("ORV_DATA");
  }
  void hover(std::optional<actors::Actor> actor) {
    // The right side of an assignment is evaluated first, so the spawn is over before the
    // reference to Hovered is taken. Each call spawns a new entity and leaves earlier ones in the
    // world; an empty argument clears the hover.
    world.resource_mut<Hovered>().entity =
        actor ? std::optional(world.spawn(engine::Transform{}, std::move(*actor))) : std::nullopt;
  }
  // Returns a copy, so a test can keep one result while a later run replaces the component.
  engine::CursorIcon run(float now) {
    world.resource_mut<engine::Time>().elapsed_secs = now;
    world.run_system(choose_cursor);
    return *world.get<engine::CursorIcon>(window);
  }
};

TEST_F(CursorWorld, TalkCursorAnimatesAndAMonsterShowsTheAttackPicture) {
  actors::Actor npc;
  npc.class_number = 250;
  hover(npc);
  // 0.65 is 0.05 into the second 0.6 second cycle, so step 0 shows the red quarter; 0.75 is step
  // 1, the green one.
  const engine::CursorIcon first = run(0.65f);  // step 0
  ASSERT_TRUE(first.custom);
  EXPECT_EQ(first.custom->width, 32u);
  EXPECT_EQ(pixel(first.custom->rgba, 32, 5, 5), (Rgba{255, 0, 0, 255}));
  const engine::CursorIcon second = run(0.75f);
  ASSERT_TRUE(second.custom);
  EXPECT_EQ(pixel(second.custom->rgba, 32, 5, 5), (Rgba{0, 255, 0, 255})) << "the next frame";

  actors::Actor monster;
  monster.plain_monster = true;
  hover(monster);
  // The attack picture is not animated, so the time doesn't matter and the whole 8 x 8 image is
  // used.
  const engine::CursorIcon attack = run(0.85f);
  ASSERT_TRUE(attack.custom);
  EXPECT_EQ(attack.custom->width, 8u);
  EXPECT_EQ(pixel(attack.custom->rgba, 8, 0, 0), (Rgba{200, 200, 200, 200}));
}

TEST_F(CursorWorld, SafeTileOrMissingFileFallsBackToThePlainPointer) {
  actors::Actor monster;
  monster.plain_monster = true;
  hover(monster);
  // Cell 10 + 256 * 10 is the hero's tile (10, 10), and the value 1 marks it safe. The figure is
  // then moved to x = 1120, over tile 11, which is not safe, so a system that took the tile from
  // the figure would wrongly show the attack picture.
  world.resource_mut<world::TerrainMap>().terrain.attributes[10 + 256 * 10] = 1;
  // Stepping off toward (11, 10): the hero's tile is its record's, the safe one, wherever its
  // figure stands meanwhile.
  for (auto [e, t] : world.query<engine::Transform>(engine::With<player::Player>{})) t.translation.x = 1120.0f;
  // "Cursor.ozt" is not in the data folder: the system's own pointer stands in.
  const engine::CursorIcon plain = run(2.0f);
  EXPECT_FALSE(plain.custom);
  EXPECT_EQ(plain.system, engine::SystemCursor::Default);
  // The hero still stands on the safe tile, so the picture can only come from the override, not
  // from the monster.
  world.insert_resource(ui::CursorOverride{"CursorAttack.ozt"});
  EXPECT_TRUE(run(2.1f).custom) << "a window's own cursor wins";
}

}  // namespace
}  // namespace orv::combat
