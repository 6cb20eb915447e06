/*
 * Draws the box that shows who challenges us, with its two answer buttons. It repaints only when
 * the duel record differs from the copy drawn last; the buttons carry Btn tags for the shared
 * click system.
 */
#include "trade/duel_box.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/interaction.hpp"
#include "item_info/game_text.hpp"
#include "trade/components.hpp"
#include "trade/picture_button.hpp"
#include "trade_core/state.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"

namespace orv::trade {

void draw_duel_box(engine::World& world) {
  // Kept between runs of this system; empty at first, so the first run always draws.
  std::optional<Duel>& drawn = world.local<std::optional<Duel>>();
  const Duel& duel = world.resource<Duel>();
  if (drawn && *drawn == duel) return;
  drawn = duel;
  const auto* bold = world.get_resource<canvas::BoldFont>();
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, "duel_box");
  p.on_top = true;
  // Painting has already begun, so returning here leaves the box empty once the challenge is gone.
  if (!duel.challenge) return;
  // An invisible area the size of the whole pane that can be picked, gaps between pictures
  // included.
  p.commands.entity(p.fill({205, 70, 230, 222}, engine::Color::linear_rgba(0, 0, 0, 0), 40)).insert(engine::Pickable{});
  p.image("newui_msgbox_back.OZJ", {205, 72, 222, 212}, 40);
  p.image("newui_DuelWindow.OZT", {246, 85, 148, 138}, 41);
  p.image("newui_msgbox_top.OZT", {205, 70, 230, 67}, 42);
  // Seven strips of 15 fill 137 to 242, exactly from the end of the top piece to the start of the
  // bottom one.
  for (int i = 0; i < 7; ++i) p.image("newui_msgbox_middle.OZT", {205, 137.0f + 15.0f * static_cast<float>(i), 230, 15}, 42);
  p.image("newui_msgbox_bottom.OZT", {205, 242, 230, 50}, 42);
  p.text("[" + duel.challenge->second + "]", {205, 185, 230}, ui::rgb255(255, 255, 0), ui::Justify::Centre, 43);
  p.plain_text(std::string(item_info::game_text(910)), {205, 205, 230}, engine::colors::white, ui::Justify::Centre, 43);
  p.plain_text(std::string(item_info::game_text(911)), {205, 221, 230}, engine::colors::white, ui::Justify::Centre, 43);
  p.commands.entity(picture_button(p, "newui_button_ok.OZT", {235.5f, 242, 54, 30}, {0, 0, 54, 30}, 43)).insert(Btn::DuelOk);
  p.commands.entity(picture_button(p, "newui_button_cancel.OZT", {350.5f, 242, 54, 30}, {0, 0, 54, 30}, 43)).insert(Btn::DuelCancel);
}

}  // namespace orv::trade
