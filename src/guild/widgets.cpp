/*
 * Draws the shared pieces of the guild windows through the Painter, from fixed art and
 * coordinates. Behaviour is attached as components on the drawn entity: a Btn tells which button
 * it is, and Close names the pane to shut.
 */
#include "guild/widgets.hpp"

#include "canvas/text_metrics.hpp"
#include "engine/ui/interaction.hpp"
#include "ui/components.hpp"

namespace orv::guild {

engine::Entity guild_button(ui::Painter& p, std::string_view label, ui::At at, Btn btn, std::int32_t z) {
  const engine::Entity e = p.text_button(label, at, z);
  p.commands.entity(e).insert(btn);
  return e;
}

engine::Entity guild_click_area(ui::Painter& p, ui::Rect rect, Btn btn) {
  const engine::Entity e = p.fill(rect, engine::colors::transparent, 9);
  p.commands.entity(e).insert(engine::Button{}, btn);
  // Row and AllyRow only select a line, so they go without Clicks.
  if (btn.kind != Btn::Kind::Row && btn.kind != Btn::Kind::AllyRow) p.commands.entity(e).insert(ui::Clicks{});
  return e;
}

void exit_button(ui::Painter& p, float x, std::string_view pane) {
  const engine::Entity close = p.picture_button("newui_exit_00.OZT", {x + 13, 392, 36, 29}, std::nullopt, 7);
  p.commands.entity(close).insert(ui::Close{pane});
}

// The edges fill what the corners leave: a 100 x 60 box gets edges 72 long across and 32 down.
// Width and height must therefore be at least 28, or the edge sizes turn negative.
void table_frame(ui::Painter& p, ui::Rect r, std::int32_t z) {
  p.image("newui_item_table01(L).OZT", {r.x, r.y, 14, 14}, z);
  p.image("newui_item_table01(R).OZT", {r.x + r.w - 14, r.y, 14, 14}, z);
  p.image("newui_item_table02(L).OZT", {r.x, r.y + r.h - 14, 14, 14}, z);
  p.image("newui_item_table02(R).OZT", {r.x + r.w - 14, r.y + r.h - 14, 14, 14}, z);
  p.image_stretched("newui_item_table03(Up).OZT", {r.x + 14, r.y, r.w - 28, 14}, z);
  p.image_stretched("newui_item_table03(Dw).OZT", {r.x + 14, r.y + r.h - 14, r.w - 28, 14}, z);
  p.image_stretched("newui_item_table03(L).OZT", {r.x, r.y + 14, 14, r.h - 28}, z);
  p.image_stretched("newui_item_table03(R).OZT", {r.x + r.w - 14, r.y + 14, 14, r.h - 28}, z);
}

// With n = 2 the middle rows lie at 167 and 182, and the bottom starts at 197, which is also the
// result. The back sits one layer lower and grows by the same 15 per row.
float msgbox_frame(ui::Painter& p, int n) {
  const float rows = static_cast<float>(n);
  p.image("newui_msgbox_back.OZJ", {205, 102, 222, 107 + 15 * rows}, 40);
  p.image("newui_msgbox_top.OZT", {205, 100, 230, 67}, 41);
  for (int i = 0; i < n; ++i) p.image("newui_msgbox_middle.OZT", {205, 167 + 15.0f * static_cast<float>(i), 230, 15}, 41);
  p.image("newui_msgbox_bottom.OZT", {205, 167 + 15 * rows, 230, 50}, 41);
  return 167 + 15 * rows;
}

float bold_width(std::string_view text) { return canvas::text_width(text, canvas::WrapFont::Bold); }

}  // namespace orv::guild
