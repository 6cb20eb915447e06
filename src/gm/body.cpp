// The console body: the tab strip, the shown tab and the status line, drawn anew whenever the
// console changed, the panes moved, or once a second on the Players tab.
#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "gm/command_line.hpp"
#include "gm/command_table.hpp"
#include "gm/fit_text.hpp"
#include "gm/item_maker.hpp"
#include "gm/systems.hpp"
#include "gm/who.hpp"
#include "gm/widgets.hpp"
#include "hud/bar/bar_readouts.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/game_text.hpp"
#include "items/item_def.hpp"
#include "shell/text.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace orv::gm {
namespace {

// Draws the console pane and attaches to each clickable area the act that a press will raise.
// draw_console_body decides whether a redraw is due, gathers the state into a BodyInput and the
// pane's edges into a Geometry, then draws the tab strip, one tab and the status. The tab
// functions read the console but do not change it; a click comes back as an act and is carried out
// in acts.cpp. Positions are fixed offsets from the pane's corner, and the wheel areas and visible
// row counts in acts.cpp repeat some of them, so both must change together.
struct Geometry {
  float x0, y0, w, bottom;
};

// Holds references, so it must not outlive the draw call that built it. The fields pointer may be
// null, in which case field() gives an empty string for any key.
struct BodyInput {
  engine::World& world;
  const Console& console;
  const ui::Fields* fields;
  const canvas::Stats& hero;
  float now;
  std::string field(std::string_view key) const { return fields ? std::string(fields->get(kPane, key)) : std::string(); }
};

// Indexed by a player's pk_level, with levels above 6 sharing the last colour.
constexpr engine::Color kPkColours[7] = {rgb(150, 255, 240), rgb(100, 120, 255), rgb(140, 180, 255), rgb(200, 220, 255),
                                         rgb(255, 150, 60),  rgb(255, 80, 30),   rgb(255, 0, 0)};

// Draws the bar and makes its two arrows clickable. Here step is the number of rows per click and
// list is the index into console.scroll that the act will move.
void scroll_arrows(ui::Painter& p, float x, float y, float h, float visible, float total, float first, std::int32_t step, std::uint32_t list) {
  const ui::ScrollArrows arrows = ui::draw_win_scrollbar(p, {x, y, h}, visible, total, first, 12);
  click_area(p, arrows.up, act::Scroll{-step, list});
  click_area(p, arrows.down, act::Scroll{step, list});
}

void draw_players_tab(ui::Painter& p, const BodyInput& in, const Geometry& g) {
  const Console& c = in.console;
  const float x0 = g.x0, y0 = g.y0, w = g.w;
  // Holds pointers into c.players, which is sound because the console is const for the whole draw.
  std::vector<const PlayerRow*> shown;
  for (const PlayerRow& r : c.players)
    if (player_matches_filter(r, c.filter)) shown.push_back(&r);
  // These counts cover the players before filtering; only the "shown" number follows the filter.
  // With 20 players, 2 of them GM and 5 AI, the line says 13 real.
  const auto gm = std::ranges::count_if(c.players, [](const PlayerRow& r) { return r.kind == PlayerKind::Gm; });
  const auto ai = std::ranges::count_if(c.players, [](const PlayerRow& r) { return r.kind == PlayerKind::Ai; });
  const auto total = static_cast<std::ptrdiff_t>(c.players.size());
  draw_act_button(p, "Refresh", {x0 + 168, y0 + 44, 50, 14}, act::Refresh{});
  std::string counts;
  // A question under way hides the previous answer's counts. Without one, the counts need both an
  // answer time and server_patched set to true; if it is false or not yet known the line stays
  // blank.
  if (c.who_asked_at) counts = "Asking the server ...";
  else if (c.who_done_at && c.server_patched == true)
    counts = fmt::format("{} online on server {}: {} GM, {} real, {} AI ({} shown, {:.0f} s ago)", total, c.server_number, gm,
                         total - gm - ai, ai, shown.size(), std::max(0.0f, in.now - *c.who_done_at));
  small_text(p, counts, x0 + 224, y0 + 44, w - 246, kLabelColour);
  p.fill({x0 + 8, y0 + 64, w - 30, 16}, kOtherFill, 13);
  p.fill({x0 + 8, y0 + 80, w - 30, 1}, kSeparator, 14);
  // Each title comes with its offset from the list's left edge. The cells and colours built per
  // row follow this order and number of columns.
  constexpr std::pair<std::string_view, float> kColumns[] = {{"Name", 0},   {"Account", 92}, {"Lv", 174}, {"Class", 206},
                                                             {"Map", 306},  {"X Y", 420},    {"Kind", 476}};
  for (auto [title, off] : kColumns) small_label(p, title, x0 + 8 + off + 4, y0 + 64 + 2, 80, kLabelColour);
  // The stored scroll can lie past the end when a new answer brings fewer players. Scroll 30 with
  // 12 rows starts at row 11, so something is still shown; the empty case is split off because
  // size() - 1 would wrap.
  const std::size_t first = shown.empty() ? 0 : std::min<std::size_t>(c.scroll[0], shown.size() - 1);
  for (std::size_t k = 0; k < 15 && first + k < shown.size(); ++k) {
    const PlayerRow& r = *shown[first + k];
    const float top = y0 + 82 + 13.0f * static_cast<float>(k);
    // The match is by name, not by row, so the mark stays on the player when the list is filtered
    // or fetched again.
    if (c.picked && *c.picked == r.name) p.fill({x0 + 8, top, w - 30, 13}, kSelected, 13);
    // The PK level sets the name's colour first; the next two lines replace it for GM and AI
    // players and colour the Kind cell to match.
    engine::Color name_colour = kPkColours[std::min<std::uint8_t>(r.pk_level, 6)], kind_colour = kWhite;
    if (r.kind == PlayerKind::Gm) name_colour = kind_colour = kHeading;
    if (r.kind == PlayerKind::Ai) name_colour = kind_colour = kHint;
    const std::string cells[7] = {r.name, r.account, std::to_string(r.level), item_info::class_name(r.class_code),
                                  hud::map_display_name(r.map), fmt::format("{} {}", r.x, r.y),
                                  r.kind == PlayerKind::Gm ? "GM" : r.kind == PlayerKind::Ai ? "AI" : "real"};
    const engine::Color colours[7] = {name_colour, kHint, kWhite, kWhite, kWhite, kWhite, kind_colour};
    for (int i = 0; i < 7; ++i) small_text(p, fit_text(cells[i], 84), x0 + 8 + kColumns[i].second + 4, top, 90, colours[i]);
    click_area(p, {x0 + 8, top, w - 30, 13}, act::PickPlayer{r.name});
  }
  if (shown.empty() && c.server_patched == true) small_text(p, "Nobody matches the filter.", x0 + 12, y0 + 84, 300, kHint);
  // The bar is 199 high and so ends just above the separator at y0 + 280. An arrow moves three
  // rows, where the wheel moves two.
  scroll_arrows(p, x0 + w - 18, y0 + 80, 199, 15, static_cast<float>(shown.size()), static_cast<float>(first), 3, 0);
  p.fill({x0 + 8, y0 + 280, w - 16, 1}, kSeparator, 14);
  // The index sent with the act is the row in player_buttons(), the same table that player_action
  // reads.
  const auto buttons = player_buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    draw_act_button(p, buttons[i].label, {x0 + 148 + 54.0f * static_cast<float>(i), y0 + 285, 50, 14},
                    act::PlayerAction{static_cast<std::uint32_t>(i)});
  // These lines sit under the buttons at index 5 and 6: 148 + 54 * 5 = 418 and 148 + 54 * 6 = 472,
  // each moved in by 2. Reordering the button table puts them under other labels.
  p.fill({x0 + 420, y0 + 297, 46, 1}, kUnderline, 16);
  p.fill({x0 + 474, y0 + 297, 46, 1}, kUnderline, 16);
  const auto presets = value_presets();
  // One position per preset, so value_presets() may hold at most three entries.
  constexpr float kPresetX[3] = {8, 198, 388};
  for (std::size_t i = 0; i < presets.size(); ++i)
    draw_act_button(p, presets[i].label, {x0 + kPresetX[i], y0 + 309, 60, 14}, act::PlayerPreset{static_cast<std::uint32_t>(i)});
  draw_act_button(p, "Move to", {x0 + 8, y0 + 333, 60, 14}, act::MovePlayer{});
  draw_choice_field(p, "map", travel_label(travel_maps()[chosen_row(c, "map")]), {x0 + 74, y0 + 333, 140, 14}, c);
  small_text(p, "empty x y: the map's arrival", x0 + 326, y0 + 333, 160, kHint);
  // A name of blanks alone counts as empty here.
  if (shell::trim(in.field("char")).empty()) small_text(p, "pick a player in the list, or type a name", x0 + 148, y0 + 269, 300, kHint);
}

// The line Run would send, or the reason it would not.
std::pair<std::string, bool> command_preview(const BodyInput& in, const CommandTemplate& t) {
  // Fills the template by the same lookup as send_command: choice lists first, then typed fields.
  const auto names = template_placeholders(t.text);
  const auto choices = choice_values(in.console, names);
  const FilledLine line = fill_template(t.text, [&](std::string_view n) {
    const auto it = choices.find(n);
    return it != choices.end() ? it->second : in.field(n);
  });
  // The false tells the caller to draw this text in the hint colour, as a reason and not as a
  // command.
  if (const auto* e = std::get_if<LineError>(&line)) return {e->message, false};
  return {std::get<std::string>(line), true};
}

void draw_commands_tab(ui::Painter& p, const BodyInput& in, const Geometry& g) {
  const Console& c = in.console;
  const float x0 = g.x0, y0 = g.y0, w = g.w;
  const auto groups = command_groups();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const float top = y0 + 44 + 20.0f * static_cast<float>(i);
    p.fill({x0 + 8, top, 110, 16}, i == c.group ? kCurrentFill : kOtherFill, 13);
    small_label(p, groups[i].name, x0 + 14, top + 1, 102, i == c.group ? kWhite : kLabelColour);
    click_area(p, {x0 + 8, top, 110, 16}, act::Group{static_cast<std::uint32_t>(i)});
  }
  p.fill({x0 + 124, y0 + 44, 150, 266}, kListBox, 13);
  // The group is capped at 6, as in the Group act and in list_rows, so the three agree on which
  // rows are listed.
  const auto rows = groups[std::min<std::size_t>(c.group, 6)].rows;
  // Twenty rows of 13 take 260 units, which fits the box of 266 after the 3 units left at its top.
  for (std::size_t k = 0; k < 20 && c.scroll[1] + k < rows.size(); ++k) {
    const std::size_t i = c.scroll[1] + k;
    const float top = y0 + 47 + 13.0f * static_cast<float>(k);
    if (i == c.command) p.fill({x0 + 124, top, 150, 13}, kSelected, 13);
    small_label(p, rows[i].label, x0 + 130, top, 142, i == c.command ? kWhite : kLabelColour);
    click_area(p, {x0 + 124, top, 150, 13}, act::Command{static_cast<std::uint32_t>(i)});
  }
  const CommandTemplate& t = command_at(c.group, c.command);
  pane_label(p, t.label, x0 + 282, y0 + 44, w - 290, kHeading);
  // The wrap width is enlarged by the factor 1 / 0.8: with w at 580, the 290 units on screen are
  // passed as 362.5. No more than two of the lines are drawn, since the placeholder rows start at
  // y0 + 90.
  const auto help = canvas::wrap_text(t.help, canvas::WrapFont::Regular, (w - 290) / 0.8f);
  for (std::size_t i = 0; i < help.size() && i < 2; ++i) small_text(p, help[i], x0 + 282, y0 + 58 + 12.0f * static_cast<float>(i), w - 290, kLabelColour);
  const auto names = template_placeholders(t.text);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The row follows the placeholder's place in the template. One without a choice list draws
    // nothing here but still takes up its 20 units.
    const float top = y0 + 90 + 20.0f * static_cast<float>(i);
    // The map is handled apart because its rows come from travel_maps(), not from
    // placeholder_choices().
    if (names[i] == "map") draw_choice_field(p, names[i], travel_label(travel_maps()[chosen_row(c, "map")]), {x0 + 354, top, 140, 14}, c);
    else if (auto list = placeholder_choices(names[i]))
      draw_choice_field(p, names[i], (*list)[chosen_row(c, names[i])].label, {x0 + 354, top, 140, 14}, c);
  }
  // Run moves down with the number of placeholders: two of them put it at y0 + 90 + 40 + 6 = y0 +
  // 136.
  const float run_top = y0 + 90 + 20.0f * static_cast<float>(names.size()) + 6;
  draw_act_button(p, "Run", {x0 + 282, run_top, 60, 16}, act::SendCommand{});
  const auto [preview, ok] = command_preview(in, t);
  small_text(p, fit_text(preview, (w - 290) - 70), x0 + 350, run_top + 1, (w - 290) - 70, ok ? kWhite : kHint);
  if (t.text.find("{x}") != std::string_view::npos || t.text.find("{x?}") != std::string_view::npos)
    small_text(p, "Your own tile is in the corner map's numbers.", x0 + 282, run_top + 22, w - 290, kHint);
}

