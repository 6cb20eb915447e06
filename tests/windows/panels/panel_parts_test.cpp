// The panel pieces: where a frame's, a window back's and a cell table's pieces go, the scaled text
// lines, and a missing picture (its piece not drawn, a button kept as a labelled box that still
// answers clicks).
#include "engine/ui/interaction.hpp"
#include "ui/missing_art.hpp"
#include "windows/panels/panel_parts.hpp"
#include "windows/panels/panel_rig.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;
using orv::canvas::Virt;

// Checks where the win_* builders put their pieces, how a smaller cell or font scales them, and
// what is left when a picture is missing. Each test hands Parts::build a function that places
// pieces through a WinBuild, then asks the rig which rectangles show a given picture file or which
// nodes carry a component. Files named in the constructor count as missing art. The button tests
// set an Interaction by hand and run a single system to see the button's look change.
struct Parts : windows_test::PanelRig {
  using PanelRig::PanelRig;
  template <class Fn>
  void build(Fn fn) {
    WinBuild b{world(), world().commands()};
    fn(b);
    // The parts are built through queued commands, so the queries that follow find them only after
    // this flush.
    world().flush();
  }
};

TEST(PanelParts, TheTableFrameSitsAroundTheTableWithItsInsets) {
  Parts t;
  t.build([](WinBuild& b) { win_table_frame(b, 15, 200, 160, 160); });
  using V = std::vector<Virt>;
  // The table spans (15, 200) to (175, 360) and the corners are 14 square. Left corners start 4
  // outside the table and upper ones 3 above it; right corners start 9 inside (175 - 9 = 166) and
  // lower ones 8 inside (360 - 8 = 352). The edges fill what lies between the corners, 25 to 166
  // across and 211 to 352 down.
  EXPECT_EQ(t.pictures("newui_item_table01(L).OZT"), (V{{11, 197, 25, 211}}));
  EXPECT_EQ(t.pictures("newui_item_table01(R).OZT"), (V{{166, 197, 180, 211}}));
  EXPECT_EQ(t.pictures("newui_item_table02(L).OZT"), (V{{11, 352, 25, 366}}));
  EXPECT_EQ(t.pictures("newui_item_table02(R).OZT"), (V{{166, 352, 180, 366}}));
  EXPECT_EQ(t.pictures("newui_item_table03(Up).OZT"), (V{{25, 197, 166, 211}}));
  EXPECT_EQ(t.pictures("newui_item_table03(Dw).OZT"), (V{{25, 352, 166, 366}}));
  EXPECT_EQ(t.pictures("newui_item_table03(L).OZT"), (V{{11, 211, 25, 352}}));
  EXPECT_EQ(t.pictures("newui_item_table03(R).OZT"), (V{{166, 211, 180, 352}}));

  Parts narrow;
  // With a table 4 wide the left corner ends at 96 + 14 = 110 but the right one starts at 104 - 9
  // = 95. The edge between them would be -15 wide; it is still built, with its width held at 0.
  narrow.build([](WinBuild& b) { win_table_frame(b, 100, 50, 4, 40); });
  ASSERT_EQ(narrow.pictures("newui_item_table03(Up).OZT").size(), 1u);
  EXPECT_EQ(narrow.pictures("newui_item_table03(Up).OZT")[0].width(), 0.0f) << "corners closer than their size";
}

