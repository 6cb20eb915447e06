/*
 * Fits a chat room's names and messages into the space its window has. The height gives a row
 * count that cuts the side list, and rows with an id get a click area on top. Message lines are
 * cut by a count the caller passes in.
 */
#include "friends/chat_room_lists.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/ui/interaction.hpp"
#include "item_info/game_text.hpp"

#include <cmath>

namespace orv::friends {
namespace {

constexpr engine::Color kSeparator = ui::rgb255(106, 97, 88);
constexpr engine::Color kRowText = ui::rgb255(230, 220, 200);
constexpr engine::Color kChosenBar = ui::rgb255(194, 194, 194);

}  // namespace

// A height of 100 gives floor(82 / 13) = 6 rows, and 30 gives none. The sign is tested before the
// cast because converting a negative float to an unsigned type is undefined.
std::size_t list_row_count(float height) {
  const float n = std::floor((height - 18.0f) / 13.0f);
  return n > 0.0f ? static_cast<std::size_t>(n) : 0;
}

engine::Entity friends_hit_area(ui::Painter& p, ui::Rect rect, const ClickRecord& record, std::int32_t z) {
  const engine::Entity area = p.fill(rect, engine::colors::transparent, z + 5);
  p.commands.entity(area).insert(engine::Interaction::None, FriendsClick{record});
  return area;
}

void friends_list_rows(ui::Painter& p, float top, float height, std::int32_t z, const ChatRoom& room,
                       std::vector<ListRow> rows, std::optional<std::size_t> selection, float x) {
  p.fill({x - 5.0f, top, 1.0f, height - 16.0f}, kSeparator, z + 2);
  const std::size_t n = list_row_count(height);
  // Rows beyond the fitting count are dropped; this list does not scroll.
  for (std::size_t i = 0; i < rows.size() && i < n; ++i) {
    ListRow& row = rows[i];
    const float y = top + 2.0f + 13.0f * static_cast<float>(i);
    // Both optionals are tested first, since two empty ones would compare equal and light up plain
    // text rows.
    const bool chosen = row.id && selection && *selection == *row.id;
    if (chosen) p.fill({x - 4.0f, y, 79.0f, 13.0f}, kChosenBar, z + 1);
    const engine::Entity text =
        p.plain_text(std::move(row.text), {x, y + 1.0f, 75.0f}, chosen ? engine::colors::black : kRowText, ui::Justify::Left, z + 3);
    p.commands.entity(text).insert(canvas::FontScale{0.8f});
    if (row.id) friends_hit_area(p, {x - 4.0f, y, 79.0f, 13.0f}, invite_row_click(*row.id, room.pane), z);
  }
}

// The player's own name is left out. Four others A, B, C and D give text 994 followed by "A, B,
// C..."; with nobody else there, the room's name stands in after texts 995 and 994.
std::string chat_room_title(const ChatRoom& room) {
  std::vector<std::string_view> others;
  for (const RoomMember& m : room.members)
    if (m.name != room.own_name) others.push_back(m.name);
  if (others.empty()) return item_info::game_text(995) + item_info::game_text(994) + room.room_name;
  std::string title = item_info::game_text(994);
  for (std::size_t i = 0; i < others.size() && i < 3; ++i) {
    if (i > 0) title += ", ";
    title += others[i];
  }
  if (others.size() > 3) title += "...";
  return title;
}

// The text width is divided by 0.8 because wrapping measures unscaled text: w = 250 wraps at 300.
// With count 4, a newest message of lines n1 to n3 and an older one of o1 and o2 give n3, n2, n1,
// o2. Each line carries its message's flag.
std::vector<std::pair<std::string, bool>> room_chat_lines(const std::vector<RoomMessage>& messages, float w,
                                                          std::size_t count) {
  std::vector<std::pair<std::string, bool>> out;
  for (auto it = messages.rbegin(); it != messages.rend() && out.size() < count; ++it) {
    std::vector<std::string> lines = canvas::wrap_text(it->text, canvas::WrapFont::Regular, (w - 10.0f) / 0.8f);
    for (auto line = lines.rbegin(); line != lines.rend() && out.size() < count; ++line) out.emplace_back(std::move(*line), it->flag);
  }
  return out;
}

}  // namespace orv::friends
