/*
 * Draws the messenger's windows from Messenger and Panes, and handles the key and the level check
 * that open or close the friends window. Drawing happens only when the open panes, the finger
 * scale or Messenger changed, and then goes over all the window names. The drawing functions
 * change no messenger state; they leave hit areas whose Act records say what a press means. The
 * tab number picks the list, its row count and the bottom buttons, and these choices must agree.
 */
#include "friends/friends_window.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "chat/text_cuts.hpp"
#include "friends/act.hpp"
#include "friends/letter_windows.hpp"
#include "friends/room_window.hpp"
#include "friends/rooms.hpp"
#include "item_info/game_text.hpp"
#include "menu/key_block.hpp"
#include "ui/widgets.hpp"

#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"

#include <array>
#include <optional>
#include <vector>

namespace orv::friends {
namespace {

constexpr std::array<std::string_view, 4> kFixedPanes = {"friends", "friend_add", "letter_write", "letter_read"};

using item_info::game_text;

// The top of visible row i, counted after scrolling: row 0 starts 59 below the window's top and
// row 2 at 85.
float row_y(float y, std::size_t i) { return y + 59.0f + 13.0f * static_cast<float>(i); }

// Tabs are 53 wide and start at x + 5, x + 58 and x + 111. Tab 0 is the friends list, 1 the
// letters and 2 the rooms; the label numbers follow that order, which is why they are not
// ascending.
void draw_tabs(ui::Painter& p, const Messenger& m, float x, float y) {
  constexpr std::uint32_t kLabels[] = {1032, 1034, 1033};
  constexpr float kLabelOffsets[] = {0.0f, 54.0f, 107.0f};
  for (std::uint8_t j = 0; j < 3; ++j) {
    const float tx = x + 5.0f + 53.0f * j;
    const bool selected = m.tab == j;
    // The chosen tab has no bottom line and its band runs down to y + 42, so it joins the list's
    // head; the others are closed off by a line at y + 41.
    if (selected) {
      p.fill({tx, y + 23, 53, 1}, kEdge, 11);
      p.fill({tx - 1, y + 23, 1, 19}, kEdge, 11);
      p.fill({tx + 52, y + 23, 1, 19}, kEdge, 11);
      p.fill({tx, y + 24, 52, 18}, kHeadBand, 11);
    } else {
      p.fill({tx, y + 24, 53, 1}, kEdge, 11);
      p.fill({tx + 52, y + 24, 1, 18}, kEdge, 11);
      p.fill({tx, y + 41, 53, 1}, kEdge, 11);
      p.fill({tx, y + 25, 52, 16}, kDarkTab, 11);
    }
    small_text(p, game_text(kLabels[j]), {x + 5 + kLabelOffsets[j], y + 26, 52}, selected ? kWhite : kBodyText,
               ui::Justify::Centre, 12);
    friends_hit_area(p, {tx, y + 23, 53, 19}, {ActKind::Tab, j, {}}, 9);
  }
}

void draw_refuse_switch(ui::Painter& p, const Messenger& m, float x, float y, float w) {
  std::string text = game_text(1035);
  // The width is estimated at 4.2 units a character, and must be taken before the text is moved
  // away. Ten characters give t = 42: the box sits at x + w - 64, and the click area runs from x +
  // w - 65 to x + w - 7, covering box and label.
  const float t = 4.2f * static_cast<float>(chat::char_count(text));
  small_text(p, std::move(text), {x + w - 7 - t - 10, y + 26, t + 10}, kBodyText, ui::Justify::Right, 12);
  ui::draw_checkbox(p, m.refusing_chats, 9, x + w - 7 - t - 15, y + 27);
  friends_hit_area(p, {x + w - 7 - t - 16, y + 25, t + 16, 14}, {ActKind::RefuseToggle}, 9);
}

void draw_friends_tab(ui::Painter& p, const Messenger& m, ui::Rect r, ui::Rect list) {
  const float x = r.x, y = r.y, w = r.w;
  const float columns[] = {88};
  ui::draw_edge_frame(p, list, columns, 9);
  small_text(p, game_text(1021), {x + 9, y + 44, 88}, kWhite, ui::Justify::Left, 12);
  small_text(p, game_text(1022), {x + 97, y + 44, 60}, kBodyText, ui::Justify::Left, 12);
  for (std::size_t i = 0; i < kVisibleRows; ++i) {
    const std::size_t index = m.list_scroll + i;
    // A scroll position past the end draws no rows instead of reading outside the list.
    if (index >= m.friend_list.size()) break;
    const Friend& f = m.friend_list[index];
    const float ry = row_y(y, i);
    const bool selected = m.selected_friend == index;
    if (selected) p.fill({x + 5, ry, w - 22, 13}, kSelection, 10);
    const engine::Color colour = selected ? kBlack : kBodyText;
    small_text(p, f.name, {x + 8, ry + 1, 88}, colour, ui::Justify::Left, 12);
    small_text(p, friend_state_text(f.status), {x + 100, ry + 1, w - 118}, colour, ui::Justify::Left, 12);
    // The record carries the index in the whole list, not the visible row: row 2 at scroll 5 sends
    // 7. The area ends at x + w - 18, just short of the scroll bar.
    friends_hit_area(p, {x + 5, ry, w - 23, 13}, {ActKind::Friend, static_cast<std::int64_t>(index), {}}, 9);
  }
}

void draw_letters_tab(ui::Painter& p, const Messenger& m, ui::Rect r, ui::Rect list) {
  const float x = r.x, y = r.y, w = r.w;
  const float columns[] = {25, 70, 130};
  ui::draw_edge_frame(p, list, columns, 9);
  // An empty box never shows as fully marked. The size test is not enough by itself, because marks
  // may name ids that are no longer letters: marks {1, 2, 9} against letters {1, 2, 3} pass it,
  // yet 3 is unmarked.
  const bool all_marked = !m.letters.empty() && m.marked_letters.size() >= m.letters.size() &&
                          std::ranges::all_of(m.letters, [&](const auto& l) { return m.marked_letters.contains(l.first); });
  ui::draw_checkbox(p, all_marked, 9, x + 6, y + 45);
  friends_hit_area(p, {x + 5, y + 42, 10, 16}, {ActKind::MarkAll}, 9);
  p.image_part("win_mail.OZT", {x + 16, y + 45, 13, 9}, {0, 0, 13, 9}, 11);
  small_text(p, game_text(1028), {x + 34, y + 44, 60}, kBodyText, ui::Justify::Left, 12);
  small_text(p, game_text(1029), {x + 79, y + 44, 60}, kBodyText, ui::Justify::Left, 12);
  small_text(p, game_text(1030), {x + 139, y + 44, 60}, kBodyText, ui::Justify::Left, 12);
  std::size_t skipped = 0, i = 0;
  for (const auto& [id, letter] : m.letters) {
    // Steps over the first list_scroll letters: at scroll 3 the fourth letter becomes row 0. The
    // row number i grows only for letters that are drawn.
    if (skipped++ < m.list_scroll) continue;
    if (i == kVisibleRows) break;
    const float ry = row_y(y, i++);
    const bool selected = m.selected_letter == id;
    if (selected) p.fill({x + 5, ry, w - 22, 13}, kSelection, 10);
    const engine::Color colour = selected ? kBlack : kBodyText;
    ui::draw_checkbox(p, m.marked_letters.contains(id), 9, x + 6, ry + 2);
    if (letter.read) p.image_part("win_mail.OZT", {x + 16, ry + 1, 13, 10}, {0, 9, 13, 19}, 11);
    else p.image_part("win_mail.OZT", {x + 16, ry + 2, 13, 9}, {0, 0, 13, 9}, 11);
    small_text(p, letter.sender, {x + 34, ry + 1, 41}, colour, ui::Justify::Left, 12);
    // Shows the part before the first space. Without a space, find gives npos and substr keeps the
    // whole text.
    small_text(p, letter.date.substr(0, letter.date.find(' ')), {x + 75, ry + 1, 60}, colour, ui::Justify::Centre, 12);
    small_text(p, letter.title, {x + 139, ry + 1, w - 157}, colour, ui::Justify::Left, 12);
    // The two areas meet at x + 15 without overlapping, so a press on the check box marks the
    // letter and does not also count as a press on the row.
    friends_hit_area(p, {x + 5, ry, 10, 13}, {ActKind::Mark, id, {}}, 9);
    friends_hit_area(p, {x + 15, ry, w - 33, 13}, {ActKind::Letter, id, {}}, 9);
  }
}

void draw_rooms_tab(ui::Painter& p, const Messenger& m, ui::Rect r) {
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  p.fill({x + 5, y + h - 24, w - 10, 21}, kBlack, 10);
  p.fill({x + 5, y + 42, w - 10, 16}, kHeadBand, 10);
  p.fill({x + 5, y + 58, w - 10, 1}, kEdge, 11);
  p.fill({x + 5, y + h - 25, w - 10, 1}, kEdge, 11);
  small_text(p, game_text(1026), {x + 9, y + 44, w - 23}, kBodyText, ui::Justify::Left, 12);
  for (std::size_t i = 0; i < kVisibleRows && m.list_scroll + i < m.rooms.size(); ++i) {
    const ChatRoom& room = m.rooms[m.list_scroll + i];
    const float ry = row_y(y, i);
    // Rooms are selected and clicked by window name, not by index, so the selection stays with its
    // room if the list shifts.
    const bool selected = m.selected_room == room.window;
    if (selected) p.fill({x + 5, ry, w - 22, 13}, kSelection, 10);
    small_text(p, chat_room_title(room), {x + 8, ry + 1, w - 26}, selected ? kBlack : kBodyText, ui::Justify::Left, 12);
    friends_hit_area(p, {x + 5, ry, w - 23, 13}, {ActKind::Room, 0, room.window}, 9);
  }
}

engine::text::FontId bold_font(const engine::World& world) {
  // Before the bold font resource exists, the default font is used.
  const auto* bold = world.get_resource<canvas::BoldFont>();
  return bold ? bold->font : engine::text::kDefaultFont;
}

bool slots_hold_items(const Messenger& m) {
  return std::ranges::any_of(m.show_slots, [](const auto& s) { return s.has_value(); });
}

bool read_items_held(const Messenger& m) {
  // The items must belong to the letter on show; a set fetched for another letter is recognised by
  // its id and ignored.
  if (!m.shown_letter.text || !m.shown_items.items || m.shown_items.letter != m.shown_letter.id) return false;
  return std::ranges::any_of(*m.shown_items.items, &ShownItem::still_with);
}

ui::Rect rect_of(const ui::PaneEntry& e) { return {e.rect.x0, e.rect.y0, e.rect.width(), e.rect.height()}; }

}  // namespace

// State 253 gives text 1041, and 252, 254 and 255 give 1039. States 0 to 251 put state + 1 into
// text 1042, so 0 shows as 1.
std::string friend_state_text(std::uint8_t state) {
  if (state == 253) return game_text(1041);
  if (state > 251) return game_text(1039);
  std::string text = game_text(1042);
  const std::string number = std::to_string(state + 1);
  // The search resumes behind the inserted number, and each "%2d" is replaced. The number is not
  // padded to two places.
  for (std::size_t at = text.find("%2d"); at != std::string::npos; at = text.find("%2d", at + number.size()))
    text.replace(at, 3, number);
  return text;
}

// An unknown tab number counts the friends, matching the last branch of draw_friends_pane;
// otherwise the scroll bar would measure a different list from the one drawn.
std::size_t tab_row_count(const Messenger& m) {
  if (m.tab == 1) return m.letters.size();
  if (m.tab == 2) return m.rooms.size();
  return m.friend_list.size();
}

void draw_friends_pane(ui::Painter& p, const Messenger& m, ui::Rect r) {
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  window_title_buttons(p, r, game_text(990), 9, true);
  p.fill({x + 5, y + 21, w - 10, 20}, kBlack, 10);
  draw_tabs(p, m, x, y);
  // The three tabs end at x + 164; this line carries the list's top edge from there to x + w - 5.
  p.fill({x + 164, y + 41, w - 169, 1}, kEdge, 11);
  draw_refuse_switch(p, m, x, y, w);
  const ui::Rect list{x + 5, y + 42, w - 10, h - 45};
  const ui::ScrollArrows arrows =
      ui::draw_win_scrollbar(p, {x + w - 17, y + 59, h - 84}, static_cast<float>(kVisibleRows),
                             static_cast<float>(tab_row_count(m)), static_cast<float>(m.list_scroll), 9);
  friends_hit_area(p, arrows.up, {ActKind::Scroll, -1, {}}, 9);
  friends_hit_area(p, arrows.down, {ActKind::Scroll, 1, {}}, 9);
  struct Button {
    std::uint32_t text;
    ActKind act;
  };
  std::vector<Button> buttons;
  if (m.tab == 1) {
    draw_letters_tab(p, m, r, list);
    buttons = {{1015, ActKind::WriteLetter}, {1027, ActKind::ReadLetter}, {1010, ActKind::ReplySelected},
               {1011, ActKind::DeleteMarked}};
  } else if (m.tab == 2) {
    draw_rooms_tab(p, m, r);
    buttons = {{1025, ActKind::HideAllRooms}};
  } else {
    draw_friends_tab(p, m, r, list);
    buttons = {{1018, ActKind::AddFriend}, {1019, ActKind::DeleteFriend}, {1020, ActKind::ChatWith},
               {1015, ActKind::WriteLetter}};
  }
  // Buttons are 50 wide in steps of 51, so the fourth one spans x + 160 to x + 210.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    act_button(p, game_text(buttons[i].text), {x + 7 + 51.0f * static_cast<float>(i), y + h - 20, 50, 14},
               {buttons[i].act}, 9);
}