TEST(PanelParts, AWindowBackAt450) {
  Parts t;
  t.build([](WinBuild& b) { win_panel_back(b, "newui_item_back04.OZT", 450); });
  using V = std::vector<Virt>;
  EXPECT_EQ(t.pictures("newui_msgbox_back.OZJ"), (V{{450, 0, 640, 429}}));
  // The title picture is cut into three pieces that together cover 450 to 640 by 0 to 64: a left
  // part 150 wide, and the last 40 units split at y 40. Comparing whole vectors also fixes the
  // order in which the query yields them.
  EXPECT_EQ(t.pictures("newui_item_back04.OZT"), (V{{450, 0, 600, 64}, {600, 40, 640, 64}, {600, 0, 640, 40}}));
  EXPECT_EQ(t.pictures("newui_item_back02-L.OZT"), (V{{450, 64, 471, 384}}));
  EXPECT_EQ(t.pictures("newui_item_back02-R.OZT"), (V{{619, 64, 640, 384}}));
  EXPECT_EQ(t.pictures("newui_item_back03.OZT"), (V{{450, 384, 640, 429}}));
  std::size_t mirrored = 0;
  for (auto [e, image] : t.world().query<const engine::ImageNode>()) mirrored += image.flip_x ? 1 : 0;
  EXPECT_EQ(mirrored, 1u) << "the top-right corner";
  std::size_t blocking = 0;
  for (auto [e, pick] : t.world().query<const engine::Pickable>(engine::With<WinPart>{})) blocking += pick.should_block_lower ? 1 : 0;
  EXPECT_EQ(blocking, 1u) << "the body keeps clicks off the world";

  // Without the title picture its three pieces are not drawn; the rest is drawn as before.
  Parts bare({"newui_item_back04.OZT"});
  bare.build([](WinBuild& b) { win_panel_back(b, "newui_item_back04.OZT", 450); });
  // A full back has seven pieces; without the title's three there remain the body, the two sides
  // and the foot.
  EXPECT_EQ(bare.parts(), 4u);
  EXPECT_EQ(bare.pictures("newui_item_back03.OZT").size(), 1u);
}

TEST(PanelParts, ABoxGridOfFourRowsWithItsSmallFrame) {
  Parts t;
  t.build([](WinBuild& b) { win_item_box_grid(b, 16, 4, 100, 50); });
  const std::vector<Virt> boxes = t.pictures("newui_item_box.OZT");
  // Eight columns by four rows. The last box is column 7, row 3, so with cells of 16 it starts at
  // 100 + 7 * 16 = 212 and 50 + 3 * 16 = 98. A box is 16.8 wide, so it reaches 0.8 past its cell.
  ASSERT_EQ(boxes.size(), 32u);
  EXPECT_NEAR(boxes.back().x0, 212.0f, 1e-4);
  EXPECT_NEAR(boxes.back().y0, 98.0f, 1e-4);
  EXPECT_NEAR(boxes.back().width(), 16.8f, 1e-4);
  // The small frame around (100, 50)-(228, 114): its corners 11.2 square.
  const std::vector<Virt> corner = t.pictures("newui_item_table02(R).OZT");
  ASSERT_EQ(corner.size(), 1u);
  // The frame is the full-size one times 0.8: the 14 square corner becomes 11.2, and the insets of
  // 9 and 8 become 7.2 and 6.4.
  EXPECT_NEAR(corner[0].x0, 228.0f - 7.2f, 1e-4);
  EXPECT_NEAR(corner[0].y0, 114.0f - 6.4f, 1e-4);
  EXPECT_NEAR(corner[0].width(), 11.2f, 1e-4);
}

TEST(PanelParts, ScaledLinesAndTheirTags) {
  Parts t;
  engine::Entity tagged{}, plain{};
  t.build([&](WinBuild& b) {
    // The rectangle passed in is 79 high, yet the line's height follows from the font scale, 12 *
    // 0.9 = 10.8; its width of 100 is kept.
    tagged = win_line_text(b, b.bold, CharLine{8, 2, 0}, {10, 20, 110, 99}, {}, Justify::Centre, 0.9f, true);
    // A rectangle of no height is enough for a line. With nullopt no CharLine is attached, so a
    // query for CharLine passes over this text.
    plain = win_line_text(b, b.bold, std::nullopt, {10, 40, 110, 40}, {}, Justify::Left, 1.0f, false);
  });
  EXPECT_NEAR(t.rect_of(tagged).height(), 10.8f, 1e-4) << "the rectangle's own height is not used";
  EXPECT_EQ(t.rect_of(tagged).width(), 100.0f);
  ASSERT_TRUE(t.world().has<CharLine>(tagged));
  EXPECT_EQ(*t.world().get<CharLine>(tagged), (CharLine{8, 2, 0}));
  EXPECT_FALSE(t.world().has<CharLine>(plain));
  EXPECT_EQ(t.world().get<orv::canvas::FontScale>(tagged)->value, 0.9f);
}

