/*
 * Draws the saved-message tray above the bottom of the chat pane, redrawing only when its inputs
 * change. Each run compares the pane's rectangle, the five texts and the edited slot with a key
 * kept from the last drawing, and returns early when they match. Rows carry hits with their slot
 * number, which phone_chat_buttons turns into posting, changing or deleting. Layout is worked out
 * in pixels and multiplied by P into canvas units.
 */
#include "chatwin/phone/saved_tray.hpp"

#include "canvas/canvas.hpp"
#include "chat/macros.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/draw_helpers.hpp"
#include "chatwin/desktop/text_fit.hpp"
#include "chatwin/hit.hpp"
#include "chatwin/log_target.hpp"
#include "chatwin/phone/line_view.hpp"
#include "chatwin/phone/phone_buttons.hpp"
#include "chatwin/phone/phone_draw.hpp"
#include "chatwin/phone/palette.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "chatwin/phone/sheet_place.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "shell/switches.hpp"
#include "ui/panes.hpp"

#include <optional>

namespace orv::chatwin {
namespace {

const engine::Color kCountdownColour = engine::Color::srgb_u8(255, 160, 80);

// The inputs of the last drawing. Something new that affects the picture belongs here too, or its
// change stays undrawn until another field differs.
struct TrayKey {
  bool shown = false;
  std::array<float, 4> rect{};
  std::array<std::string, 5> texts;
  std::optional<std::size_t> editing;
};

}  // namespace

// Returns slot numbers, not positions, so hits still name the right macro when there are gaps:
// texts in 0, 2 and 6 with the range 0 to 5 give 0 and 2. A `to` past the end is cut to ten, and
// an empty range gives an empty list.
std::vector<std::size_t> saved_slots_shown(const std::array<std::string, 10>& slots, std::size_t from, std::size_t to) {
  std::vector<std::size_t> out;
  for (std::size_t i = from; i < to && i < slots.size(); ++i)
    if (!slots[i].empty()) out.push_back(i);
  return out;
}

void draw_saved_tray(engine::World& world) {
  if (!shell::switch_present("ORV_PHONE")) return;
  const auto* panes = world.get_resource<ui::Panes>();
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  const ChatWin& win = world.resource<ChatWin>();
  TrayKey& key = world.local<TrayKey>();
  // A row_mode other than 0 hides the tray without clearing saved_open, so it comes back once the
  // mode is 0 again.
  const bool wanted = rect && win.saved_open && win.row_mode == 0;
  if (!wanted) {
    if (!key.shown) return;
    key.shown = false;
    // Beginning the "chat_tray" drawing and adding nothing leaves it empty. `shown` is already
    // false, so later runs return before this.
    ui::Painter::begin(world, engine::text::kDefaultFont, "chat_tray");
    ORV_LOG(info, kLog, "chat: saved messages hidden");
    return;
  }
  const auto* macros = world.get_resource<chat::Macros>();
  TrayKey next{true, {rect->x0, rect->y0, rect->x1, rect->y1}, {}, win.editing_saved};
  // Without a Macros resource the slots stay empty and the tray shows its hint.
  std::array<std::string, 10> slots{};
  if (macros) {
    for (std::size_t i = 0; i < 10; ++i) slots[i] = macros->texts[i];
    for (std::size_t i = 0; i < 5; ++i) next.texts[i] = macros->texts[i];
  }
  if (key.shown && key.rect == next.rect && key.texts == next.texts && key.editing == next.editing) return;
  key = next;
  const float P = phone_units_per_pixel(world);
  const auto* boldfont = world.get_resource<canvas::BoldFont>();
  const engine::text::FontId bold = boldfont ? boldfont->font : engine::text::kDefaultFont;
  ui::Painter p = ui::Painter::begin(world, engine::text::kDefaultFont, "chat_tray");
  const std::vector<std::size_t> shown = saved_slots_shown(slots, 0, kMacrosShown);
  const float n = static_cast<float>(shown.size());
  const float L = rect->x0, R = rect->x1, B = rect->y1;
  const float x = L + 12.0f * P, width = R - L - 24.0f * P;
  // 40 pixels for the heading, 48 a row and 52 for the save button: three rows make 236. With no
  // rows, one row's height is still kept for the hint, making 140.
  const float H = (std::max(n, 1.0f) * 48.0f + 40.0f + 52.0f) * P;
  const float y = B - 72.0f * P - H;
  const engine::Entity tray = rounded(p, {x, y, width, H}, {kPhoneSheet, kPhoneBrass, 12.0f}, 13);
  // The tray's own body takes presses that fall between its buttons, and Inert gives them nothing
  // to do.
  p.commands.entity(tray).insert(engine::Button{}, hit(HitKind::Inert));
  phone_text(p, std::string(i18n::tr("chatwin.saved_messages")), {x + 16.0f * P, y + 12.0f * P, width - 32.0f * P, 16.0f * P}, 13.0f, P,
             kGold, bold, 16);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const std::size_t slot = shown[k];
    const float top = y + (40.0f + 48.0f * static_cast<float>(k)) * P;
    p.fill({x + 8.0f * P, top, width - 16.0f * P, 1.0f}, kPhoneRule, 15);
    // Fitting works in pixels, hence width / P. Emoji are replaced first so that the measured text
    // is the one drawn. The view from text() may point into the temporary Faced, which lives until
    // this whole statement ends.
    phone_text(p, fit_text_at(faces_from_emoji(slots[slot]).text(), width / P - 152.0f, 16.0f),
               {x + 16.0f * P, top + 14.4f * P, width - 152.0f * P, 20.0f * P}, 16.0f, P,
               win.editing_saved == slot ? kGold : kText, engine::text::kDefaultFont, 16);
    // Starts empty and is marked with its slot, so a countdown can be written into it without
    // redrawing the tray; the wait is therefore not part of TrayKey.
    const engine::Entity wait = phone_text(p, "", {x + width - 136.0f * P, top + 16.8f * P, 40.0f * P, 16.0f * P}, 12.0f, P,
                                           kCountdownColour, engine::text::kDefaultFont, 16, ui::Justify::Right);
    p.commands.entity(wait).insert(MacroWait{static_cast<std::uint8_t>(slot)});
    // The posting area stops 96 pixels from the right edge, before the change button at 92 and the
    // delete button at 48. Both are 44 wide, so the three areas don't overlap.
    hit_box(p, {x, top, width - 96.0f * P, 48.0f * P}, hit(HitKind::PostSaved, static_cast<std::int32_t>(slot)), 13);
    const float cx = x + width - 92.0f * P, dx = x + width - 48.0f * P, sy = top + 2.0f * P;
    turned_bar(p, cx + 22.0f * P, sy + 22.0f * P, 16.0f * P, 3.0f * P, -45.0f, kText, 16);
    hit_box(p, {cx, sy, 44.0f * P, 44.0f * P}, hit(HitKind::ChangeSaved, static_cast<std::int32_t>(slot)), 13);
    // Two bars at opposite angles cross on one centre to form the delete mark.
    turned_bar(p, dx + 22.0f * P, sy + 22.0f * P, 12.0f * P, 2.0f * P, 45.0f, kGrey, 16);
    turned_bar(p, dx + 22.0f * P, sy + 22.0f * P, 12.0f * P, 2.0f * P, -45.0f, kGrey, 16);
    hit_box(p, {dx, sy, 44.0f * P, 44.0f * P}, hit(HitKind::DeleteSaved, static_cast<std::int32_t>(slot)), 13);
  }
  if (shown.empty())
    phone_text(p, std::string(i18n::tr("chatwin.type_a_message_then_save")), {x + 16.0f * P, y + 55.0f * P, width - 32.0f * P, 18.0f * P},
               14.0f, P, kText, engine::text::kDefaultFont, 16);
  // With three rows the rows end at 184 pixels and the button spans 188 to 232 of 236, leaving 4
  // above and below.
  const ui::Rect save{x + 8.0f * P, y + H - 48.0f * P, width - 16.0f * P, 44.0f * P};
  const engine::Entity button = rounded(p, save, {kPhoneButton, kPhoneBrass, 12.0f}, 14);
  p.commands.entity(button).insert(Face{hit(HitKind::SaveTyped), kPhoneButton, kPhoneButtonPressed});
  phone_text(p, std::string(i18n::tr(win.editing_saved ? "chatwin.save_changes" : "chatwin.save_what_you_typed")),
             {save.x, save.y + 13.0f * P, save.w, 19.0f * P}, 16.0f, P, kText, engine::text::kDefaultFont, 16, ui::Justify::Centre);
  hit_box(p, save, hit(HitKind::SaveTyped), 13);
  ORV_LOG(info, kLog, "chat: saved messages shown ({} of {})", shown.size(), kMacrosShown);
}

}  // namespace orv::chatwin
