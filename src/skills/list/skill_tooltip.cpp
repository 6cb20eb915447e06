/*
 * Works out on every update which skill or raven command is pointed at or held, and shows its
 * tooltip and wiki spot. skill_tooltip reads the Skills state and the interaction of the bar and
 * list buttons, settles on one number and one anchor, and turns the number into lines. The lines
 * are compared with TipBuildState, which lives on between frames, so the box's children are
 * rebuilt only on a change, while its position is worked out anew each time. The box entity marked
 * SkillTip must already exist; without it only the wiki spot is updated.
 */
#include "skills/list/skill_tooltip.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "item_info/desc_lines.hpp"
#include "item_info/help_lines.hpp"
#include "item_info/hero_figures.hpp"
#include "item_info/skill_names.hpp"
#include "items/item_def.hpp"
#include "pet/pets.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills/list/list_window.hpp"
#include "skills/list/tooltip_lines.hpp"
#include "skills/plugin_parts.hpp"
#include "skills/skill_table.hpp"
#include "ui/window_env.hpp"
#include "web/under.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace orv::skills {
namespace {

constexpr double kTipHoldSeconds = 0.35;

// Pressed counts too, so the tooltip does not vanish when the button under the pointer goes down.
bool tip_pointed(engine::Interaction i) { return i == engine::Interaction::Hovered || i == engine::Interaction::Pressed; }

// A hot slot may hold a number the hero cannot use now. Numbers 120 to 123 are raven commands and
// depend on the raven being out; the rest must be in the learned list.
bool tip_present(const Skills& skills, std::uint16_t n) {
  if (n >= 120 && n <= 123) return skills.raven_out;
  return std::any_of(skills.learned.begin(), skills.learned.end(), [n](const ListedSkill& l) { return l.skill == n; });
}

struct TipPointed {
  std::uint16_t skill = 0;
  canvas::Virt rect;
};

// What the box was last built from. built is false at first and after hiding, which forces a
// rebuild the next time there are lines.
struct TipBuildState {
  std::optional<std::uint16_t> number;
  float text_scale = 0.0f;
  std::vector<TipLine> lines;
  bool built = false;
};

// The hero's right hand holds a weapon whose definition names skill 66.
bool tip_uses_entry_66(const item_info::Equipment* worn) {
  // Covers both no equipment at all and an empty first slot, so the item can be read below without
  // another check.
  if (!worn || !(*worn)[0]) return false;
  const items::Item& item = *(*worn)[0];
  if (item.group > 5) return false;
  const auto def = items::item_def(item.group, item.index);
  return def && def->skill == 66;
}

}  // namespace

