/*
 * Builds the item help window: a panel with the item's name and class lines, overlaid by a table
 * of its values at levels +0 to +15. item_help_table() is the layout half; it computes texts,
 * positions and colours in canvas units without touching the world. item_help_window() runs
 * repeatedly, compares the wanted state with what it last built, and on a difference removes the
 * old parts and spawns new ones. Panel and cells are separate entities tied together by the pane
 * name "item help", which is how they are found for removal.
 */
#include "tooltip/tooltip.hpp"

#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "inventory/inventory.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/game_text.hpp"
#include "item_info/help_lines.hpp"
#include "item_info/item_rules.hpp"
#include "items/item_def.hpp"
#include "shell/utf8.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/records.hpp"

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace orv::tooltip {
namespace {

constexpr const char* kLog = "orv_client::tooltip";

// Colour components come as 0 to 255 and are scaled to 0 to 1, so 255 becomes 1.0.
engine::Color palette(std::uint8_t code) {
  const items::Rgb8 c = item_info::desc_line_colours(code).text;
  return engine::Color::linear_rgb(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
}

// The bold font is optional: until its resource exists the set carries the regular font alone.
item_info::FontSet font_set(engine::World& world) {
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  return {engine::text::kDefaultFont, bold ? std::optional(bold->font) : std::nullopt};
}

}  // namespace

std::uint8_t class_stage(std::uint8_t code) { return windows::class_tier(code); }

// Lays out columns from left to right, with `x` as the centre of the next column. Groups 12 to 14,
// those above 15, and items 7 and 15 of group 4 have no table and give nothing. The order of the
// blocks below is the order on screen, and each one must advance `x` by its own width.
std::optional<HelpTable> item_help_table(std::uint8_t g, std::uint16_t i, const items::ItemDef& def,
                                         const HeroNeeds& hero) {
  float first_x = 20.0f;
  bool one_row = false;
  if (g <= 3 || (g == 4 && i != 7 && i != 15)) first_x = 24.0f;
  else if (g >= 5 && g <= 11) first_x = 20.0f;
  else if (g == 15) one_row = true;
  else return std::nullopt;

  std::array<item_info::ItemLevelStats, 16> rows{};
  std::array<bool, 16> meets{};
  for (std::uint8_t l = 0; l < 16; ++l) {
    rows[l] = item_info::item_stats_at_level(g, i, def, l);
    const item_info::ItemLevelStats& r = rows[l];
    // A row is met when all six needs are: a hero with strength 100 facing a need of 104 at +5
    // gets that row in colour 2 rather than 0, in every column.
    meets[l] = hero.strength >= r.strength && hero.agility >= r.agility && hero.energy >= r.energy &&
               hero.vitality >= r.vitality && hero.command >= r.command && hero.level >= r.level;
  }
  const item_info::ItemLevelStats& r0 = rows[0];
  // Level 0 decides which columns exist, so a value that is zero at +0 gets no column. Agility is
  // the exception: below group 15 it is shown even at zero.
  const bool has_level = !one_row, has_req = r0.level != 0, has_min = !one_row && r0.damage_low != 0,
             has_max = !one_row && r0.damage_high != 0, has_magic = r0.magic != 0, has_def = r0.defence != 0,
             has_rate = r0.defence_rate != 0, has_str = r0.strength != 0, has_agi = r0.agility != 0 || g < 15,
             has_vit = r0.vitality != 0, has_ene = r0.energy != 0, has_cmd = r0.command != 0;
  // Estimates the width in column units, the bools counting as 0 or 1. An item with low and high
  // damage, strength and agility has 2 + 1 + 1 + 1 = 5 units, giving 85, which the minimum raises
  // to 90. Adding magic gives 6 units and 102.
  const float u = 1.1f * static_cast<float>(has_cmd + has_vit + has_ene + has_rate + has_def + has_req) +
                  static_cast<float>(has_min + has_max + has_magic) + static_cast<float>(has_str) +
                  static_cast<float>(has_agi) + 1.0f;
  const float a = std::max(std::floor(17.0f * u + 0.5f), 90.0f);
  // Group 15 has no level column and starts further right: with magic alone u is 2 and the start
  // is 86; with an energy need as well it is 3.1 and the start is 66.
  if (g == 15) first_x = u < 3.0f ? 86.0f : 66.0f;

  HelpTable table;
  table.one_row = one_row;
  float x = first_x;
  // Headers sit at y 38 in colour 1, one unit right of the column's centre.
  auto header = [&](std::uint32_t n, float at) {
    const std::string text = item_info::game_text(n);
    table.cells.push_back({std::string(shell::trim_white_space(text)), at + 1.0f, 38.0f, 1});
    table.headers += 1;
  };
  // Rows start at y 52 and are 11 apart, so +15 lies at 217. `single` writes just the level 0 row.
  auto column = [&](float at, bool single, auto text_of) {
    const std::uint8_t count = single ? 1 : 16;
    for (std::uint8_t l = 0; l < count; ++l)
      table.cells.push_back({text_of(l), at, 52.0f + 11.0f * l, static_cast<std::uint8_t>(meets[l] ? 0 : 2)});
  };
  auto number = [](std::uint16_t v) { return fmt::format("{:>3}", v); };

  if (has_level) {
    header(161, x);
    column(x, false, [](std::uint8_t l) { return fmt::format("+{}", l); });
    x += 33.36f;
  }
  if (has_req) {
    x += 2.0f;
    header(1931, x);
    column(x, one_row, [&](std::uint8_t l) { return number(rows[l].level); });
    x += 41.8f;
  }
  // Low and high damage share one header, placed between them above the "~" signs. The step of
  // 29.8 leaves room for those before the high column.
  if (has_min) {
    column(x, false, [&](std::uint8_t l) { return number(rows[l].damage_low); });
    header(162, x + 13.9f);
    column(x + 15.9f, false, [](std::uint8_t) { return std::string("~"); });
    x += 29.8f;
  }
  if (has_max) {
    column(x, false, [&](std::uint8_t l) { return number(rows[l].damage_high); });
    x += 27.8f;
  }
  if (has_magic) {
    // These items of group 2 use a different header text for the same percentage.
    const bool staff_rise = g == 2 && ((i >= 8 && i <= 15) || i == 17 || i == 18);
    header(staff_rise ? 1239 : 163, x);
    column(x, false, [&](std::uint8_t l) { return fmt::format("{:>2}%", rows[l].magic); });
    x += 27.8f;
  }
  if (has_def) {
    header(164, x);
    column(x, false, [&](std::uint8_t l) { return number(rows[l].defence); });
    x += 33.36f;
  }
  if (has_rate) {
    header(165, x);
    column(x, false, [&](std::uint8_t l) { return number(rows[l].defence_rate); });
    x += 33.36f;
  }
  // The member pointer lets one loop draw all the need columns; the array's order is their order
  // on screen, with vitality ahead of energy although its text number is higher.
  struct Need {
    bool present;
    std::uint32_t text;
    std::uint16_t item_info::ItemLevelStats::*field;
    bool single;
  };
  const Need needs[] = {{has_str, 166, &item_info::ItemLevelStats::strength, false},
                        {has_agi, 167, &item_info::ItemLevelStats::agility, false},
                        {has_vit, 169, &item_info::ItemLevelStats::vitality, false},
                        {has_ene, 168, &item_info::ItemLevelStats::energy, one_row},
                        {has_cmd, 1738, &item_info::ItemLevelStats::command, false}};
  for (const Need& n : needs) {
    if (!n.present) continue;
    header(n.text, x);
    column(x, n.single, [&](std::uint8_t l) { return number(rows[l].*(n.field)); });
    const std::string text = item_info::game_text(n.text);
    const float header_width = canvas::text_width(shell::trim_white_space(text), canvas::WrapFont::Regular);
    // A long header widens its column: 30 units wide moves x by 34, while 20 wide keeps the usual
    // 27.8.
    x = std::max(x + 27.8f, x + header_width + 4.0f);
  }
  // The larger of the estimate and the columns actually laid out wins. A group 0 item with damage,
  // strength and agility and short headers ends at x 170.56, which needs 88, so the estimate of 90
  // stands.
  table.half_width = std::max(a, std::ceil((x + 4.0f) / 2.0f));
  return table;
}

// Rebuilds when the window opens, when the item changes or when the canvas scale changes, and
// otherwise returns early.
void item_help_window(engine::World& world) {
  struct Built {
    bool shown = false;
    ItemKind kind;
    float scale = 0.0f;
  };
  Built& built = world.local<Built>();
  const ItemHelp* help = world.get_resource<ItemHelp>();
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  const bool open = help && help->kind && panes && panes->is_open("item help");
  const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
  const float s = fit.scale;

  if (built.shown) {
    // `open` is tested first because help->kind may be dereferenced only while it holds.
    if (!open) ORV_LOG(info, kLog, "tooltip: item help closed");
    else if (built.kind == *help->kind && built.scale == s) return;
  } else if (!open) {
    return;
  }
  built = {open, open ? *help->kind : ItemKind{}, s};
  auto commands = world.commands();
  // Runs before the new parts are spawned, so the same name can be reused without removing them
  // too. It also does the clearing when the window closes.
  for (auto [e, part] : world.query<const ui::Part>())
    if (part.pane == "item help") commands.entity(e).despawn();
  if (!open) return;

  const std::uint8_t g = built.kind.group;
  const std::uint16_t i = built.kind.index;
  const canvas::Stats* stats = world.get_resource<canvas::Stats>();
  const canvas::Stats hero = stats ? *stats : canvas::Stats{};
  const std::optional<items::ItemDef> def = items::item_def(g, i);
  const std::optional<HelpTable> table =
      def ? item_help_table(g, i, *def, {hero.level, hero.strength, hero.agility, hero.energy, hero.vitality, hero.command})
          : std::nullopt;
  if (!table) {
    ORV_LOG(info, kLog, "tooltip: item help {}/{}: no window for this kind of item (vanilla hides it)", g, i);
    world.resource_mut<ui::Panes>().close("item help");
    // The state was recorded as shown above; taking it back keeps the next run from logging the
    // close of a window that was never drawn.
    built.shown = false;
    return;
  }

  // Stage 1 stands when there is no account data or no character bears the hero's name.
  std::uint8_t stage = 1;
  if (const windows::Hero* account = world.get_resource<windows::Hero>())
    for (const windows::Hero::Character& c : account->classes)
      if (c.name == hero.name) {
        stage = class_stage(c.class_code);
        break;
      }

  std::vector<item_info::DescLine> lines = {{"", 0, 0},
                                            {item_info::game_text(160), 1, 1},
                                            {std::string(def->name), 1, 0},
                                            {"", 0, 0},
                                            {" ", 0, 0},
                                            {"", 0, 0}};
  // These blank lines reserve height in the panel for the table, whose cells are placed over them;
  // their count must match the table's rows, 16 or 1.
  for (int r = 0; r < (table->one_row ? 1 : 16); ++r) lines.push_back({" ", 0, 0});
  lines.push_back({"", 0, 0});
  // Code 0 means no class, which the first member records; other codes shift down by one, so 1
  // becomes 0.
  const item_info::HeroClass hero_class{hero.class_code != 0, static_cast<std::uint8_t>(hero.class_code - 1), stage};
  for (item_info::DescLine& l : item_info::item_class_lines(*def, hero_class)) lines.push_back(std::move(l));
  lines.push_back({"", 0, 0});

  engine::Node node;
  node.position_type = engine::PositionType::Absolute;
  node.flex_direction = engine::FlexDirection::Column;
  node.left = engine::Val::px(std::round(fit.x));
  node.top = engine::Val::px(std::round(fit.y + s));
  // The table gives half the width: 90 makes a box of 184 units before scaling.
  node.width = engine::Val::px(s * (2.0f * table->half_width + 4.0f));
  node.padding = engine::UiRect::px(s, s, 0.0f, 0.0f);
  const engine::Entity panel =
      commands
          .spawn(std::move(node), engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.8f)},
                 engine::Outline{engine::Val::px(1), engine::Val::px(0), engine::colors::black}, engine::GlobalZIndex{57},
                 canvas::OnTop{}, ui::Part{"item help"})
          .id();
  item_info::item_help_line(commands, panel, lines, font_set(world), s);

  for (const HelpCell& cell : table->cells) {
    engine::Node cell_node;
    cell_node.position_type = engine::PositionType::Absolute;
    // Each cell is a 60 by 11 box centred on cell.x, with the text centred in it, so neighbouring
    // boxes may overlap without harm to the layout. Index 58 draws the cells above the panel's 57.
    commands.spawn(std::move(cell_node), canvas::Virt{cell.x - 30.0f, cell.y, cell.x + 30.0f, cell.y + 11.0f},
                   engine::GlobalZIndex{58}, canvas::OnTop{}, ui::Part{"item help"}, engine::Text{cell.text},
                   engine::TextFont{engine::text::kDefaultFont, 10.0f, engine::LineHeight::relative(1.0f), 400},
                   engine::TextColor{palette(cell.colour)},
                   engine::TextLayout{engine::Justify::Center, engine::LineBreak::NoWrap}, canvas::CanvasText{10.0f});
  }
  ORV_LOG(info, kLog, "tooltip: item help {}/{}: {} rows of {} columns, box {} wide", g, i, table->cells.size(),
          table->headers, table->half_width);
}

}  // namespace orv::tooltip