// Indexed by kind_filter, with 0 for no restriction; the order has to match the filter numbers
// that search_item_catalogue understands.
constexpr std::string_view kKindFilters[17] = {"All kinds", "Swords", "Axes",  "Maces",  "Spears",      "Bows",
                                               "Staffs",    "Shields", "Helms", "Armour", "Pants",       "Gloves",
                                               "Boots",     "Wings, orbs", "Rings, pets", "Jewels, potions", "Scrolls"};

void draw_item_maker_tab(ui::Painter& p, const BodyInput& in, const Geometry& g) {
  const Console& c = in.console;
  const float x0 = g.x0, y0 = g.y0, w = g.w;
  // The search runs anew on each draw, so the list and the count beside the kind's name come from
  // the same result.
  const std::vector<CatalogueItem> rows = search_item_catalogue(c.search, c.kind_filter);
  draw_act_button(p, "<", {x0 + 8, y0 + 62, 16, 14}, act::KindStep{-1});
  p.fill({x0 + 26, y0 + 62, 160, 14}, kOtherFill, 13);
  small_text(p, fmt::format("{} ({})", kKindFilters[std::min<std::uint32_t>(c.kind_filter, 16)], rows.size()), x0 + 26, y0 + 62, 160,
             kWhite, ui::Justify::Centre);
  draw_act_button(p, ">", {x0 + 188, y0 + 62, 16, 14}, act::KindStep{1});
  p.fill({x0 + 8, y0 + 80, 182, 198}, kListBox, 13);
  // As on the Players tab, a scroll position past the end is pulled back to the last row without
  // changing the stored one.
  const std::size_t first = rows.empty() ? 0 : std::min<std::size_t>(c.scroll[2], rows.size() - 1);
  // Nine rows of 22 fill the box of 198 exactly.
  for (std::size_t k = 0; k < 9 && first + k < rows.size(); ++k) {
    const CatalogueItem& r = rows[first + k];
    const float top = y0 + 80 + 22.0f * static_cast<float>(k);
    // The planned kind's row, also before any pick: an empty plan is kind 0/0.
    if (r.group == c.plan.group && r.index == c.plan.index) p.fill({x0 + 8, top, 182, 22}, kSelected, 13);
    small_text(p, fit_text(r.name, 138), x0 + 36, top + 4, 138, kWhite);
    small_text(p, fmt::format("{}/{}", r.group, r.index), x0 + 154, top + 4, 34, kHint, ui::Justify::Right);
    click_area(p, {x0 + 8, top, 182, 22}, act::PickItem{r.group, r.index});
  }
  scroll_arrows(p, x0 + 191, y0 + 80, 198, 9, static_cast<float>(rows.size()), static_cast<float>(first), 9, 2);
  small_label(p, "Recent", x0 + 8, y0 + 284, 60, kHeading);
  for (std::size_t i = 0; i < c.recent.size(); ++i) {
    const float top = y0 + 298 + 13.0f * static_cast<float>(i);
    small_text(p, fit_text(item_plan_label(c.recent[i]), 188), x0 + 14, top, 188, kLabelColour);
    // The act carries a position in c.recent, so it is tied to the order of that list at the time
    // of drawing.
    click_area(p, {x0 + 8, top, 196, 13}, act::PickRecent{i});
  }
  if (c.recent.empty()) small_text(p, "the items you create come here", x0 + 14, y0 + 298, 196, kHint);
  // has_plan is tested as well because an untouched plan reads as kind 0/0 and could not be told
  // from a real pick. The code below uses def without a test and relies on the early return.
  const auto def = c.has_plan ? items::item_def(c.plan.group, c.plan.index) : std::nullopt;
  if (!def) {
    small_text(p, "Pick an item from the list.", x0 + 216, y0 + 114, 196, kHint, ui::Justify::Centre);
    return;
  }
  const ItemPlan& plan = c.plan;
  const Takes& takes = c.takes;
  pane_label(p, fit_text(item_plan_label(plan), 196), x0 + 216, y0 + 44, 196, kHeading);
  p.fill({x0 + 356, y0 + 62, 54, 76}, kListBox, 13);
  draw_stepper(p, y0 + 44, 0, x0 + 216, "Level", fmt::format("+{}", plan.level), act::LevelStep{-1}, act::LevelStep{1});
  // The plan counts options in steps of 4, so a stored 3 is shown as +12. The row appears only if
  // the item takes an option at all.
  if (takes.opt) draw_stepper(p, y0 + 44, 1, x0 + 216, "Option", fmt::format("+{}", plan.option * 4), act::OptionStep{-1}, act::OptionStep{1});
  if (takes.luck) draw_check_row(p, plan.luck != 0, "Luck", act::ToggleLuck{}, x0 + 216, 196, x0 + 216, y0 + 100);
  // Any excellent bit ticks Skill too, even while plan.skill is 0. The described item below
  // follows the same rule.
  if (takes.skill) draw_check_row(p, plan.skill != 0 || plan.excellent != 0, "Skill", act::ToggleSkill{}, x0 + 216, 196, x0 + 276, y0 + 100);
  // From here the rows flow downwards, since the number of excellent options varies. Six of them
  // leave y at 144 + 6 * 13 + 17 = 239 below the pane's top, where the Ancient row then goes.
  float y = y0 + 144;
  if (!takes.exc.empty()) {
    small_label(p, def->wing_tier != 0 ? "Wing options" : "Excellent", x0 + 216, y, 196, kHeading);
    for (const auto& [bit, text] : takes.exc) {
      y += 13;
      // Each option is one bit of plan.excellent: a value of 5 ticks bits 0 and 2. The remainder
      // keeps the shift below 8.
      draw_check_row(p, (plan.excellent >> (bit % 8)) & 1, text, act::ToggleExcellent{bit}, x0 + 216, 196, x0 + 220, y);
    }
    y += 17;
  }
  if (!takes.sets.empty()) {
    small_label(p, "Ancient", x0 + 216, y, 50, kLabelColour);
    // Stays as it is when plan.ancient matches none of the sets the item can have.
    std::string set_name = "not ancient";
    for (const auto& [v, name] : takes.sets)
      if (v == plan.ancient) set_name = name;
    draw_act_button(p, fit_text(set_name, 80), {x0 + 268, y, 86, 14}, act::NextAncient{});
    // A stored bonus of 2 or more reads as +10 and anything lower, 0 included, as +5.
    if (plan.ancient != 0)
      draw_act_button(p, fmt::format("+{} stat", plan.ancient_bonus >= 2 ? 10 : 5), {x0 + 358, y, 50, 14}, act::AncientBonus{});
  }
  small_text(p, "0: its own", x0 + 268, y0 + 281, 60, kHint);
  small_label(p, "For", x0 + 216, y0 + 298, 20, kLabelColour);
  draw_check_row(p, c.target == 0, "me", act::Target{0}, x0 + 216, 196, x0 + 238, y0 + 298);
  const std::string who = std::string(shell::trim(in.field("char")));
  draw_check_row(p, c.target == 1, who.empty() ? "the picked player" : who, act::Target{1}, x0 + 216, 196, x0 + 274, y0 + 298);
  draw_act_button(p, "Create", {x0 + 216, y0 + 316, 70, 18}, act::Create{});
  // Durability and count are typed values, so they go into a copy and the console's own plan stays
  // as picked.
  ItemPlan sent = plan;
  sent.durability = read_u8_field(in.field("dur"));
  sent.count = count_from_field(in.field("count"));
  // Choosing the other player with no name typed gives no target, so the command is then built as
  // it would be for oneself.
  const std::optional<std::string> target = c.target == 1 && !who.empty() ? std::optional<std::string>(who) : std::nullopt;
  // The preview puts the hero's name where the built command has {me}.
  const std::string line = shell::replace_all(build_item_command(sent, target), "{me}", in.hero.name);
  small_text(p, fit_text(line, 120), x0 + 290, y0 + 318, 120, kHint);
  // The note follows the command that was actually built, not the ticked target. For the other
  // form, the error needs server_patched to be false; while it is still unknown the ordinary note
  // is shown.
  if (line.starts_with("/item")) small_text(p, "dropped at your feet", x0 + 216, y0 + 336, 196, kHint);
  else if (c.server_patched == false) small_label(p, "needs /give: not on this server yet", x0 + 216, y0 + 336, 196, kErrorColour);
  else small_text(p, "dropped at their feet, theirs to pick up", x0 + 216, y0 + 336, 196, kHint);
  // The description as the game shows it.
  p.fill({x0 + 420, y0 + 44, w - 428, g.bottom - 24 - (y0 + 44)}, rgb(0, 0, 0, 210), 13);
  // A temporary item made from the plan, used only to have its description written.
  items::Item item;
  item.group = plan.group;
  item.index = plan.index;
  item.level = plan.level;
  item.option = plan.option;
  item.excellent = plan.excellent;
  item.ancient_set = plan.ancient;
  item.luck = plan.luck != 0;
  // A typed durability of 0 means the item's own, limited to 1 to 255 so that it fits the byte: a
  // defined 300 becomes 255 and 0 becomes 1.
  item.durability = sent.durability != 0 ? sent.durability : static_cast<std::uint8_t>(std::clamp<int>(def->durability, 1, 255));
  // Without a set the bonus is 0. With one, an unset bonus counts as 1, in keeping with the +5 on
  // the button, and larger values are held to 2.
  item.ancient_bonus = plan.ancient == 0 ? 0 : plan.ancient_bonus == 0 ? 1 : std::min<std::uint8_t>(plan.ancient_bonus, 2);
  // The item's kind must have a skill at all; the tick or an excellent option then turns it on.
  item.skill = def->skill != 0 && (plan.skill != 0 || plan.excellent != 0);
  // Text colours by the description row's colour number, which is capped at 12 below. The next
  // table is read with the same number, so both need 13 entries in the same order.
  static constexpr engine::Color kText[13] = {rgb(255, 255, 255), rgb(128, 179, 255), rgb(255, 51, 26), rgb(255, 204, 26),
                                              rgb(26, 255, 128),  rgb(102, 102, 102), rgb(255, 26, 255), rgb(255, 255, 255),
                                              rgb(255, 255, 255), rgb(255, 255, 255), rgb(0, 255, 0),    rgb(204, 128, 204),
                                              rgb(255, 140, 40)};
  // The coloured strip behind a row; an empty entry means that none is drawn.
  static constexpr std::optional<engine::Color> kBand[13] = {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                             std::nullopt, std::nullopt, rgb(160, 0, 0), rgb(0, 0, 160),
                                                             rgb(160, 102, 0), rgb(60, 60, 200), std::nullopt, std::nullopt};
  float ly = y0 + 48;
  for (const inventory::DescRow& r : inventory::item_description_plain(item, in.hero)) {
    // A row without text is a gap of 5 units in place of a line of 11.
    if (r.text.empty()) {
      ly += 5;
      continue;
    }
    // The last row may start at g.bottom - 36 and so ends at g.bottom - 25, inside the dark panel
    // and clear of the status line. Longer descriptions are cut off there.
    if (ly > g.bottom - 36) break;
    const std::uint8_t cls = std::min<std::uint8_t>(r.colour, 12);
    if (kBand[cls]) p.fill({x0 + 421, ly, w - 430, 11}, *kBand[cls], 14);
    if (r.bold & 1) pane_label(p, fit_text(r.text, w - 434), x0 + 423, ly, w - 434, kText[cls], ui::Justify::Centre);
    else small_text(p, fit_text(r.text, w - 434), x0 + 423, ly, w - 434, kText[cls], ui::Justify::Centre);
    ly += 11;
  }
}

