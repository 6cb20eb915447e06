/*
 * Decides which buttons the card has, places them, and draws the card and the gear view.
 * card_button_rows makes groups from the card's state and commands, lay_out_card turns them into
 * places and a height, and card_window fits the pane to that height before it draws. Each button
 * entity carries its CardButton, so a press can be told from the component alone. Both windows
 * skip drawing while nothing they depend on changed; gear_window also keeps its item pictures up
 * to date in a list that holds other panes' pictures too.
 */
#include "player_info/card_window.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/desc_lines.hpp"
#include "player_info/card_actions.hpp"
#include "player_info/kudos.hpp"
#include "player_info/log_target.hpp"
#include "shell/switches.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/pane_redraw.hpp"
#include "ui/panes.hpp"
#include "windows_core/records.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace orv::player_info {
namespace {

const engine::Color kGold = ui::rgb255(255, 210, 100);
const engine::Color kGuildLine = ui::rgb255(200, 200, 220);
const engine::Color kGrey = ui::rgb255(120, 120, 120);
const engine::Color kRefusal = ui::rgb255(200, 150, 90);
const engine::Color kSlotText = ui::rgb255(170, 170, 170);

bool phone() { return shell::switch_present("ORV_PHONE"); }

// Measures of the card: the pane's width, the width its button rows are centred in, the y of the
// first row, and how many commands share a row.
struct Layout {
  float width, area, first_row;
  std::size_t per_row;
};
// In both layouts area is width less 42, which leaves the margin of 21 that lay_out_card adds on
// the left. The phone's rows start 15 higher because class and guild share one line there.
Layout layout_of(bool on_phone) { return on_phone ? Layout{250, 208, 73, 3} : Layout{240, 198, 88, 2}; }

ui::Painter painter(engine::World& world, std::string_view pane) {
  const auto* bold = world.get_resource<canvas::BoldFont>();
  return ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, pane);
}

std::string button_label(const CardButton& b) {
  switch (b.kind) {
    case CardButton::Kind::Profile: return std::string(i18n::tr("player_info.player_wiki"));
    case CardButton::Kind::Cmd:
      // Entry 11 has a text of the card's own; the other commands take theirs from the command
      // window.
      if (b.value == 11) return std::string(i18n::tr("player_info.join_party"));
      return cmdwin::social_entry_label(static_cast<cmdwin::CommandKind>(b.value));
    case CardButton::Kind::Gear: return std::string(i18n::tr("player_info.equipment"));
    case CardButton::Kind::Stall: return i18n::tr_plural("player_info.stall_items", b.value);
    case CardButton::Kind::Commend: return std::string(i18n::tr("player_info.commend"));
    case CardButton::Kind::Report: return std::string(i18n::tr("player_info.report"));
  }
  return {};
}

engine::Entity plain_button(ui::Painter& p, std::string_view label, ui::At at, std::int32_t z) {
  return p.text_button(label, at, z);
}

// Centres the exit picture at the pane's bottom. It sits on layer 7, above the clear sheet on
// layer 5, and its Close component names the pane to shut.
void close_button(ui::Painter& p, float x, float y, float w, float h, std::string_view pane) {
  const engine::Entity close = p.picture_button("newui_exit_00.OZT", {x + (w - 36) / 2, y + h - 37, 36, 29}, std::nullopt, 7);
  p.commands.entity(close).insert(ui::Close{pane});
}

engine::Color heading_colour(std::uint8_t kind) {
  const items::Rgb8 c = item_info::desc_line_colours(kind).text;
  return ui::rgb255(c.r, c.g, c.b);
}

std::string slot_name(const GearRow& row) {
  static constexpr std::string_view kKeys[12] = {"weapon", "weapon", "helm",    "armor",   "pants", "gloves",
                                                 "boots",  "wings",  "pet",     "pendant", "ring",  "ring"};
  // The second hand is called a weapon unless its item is of group 6.
  if (row.slot == 1 && row.item.group == 6) return std::string(i18n::tr("player_info.shield"));
  // The remainder keeps the index inside the twelve names: slot 12 would read as slot 0.
  return std::string(i18n::tr(fmt::format("player_info.{}", kKeys[row.slot % 12])));
}

}  // namespace

