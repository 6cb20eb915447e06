// What the login front and the selection overlay show for a state.
#include "login/front/front_layout.hpp"
#include "login/scene/pictures.hpp"
#include "login/shots.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using namespace orv::login;

// Builds a FrontState and a FrontLayoutInput by hand, passes them to front_layout and searches the
// returned nodes by picture file, by act and payload, or by position. The last two tests leave the
// layout and exercise the pictures' byte handling and the frame counting of watch_screen. The
// returned pointers point into the vector searched, so they hold only until that vector is
// assigned again; the tests therefore look nodes up afresh after each new layout.
const FrontNode* find(const std::vector<FrontNode>& nodes, std::string_view file) {
  auto it = std::find_if(nodes.begin(), nodes.end(), [&](const FrontNode& n) { return n.file == file; });
  return it == nodes.end() ? nullptr : &*it;
}
// An act matches only with its payload, and the default payload is 0. A search for a numbered
// button or a particular field has to pass its number, or it asks for number 0.
const FrontNode* find_act(const std::vector<FrontNode>& nodes, ActTag tag, std::uint8_t payload = 0) {
  auto it = std::find_if(nodes.begin(), nodes.end(),
                         [&](const FrontNode& n) { return n.act && n.act->tag == tag && n.act->payload == payload; });
  return it == nodes.end() ? nullptr : &*it;
}
// Ignores the payload, unlike find_act, so it counts every button of a kind. A count of 0 proves
// that none is left under any number.
int count_act(const std::vector<FrontNode>& nodes, ActTag tag) {
  return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [&](const FrontNode& n) { return n.act && n.act->tag == tag; }));
}

// Names run from C0 upwards, so a character's index can be read from its name.
FrontState with_characters(std::size_t n) {
  FrontState s;
  for (std::size_t i = 0; i < n; ++i) s.characters.push_back({"C" + std::to_string(i)});
  return s;
}

TEST(FrontLayout, BoxGeometryAndCornerButton) {
  FrontState s;
  s.box_shown = true;
  FrontLayoutInput normal;
  auto nodes = front_layout(s, normal);
  const FrontNode* box = find(nodes, "login_back.OZT");
  ASSERT_TRUE(box);
  // The box is centred across a canvas 640 wide: (640 - 246.75) / 2 = 196.625.
  EXPECT_FLOAT_EQ(box->x, 196.625f);
  EXPECT_FLOAT_EQ(box->y, 212.125f);
  EXPECT_FLOAT_EQ(box->w, 246.75f);
  EXPECT_FLOAT_EQ(box->h, 183.75f);
  const FrontNode* corner = find_act(nodes, ActTag::PreRegister);
  ASSERT_TRUE(corner);
  EXPECT_FLOAT_EQ(corner->w, 170.0f);

  FrontLayoutInput small;
  small.small_screen = true;
  nodes = front_layout(s, small);
  box = find(nodes, "login_back.OZT");
  // The small screen doubles the box to 493.5 by 367.5 and keeps it centred, (640 - 493.5) / 2 =
  // 73.25. The corner button grows only by half, from 170 to 255.
  EXPECT_FLOAT_EQ(box->x, 73.25f);
  EXPECT_FLOAT_EQ(box->y, 66.5f);
  EXPECT_FLOAT_EQ(box->w, 493.5f);
  EXPECT_FLOAT_EQ(box->h, 367.5f);
  EXPECT_FLOAT_EQ(find_act(nodes, ActTag::PreRegister)->w, 255.0f);

  // The account form: no corner button, and OK submits the form.
  s.account_form = true;
  nodes = front_layout(s, normal);
  // The corner button can carry either act, so both counts must be zero to show that it is gone.
  EXPECT_EQ(count_act(nodes, ActTag::PreRegister) + count_act(nodes, ActTag::CreateAccount), 0);
  EXPECT_TRUE(find_act(nodes, ActTag::SubmitAccount));
  EXPECT_FALSE(find_act(nodes, ActTag::Connect));
  EXPECT_EQ(count_act(nodes, ActTag::FocusField), 3);
}

