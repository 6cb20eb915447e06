/*
 * Finds the item under the pointer and keeps one tooltip box showing its description or, in repair
 * mode, its repair cost. show_item_hover runs the whole path: it takes the layout and the pointer,
 * asks hovered_item for the item, publishes the look-up spot and the pet request, builds the
 * lines, then places the box and redraws the lines if needed. The other functions are steps on
 * that path and keep no state. What was last drawn lives in the system's local Shown, on which
 * both the redraw check and the width depend.
 */
#include "windows/items/item_hover.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/game_text.hpp"
#include "item_info/help_lines.hpp"
#include "items/item_def.hpp"
#include "items/item_names.hpp"
#include "pet/pets.hpp"
#include "siege/siege.hpp"
#include "skills_core/skills.hpp"
#include "trade_core/store_currency.hpp"
#include "ui/panel_pointer.hpp"
#include "ui/panes.hpp"
#include "ui/stacking.hpp"
#include "ui/tooltip_placement.hpp"
#include "ui/window_env.hpp"
#include "web/item_page.hpp"
#include "web/under.hpp"
#include "windows/items/item_value.hpp"
#include "windows/items/inventory_slots.hpp"
#include "windows_core/components.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/pointer_geometry.hpp"
#include "windows_core/records.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>

namespace orv::windows {
namespace {

using item_info::DescLine;

// The look-up spot's label: the kind's definition name, "Item" for a kind without one.
std::string spot_label(const items::Item& item) {
  const std::optional<items::ItemDef> def = items::item_def(item.group, item.index);
  return def && !def->name.empty() ? std::string(def->name) : std::string("Item");
}

// Lets a change in the pet's details redraw the tooltip while the item, the price and the number
// of lines stay the same.
bool same_pet(const inventory::PetInfo& a, const inventory::PetInfo& b) {
  return a.state == b.state && a.experience == b.experience && a.level == b.level && a.life == b.life;
}

// The pet's details for the description, and the pet-info request of a hovered pet item.
struct PetLook {
  // Empty unless the hovered item is a horse or raven in a place that has a location code.
  std::optional<pet::PetAsk> ask;
  // Keeps its defaults until a report or an answer for this very pet is at hand.
  inventory::PetInfo info;
};

// The details come from one of two sources. A pet the hero wears is read from its own report; one
// anywhere else is read from the latest answer, which counts only if its kind, location and slot
// match the hovered item. An answer for a pet hovered earlier is therefore not shown on this one.
PetLook pet_look(const HoveredItem& h, const pet::Pets* pets, bool holding) {
  PetLook out;
  const items::Item& item = h.item;
  if (item.group != pet::kPetGroup || (item.index != pet::kHorseIndex && item.index != pet::kRavenIndex) || !h.location)
    return out;
  const std::uint8_t type = item.index == pet::kHorseIndex ? 1 : 0;
  // Grid slots count from the grid's own start, so first_slot is added before the slot is asked
  // for or compared: slot 5 in a grid whose first_slot is 20 becomes 25.
  const std::uint8_t slot = h.grid ? static_cast<std::uint8_t>(h.slot + h.grid->first_slot) : h.slot;
  out.ask = pet::PetAsk{static_cast<std::uint8_t>(holding ? 0 : 1), type, *h.location, slot};
  if (!pets) return out;
  // A horse counts as worn only in the pet slot and a raven only in the left hand. The same item
  // in the bag also has location 0, but goes by the answer instead.
  const bool own_worn = !h.grid && *h.location == 0 &&
                        ((type == 1 && h.slot == item_info::slot::kPet) || (type == 0 && h.slot == item_info::slot::kLeftHand));
  const auto from = [](std::uint32_t present, const pet::PetInfo& i) {
    return inventory::PetInfo{present, i.experience, i.level, i.life};
  };
  if (own_worn) {
    const pet::PetReport& report = type == 1 ? pets->horse : pets->raven;
    out.info = from(report.present, report.info);
  } else if (const pet::PetAnswer& a = pets->other.answer; a.kind == type && a.inventory_code == *h.location && a.slot == slot) {
    out.info = from(pets->other.present, a.info);
  }
  return out;
}

item_info::FontSet hover_fonts(engine::World& world) {
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  return {engine::text::kDefaultFont, bold ? std::optional(bold->font) : std::nullopt};
}

}  // namespace

// Gives the location a pet request names for a grid kind. The codes are not the kinds themselves:
// kinds 1 and 2 become 2 and 1, and kind 253 depends on the window's name. A kind not listed gives
// nothing, and pet_look then makes no request.
std::optional<std::uint8_t> location_code(std::uint8_t kind, std::string_view window) {
  switch (kind) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    case 4: return 0;
    case 5: case 6: case 7: case 8: return 4;
    case kExpandedVaultGrid: return 1;
    case 253: return window == "purchase" ? 5 : 3;
    case kNpcGoodsGrid: return 6;
    default: return std::nullopt;
  }
}

