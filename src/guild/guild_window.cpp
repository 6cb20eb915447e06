/*
 * Draws the guild window and its three tabs from the Guild resource, and handles the G key and the
 * scrolling of the member list. The input systems change Guild and Panes but draw nothing
 * themselves; guild_windows compares the state with what it last showed and rebuilds all five
 * guild panes when something visible differs. It therefore has to run after them for a change to
 * show in the same frame. Rows and tabs are clear click areas that carry a Btn, whose value is the
 * index of the tab, member or ally.
 */
#include "guild/guild_window.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "guild/boxes.hpp"
#include "guild/guild_core.hpp"
#include "guild/master.hpp"
#include "guild/war.hpp"
#include "guild/widgets.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "menu/key_block.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/pane_redraw.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/window_env.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::guild {
namespace {

const engine::Color kTitleGreen = ui::rgb255(200, 255, 100);
const engine::Color kBody = ui::rgb255(230, 220, 200);
const engine::Color kListBack = ui::rgb255(21, 21, 21, 150);
const engine::Color kHeaderBand = ui::rgb255(59, 59, 59, 150);
const engine::Color kSelection = ui::rgb255(200, 200, 200, 230);
const engine::Color kRankedTint = ui::rgb255(200, 200, 200, 60);
const engine::Color kServer = ui::rgb255(255, 196, 0);
const engine::Color kNoticeHeader = ui::rgb255(255, 185, 1);

// Eighteen rows of 13 units run from y 123 to 357, where the list's backing ends. The scroll
// range, the thumb's place and the drawing loop all depend on this number.
constexpr std::size_t kRowsShown = 18;

// A role other than the three ranks gives an empty string, so a plain member's position column
// stays blank.
std::string role_text(std::uint8_t role) {
  const std::uint32_t text = role == kGuildMaster ? 1300 : role == kOfficerHigh ? 1301 : role == kOfficerLow ? 1302 : 0;
  return text ? item_info::game_text(text) : std::string();
}

// Fits a label into `room` units by the HUD's text scale, with the interface's text shadow.
void fit_label(ui::Painter& p, engine::Entity label, std::string_view text, float room) {
  // The scale can shrink a label but not enlarge it: a text 60 units wide with 48 units of room
  // gets 0.8, and one that fits is left alone.
  const float width = bold_width(text);
  if (width > room) p.commands.entity(label).insert(canvas::FontScale{room / width}, engine::TextShadow{});
}

// "Guild notice" loses its "Guild " and keeps the rest, capitalised: "Notice".
std::string notice_header(std::string text) {
  // A text without this prefix, such as one in another language, comes back unchanged. The first
  // letter is raised only when it is a plain a to z, so no multi-byte character is touched.
  constexpr std::string_view kPrefix = "Guild ";
  if (text.size() > 5 && text.starts_with(kPrefix)) {
    text.erase(0, kPrefix.size());
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  return text;
}

void guild_page(ui::Painter& p, const Guild& g, const GuildRecord& info, const canvas::Stats* stats, float x) {
  table_frame(p, {x + 70, 104, 49, 48}, 6);
  if (info.image) mark_image_node(p, *info.image, {x + 74, 106, 39, 39}, 7);
  table_frame(p, {x + 10, 159, 171, 70}, 6);
  const std::size_t n = g.roster.size();
  std::string count;
  if (g.hero_status == kGuildMaster) {
    const std::uint32_t level = stats ? stats->level : 0, command = stats ? stats->command : 0;
    // A tenth of the level, plus a tenth of command for class code 5, each rounded down by itself
    // and the sum capped at 80. Level 205 with command 155 gives 20 + 15 = 35 for that class and
    // 20 for another. Without stats the capacity shown is 0.
    const std::uint32_t capacity = std::min<std::uint32_t>(level / 10 + (stats && stats->class_code == 5 ? command / 10 : 0), 80);
    count = item_info::game_text_fmt(1362, {static_cast<std::int64_t>(n), static_cast<std::int64_t>(capacity)});
  } else {
    count = item_info::game_text_fmt(1310, {static_cast<std::int64_t>(n)});
  }
  const std::string lines[4] = {
      item_info::game_text(1332) + " :", item_info::game_text_fmt(1256, {static_cast<std::int64_t>(g.score)}), count,
      item_info::game_text(1321) + " : " + (g.rival.empty() ? item_info::game_text(1361) : g.rival)};
  for (std::size_t k = 0; k < 4; ++k)
    p.text(lines[k], {x + 22, 169 + 13.0f * static_cast<float>(k), 150}, engine::colors::white, ui::Justify::Left, 7);
  p.fill({x + 11, 260, 165, 84}, engine::colors::black, 6);
  table_frame(p, {x + 10, 260, 171, 88}, 7);
  p.image("newui_guild_tab03.OZT", {x + 11, 237, 63, 25}, 8);
  const std::string header = notice_header(item_info::game_text(1323));
  fit_label(p, p.plain_label(header, {x - 18, 249, 120}, kNoticeHeader, ui::Justify::Centre, 9), header, 48);
  // The newest notices are at the end of the list, so the oldest are skipped when there are too
  // many. With three more than fit, first is 3, and subtracting it from k puts the fourth notice
  // on the top line.
  const std::size_t first = g.notices.size() > kNoticesShown ? g.notices.size() - kNoticesShown : 0;
  for (std::size_t k = first; k < g.notices.size(); ++k)
    p.text(g.notices[k], {x + 15, 264 + 13.0f * static_cast<float>(k - first), 150}, kBody, ui::Justify::Left, 8);
  p.image("newui_scrollbar_up.OZT", {x + 167, 262, 7, 3}, 8);
  p.image("newui_scrollbar_m.OZT", {x + 167, 265, 7, 73}, 8);
  p.image("newui_scrollbar_down.OZT", {x + 167, 338, 7, 3}, 8);
  p.image("newui_scroll_on.OZT", {x + 163, 262, 15, 30}, 9);
  // The master and the other members get the same Out button under different texts.
  guild_button(p, item_info::game_text(g.hero_status == kGuildMaster ? 188 : 189), {x + 100, 350, 64}, {Btn::Kind::Out});
}

void member_list(ui::Painter& p, const Guild& g, float x) {
  p.fill({x + 12, 125, 165, 232}, kListBack, 6);
  p.fill({x + 12, 105, 165, 20}, kHeaderBand, 6);
  table_frame(p, {x + 8, 105, 174, 256}, 7);
  p.text(item_info::game_text(1389), {x + 24, 112, 50}, engine::colors::white, ui::Justify::Left, 8);
  p.text(item_info::game_text(1307), {x + 89, 112, 50}, engine::colors::white, ui::Justify::Left, 8);
  p.text(item_info::game_text(1022), {x + 126, 112, 50}, engine::colors::white, ui::Justify::Left, 8);
  const std::size_t n = g.roster.size();
  for (std::size_t j = 0; j < kRowsShown; ++j) {
    // r is the place in the whole roster, not on the screen. With first_row at 5 the third row
    // drawn is member 7, and that same number is compared with the selection and carried by the
    // click, so both stay right after scrolling.
    const std::size_t r = g.first_row + j;
    if (r >= n) break;
    const RosterMember& m = g.roster[r];
    const float y = 126 + 13.0f * static_cast<float>(j);
    const bool selected = g.selected_member == r;
    // Selection wins over the rank tint, and its light band is why the text turns black.
    if (selected) p.fill({x + 13, y - 3, 155, 13}, kSelection, 8);
    else if (m.role != 0) p.fill({x + 13, y - 3, 155, 13}, kRankedTint, 8);
    const engine::Color text = selected ? engine::colors::black : kBody;
    p.text(m.name, {x + 21, y, 60}, text, ui::Justify::Left, 9);
    p.text(role_text(m.role), {x + 66, y, 70}, text, ui::Justify::Centre, 9);
    // Servers are stored from 0 and shown from 1. The column stays blank for a member who is
    // offline.
    if (m.online) p.text(fmt::format("{}", m.server + 1), {x + 143, y, 20}, kServer, ui::Justify::Left, 9);
    guild_click_area(p, {x + 13, y - 3, 155, 13}, {Btn::Kind::Row, static_cast<std::uint32_t>(r)});
  }
  // The thumb's place from 0 to 1, where n - kRowsShown is the greatest first row. With 30 members
  // and first_row 6 it is 6 / 12 = 0.5. The test keeps the unsigned subtraction from wrapping and
  // the division away from zero when the whole roster fits.
  const float page = n >= kRowsShown + 1 ? static_cast<float>(g.first_row) / static_cast<float>(n - kRowsShown) : 0.0f;
  p.scrollbar(kGuildPane, {x + 170, 125, 230}, 8, page);
  if (g.hero_status == kGuildMaster) {
    guild_button(p, item_info::game_text(1307), {x + 3, 360, 64}, {Btn::Kind::Position});
    guild_button(p, item_info::game_text(1308), {x + 64, 360, 64}, {Btn::Kind::Dissolve});
    guild_button(p, item_info::game_text(1309), {x + 125, 360, 64}, {Btn::Kind::Release});
  }
}

void alliance_list(ui::Painter& p, const Guild& g, const GuildRecord& info, float x) {
  // Our record's alliance field decides here, not the list in g.alliance. When it is empty the tab
  // shows eleven lines of text, 1257 to 1267, with wider gaps in kYs setting the paragraphs apart.
  if (info.alliance.empty()) {
    constexpr float kYs[11] = {106, 121, 136, 151, 166, 191, 206, 221, 241, 256, 271};
    for (std::uint32_t k = 0; k < 11; ++k)
      p.text(item_info::game_text(1257 + k), {x + 25, kYs[k], 160}, engine::colors::white, ui::Justify::Left, 7);
    return;
  }
  p.fill({x + 12, 125, 165, 85}, kListBack, 6);
  p.fill({x + 12, 110, 165, 15}, kHeaderBand, 6);
  table_frame(p, {x + 10, 109, 171, 106}, 7);
  p.text(item_info::game_text(182), {x + 34, 115, 50}, engine::colors::white, ui::Justify::Left, 8);
  p.text(item_info::game_text(1330), {x + 140, 115, 50}, engine::colors::white, ui::Justify::Left, 8);
  // Six rows fill the backing, from y 130 to 208; further entries are not drawn. The entries are
  // not scrolled, so the row number is also the index in g.alliance.
  for (std::size_t i = 0; i < g.alliance.size() && i < 6; ++i) {
    const AllianceEntry& a = g.alliance[i];
    const float y = 133 + 13.0f * static_cast<float>(i);
    const bool selected = g.selected_ally == i;
    if (selected) p.fill({x + 13, y - 3, 160, 13}, kSelection, 8);
    const engine::Color text = selected ? engine::colors::black : kBody;
    if (a.image) mark_image_node(p, *a.image, {x + 19, y, 8, 8}, 9);
    p.text(a.name, {x + 31, y, 80}, text, ui::Justify::Left, 9);
    p.text(fmt::format("{}", a.members), {x + 117, y, 40}, text, ui::Justify::Right, 9);
    guild_click_area(p, {x + 13, y - 3, 160, 13}, {Btn::Kind::AllyRow, static_cast<std::uint32_t>(i)});
  }
  guild_button(p, item_info::game_text(1422), {x + 30, 230, 64}, {Btn::Kind::AllyKick});
  guild_button(p, item_info::game_text(1324), {x + 100, 230, 64}, {Btn::Kind::AllyLeave});
}

}  // namespace

void draw_guild_pane(ui::Painter& p, engine::World& world) {
  const auto at = world.resource<ui::Panes>().rect_of(kGuildPane);
  // Without a rectangle there is nothing to draw. With one, its left edge alone is used, because
  // the y values below are fixed.
  if (!at) return;
  const float x = at->x0;
  const Guild& g = world.resource<Guild>();
  p.panel_back({x, 0, 190, 429}, item_info::game_text(180), std::nullopt);
  // The window's area takes the pointer, so a click on it never reaches the world.
  p.commands.entity(p.fill({x, 0, 190, 429}, engine::colors::transparent, 5)).insert(engine::Pickable{true, false});
  exit_button(p, x, kGuildPane);
  // A player without a guild and one whose guild record has not come yet get the same three lines.
  // Both leave before the tab strip, so there is no tab to click and the tab functions can rely on
  // a record.
  const GuildRecord* info = own_guild_info(g);
  if (!info) {
    for (std::uint32_t k = 0; k < 3; ++k)
      p.text(item_info::game_text(185 + k), {x + 25, 46 + 15.0f * static_cast<float>(k), 160}, engine::colors::white,
             ui::Justify::Left, 6);
    return;
  }
  p.text(i18n::fill_placeholders(i18n::tr("guild.name_score_score"), {{"name", info->name}, {"score", fmt::format("{}", g.score)}}),
         {x + 35, 48, 120}, kTitleGreen, ui::Justify::Centre, 6);
  p.image("newui_guild_tab01.OZT", {x + 12, 68, 166, 22}, 6);
  // The highlighted piece is laid over the strip one tab width, 56 units, further right for each
  // tab: tab 1 puts it at x + 68.
  p.image("newui_guild_tab02.OZT", {x + 12 + 56.0f * static_cast<float>(g.tab), 68, 56, 22}, 7);
  constexpr std::uint32_t kTabTexts[3] = {180, 1330, 1352};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::string label = item_info::game_text(kTabTexts[i]);
    const float tx = x + 13 + 56.0f * static_cast<float>(i);
    fit_label(p, p.text(label, {tx, 76, 56}, engine::colors::white, ui::Justify::Centre, 8), label, 52);
    guild_click_area(p, {x + 12 + 56.0f * static_cast<float>(i), 68, 56, 22}, {Btn::Kind::Tab, i});
  }
  if (g.tab == 0) guild_page(p, g, *info, world.get_resource<canvas::Stats>(), x);
  else if (g.tab == 1) member_list(p, g, x);
  else alliance_list(p, g, *info, x);
}