TEST(FrontLayout, ServerList) {
  FrontState s;
  FrontLayoutInput in;
  in.world_offset = 1000;
  auto nodes = front_layout(s, in);
  const FrontNode* join = find_act(nodes, ActTag::JoinServer, 0);
  ASSERT_TRUE(join);
  EXPECT_EQ(join->text, "Low XP (1x)");
  const FrontNode* first = find_act(nodes, ActTag::PickGroup, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->fixed_row, 3);
  // Only the first group is pinned to a row; the second is left to the ordinary flow of the list.
  EXPECT_FALSE(find_act(nodes, ActTag::PickGroup, 1)->fixed_row);

  s.server_down = true;
  s.redial_at = 3.0;
  nodes = front_layout(s, in);
  EXPECT_EQ(count_act(nodes, ActTag::PickGroup), 0);
  EXPECT_EQ(count_act(nodes, ActTag::JoinServer), 0);
  EXPECT_TRUE(find_act(nodes, ActTag::Refresh));
  // The status line has no act or file to search by, so its height on the canvas, 444, identifies
  // it.
  auto status = std::find_if(nodes.begin(), nodes.end(), [](const FrontNode& n) { return n.y == 444.0f; });
  ASSERT_NE(status, nodes.end());
  EXPECT_EQ(status->text, "Connecting...");

  // While the login waits for the account's last game to close: no line under the server list,
  // the status in the login box.
  s.account_retry = AccountRetry{5.0, 150.0};
  s.status = "Your last game is still closing.";
  nodes = front_layout(s, in);
  // server_down and redial_at are still set from the step above, so it is the account retry that
  // silences the line. Raising the box then brings a node back at the same height, now with the
  // state's own status text.
  EXPECT_EQ(std::count_if(nodes.begin(), nodes.end(), [](const FrontNode& n) { return n.y == 444.0f; }), 0);
  s.box_shown = true;
  nodes = front_layout(s, in);
  status = std::find_if(nodes.begin(), nodes.end(), [](const FrontNode& n) { return n.y == 444.0f; });
  ASSERT_NE(status, nodes.end());
  EXPECT_EQ(status->text, "Your last game is still closing.");
}

TEST(SelectOverlay, PanelArrowsAndPlates) {
  FrontLayoutInput in;
  in.screen = orv::screen::Screen::Select;
  auto five = front_layout(with_characters(5), in);
  // Five characters fill a page, so the new-character panel goes, yet there is nothing to turn to.
  // With four a place is free and the panel shows.
  EXPECT_FALSE(find(five, "New_Character201.OZT"));
  EXPECT_EQ(count_act(five, ActTag::Page), 0);
  EXPECT_TRUE(find(front_layout(with_characters(4), in), "New_Character201.OZT"));

  // With six or more characters there is one button, the next-page arrow; the page stays the first.
  FrontState six = with_characters(6);
  auto nodes = front_layout(six, in);
  EXPECT_EQ(count_act(nodes, ActTag::Page), 1);
  // The payload is the page the arrow leads to, counted from 0: payload 1 is the second page,
  // while the label for page 0 reads "Page 1".
  const FrontNode* next = find_act(nodes, ActTag::Page, 1);
  ASSERT_TRUE(next);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array{next->x, next->y, next->w, next->h}), (std::array{565.0f, 264.0f, 20.0f, 34.0f}));
  EXPECT_FALSE(next->mirrored);
  EXPECT_EQ(count_act(front_layout(with_characters(11), in), ActTag::Page), 1) << "no back arrow, whatever the count";
  auto label = std::find_if(nodes.begin(), nodes.end(), [](const FrontNode& n) { return n.y == 427.0f; });
  ASSERT_NE(label, nodes.end());
  EXPECT_EQ(label->text, "Page 1");

  six.character_picked = true;
  nodes = front_layout(six, in);
  EXPECT_TRUE(find_act(nodes, ActTag::Enter));
  EXPECT_TRUE(find_act(nodes, ActTag::DeleteCharacter));
}