// A missing picture's piece is not drawn, whatever builds it; a button's picture is the one
// exception: the button stays, a box with its label that takes the clicks and lights up.
TEST(PanelParts, MissingPicturesAreNotDrawnButTheirButtonsStay) {
  Parts t({"newui_item_table01(L).OZT", "newui_item_table03(Up).OZT", "newui_item_box.OZT", "newui_msgbox_back.OZJ",
           "newui_repair_00.OZT", "newui_exit_00.OZT"});
  // Plain pictures come back as optionals because they may not be built; the button builder hands
  // back an entity even when its picture is missing.
  std::optional<engine::Entity> body, part;
  engine::Entity close{};
  t.build([&](WinBuild& b) {
    win_table_frame(b, 15, 200, 160, 160);
    win_item_box_grid(b, 20, 4, 300, 50);
    body = win_image(b, "newui_msgbox_back.OZJ", 0, 0, 190, 429, kBodyDepth);
    part = win_image_part(b, "newui_item_box.OZT", {0, 0, 21, 21}, {0, 0, 21, 21});
    win_repair_button(b, true, 50);
    close = win_button_image(b, "newui_exit_00.OZT", 13, 390, 36, 29, kButtonDepth);
  });
  EXPECT_FALSE(body);
  EXPECT_FALSE(part);
  EXPECT_TRUE(t.pictures("newui_item_box.OZT").empty());
  // Six pieces of each frame loaded, the two buttons.
  EXPECT_EQ(t.pictures("newui_item_table02(L).OZT").size(), 2u);
  // A frame has eight pieces and two of its files are missing here, the 01(L) corner and the upper
  // edge. The box grid adds only its frame and the body nothing. The sum leaves no room for the
  // labels, so a button's child text does not carry WinPart.
  EXPECT_EQ(t.parts(), 6u + 6u + 2u);
  const std::vector<engine::Entity> buttons = t.tagged<RepairButton>();
  ASSERT_EQ(buttons.size(), 1u);
  const engine::Entity button = buttons[0];
  EXPECT_TRUE(t.world().get<RepairButton>(button)->all);
  EXPECT_TRUE(t.world().has<engine::Interaction>(button));
  EXPECT_EQ(t.rect_of(button), (Virt{50, 390, 86, 419}));
  // Neither call passes a word: "Repair all" goes with the true given to win_repair_button, and
  // "Close" comes with the exit button.
  for (auto [box, word] : {std::pair{button, "Repair all"}, std::pair{close, "Close"}}) {
    const engine::Children* label = t.world().get<engine::Children>(box);
    ASSERT_TRUE(label && label->entities.size() == 1) << word;
    EXPECT_EQ(t.text_of(label->entities[0]), word);
  }

  // Pressed, the box lights up as the picture's lower frame would.
  const auto shade = [&] { return t.world().get<engine::BackgroundColor>(button)->color; };
  // The idle colour is taken before the press, since the check asks only that the shade changes,
  // not for a certain colour.
  const engine::Color idle = shade();
  t.set_interaction(button, engine::Interaction::Pressed);
  t.world().run_system(orv::ui::light_stand_in_buttons);
  EXPECT_NE(shade(), idle);
}

TEST(PanelParts, APictureButtonShowsItsLowerFrameWhilePressed) {
  Parts t;
  engine::Entity button{};
  t.build([&](WinBuild& b) { win_expansion_button(b, 124); });
  button = t.tagged<WinButton>().at(0);
  EXPECT_EQ(t.world().get<WinButton>(button)->kind, WinButtonKind::Expand);
  t.set_interaction(button, engine::Interaction::Pressed);
  t.world().run_system(show_button_frames);
  // The two frames lie one above the other in the picture, each 108 by 87, so the pressed one
  // starts at y 87 and ends at 174.
  EXPECT_EQ(t.world().get<engine::ImageNode>(button)->rect, (engine::ImageRect{{0, 87}, {108, 174}}));
  // Letting go is checked too, because the system has to write the upper frame back; the rectangle
  // does not return by itself.
  t.set_interaction(button, engine::Interaction::None);
  t.world().run_system(show_button_frames);
  EXPECT_EQ(t.world().get<engine::ImageNode>(button)->rect, (engine::ImageRect{{0, 0}, {108, 87}}));
}

}  // namespace