std::string card_button_text(const CardButton& b) {
  // The names stand in the order of CardButton::Kind and are indexed by it, so a new kind needs
  // its name at the same place.
  static constexpr std::string_view kNames[6] = {"Profile", "Cmd", "Gear", "Stall", "Commend", "Report"};
  const std::string_view name = kNames[static_cast<std::size_t>(b.kind)];
  if (b.kind == CardButton::Kind::Cmd || b.kind == CardButton::Kind::Stall) return fmt::format("{}({})", name, b.value);
  return std::string(name);
}

// Builds the groups from top to bottom: profile, commend, commands, public extras, report. Our own
// card gets neither commend nor report. Each command keeps its refusal, so that the drawing can
// grey it and say why.
std::vector<ButtonGroup> card_button_rows(bool ours, const std::optional<PublicProfile>& profile,
                                          const std::vector<CardCommand>& commands, std::size_t per_row) {
  std::vector<ButtonGroup> groups;
  groups.push_back({{{{CardButton::Kind::Profile}, std::nullopt}}, 1});
  if (!ours) groups.push_back({{{{CardButton::Kind::Commend}, std::nullopt}}, 1});
  ButtonGroup cmds{{}, per_row};
  for (const auto& [kind, refusal] : commands)
    cmds.buttons.push_back({{CardButton::Kind::Cmd, static_cast<std::uint32_t>(kind)}, refusal});
  groups.push_back(std::move(cmds));
  ButtonGroup pub{{}, per_row};
  if (profile) {
    if (profile->equipment) pub.buttons.push_back({{CardButton::Kind::Gear}, std::nullopt});
    // The second test asks whether a count is known, not whether it is above zero.
    if (profile->stall && profile->stall_count) pub.buttons.push_back({{CardButton::Kind::Stall, *profile->stall_count}, std::nullopt});
  }
  groups.push_back(std::move(pub));
  if (!ours) groups.push_back({{{{CardButton::Kind::Report}, std::nullopt}}, 1});
  // Groups that got no button are dropped, so callers meet only groups with something to draw.
  std::erase_if(groups, [](const ButtonGroup& g) { return g.buttons.empty(); });
  return groups;
}

// The card's buttons without the commands, as one flat list. The row length passed here has no
// effect, as the grouping is thrown away.
std::vector<CardButton> card_button_list(bool ours, const std::optional<PublicProfile>& profile) {
  std::vector<CardButton> out;
  for (const ButtonGroup& g : card_button_rows(ours, profile, {}, 2))
    for (const auto& [b, r] : g.buttons) out.push_back(b);
  return out;
}

// Keeps the other panes' pictures in their order, so that gear_window can replace its own share of
// the list.
std::vector<windows::Picture> rows_without_gear(const std::vector<windows::Picture>& rows) {
  std::vector<windows::Picture> out;
  for (const windows::Picture& r : rows)
    if (r.pane != kGearPane) out.push_back(r);
  return out;
}

std::pair<std::vector<PlacedButton>, float> lay_out_card(const std::vector<ButtonGroup>& groups, bool on_phone) {
  const Layout l = layout_of(on_phone);
  std::vector<PlacedButton> out;
  float y = l.first_row;
  for (const ButtonGroup& g : groups) {
    const std::size_t n = g.buttons.size(), p = g.per_row;
    // Width of one button with gaps of 4 between them: two in 198 are 97 wide each, and one alone
    // takes all 198.
    const float s = (l.area - 4.0f * static_cast<float>(p - 1)) / static_cast<float>(p);
    for (std::size_t i = 0; i < n; ++i) {
      // Row, column and the number of buttons in this row. With five buttons two to a row, the
      // last has r 2, c 0 and m 1.
      const std::size_t r = i / p, c = i % p, m = std::min(p, n - p * r);
      // Centres each row by its own count. A full row of two starts at 21 and 122, while a single
      // button left over starts at 71.5.
      const float x = static_cast<float>(c) * (s + 4) + (l.area - (static_cast<float>(m) * (s + 4) - 4)) / 2 + 21;
      out.push_back({g.buttons[i].first, g.buttons[i].second, x, y + 31.0f * static_cast<float>(r), s});
    }
    // Rounds up to whole rows: five buttons two to a row take three rows, 93 in height.
    y += 31.0f * static_cast<float>((n + p - 1) / p);
  }
  // The 51 leaves room for the exit button. A desktop card with the profile button alone is 88 +
  // 31 + 51 = 170 high.
  return {std::move(out), y + 51};
}