void guild_windows(engine::World& world) {
  const std::uint8_t step = world.resource<Maker>().step;
  // Empty until the first run, which for that reason always draws.
  std::optional<std::uint8_t>& last_step = world.local<std::optional<std::uint8_t>>();
  const bool moved = ui::panes_moved(world, {kMasterPane, kGuildPane, kCodePane, kRankPane, kScorePane},
                                     world.local<ui::DrawnPanes>());
  // The guild's record also changes with the players in view and the request clock, which no
  // window shows: what they show decides.
  bool shown_changed = false;
  if (world.resource_changed<Guild>()) {
    // The comparison works on a copy without the two fields that no window shows. If a window
    // comes to show one of them, it must no longer be cleared here, or its changes would not cause
    // a redraw. The copy is made only in frames where Guild counts as changed.
    Guild now = world.resource<Guild>();
    now.members.clear();
    now.asked.clear();
    std::optional<Guild>& shown = world.local<std::optional<Guild>>();
    shown_changed = shown != now;
    if (shown_changed) shown = std::move(now);
  }
  const bool redraw = !last_step || *last_step != step || moved || shown_changed;
  last_step = step;
  if (!redraw) return;
  const auto* bold = world.get_resource<canvas::BoldFont>();
  const engine::text::FontId font = bold ? bold->font : engine::text::kDefaultFont;
  {
    // Each block ends its painter before the next pane's begins. A redraw goes through all five
    // panes, including closed ones; the master and guild drawing functions return early when their
    // pane has no rectangle.
    ui::Painter p = ui::Painter::begin(world, font, kMasterPane);
    draw_master_pane(p, world);
  }
  {
    ui::Painter p = ui::Painter::begin(world, font, kGuildPane);
    draw_guild_pane(p, world);
  }
  {
    ui::Painter p = ui::Painter::begin(world, font, kCodePane);
    p.on_top = true;
    draw_code_box(p, world);
  }
  {
    ui::Painter p = ui::Painter::begin(world, font, kRankPane);
    p.on_top = true;
    draw_rank_box(p, world);
  }
  {
    ui::Painter p = ui::Painter::begin(world, font, kScorePane);
    draw_score_box(p, world);
  }
}

