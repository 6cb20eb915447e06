/*
 * Builds the clickable pieces of the messenger's windows. Presses are not handled here: a press is
 * only described by an Act placed on a transparent button, laid over a picture that was drawn
 * separately.
 */
#include "friends/act.hpp"

#include "canvas/canvas.hpp"
#include "friends_core/messenger.hpp"
#include "ui/components.hpp"
#include "ui/widgets.hpp"

#include "engine/ui/interaction.hpp"

namespace orv::friends {

engine::Entity friends_hit_area(ui::Painter& p, ui::Rect rect, const Act& act, std::int32_t z) {
  const engine::Entity area = p.fill(rect, engine::colors::transparent, z + 5);
  engine::EntityCommands e = p.commands.entity(area);
  e.insert(engine::Button{}, act);
  // The listed kinds get no ui::Clicks; any kind not named here, a newly added one included, falls
  // to the default and gets it.
  switch (act.kind) {
    case ActKind::Friend:
    case ActKind::Letter:
    case ActKind::Mark:
    case ActKind::MarkAll:
    case ActKind::ShowSlot:
    case ActKind::RoomFriend:
    case ActKind::RoomFocus:
    case ActKind::Room: break;
    default: e.insert(ui::Clicks{});
  }
  return area;
}

void window_title_buttons(ui::Painter& p, ui::Rect r, std::string_view title, std::int32_t z, bool resizable) {
  ui::draw_window_frame(p, r, title, z, resizable, 1.0f);
  // Both buttons close the pane unless a branch below replaces a record. Act holds only a view of
  // the name, so the text behind it must outlive the hit area.
  Act left{ActKind::ClosePane, 0, p.pane};
  Act right = left;
  if (p.pane == "letter_write") {
    right = {ActKind::CloseWrite, 0, {}};
  } else if (const auto room = room_window_name(p.pane)) {
    left = {ActKind::HideRoom, 0, *room};
    right = {ActKind::LeaveRoom, 0, *room};
  }
  friends_hit_area(p, {r.x + r.w - 27, r.y + 8, 9, 9}, left, z);
  friends_hit_area(p, {r.x + r.w - 16, r.y + 8, 9, 9}, right, z);
}

engine::Entity small_text(ui::Painter& p, std::string text, ui::At at, engine::Color colour, ui::Justify justify,
                          std::int32_t z) {
  const engine::Entity e = p.plain_text(std::move(text), at, colour, justify, z);
  p.commands.entity(e).insert(canvas::FontScale{0.8f});
  return e;
}

void act_button(ui::Painter& p, std::string_view label, ui::Rect rect, const Act& act, std::int32_t z) {
  ui::draw_win_button(p, label, rect, z);
  friends_hit_area(p, rect, act, z);
}

}  // namespace orv::friends