// Uses layers from 30 up, above the friends window's own drawing layers around 9 to 14, so the box
// is not mixed with the rows beneath it.
void draw_friend_add(ui::Painter& p, ui::Rect r) {
  const float x = r.x, y = r.y;
  window_title_buttons(p, r, game_text(1023), 30, false);
  p.fill({x + 35, y + 35, 80, 14}, kBlack, 31);
  p.field_box("name", {x + 37, y + 36, 78, 12}, 10, false, 33);
  act_button(p, game_text(228), {x + 23, y + 61, 50, 20}, {ActKind::AddFriendOk}, 30);
  act_button(p, game_text(229), {x + 78, y + 61, 50, 20}, {ActKind::AddFriendCancel}, 30);
}

void draw_friends_windows(engine::World& world) {
  // Panes counts as changed only when its open panes did: other modules take it for writing every
  // frame, and a redraw each frame would rebuild every window and field of the messenger.
  struct Drawn {
    // Empty until the first drawing. An empty optional differs from any list, even an empty one,
    // so the first change of Panes gets through.
    std::optional<std::vector<ui::PaneEntry>> panes;
    float finger_scale = 0.0f;
  };
  Drawn& drawn = world.local<Drawn>();
  const ui::Panes& panes = world.resource<ui::Panes>();
  const bool panes_moved = world.resource_changed<ui::Panes>() &&
                           (drawn.panes != panes.entries || drawn.finger_scale != panes.finger_scale);
  // A change of Messenger alone is enough, so code that takes it for writing without need costs a
  // full redraw.
  if (!panes_moved && !world.resource_changed<Messenger>()) return;
  drawn = {panes.entries, panes.finger_scale};
  const Messenger& m = world.resource<Messenger>();
  const engine::text::FontId font = bold_font(world);
  const auto draw = [&](std::string_view name) {
    // The painter begins for closed panes too, ahead of the return below.
    ui::Painter p = ui::Painter::begin(world, font, name);
    // These two windows give up being on top while they have items to show: any filled slot when
    // writing, or an item still with the letter when reading.
    p.on_top = !(name == "letter_write" && slots_hold_items(m)) && !(name == "letter_read" && read_items_held(m));
    const ui::PaneEntry* entry = panes.find(name);
    if (!entry) return;
    const ui::Rect r = rect_of(*entry);
    if (name == "friends") draw_friends_pane(p, m, r);
    else if (name == "friend_add") draw_friend_add(p, r);
    else if (name == "letter_write") draw_letter_write(p, m, r);
    else if (name == "letter_read") draw_letter_read(p, m, r);
    else if (const ChatRoom* room = room_in(m, name)) draw_room_window(p, m, *room, panes, r);
  };
  for (std::string_view name : kFixedPanes) draw(name);
  for (std::string_view name : kRoomWindows) draw(name);
}

