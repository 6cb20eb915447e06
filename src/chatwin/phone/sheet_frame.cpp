/*
 * Spawns the phone sheet's parts through the painter, measured in pixels from the pane's edges and
 * turned into canvas units, then tags the entities for the code that works on them later. Face and
 * hit tags tie a part to a press, SearchPart and RowPart mark groups that are shown or hidden
 * together, and Ride tells move_chat_sheet how a part shifts when the typing row rises. Parts that
 * share a place are told apart by depth: the search row is painted at 12 to 14, over the header's
 * 8. Nothing is kept here between draws.
 */
#include "chatwin/phone/sheet_frame.hpp"

#include "canvas/canvas.hpp"
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/draw_helpers.hpp"
#include "chatwin/hit.hpp"
#include "chatwin/input/hints.hpp"
#include "chatwin/lines/post_targets.hpp"
#include "chatwin/phone/phone_draw.hpp"
#include "chatwin/phone/palette.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "engine/core/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "phone/phone.hpp"

#include <algorithm>

namespace orv::chatwin {
namespace {

// A corner radius far above half the height of the boxes that use it (22 px for a 44 px button),
// so their ends come out fully round.
constexpr float kRound = 1000.0f;

// Adds components to an entity that a painter call has already spawned. The insert goes through
// the painter's command queue, like the rest of the draw.
template <class... C>
void mark(ui::Painter& p, engine::Entity e, C&&... components) {
  p.commands.entity(e).insert(std::forward<C>(components)...);
}

}  // namespace

// Texts that change while the sheet stands (counter, note) are drawn empty and tagged, so they can
// be filled in later without drawing the frame again.
void draw_sheet_frame(ui::Painter& p, const canvas::Virt& pane, float P, bool upright, engine::text::FontId bold) {
  const float L = pane.x0, T = pane.y0, R = pane.x1, Bm = pane.y1, w = pane.width(), h = pane.height();
  const auto px = [P](float v) { return v * P; };
  const engine::text::FontId plain = engine::text::kDefaultFont;
  // The sheet's two fields type at 16 px, not at the toolkit's canvas size.
  const canvas::FontScale field_text{px(16.0f) / ui::kTextSize};

  // Drawn first: the spots drawn after it at its depth lie over it (equal depths keep the order
  // they were drawn in).
  const engine::Entity whole = p.fill({L, T, w, h}, engine::colors::transparent, 4);
  // An inert button over the whole sheet, so a press between the real spots still lands on the
  // sheet.
  mark(p, whole, engine::Button{}, hit(HitKind::Inert));
  rounded(p, {L, T, w, h}, {kPhoneSheet, kPhoneBrass, 0.0f}, 3,
          engine::BorderRadius{engine::Val::px(0), engine::Val::px(0), engine::Val::px(12), engine::Val::px(12)});
  // The 120 px are the 56 px header and the 64 px typing row, so a sheet of 600 px leaves a list
  // of 480 px. The full height also goes into Ride as its base, from which move_chat_sheet works
  // out the shortened panel.
  const float list_h = std::max(0.0f, h - px(120));
  mark(p, p.fill({L, T + px(56), w, list_h}, kPhoneListBack, 4), Ride{3, list_h});

  // The close cross and the search button.
  const engine::Entity close = rounded(p, {R - px(48), T + px(8), px(40), px(40)}, {engine::colors::transparent, std::nullopt, kRound}, 8);
  mark(p, close, Face{hit(HitKind::CloseView), engine::colors::transparent, kPhoneButtonPressed});
  // Both bars are centred on the middle of the 40 px button (R - 48 + 20 = R - 28) and turned
  // opposite ways to make the cross.
  turned_bar(p, R - px(28), T + px(28), px(14), px(2), 45.0f, kText, 8);
  turned_bar(p, R - px(28), T + px(28), px(14), px(2), -45.0f, kText, 8);
  hit_box(p, {R - px(56), T, px(56), px(56)}, hit(HitKind::CloseView), -1);
  const engine::Entity search = rounded(p, {R - px(98), T + px(8), px(40), px(40)}, {kPhoneButton, std::nullopt, kRound}, 8);
  mark(p, search, Face{hit(HitKind::OpenSearch), kPhoneButton, kPhoneButtonPressed});
  // The rings are filled with what lies under them (a border over a clear fill is not drawn),
  // this one tinted with its button.
  const engine::Entity ring = rounded(p, {R - px(86), T + px(20), px(13), px(13)}, {kPhoneButton, kText, kRound}, 8);
  mark(p, ring, Face{hit(HitKind::OpenSearch), kPhoneButton, kPhoneButtonPressed});
  turned_bar(p, R - px(76), T + px(34), px(8), px(2), 45.0f, kText, 8);
  // This press area ends at R - 56, just where the close cross's area begins, so the two never
  // overlap.
  hit_box(p, {R - px(100), T, px(44), px(56)}, hit(HitKind::OpenSearch), -1);

  // The search row, shown while a search is open.
  const auto search_part = [&](engine::Entity e) { mark(p, e, SearchPart{}, engine::Visibility::Hidden); };
  search_part(p.fill({L, T, w, px(55)}, kPhoneBand, 12));
  // The header's strip and buttons stay in place under the open search row; this inert spot covers
  // the row's full width above them.
  const engine::Entity row_spot = p.fill({L, T, w, px(56)}, engine::colors::transparent, 12);
  mark(p, row_spot, engine::Button{}, hit(HitKind::Inert));
  search_part(row_spot);
  search_part(rounded(p, {L + px(12), T + px(10), w - px(192), px(36)}, {kPhoneListBack, kPhoneRule, kRound}, 13));
  search_part(rounded(p, {L + px(22), T + px(21.5f), px(13), px(13)}, {kPhoneListBack, kGrey, kRound}, 14));
  const engine::Entity find = p.field_box(kFindField, {L + px(46), T + px(10), w - px(236), px(36)}, 30, false, 14);
  mark(p, find, field_text);
  search_part(find);
  const engine::Entity hint = phone_text(p, std::string(i18n::tr("chatwin.search")), {L + px(46), T + px(18.4f), w - px(236), px(20)}, 16.0f,
                                         P, kGrey, plain, 14);
  mark(p, hint, FindHint{});
  search_part(hint);
  const engine::Entity chip = rounded(p, {R - px(172), T + px(10), px(112), px(36)}, {kPhoneButton, kPhoneRule, kRound}, 13);
  mark(p, chip, Face{hit(HitKind::SearchScope), kPhoneButton, kPhoneButtonPressed});
  search_part(chip);
  const engine::Entity scope = phone_text(p, std::string(i18n::tr("chatwin.this_view")), {R - px(172), T + px(19), px(112), px(18)}, 14.0f,
                                          P, kText, plain, 14, ui::Justify::Centre);
  mark(p, scope, FindScope{});
  search_part(scope);
  search_part(hit_box(p, {R - px(172), T + px(10), px(112), px(36)}, hit(HitKind::SearchScope), 10));
  // The same cross in the same place as the sheet's own, but deeper in the stack and with
  // CloseSearch behind it: while a search is open, a press here ends the search and not the view.
  search_part(turned_bar(p, R - px(28), T + px(28), px(14), px(2), 45.0f, kText, 14));
  search_part(turned_bar(p, R - px(28), T + px(28), px(14), px(2), -45.0f, kText, 14));
  search_part(hit_box(p, {R - px(56), T, px(56), px(56)}, hit(HitKind::CloseSearch), 10));

  // The typing row.
  const float F = Bm - px(64);
  // The kind groups the parts that show together: 0 the band and its rule, 1 the typing controls,
  // 2 the level note, 3 the read-only note. Kinds 1 to 3 are drawn over the same spot, so only one
  // of them should show at a time. Ride kind 2 lifts them all with the row.
  const auto row = [&](engine::Entity e, std::uint8_t kind) { mark(p, e, RowPart{kind}, Ride{2, 0.0f}); };
  // Upright, the band reaches 640 px below the sheet's bottom edge (704 - 64), so that when the
  // row is lifted the space under it is still covered.
  row(p.fill({L, F, w, upright ? px(704) : px(64)}, kPhoneBand, 4), 0);
  row(p.fill({L, F, w, 1.0f}, kPhoneRule, 5), 0);
  const engine::Entity saved = rounded(p, {L + px(12), F + px(10), px(44), px(44)}, {kPhoneButton, std::nullopt, kRound}, 5);
  mark(p, saved, Face{hit(HitKind::Saved), kPhoneButton, kPhoneButtonPressed});
  row(saved, 1);
  // The middle bar is centred on the 44 px button: 21 px plus half of its 2 px height is 22.
  for (float dy : {15.0f, 21.0f, 27.0f}) row(p.fill({L + px(24), F + px(10) + px(dy), px(20), px(2)}, kText, 6), 1);
  row(hit_box(p, {L + px(12), F + px(10), px(44), px(44)}, hit(HitKind::Saved), 3), 1);
  row(rounded(p, {L + px(64), F + px(10), w - px(156), px(44)}, {kPhoneListBack, kPhoneRule, kRound}, 5), 1);
  const engine::Entity line = p.field_box(kLineField, {L + px(80), F + px(10), w - px(188), px(44)}, 60, false, 6);
  mark(p, line, LineField{}, field_text);
  p.commands.entity(line).insert(phone::Line{});
  row(line, 1);
  const engine::Entity placeholder =
      phone_text(p, std::string(i18n::tr("chatwin.message")), {L + px(80), F + px(22), w - px(188), px(20)}, 16.0f, P, kGrey, plain, 6);
  mark(p, placeholder, Placeholder{});
  row(placeholder, 1);
  const engine::Entity send = rounded(p, {R - px(84), F + px(10), px(72), px(44)}, {kPhonePill, std::nullopt, kRound}, 5);
  mark(p, send, Face{hit(HitKind::Send), kPhonePill, kPhoneBrass});
  row(send, 1);
  row(phone_text(p, std::string(i18n::tr("chatwin.send")), {R - px(84), F + px(22), px(72), px(20)}, 16.0f, P, kPhonePillText, bold, 6,
                 ui::Justify::Centre),
      1);
  row(hit_box(p, {R - px(88), F, px(88), px(64)}, hit(HitKind::Send), 3), 1);
  // Its right edge, R - 108, is also the input box's right edge.
  const engine::Entity counter = phone_text(p, "", {R - px(204), F + px(24.2f), px(96), px(15.6f)}, 13.0f, P, kGrey, plain, 8, ui::Justify::Right);
  mark(p, counter, Counter{});
  row(counter, 1);
  row(rounded(p, {L + px(12), F + px(10), w - px(24), px(44)}, {kPhoneSheet, kPhoneRule, kRound}, 5), 2);
  row(phone_text(p, i18n::fill_placeholders(i18n::tr("chatwin.you_can_post_in_global"), {{"POST_LEVEL", kPostLevel}}),
                 {L + px(12), F + px(23), w - px(24), px(18)}, 14.0f, P, kGrey, plain, 6, ui::Justify::Centre),
      2);
  row(phone_text(p, std::string(i18n::tr("chatwin.only_the_server_posts_here")), {L, F + px(23), w, px(18)}, 14.0f, P, kGrey, plain, 6,
                 ui::Justify::Centre),
      3);

  // The note over the typing row.
  const float nw = std::min(px(320), w - px(24));
  const engine::Entity note_box = rounded(p, {L + (w - nw) / 2, T + px(68), nw, px(36)}, {kPhoneBand, kPhoneBrass, kRound}, 14);
  mark(p, note_box, Note{}, engine::Visibility::Hidden);
  const engine::Entity note = phone_text(p, "", {L + (w - nw) / 2 + px(12), T + px(77), nw - px(24), px(18)}, 14.0f, P, kText, plain, 16,
                                         ui::Justify::Centre);
  // Box and text share Note, so they can be shown and hidden as one; NoteText picks out the entity
  // whose words change.
  mark(p, note, Note{}, NoteText{}, engine::Visibility::Hidden);
}

}  // namespace orv::chatwin