void card_window(engine::World& world) {
  // The commands as last drawn, kept between calls to notice a change.
  std::vector<CardCommand>& drawn = world.local<std::vector<CardCommand>>();
  const auto* panes = world.get_resource<ui::Panes>();
  const bool open = panes && panes->is_open(kCardPane);
  // Asked anew on each call while the card is open, because a refusal can change without the Card
  // changing. A closed card has no commands.
  std::vector<CardCommand> commands = open ? card_commands(world) : std::vector<CardCommand>{};
  ui::DrawnPanes& drawn_at = world.local<ui::DrawnPanes>();
  if (!ui::panes_moved(world, {kCardPane}, drawn_at) && !world.resource_changed<Card>() && commands == drawn) return;
  const bool on_phone = phone();
  const Layout l = layout_of(on_phone);
  const Card& card = world.resource<Card>();
  const auto [buttons, height] = lay_out_card(card_button_rows(card.ours, card.public_profile, commands, l.per_row), on_phone);
  if (open) {
    const canvas::Virt at = *panes->rect_of(kCardPane);
    // The height follows the number of button rows, so new commands or a public profile can change
    // it. The pane is reopened at the same top-left corner, and the new place is noted so that our
    // own resizing is not taken for a move.
    if (at.x1 - at.x0 != l.width || at.y1 - at.y0 != height) {
      world.resource_mut<ui::Panes>().open(kCardPane, at.x0, at.y0, l.width, height);
      ui::remember_panes(world, {kCardPane}, drawn_at);
    }
  }
  // Closing the card empties the list and counts as a change, so opening it again logs the
  // commands again.
  if (commands != drawn) {
    std::vector<std::pair<cmdwin::CommandKind, std::uint8_t>> rows;
    for (const auto& [kind, refusal] : commands)
      rows.emplace_back(kind, refusal ? static_cast<std::uint8_t>(*refusal) : cmdwin::kAllowed);
    ORV_LOG(info, kLog, "lookup: {} commands on {}: {}", commands.size(), card.name, fmt::join(cmdwin::command_labels(rows), ", "));
    drawn = commands;
  }
  ui::Painter p = painter(world, kCardPane);
  // Read again, as the pane may just have been resized.
  const auto rect = world.resource<ui::Panes>().rect_of(kCardPane);
  if (!rect) return;
  const float x = rect->x0, y = rect->y0, w = rect->x1 - rect->x0, h = rect->y1 - rect->y0;
  p.panel_back({x, y, w, h}, i18n::tr("wiki.player"), std::nullopt);
  // A clear sheet over the whole pane, under the texts and buttons on layers 6 and 7, which makes
  // the empty parts of the card pickable.
  p.commands.entity(p.fill({x, y, w, h}, engine::colors::transparent, 5)).insert(engine::Pickable{true, false});
  p.text(card.name, {x, y + 40, w}, engine::colors::white, ui::Justify::Centre, 6);
  std::string class_line = card.class_text;
  // The level is known from the public profile alone; without it the line shows just the class.
  if (card.public_profile && card.public_profile->level)
    class_line = i18n::fill_placeholders(i18n::tr("player_info.class_level"),
                                         {{"class", card.class_text}, {"level", *card.public_profile->level}});
  const std::string guild_line = card.guild ? i18n::fill_placeholders(i18n::tr("wiki.guild_g"), {{"g", *card.guild}})
                                            : std::string(i18n::tr("wiki.no_guild"));
  if (on_phone) {
    p.plain_text(class_line + " \u00B7 " + guild_line, {x, y + 56, w}, kGold, ui::Justify::Centre, 6);
  } else {
    p.plain_text(class_line, {x, y + 56, w}, kGold, ui::Justify::Centre, 6);
    p.plain_text(guild_line, {x, y + 71, w}, kGuildLine, ui::Justify::Centre, 6);
  }
  for (const PlacedButton& b : buttons) {
    const float bx = x + b.x, by = y + b.y;
    const std::string label = button_label(b.button);
    engine::Entity e;
    if (b.button.kind == CardButton::Kind::Profile) {
      e = plain_button(p, "", {bx, by, b.w}, 6);
      p.plain_text(label, {bx, by + 9, b.w}, kGold, ui::Justify::Centre, 7);
    } else if (b.refusal) {
      e = plain_button(p, "", {bx, by, b.w}, 6);
      // Only marks the button; apply_tints puts the colour on its image afterwards.
      p.commands.entity(e).insert(Tinted{engine::Color::srgba(0.45f, 0.45f, 0.45f, 1.0f)});
      p.plain_text(label, {bx, by + 3, b.w}, kGrey, ui::Justify::Centre, 7);
      const engine::Entity why = p.plain_text(refusal_text(*b.refusal), {bx, by + 16, b.w}, kRefusal, ui::Justify::Centre, 7);
      p.commands.entity(why).insert(canvas::FontScale{0.8f});
    } else {
      e = plain_button(p, label, {bx, by, b.w}, 6);
    }
    // Refused buttons carry it as well, so greying alone does not keep a press from being seen.
    p.commands.entity(e).insert(b.button);
  }
  close_button(p, x, y, w, h, kCardPane);
}