// The hero's own items are tried before the side window, and the first hit wins. For a grid item
// the result points into open.side, so it must not be used after the side window changes; for an
// own item the grid is null.
std::optional<HoveredItem> hovered_item(const Open& open, const inventory::Inventory& inv, const DockLayout& layout, float x,
                                        float y) {
  // The hero's own items.
  if (const auto slot = item_under_pointer(inventory_items(inv), open_blocks(inv), layout, x, y)) {
    if (const items::Item* item = inventory_item(inv, *slot)) {
      if (const auto rect = inventory_item_rect(layout, *slot, item))
        return HoveredItem{*item, *rect, *slot, nullptr, std::uint8_t{0}, std::nullopt};
    }
  }
  // The side window's grids, the first holding an item at the slot under the point. A larger
  // item is found from its own slot only, the cell its top-left corner lies in.
  if (!open.side || !layout.trading.present) return std::nullopt;
  for (const WindowGrid& grid : open.side->grids) {
    const GridPlacement placement = trading_grid_placement(layout, grid);
    if (!placement.shown()) continue;
    const std::optional<std::uint8_t> slot = drop_slot_at(grid, placement, x, y);
    if (!slot) continue;
    const auto held = grid.items.find(*slot);
    if (held == grid.items.end()) continue;
    const items::Item& item = held->second;
    const std::optional<PanelRect> rect = grid_item_rect(grid.columns, placement, *slot, item);
    if (!rect) continue;
    HoveredItem h{item, *rect, *slot, &grid, location_code(grid.kind, open.side->name), std::nullopt};
    // A missing price stays distinct from a price of 0, because the price mode and the tooltip's
    // price tag test whether one is present.
    if (const auto price = grid.prices.find(*slot); price != grid.prices.end()) h.grid_price = price->second;
    return h;
  }
  return std::nullopt;
}

// A number past the end of the table or a record without a name gives 0, the same as a skill that
// costs no mana.
std::uint16_t skill_figure(const skills::Skills& table, std::uint16_t skill) {
  if (skill >= table.records.size() || table.records[skill].name.empty()) return 0;
  return table.records[skill].mana;
}

// In a shop, an own item gets mode 2, with the second value telling whether a quote was found, and
// a shelf item gets mode 1, or 0 without a price. Outside a shop, a priced cell gets mode 3 with
// its currency, and anything else gets the default.
inventory::PriceMode hover_price_mode(const Open& open, const HoveredItem& h, const PriceFacts& facts) {
  const bool shop = side_is(open, "shop");
  if (shop && !h.grid) {
    // Only index, group and level are matched here, so items alike in these share one quote
    // whatever their durability.
    const PriceKey key{h.item.index, h.item.group, h.item.level};
    const auto it = open.side->npc_prices.find(key);
    if (it == open.side->npc_prices.end()) return {2, 0, 0};
    return {2, 1, it->second};
  }
  if (shop) return h.grid_price ? inventory::PriceMode{1, *h.grid_price, facts.tax_rate} : inventory::PriceMode{0, 0, facts.tax_rate};
  if (h.grid_price) {
    // Map 0 gives currency 2, maps 2 and 82 give 1, and the rest give 0. The pelk-only setting has
    // the last word, so it has to be applied after the map's choice.
    std::uint32_t currency = facts.map == 0 ? 2 : (facts.map == 2 || facts.map == 82) ? 1 : 0;
    if (facts.stores_sell_for_pelk) currency = 0;
    return {3, *h.grid_price, currency};
  }
  return {};
}

// Groups 14 and up get neither a cost nor a durability row, just the heading between blank rows.
// The cost takes the heading's colour, which is why the heading is made first.
std::vector<DescLine> repair_lines(const items::Item& item, bool self_repair) {
  const DescLine heading = inventory::item_heading(item);
  std::vector<DescLine> lines{{"", 0, 0}};
  if (item.group < 14) {
    // A negative cost is raised to 0 before the cast to unsigned below, where -1 would turn into a
    // huge number.
    const std::int64_t cost = std::max<std::int64_t>(repair_cost(item, self_repair), 0);
    lines.push_back({item_info::game_text_fmt(238, {thousands_text(static_cast<std::uint64_t>(cost))}), 1, heading.colour});
  }
  lines.push_back({"", 0, 0});
  lines.push_back(heading);
  lines.push_back({"", 0, 0});
  if (item.group < 14) {
    if (const std::optional<items::ItemDef> def = items::item_def(item.group, item.index)) {
      const bool excellent_bonus = items::is_excellent(item) && item.group != 12;
      // The bonuses do not add up: an ancient item gets 20 even if it is excellent too, and an
      // excellent item of group 12 that is not ancient gets 0.
      const std::uint32_t bonus = items::is_ancient(item) ? 20 : excellent_bonus ? 15 : 0;
      lines.push_back({item_info::game_text_fmt(71, {item.durability, window_max_durability(item, *def, bonus)}), 0, 0});
    }
  }
  lines.push_back({"", 0, 0});
  return lines;
}