TEST(SelectOverlay, CreateWindow) {
  FrontLayoutInput in;
  in.screen = orv::screen::Screen::Select;
  FrontState s = with_characters(1);
  s.create_window = true;
  s.new_class = 4;
  s.status = "Creating...";
  auto nodes = front_layout(s, in);
  // Red marks a refusal. A status that only reports progress must not be drawn in it, while the
  // refused name further down must.
  EXPECT_FALSE(std::any_of(nodes.begin(), nodes.end(), [](const FrontNode& n) { return n.colour == Rgba{255, 80, 80, 255}; }));
  // Classes are offered in steps of 4, so from class 4 the arrows lead to 0 and 8.
  EXPECT_TRUE(find_act(nodes, ActTag::PickClass, 0));
  EXPECT_TRUE(find_act(nodes, ActTag::PickClass, 8));
  s.new_class = 8;
  s.status = "That name is taken or not allowed.";
  nodes = front_layout(s, in);
  EXPECT_FALSE(find_act(nodes, ActTag::PickClass, 12)) << "locked";
  EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const FrontNode& n) { return n.colour == Rgba{255, 80, 80, 255}; }));
  // Bit 0x04 unlocks class 12, and the right arrow from class 8 appears.
  s.class_unlocks = 0x04;
  EXPECT_TRUE(find_act(front_layout(s, in), ActTag::PickClass, 12));
  s.new_class = 16;  // not offered: only the right arrow, to the list's second class
  nodes = front_layout(s, in);
  // The count of one rules out a left arrow; the next line checks where the remaining one leads.
  EXPECT_EQ(count_act(nodes, ActTag::PickClass), 1);
  EXPECT_TRUE(find_act(nodes, ActTag::PickClass, 4));
}

TEST(SelectOverlay, Dialogs) {
  FrontLayoutInput in;
  in.screen = orv::screen::Screen::Select;
  in.logical_height = 1080;
  FrontState s = with_characters(2);
  s.menu_open = true;
  auto nodes = front_layout(s, in);
  const FrontNode* back = find(nodes, "newui_msgbox_back.OZJ");
  ASSERT_TRUE(back);
  EXPECT_FLOAT_EQ(back->x, 205.0f);
  EXPECT_FLOAT_EQ(back->y, 152.0f);
  EXPECT_EQ(count_act(nodes, ActTag::BackToServers) + count_act(nodes, ActTag::ExitGame) + count_act(nodes, ActTag::ToggleMenu), 3);

  // A small screen grows the menu box around the window's middle.
  in.small_screen = true;
  in.logical_height = 400;
  in.canvas_scale = 400.0f / 480.0f;
  nodes = front_layout(s, in);
  back = find(nodes, "newui_msgbox_back.OZJ");
  float u = in.canvas_scale;
  // Worked through: u = 400 / 480 = 0.833, so 44 / 25 = 1.76 and 400 / 122.5 = 3.27. The smaller
  // wins and k = 1.76, which makes the box 390.72 wide at x = 117.6. The outer max keeps the box
  // from ever shrinking below its normal size.
  float k = std::max(1.0f, std::min(44.0f / (30.0f * u), 400.0f / (147.0f * u)));
  EXPECT_FLOAT_EQ(back->w, 222.0f * k);
  EXPECT_FLOAT_EQ(back->x, 320.0f - 115.0f * k);
  // The window's middle, 200, is divided by the canvas scale because nodes are placed in canvas
  // units: 200 / 0.833 = 240.
  EXPECT_FLOAT_EQ(back->y, 200.0f / u - 71.5f * k);

  s.menu_open = false;
  s.delete_step = DeletePhrase{};
  // The selection counts from 0, so 1 means C1, and the phrase to type carries that name.
  s.selected = 1;
  // A fresh input drops the small-screen values set above, so the positions checked below are the
  // normal ones.
  nodes = front_layout(s, {.screen = orv::screen::Screen::Select});
  auto text = std::find_if(nodes.begin(), nodes.end(), [](const FrontNode& n) { return !n.red_tail.empty(); });
  ASSERT_NE(text, nodes.end());
  EXPECT_EQ(text->red_tail, "\"delete C1\"");
  const FrontNode* field = find_act(nodes, ActTag::FocusField, static_cast<std::uint8_t>(FieldKind::DeletePhrase));
  ASSERT_TRUE(field);
  EXPECT_FLOAT_EQ(field->y, 208.0f);
  EXPECT_FLOAT_EQ(find_act(nodes, ActTag::ConfirmDelete)->y, 233.0f);
}