void gear_window(engine::World& world) {
  if (!ui::panes_moved(world, {kGearPane}, world.local<ui::DrawnPanes>()) && !world.resource_changed<Card>()) return;
  ui::Painter p = painter(world, kGearPane);
  const auto rect = world.resource<ui::Panes>().rect_of(kGearPane);
  const Card& card = world.resource<Card>();
  // Stays empty when the view is closed or the equipment is not public, and the merge below then
  // takes the old pictures away.
  std::vector<windows::Picture> mine;
  if (rect && card.public_profile && card.public_profile->equipment) {
    const PublicProfile& pub = *card.public_profile;
    const float x = rect->x0, y = rect->y0, w = rect->x1 - rect->x0, h = rect->y1 - rect->y0;
    p.panel_back({x, y, w, h}, i18n::fill_placeholders(i18n::tr("player_info.player_name"), {{"name", card.name}}), std::nullopt);
    p.commands.entity(p.fill({x, y, w, h}, engine::colors::transparent, 5)).insert(engine::Pickable{true, false});
    // Class and level may each be missing from the public profile: both, one or neither is shown.
    std::string sub;
    if (pub.class_text && pub.level)
      sub = i18n::fill_placeholders(i18n::tr("player_info.class_level"), {{"class", *pub.class_text}, {"level", *pub.level}});
    else if (pub.class_text) sub = *pub.class_text;
    else if (pub.level) sub = i18n::fill_placeholders(i18n::tr("player_info.level_n"), {{"level", *pub.level}});
    p.plain_text(sub, {x, y + 36, w}, kGold, ui::Justify::Centre, 6);
    if (pub.gear.empty())
      p.plain_label(i18n::tr("player_info.nothing_worn"), {x, y + 64, w}, kSlotText, ui::Justify::Centre, 6);
    for (std::size_t k = 0; k < pub.gear.size(); ++k) {
      const GearRow& row = pub.gear[k];
      // Rows are 30 apart, so the third starts at y + 116. Each item picture is 28 by 28, one
      // below the row's top.
      const float ry = y + 56 + 30.0f * static_cast<float>(k);
      mine.push_back({row.item, kGearPane, x + 24, ry + 1, x + 52, ry + 29});
      const item_info::DescLine heading = inventory::item_heading(row.item);
      p.plain_text(heading.text, {x + 58, ry + 3, w - 80}, heading_colour(heading.colour), ui::Justify::Left, 6);
      const engine::Entity slot = p.plain_text(slot_name(row), {x + 58, ry + 16, w - 80}, kSlotText, ui::Justify::Left, 6);
      p.commands.entity(slot).insert(canvas::FontScale{0.8f});
    }
    const engine::Entity full = plain_button(p, i18n::tr("player_info.full_details"), {x + (w - 160) / 2, y + h - 78, 160}, 6);
    p.commands.entity(full).insert(FullDetails{});
    close_button(p, x, y, w, h, kGearPane);
    ORV_LOG(info, kLog, "player_info: equipment list of {} drawn, {} rows", card.name, pub.gear.size());
  }
  const windows::Pictures* pictures = world.get_resource<windows::Pictures>();
  // Other panes' pictures are kept and ours put after them. The list is written only if it
  // differs, so that unchanged rows do not mark the resource as changed.
  std::vector<windows::Picture> rows = pictures ? rows_without_gear(pictures->entries) : std::vector<windows::Picture>{};
  rows.insert(rows.end(), mine.begin(), mine.end());
  if (!pictures) world.insert_resource(windows::Pictures{std::move(rows)});
  else if (!windows::item_rows_equal(pictures->entries, rows)) world.resource_mut<windows::Pictures>().entries = std::move(rows);
}

}  // namespace orv::player_info