void toggle_friends_key(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::KeyF)) return;
  if (menu::hot_keys_held(world)) return;
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  // close reports whether the pane was open, so one press either closes it or, if there was
  // nothing to close, opens it.
  if (!panes.close("friends")) panes.open("friends", 390, 259, 250, 170);
}

// Acts only in the frame where the window goes from closed to open. At level 5 or below it is
// closed again with a notice, unless it was opened by request; without known stats it stays open.
void friends_level_gate(engine::World& world) {
  bool& was_open = world.local<bool>();
  const ui::Panes& panes = world.resource<ui::Panes>();
  const bool open = panes.is_open("friends");
  const Messenger& seen = world.resource<Messenger>();
  const auto* stats = world.get_resource<canvas::Stats>();
  if (open && !was_open && !seen.opened_by_request && stats && stats->level <= 5) {
    world.resource_mut<ui::Panes>().close("friends");
    if (auto* log = world.get_resource_mut<chat::ChatLog>())
      chat::post_notice(*log, game_text(1067), ui::rgb255(100, 150, 255));
  }
  // The pass is used up in the same frame, whether or not it was needed. Testing it first avoids
  // marking Messenger as changed every frame.
  if (seen.opened_by_request) world.resource_mut<Messenger>().opened_by_request = false;
  // Read again because the gate may just have closed the pane. Storing the earlier value would let
  // a reopening in the very next frame pass unchecked.
  was_open = world.resource<ui::Panes>().is_open("friends");
}

}  // namespace orv::friends