TEST(Pictures, ArrowAndGuildRecords) {
  engine::ImageData arrow = select_arrow_pixels();
  ASSERT_EQ(arrow.width, 20u);
  ASSERT_EQ(arrow.height, 34u);
  // Four bytes a pixel with alpha last: row 17, column 17 is pixel 357, so its alpha is byte 1431.
  // The size asserts above keep this index inside the picture.
  EXPECT_EQ(arrow.pixels[(17 * 20 + 17) * 4 + 3], 230);
  // Column 0 only catches the faintest edge of the strokes (the formula's own coverage there).
  for (std::uint32_t r = 0; r < 34; ++r) EXPECT_LE(arrow.pixels[(r * 20) * 4 + 3], 12) << r;

  // An 8-byte head, then records of 41 bytes, so record 1 starts at byte 49. The first byte is a
  // number, the next ones hold two cells each with the high half first (0xAB gives 0xA, then 0xB),
  // and the name starts at offset 33.
  std::vector<std::uint8_t> buffer(8 + 41 * 2, 0);
  buffer[8 + 41] = 7;
  buffer[8 + 41 + 1] = 0xAB;
  const char name[] = "Wolves";
  // Copies the six letters without the terminator; the zeros already in the buffer end the name.
  std::copy(name, name + 6, buffer.begin() + 8 + 41 + 33);
  auto record = parse_guild_record(1, buffer);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->first, 7);
  EXPECT_EQ(record->cells[0], 0xA);
  EXPECT_EQ(record->cells[1], 0xB);
  EXPECT_EQ(record->name, "Wolves");
  // Record 2 would run from byte 90 to 131, but the buffer ends at 90. Record 0 needs 49 bytes and
  // is given 20.
  EXPECT_FALSE(parse_guild_record(2, buffer));
  EXPECT_FALSE(parse_guild_record(0, std::span<const std::uint8_t>(buffer).first(20)));
  // With this index 8 + 41 * (index + 1) wraps round to 8, which would look like an end well
  // inside the buffer. The record must be refused all the same.
  EXPECT_FALSE(parse_guild_record(SIZE_MAX, buffer));
}

// Test runs' screen pictures wait until the screen has settled, and are taken once per screen.
TEST(ScreenShots, TakenOnceEachScreenHasSettled) {
  ShotWatch watch;
  FrontState front;
  // Collects every name over the frames, so a picture taken twice shows up as two entries. The
  // watch is shared by all the runs, and its counts carry over from one to the next.
  auto run = [&](orv::screen::Screen screen, const FrontState* state, int frames) {
    std::vector<std::string> taken;
    for (int i = 0; i < frames; ++i) {
      if (auto name = watch_screen(watch, screen, state)) taken.push_back(*name);
    }
    return taken;
  };
  // Still dialling: no picture of the front however long it waits.
  EXPECT_TRUE(run(orv::screen::Screen::Front, &front, 100).empty());
  // Answered, but the status keeps changing: the quiet count starts again each time.
  front.ready = true;
  for (int i = 0; i < 5; ++i) {
    front.status = "step " + std::to_string(i);
    // Each round of 20 frames is shorter than the quiet time, but the five add up to 100. Without
    // the restart on a changed status a picture would be taken here.
    EXPECT_TRUE(run(orv::screen::Screen::Front, &front, 20).empty());
  }
  EXPECT_EQ(run(orv::screen::Screen::Front, &front, 31), std::vector<std::string>{"front"});
  EXPECT_TRUE(run(orv::screen::Screen::Front, &front, 100).empty()) << "once per screen";

  // The showcase covers the front: no picture until it has gone and the front stood still.
  ShotWatch under_cover;
  // Needs a new watch, as the first one has already taken its picture of the front. Frames under
  // the cover count for nothing: 29 uncovered frames are still too few and the 30th takes it.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(watch_screen(under_cover, orv::screen::Screen::Front, &front, true));
  for (int i = 0; i < 29; ++i) EXPECT_FALSE(watch_screen(under_cover, orv::screen::Screen::Front, &front, false));
  EXPECT_EQ(watch_screen(under_cover, orv::screen::Screen::Front, &front, false), std::optional<std::string>("front"));
  // The login box gets its own picture, once it is all the way up.
  front.box_shown = true;
  front.box_progress = 0.5f;
  EXPECT_TRUE(run(orv::screen::Screen::Front, &front, 100).empty());
  front.box_progress = 1.0f;
  EXPECT_EQ(run(orv::screen::Screen::Front, &front, 31), std::vector<std::string>{"login-box"});
  // The world is pictured some frames after it was entered, whatever the front state does.
  EXPECT_TRUE(run(orv::screen::Screen::World, nullptr, 89).empty());
  // The count runs on from the 89 frames before, so the picture falls on the 90th frame in the
  // world.
  EXPECT_EQ(run(orv::screen::Screen::World, nullptr, 1), std::vector<std::string>{"world"});
}

}  // namespace