void skill_tooltip(engine::World& world) {
  const Skills* skills = world.get_resource<Skills>();
  const auto window = ui::primary_window_metrics(world);
  if (!skills || !window) return;
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*window, env);
  const ui::CanvasPlacement bottom = ui::bottom_bar_offset(*window, env);
  const double now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs_f64 : 0.0;

  // The bar's slot buttons under the pointer, by slot number.
  std::vector<std::pair<std::uint8_t, canvas::Virt>> slots;
  for (auto [e, interaction, slot, rect] : world.query<const engine::Interaction, const HotSlot, const canvas::Virt>())
    if (tip_pointed(interaction)) slots.emplace_back(slot.slot, rect);
  // Query order is not relied on: if several slots report the pointer, the lowest slot number is
  // tried first.
  std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::optional<TipPointed> on_slot;
  for (const auto& [slot, rect] : slots) {
    const auto skill = slot < skills->hot_slots.size() ? skills->hot_slots[slot] : std::nullopt;
    // An empty slot, or one whose skill is not present, is passed over and the next pointed-at
    // slot gets its turn.
    if (skill && tip_present(*skills, *skill)) {
      on_slot = TipPointed{*skill, rect};
      break;
    }
  }

  // 1. The wiki hot spot of the pointed-at bar icon.
  std::optional<TipPointed> for_wiki = on_slot;
  // The current skill's box counts only for the wiki spot, and only when no usable slot is pointed
  // at; the tooltip below does not look at it.
  if (!for_wiki && skills->current_skill)
    for (auto [e, interaction, rect] : world.query<const engine::Interaction, const canvas::Virt>(engine::With<CurrentBox>{}))
      if (tip_pointed(interaction)) for_wiki = TipPointed{*skills->current_skill, rect};
  std::string wiki_name;
  if (for_wiki && for_wiki->skill < 120) {
    // The table's name (the one the tooltip shows), else the built-in or file name.
    const SkillTable* table = world.get_resource<SkillTable>();
    const std::uint16_t n = for_wiki->skill;
    // Skills 29 and 37 skip the table's name on purpose and take the one from
    // item_info::skill_name, as does any skill whose table name is missing or blank.
    if (table && n < table->records.size() && n != 29 && n != 37) wiki_name = table->records[n].name;
    if (wiki_name.empty()) wiki_name = item_info::skill_name(n);
  }
  std::optional<web::Spot> spot;
  if (!wiki_name.empty()) {
    const canvas::Virt& r = for_wiki->rect;
    spot = web::Spot{wiki_name, web::SkillPage{for_wiki->skill}, {r.x0, r.y0, r.x1, r.y1}};
  }
  web::put_spot(world, "skill", std::move(spot));

  // 2. Which number the tooltip shows, and its anchor in canvas units.
  std::optional<std::uint16_t> number;
  float ax = 0.0f, ay = 0.0f;
  const HotPress* press = skills->hot_press ? &*skills->hot_press : nullptr;
  // A press held long enough, and not a drag, comes before anything under the pointer. If it rests
  // on an empty slot, number stays empty and no other source is tried, so no tooltip shows.
  if (press && !press->dragging && now - press->pressed_time >= kTipHoldSeconds) {
    if (press->target.kind == PressTarget::Kind::Listed) number = press->target.number;
    else if (press->target.kind == PressTarget::Kind::Slot && press->target.number < skills->hot_slots.size())
      number = skills->hot_slots[press->target.number];
    // Turns the press point from window pixels into canvas units of the bottom bar: with an offset
    // of 100 and a scale of 2, x = 300 becomes 100. The y value is raised by a further 30 units,
    // so the box ends above the finger.
    ax = (press->pressed_at[0] - bottom.x) / bottom.scale;
    ay = (press->pressed_at[1] - bottom.y) / bottom.scale - 30.0f;
  } else if (on_slot) {
    number = on_slot->skill;
    ax = on_slot->rect.x0 + 10.0f;
    // The height is fixed rather than taken from the slot's rectangle, so the tooltip stands at
    // the same level for every slot.
    ay = 421.0f;
  } else {
    for (auto [e, interaction, button, rect] :
         world.query<const engine::Interaction, const ListedButton, const canvas::Virt>()) {
      // The first hit in query order is kept, as number is then set. The raven command buttons are
      // looked at only if no listed skill was hit.
      if (!number && tip_pointed(interaction)) {
        number = button.skill;
        ax = rect.x0 + 15.0f;
        ay = rect.y0 - 10.0f;
      }
    }
    if (!number)
      for (auto [e, interaction, button, rect] :
           world.query<const engine::Interaction, const ListedCommand, const canvas::Virt>()) {
        if (!number && tip_pointed(interaction)) {
          // Commands 0 to 3 become 120 to 123, the range raven_command_lines accepts.
          number = static_cast<std::uint16_t>(120 + button.command);
          ax = rect.x0 + 15.0f;
          ay = rect.y0 - 10.0f;
        }
      }
  }

  // 3. The lines.
  std::vector<TipLine> lines;
  if (number && *number < 120) {
    const SkillTable* table = world.get_resource<SkillTable>();
    // A skill without a record, or with a blank name, yields no lines, and that hides the box
    // further down.
    if (table && *number < table->records.size() && !table->records[*number].name.empty()) {
      const canvas::Stats* stats = world.get_resource<canvas::Stats>();
      const std::optional<item_info::Equipment> worn_now = pet::worn_equipment(world);
      const item_info::Equipment* worn = worn_now ? &*worn_now : nullptr;
      TipHero hero;
      item_info::HeroStats figures_in;
      if (stats) {
        // Stats counts classes from 1 with 0 for unknown, while TipHero counts from 0 with -1 for
        // unknown, so code 1 becomes 0. The values are given by position and must follow TipHero's
        // order: energy, command, then agility as dexterity.
        hero = {stats->class_code == 0 ? -1 : static_cast<std::int32_t>(stats->class_code) - 1, stats->energy,
                stats->command, stats->agility};
        figures_in = {stats->class_code, stats->level,  stats->strength, stats->agility,
                      stats->vitality,   stats->energy, stats->command};
      }
      const item_info::HeroFigures figures =
          worn ? item_info::hero_combat_figures(figures_in, *worn) : item_info::HeroFigures{};
      // Also given by position: the magic pair goes first, then the attack pair. Without equipment
      // the figures are default-constructed.
      const DamageRanges damage{figures.magic_min, figures.magic_max, figures.damage_min, figures.damage_max};
      lines = skill_tooltip_lines(*number, table->records[*number], hero, damage, *number == 60 && tip_uses_entry_66(worn),
                                  table->records);
    }
  } else if (number) {
    lines = raven_command_lines(*number);
  }

  TipBuildState& state = world.local<TipBuildState>();
  std::optional<engine::Entity> tip;
  for (auto [e] : world.query<>(engine::With<SkillTip>{})) tip = e;
  if (!tip) return;
  auto cmd = world.commands();
  const engine::Node* node = world.get<engine::Node>(*tip);
  if (lines.empty()) {
    // Forgetting the last build makes the same skill rebuild its lines when it is pointed at
    // again.
    state = {};
    if (node && node->display != engine::Display::None) {
      engine::Node hidden = *node;
      hidden.display = engine::Display::None;
      world.set_if_neq(*tip, hidden);
    }
    return;
  }

  // 4. Rebuilt only when something it shows changed.
  const float t = bottom.scale * (ui::usable_height(*window, env) < 460.0f ? 1.6f : 1.0f);
  // The text scale is part of the comparison, so resizing the window rebuilds the lines as well.
  // Below 460 units of usable height the text is enlarged: a bar scale of 0.5 gives 0.8.
  if (!state.built || state.number != number || state.text_scale != t || state.lines != lines) {
    // item_help_line adds its content under the same box, so the old children have to go first or
    // both sets would show.
    if (const auto* children = world.get<engine::Children>(*tip))
      for (engine::Entity child : children->entities) cmd.entity(child).despawn();
    std::vector<item_info::DescLine> desc;
    desc.reserve(lines.size());
    // Splits the packed style: the low byte is bold, the high byte the colour. 0x0200 gives bold 0
    // and colour 2.
    for (const TipLine& l : lines)
      desc.push_back({l.text, static_cast<std::uint8_t>(l.style & 0xFF), static_cast<std::uint8_t>(l.style >> 8)});
    item_info::FontSet fonts;
    if (const auto* bold = world.get_resource<canvas::BoldFont>()) fonts.bold = bold->font;
    item_info::item_help_line(cmd, *tip, desc, fonts, t);
    state = {number, t, lines, true};
  }

  // 5. Centred above the anchor, inside the window.
  if (world.has<canvas::Virt>(*tip)) cmd.entity(*tip).remove<canvas::Virt>();
  // The computed size times the inverse scale factor gives logical pixels. It comes from an
  // earlier layout, so a box rebuilt in this call is placed by its previous size and put right on
  // a later run; with no computed size it counts as 0 by 0.
  float w = 0.0f, h = 0.0f;
  if (const auto* computed = world.get<engine::ComputedNode>(*tip)) {
    w = computed->size.x * computed->inverse_scale_factor;
    h = computed->size.y * computed->inverse_scale_factor;
  }
  const TipPlace place = tooltip_place(ax, ay, w, h, window->width(), fit.scale, bottom.x, bottom.y);
  if (node) {
    // Changes a copy and writes it back only if it differs, so a tooltip that stands still does
    // not touch the node every frame.
    engine::Node next = *node;
    next.display = engine::Display::Flex;
    next.position_type = engine::PositionType::Absolute;
    next.left = engine::Val::px(place.left);
    next.top = engine::Val::px(place.top);
    next.width = engine::Val::Auto;
    next.height = engine::Val::Auto;
    world.set_if_neq(*tip, next);
  }
}

// Running after skill_list_window lets the tooltip work with the list as that system left it in
// the same update.
void add_skill_tooltip(engine::App& app) {
  app.add_systems(engine::Update, skill_tooltip).after(skill_list_window);
}

}  // namespace orv::skills