// Kept between runs through world.local. It holds the time of the last one-second tick and starts
// at 0.
struct BodyMemo {
  float last_poll = 0.0f;
};

}  // namespace

void draw_console_body(engine::World& world) {
  BodyMemo& memo = world.local<BodyMemo>();
  const Console* seen = world.get_resource<Console>();
  if (!seen) return;
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const auto* panes = world.get_resource<ui::Panes>();
  // Works on a copy of the flag, so the timed redraw below needs no change to the console.
  bool redraw = seen->redraw;
  if (seen->tab == ConsoleTab::Players && now - memo.last_poll >= 1.0f) {
    // The tick is noted even while the pane is closed; only the redraw depends on its being open.
    // The redraw keeps the "s ago" figure counting.
    memo.last_poll = now;
    if (panes && panes->is_open(kPane)) redraw = true;
  }
  if (!redraw && !world.resource_changed<ui::Panes>()) return;
  // The console is taken for writing only once a redraw is certain.
  Console& console = world.resource_mut<Console>();
  // Cleared before the test for a rect, so a request made while the pane is closed is used up
  // instead of coming back on each run.
  console.redraw = false;
  const auto* bold = world.get_resource<canvas::BoldFont>();
  // The painter is begun before it is known whether the pane has a rect. On the run after closing,
  // "gm_body" is therefore begun again with nothing drawn into it; testing the rect first would
  // skip that.
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, "gm_body");
  const auto rect = panes ? panes->rect_of(kPane) : std::nullopt;
  if (!rect) return;
  const Geometry g{rect->x0, rect->y0, rect->width(), rect->y1};
  // Stands in when there are no stats. It has to be a named local because BodyInput keeps a
  // reference to it.
  const canvas::Stats none;
  const auto* stats = world.get_resource<canvas::Stats>();
  const BodyInput in{world, console, world.get_resource<ui::Fields>(), stats ? *stats : none, now};
  // The position in this array is the number that act::Tab carries, and carry_out casts it
  // straight to ConsoleTab.
  constexpr ConsoleTab kTabs[3] = {ConsoleTab::Players, ConsoleTab::Commands, ConsoleTab::Items};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const ui::Rect r{g.x0 + 8 + 96.0f * static_cast<float>(i), g.y0 + 24, 92, 16};
    const bool current = console.tab == kTabs[i];
    p.fill(r, current ? kCurrentFill : kOtherFill, 13);
    if (current) pane_label(p, tab_label(kTabs[i]), r.x, r.y + 1, 92, kWhite, ui::Justify::Centre);
    else small_label(p, tab_label(kTabs[i]), r.x, r.y + 1, 92, kLabelColour, ui::Justify::Centre);
    click_area(p, r, act::Tab{i});
  }
  switch (console.tab) {
    case ConsoleTab::Players: draw_players_tab(p, in, g); break;
    case ConsoleTab::Commands: draw_commands_tab(p, in, g); break;
    case ConsoleTab::Items: draw_item_maker_tab(p, in, g); break;
  }
  // Drawn after the tab and whichever one is shown, so the outcome of a command stays visible when
  // the tab changes.
  if (console.status)
    small_text(p, fit_text(console.status->text, g.w - 16), g.x0 + 8, g.bottom - 21, g.w - 16, console.status->colour);
}

}  // namespace orv::gm