// Worn items are anchored at their middle, others at their left edge. An item one cell wide is
// moved 10 units further right, scaled with the docked cell: at 1.5 times kCell that makes 15.
float hover_anchor_x(const HoveredItem& h, const DockLayout& layout) {
  if (!h.grid && h.slot < kBagFirst) return (h.rect.x0 + h.rect.x1) / 2.0f;
  const float scale = layout.docked() ? layout.cell / kCell : 1.0f;
  return h.rect.x0 + (item_cell_size(h.item).w <= 1 ? 10.0f * scale : 0.0f);
}

void show_item_hover(engine::World& world) {
  struct Shown {
    bool blocked = false;
    std::uint8_t price_tag = 2;  // 0 shown without a grid price, 1 with one, 2 nothing shown
    std::uint32_t grid_price = 0;
    items::Item item;
    std::size_t lines = 0;
    float scale = 0.0f;
    bool repair = false;
    inventory::PetInfo pet;
  };
  Shown& last = world.local<Shown>();
  auto box_found = world.single<const engine::Node>(engine::With<Tooltip>{});
  if (!box_found) return;
  const engine::Entity box = std::get<0>(*box_found);
  const auto hide = [&] {
    // The node is read first, so a box already hidden is not written again every frame.
    if (world.get<engine::Node>(box)->display != engine::Display::None)
      world.get_mut<engine::Node>(box)->display = engine::Display::None;
    // Makes the next hover count as new even over the same item, so its lines are rebuilt and the
    // old width is not reused.
    last.price_tag = 2;
  };

  const Open* open = world.get_resource<Open>();
  const inventory::Inventory* inv = world.get_resource<inventory::Inventory>();
  const auto window = ui::primary_window_metrics(world);
  if (!open || !inv || !window) return hide();
  const DockLayout layout = dock_slots(*open);
  const ui::PlacementEnv env = ui::placement_env();
  // The panes reference below may bind to this object, so it has to live as long as the function.
  const ui::Panes no_panes;
  const ui::Panes* panes_res = world.get_resource<ui::Panes>();
  const ui::Panes& panes = panes_res ? *panes_res : no_panes;

  // 3. Told once while a floating window covers an item.
  bool blocked = false;
  // This check uses the cursor's own position and looks at the hero's items alone, not at the side
  // grids. Its result feeds the log line; whether a tooltip shows is decided separately below.
  if (const auto any = ui::cursor_virtual_pos(*window, env)) {
    bool covered = false;
    for (const ui::PaneEntry& entry : panes.entries) {
      if (entry.column != ui::Column::Free) continue;
      const canvas::Virt r = ui::finger_rect(entry, panes.finger_scale);
      covered |= r.x0 <= any->x && any->x <= r.x1 && r.y0 <= any->y && any->y <= r.y1;
    }
    blocked = covered && item_under_pointer(inventory_items(*inv), open_blocks(*inv), layout, any->x, any->y).has_value();
  }
  if (blocked && !last.blocked) ORV_LOG(info, kLog, "windows: item hover blocked, a floating window covers the pointer");
  last.blocked = blocked;

  // 4-6. The item under the pointer.
  const std::optional<ui::CanvasPoint> p = ui::panel_under_pointer(*window, env, panes, world.get_resource<ui::WindowStack>());
  std::optional<HoveredItem> hovered;
  // An open map, or a pointer the docked windows do not have, leaves hovered empty, which clears
  // the look-up spot and hides the box.
  if (p && !panes.is_open("map") && ui::has_pointer(world, ui::kDockedWindows, p->x, p->y))
    hovered = hovered_item(*open, *inv, layout, p->x, p->y);
  const bool holding = open->held.held;

  // 7. The look-up's "item" spot, labelled with the kind's name.
  if (hovered && !holding)
    web::put_spot(world, "item",
                  web::Spot{spot_label(hovered->item), web::item_wiki_target(hovered->item, false),
                            {hovered->rect.x0, hovered->rect.y0, hovered->rect.x1, hovered->rect.y1}});
  else web::put_spot(world, "item", std::nullopt);

  // 8. The pet's details.
  PetLook pet;
  if (hovered) {
    pet = pet_look(*hovered, world.get_resource<pet::Pets>(), holding);
    // This runs before the check that hides the tooltip for a carried item, so the request still
    // switches to its carrying form, with 0 as the first value.
    if (pet.ask) {
      if (pet::Pets* pets = world.get_resource_mut<pet::Pets>(); pets && !(pets->ask == *pet.ask)) pets->ask = *pet.ask;
    }
  }

  // 9. Nothing to show.
  if (!hovered || holding) return hide();

  // 10. The lines.
  const items::Item& item = hovered->item;
  const canvas::Stats* stats_res = world.get_resource<canvas::Stats>();
  const canvas::Stats stats = stats_res ? *stats_res : canvas::Stats{};
  std::vector<DescLine> lines;
  if (open->repair_mode) {
    // The repair is priced as the hero's own unless the open side window belongs to an NPC who
    // repairs.
    lines = repair_lines(item, !open->side || !open->side->npc_repairs);
  } else {
    const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
    const PriceFacts facts{map ? map->record.map : std::uint16_t{0}, siege::notice_tax_rate(), trade::pelk_only_stores()};
    inventory::DescContext context;
    context.pet = pet.info;
    context.price = hover_price_mode(*open, *hovered, facts);
    const Hero* hero = world.get_resource<Hero>();
    context.class_stage = class_tier(hero ? hero_class_code(*hero, stats.name, stats.class_code) : 0);
    const skills::Skills* skills = world.get_resource<skills::Skills>();
    inventory::SkillValue skill_value;
    // Stays empty in a world without skills; the pointer it captures is used within this call.
    if (skills) skill_value = [skills](std::uint16_t n) { return skill_figure(*skills, n); };
    // The grid test matters because grid slots also start low: slot 3 of a grid is not a worn
    // item.
    const bool worn = !hovered->grid && hovered->slot < kBagFirst;
    lines = inventory::item_description(item, stats, context, inventory::worn_item_slots(*inv), worn, skill_value);
  }

  // 11. The size, never narrower than the text laid out for the same tooltip.
  const std::uint8_t tag = hovered->grid_price ? 1 : 0;
  const std::uint32_t price = hovered->grid_price.value_or(0);
  // The tag is compared besides the price because an item without a grid price and one priced at 0
  // both store 0.
  const bool same_tip = last.price_tag != 2 && last.item == item && last.lines == lines.size() &&
                        last.repair == open->repair_mode && last.price_tag == tag && last.grid_price == price;
  const item_info::LinesBox lines_box = item_info::desc_lines_box(lines);
  float width = lines_box.width;
  if (same_tip && last.scale > 0.0f) {
    // The box was laid out at the last scale, so dividing by it gives the unscaled width that
    // lines_box uses: 300 at scale 1.5 is 200. For a different tooltip the node would still hold
    // the previous one's size.
    if (const engine::ComputedNode* computed = world.get<engine::ComputedNode>(box))
      width = std::max(width, computed->logical_size().x / last.scale);
  }

  // 12-13. Beside the item, shown.
  const float ax = hover_anchor_x(*hovered, layout) + 20.0f;
  const PanelRect& r = hovered->rect;
  // Both x values are the same, so the tooltip is placed against a vertical line as tall as the
  // item rather than against its full rectangle.
  const ui::TooltipPlace place =
      ui::place_tooltip({ax, r.y0, ax, r.y1}, ui::tooltip_layout(*window, env), r.y1, width, lines_box.height);
  // The node is edited as a copy and set only if it differs. This comes before the early return
  // below, since the measured width can move the box while its lines stay the same.
  engine::Node next = *world.get<engine::Node>(box);
  next.display = engine::Display::Flex;
  next.left = engine::Val::px(std::round(place.x));
  next.top = engine::Val::px(std::round(place.y));
  next.padding = engine::UiRect::px(2.0f * place.scale, 2.0f * place.scale, 0.0f, 0.0f);
  world.set_if_neq(box, next);

  // 14. The lines drawn only when something they show changed.
  if (same_tip && last.scale == place.scale && same_pet(last.pet, pet.info)) return;
  // The values follow the order of Shown's fields, so a field added or moved there needs the same
  // change here.
  last = {blocked, tag, price, item, lines.size(), place.scale, open->repair_mode, pet.info};
  ORV_LOG(info, kLog, "windows: item tooltip shows {}/{} at {},{}", item.group, item.index, std::lround(place.x),
          std::lround(place.y));
  auto commands = world.commands();
  // The removals go through the command queue, so the child list does not change while this loop
  // walks it, and they are queued ahead of the new lines.
  if (const engine::Children* children = world.get<engine::Children>(box))
    for (engine::Entity c : *children) commands.entity(c).despawn();
  item_info::item_help_line(commands, box, lines, hover_fonts(world), place.scale);
}

}  // namespace orv::windows