void guild_key(engine::World& world) {
  bool& was_open = world.local<bool>();
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  // Held hot keys block the key press alone. The check for an opening below still runs, so a
  // window opened by other code is noticed too.
  const bool free = !menu::hot_keys_held(world);
  if (free && keys && keys->just_pressed(engine::KeyCode::KeyG)) {
    ui::Panes& panes = world.resource_mut<ui::Panes>();
    panes.toggle_right(kGuildPane);
  }
  const auto* panes = world.get_resource<ui::Panes>();
  const bool open = panes && panes->is_open(kGuildPane);
  if (open && !was_open) {
    // However it opened: the member list, from the top, asked for afresh.
    Guild& g = world.resource_mut<Guild>();
    g.tab = 1;
    // The selection is an index, which could mean a different member once the new roster arrives.
    g.selected_member.reset();
    g.first_row = 0;
    g.alliance_asked = false;
    send_guild_packet(world, members_request());
  }
  was_open = open;
}

void scroll_member_list(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const auto at = panes ? panes->rect_of(kGuildPane) : std::nullopt;
  const Guild& g = world.resource<Guild>();
  const std::size_t n = g.roster.size();
  // The greatest first row that still fills the list: 30 members give 12, and 18 or fewer give 0,
  // which pins the list to its top.
  const std::uint32_t most = n > kRowsShown ? static_cast<std::uint32_t>(n - kRowsShown) : 0;
  std::optional<float> page;
  // Several drags may arrive in one frame; the last one for this pane counts.
  for (const ui::ScrollTo& s : world.read<ui::ScrollTo>())
    if (s.name == kGuildPane) page = s.page;
  if (page && g.tab == 1) {
    // The reverse of the thumb's place worked out in member_list: page 0.5 with most at 12 gives
    // row 6.
    const auto row = static_cast<std::uint32_t>(std::lround(*page * static_cast<float>(most)));
    // Guild is taken for writing only when the row really moves, so a drag within one row does not
    // mark it as changed. g refers to the resource itself, so the wheel code below starts from
    // this new row.
    if (row != g.first_row) world.resource_mut<Guild>().first_row = row;
  }
  int s = 0;
  // Each wheel event moves one row whatever its size, and opposite events in a frame cancel out.
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) s += w.y >= 0.0f ? 1 : -1;
  if (s == 0 || !at || g.tab != 1) return;
  const auto point = ui::pointer_canvas_pos(world);
  // The wheel counts from the pane's left edge rightwards and above y 360, where the row of
  // buttons starts.
  if (!point || point->y >= 360.0f || point->x < at->x0) return;
  // Worked out in signed numbers so that it can pass below zero before the clamp: first_row 1 less
  // 3 is -2, which becomes 0.
  const std::int64_t row = std::clamp<std::int64_t>(static_cast<std::int64_t>(g.first_row) - s, 0, most);
  if (static_cast<std::uint32_t>(row) != g.first_row) world.resource_mut<Guild>().first_row = static_cast<std::uint32_t>(row);
}

}  // namespace orv::guild
