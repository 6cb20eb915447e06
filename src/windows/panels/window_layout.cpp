/*
 * Decides between the original and the docked layout and keeps the docked panels' slots, geometry
 * and scroll rows in Open's dock. window_layout_of works the layout out on a copy, comparing with
 * LayoutMemory from the run before, and apply_window_layout writes it back. update_window_layout
 * does this for the world, writing Open only on a difference. Tab presses and the wheel edit the
 * same dock record, and the next layout pass corrects any slot that its tabs no longer offer.
 */
#include "windows/panels/window_layout.hpp"

#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "menu/menu_options.hpp"
#include "ui/panel_pointer.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows/items/inventory_slots.hpp"
#include "windows_core/components.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/log_target.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::windows {
namespace {

// With eight rows in view, a first row of 7 ends on row 15, the total scrolled_dock assumes when
// it finds no grid.
constexpr std::uint8_t kLastFirstRow = 7;

float nearest(float v) { return std::round(v); }

bool docks_with(const Open& open) {
  if (!open.side) return true;
  const std::string& name = open.side->name;
  return name == "vault" || name == "shop" || window_kind_of(name) != kNoTradingKind;
}

// Whether showing or hiding the Expanded Vault (toggle_expanded_vault) would change the record.
bool vault_toggle_changes(const Open& open, bool show) {
  if (!side_is(open, "vault")) return false;
  // Showing needs something to bring back, either expanded_open or a parked grid; hiding needs the
  // grid to be listed now.
  if (show) return open.expanded_open || open.side->parked.has_value();
  return find_grid(*open.side, kExpandedVaultGrid) != nullptr;
}

// The slot pair of a docked frame: the character flag puts Stats in or takes it out, every slot
// keeps a Spot its tabs offer, and the Expanded Vault shows while a slot shows it.
SlotPair docked_pair(const Open& open, LaidOutWindows& out, LayoutMemory& last, const LayoutInputs& in, bool first_docked) {
  SlotPair pair = current_slot_pair(open);
  const std::string side = std::string(side_name(open));
  const bool both_none = pair[0].kind == SpotKind::None && pair[1].kind == SpotKind::None;
  // The default pair replaces the user's choice when the side window changes, on the first layout
  // of all, and when docking starts with both slots empty. Otherwise the pair stands and is only
  // corrected below.
  if (!last.side || *last.side != side || (first_docked && both_none)) pair = default_slot_pair(open);

  // Stats follow the character flag only while no side window is open. Acting just on a change of
  // the flag, or on the first docked run, leaves a tab the user picks later in place.
  const bool f = !open.side && open.character_open;
  if (f != last.character || first_docked) {
    const bool stats_shown = pair[0].kind == SpotKind::Stats || pair[1].kind == SpotKind::Stats;
    // Stats take an empty slot first, then the slot beside the Bag, so the Bag stays in view: Bag
    // and Equip become Bag and Stats. With no Bag in slot 0, slot 0 gives way.
    if (f && !stats_shown) {
      if (pair[0].kind == SpotKind::None) pair[0] = Spot::stats();
      else if (pair[1].kind == SpotKind::None) pair[1] = Spot::stats();
      else if (pair[0].kind == SpotKind::Bag && pair[1].kind != SpotKind::Bag) pair[1] = Spot::stats();
      else pair[0] = Spot::stats();
    } else if (!f) {
      for (std::size_t i = 0; i < 2; ++i)
        if (pair[i].kind == SpotKind::Stats) pair[i] = pair[1 - i].kind == SpotKind::Equip ? Spot::none() : Spot::equip();
    }
  }

  const std::vector<Spot> choices = spot_choices(open, in.packs_open);
  // A Spot that is no longer offered, such as a Pack once no pack is open, gives way to the first
  // choice the other slot isn't showing, or to None when there is none.
  for (std::size_t i = 0; i < 2; ++i) {
    if (pair[i].kind == SpotKind::None) continue;
    const auto offered = [&](Spot s) { return same_spot(s, pair[i]); };
    if (std::any_of(choices.begin(), choices.end(), offered)) continue;
    const Spot other = pair[1 - i];
    auto free = std::find_if(choices.begin(), choices.end(), [&](Spot s) { return !same_spot(s, other); });
    pair[i] = free == choices.end() ? Spot::none() : *free;
  }

  // Only the wish is noted, since open is const here; apply_window_layout carries it out.
  // vault_toggle_changes keeps a toggle without effect from being asked for, which would otherwise
  // make changes() true on every run.
  const bool shows_expanded = same_spot(pair[0], Spot::dock(kExpandedVaultGrid)) ||
                              same_spot(pair[1], Spot::dock(kExpandedVaultGrid));
  const bool listed = open.side && find_grid(*open.side, kExpandedVaultGrid);
  if (shows_expanded && !listed && vault_toggle_changes(open, true)) out.expanded_vault = true;
  if (!shows_expanded && listed && vault_toggle_changes(open, false)) out.expanded_vault = false;
  out.character_open = f;
  return pair;
}

}  // namespace

DockGeometry dock_geometry(float right_edge, float safe_left) {
  const float e = right_edge;
  // Sixteen cells, 32 units of margins, the 4-unit gap and 56 units free on the left have to fit,
  // and the cell is then cut to a whole number from 16 to 43. For an edge of 640 and safe_left of
  // 0, 548 / 16 = 34.25 gives 34, so p is 288 and the panels run from 60 to 348 and from 352 to
  // 640. When the minimum of 16 applies, the free space on the left shrinks instead.
  const float c = std::max(std::floor(std::min((e - safe_left - 4.0f - 32.0f - 56.0f) * 0.0625f, 43.725f)), 16.0f);
  const float p = 8.0f * c + 16.0f;
  return {c, PanelRect{e - 2.0f * p - 4.0f, 0.0f, e - p - 4.0f, 429.0f}, PanelRect{e - p, 0.0f, e, 429.0f}};
}

// Leaves open untouched but updates last at once, so the result has to be applied before the next
// call; otherwise a change of side window or character flag would count as already handled.
LaidOutWindows window_layout_of(const Open& open, LayoutMemory& last, const LayoutInputs& in) {
  LaidOutWindows out{open.dock, open.character_open, std::nullopt, std::nullopt};
  Docking& dock = out.dock;
  // The floor keeps the divisions below off zero while the canvas has no scale yet.
  const float s = std::max(in.fit.scale, 0.01f);
  // 1. The right edge.
  const float r = in.small_touch || in.phone ? 0.0f : in.right_inset;
  const float edge = nearest((in.window_width - r - in.fit.x) / s);
  out.edge = edge;
  if (edge != dock.right_edge) {
    ORV_LOG(info, kLog, "windows: the right edge at {} on ORV's screen", edge);
    dock.right_edge = edge;
  }
  // 2. The corner margin.
  const float margin = in.small_touch ? nearest(30.0f / s) : 0.0f;
  if (margin != dock.corner_margin) {
    ORV_LOG(info, kLog, "windows: a panel's X at the right edge stands {} in, out of the phone's rounded corner", margin);
    dock.corner_margin = margin;
  }
  // 3-5. The layout and the docked geometry.
  const bool docked = open.inventory_open && docks_with(open) && in.small_screen;
  const float safe_left = nearest((in.side_inset - in.fit.x) / s);
  const DockGeometry g = dock_geometry(edge, safe_left);
  if (docked != dock.docked || g.slot0 != dock.panels[0] || g.slot1 != dock.panels[1] || g.cell != dock.cell) {
    ORV_LOG(info, kLog, "windows: {} layout", docked ? "optimized (two panels)" : "original");
    dock.docked = docked;
    dock.panels = {g.slot0, g.slot1};
    dock.cell = g.cell;
  }
  const std::string side = std::string(side_name(open));
  if (!docked) {
    // Remembering docked as false makes the next docked run count as the first, which settles the
    // slots and the character flag anew.
    last = {side, open.character_open, false};
    return out;
  }
  // 7. The slot pair.
  const bool first_docked = !last.docked;
  const SlotPair pair = docked_pair(open, out, last, in, first_docked);
  if (pair != dock.slots) {
    ORV_LOG(info, kLog, "windows: slots {}", pair_text(pair));
    dock.slots = pair;
  }
  for (std::uint8_t& row : dock.first_rows) row = std::min(row, kLastFirstRow);
  // Stores the flag as the layout left it, not as it came in, so that this run's own change isn't
  // taken for the user's on the next.
  last = {side, out.character_open, true};
  return out;
}

bool changes(const Open& open, const LaidOutWindows& laid) {
  return laid.dock != open.dock || laid.character_open != open.character_open || laid.expanded_vault.has_value();
}

void apply_window_layout(Open& open, const LaidOutWindows& laid) {
  open.dock = laid.dock;
  open.character_open = laid.character_open;
  // The toggle comes last, on a record that already holds the new slots.
  if (laid.expanded_vault) toggle_expanded_vault(open, *laid.expanded_vault);
}

std::optional<float> lay_out_windows(Open& open, LayoutMemory& last, const LayoutInputs& in) {
  const LaidOutWindows laid = window_layout_of(open, last, in);
  apply_window_layout(open, laid);
  return laid.edge;
}

void update_window_layout(engine::World& world) {
  const Open* seen = world.get_resource<Open>();
  const std::optional<ui::WindowMetrics> window = ui::primary_window_metrics(world);
  if (!seen || !window) return;
  const ui::PlacementEnv env = ui::placement_env();
  LayoutInputs in;
  in.window_width = window->width();
  in.fit = ui::ui_canvas_fit(*window, env);
  in.side_inset = env.safe.left;
  in.right_inset = env.safe.right;
  in.small_touch = ui::small_touch(*window, env);
  in.phone = ui::phone_layout(*window, env);
  const auto* menu = world.get_resource<menu::MenuOptions>();
  in.small_screen = ui::small_screen_layout_on(menu ? menu->window_layout : 2, *window, env) != 0;
  if (const auto* inventory = world.get_resource<inventory::Inventory>()) in.packs_open = open_blocks(*inventory) > 0;

  // Worked out on the record as it stands; the record is written only when the layout changes it.
  LayoutMemory& last = world.local<LayoutMemory>();
  const LaidOutWindows laid = window_layout_of(*seen, last, in);
  // Taking Open mutably only here keeps an unchanged layout from marking the record as changed on
  // every run.
  if (changes(*seen, laid)) apply_window_layout(world.resource_mut<Open>(), laid);
  const std::optional<float> edge = laid.edge;
  // The panes' canvas follows the same right edge. It is compared through a const read first, so
  // Panes is taken mutably only when the edge moved.
  if (auto* panes = world.get_resource<ui::Panes>(); edge && panes && panes->canvas_width != *edge) {
    ui::Panes& p = world.resource_mut<ui::Panes>();
    p.canvas_width = *edge;
    p.move_right();
  }
}

void press_slot_tabs(engine::World& world) {
  std::vector<Tab> pressed;
  for (auto [e, tab, state] : world.query<const Tab, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(tab);
  if (pressed.empty()) return;
  Open* open = world.get_resource_mut<Open>();
  if (!open) return;
  for (const Tab& tab : pressed) {
    // Guards the pair's index: a slot above 1 would make 1 - n wrap around.
    if (tab.slot > 1) continue;
    SlotPair pair = current_slot_pair(*open);
    const std::size_t n = tab.slot, other = 1 - n;
    if (same_spot(pair[n], tab.spot)) continue;
    // A Spot already in the other panel swaps the two, so it is never shown twice: with Equip and
    // Bag, pressing Bag in slot 0 gives Bag and Equip. If the other slot is empty, the Spot opens
    // there and the pressed panel keeps its content.
    if (same_spot(pair[other], tab.spot)) std::swap(pair[n], pair[other]);
    else if (pair[other].kind == SpotKind::None) pair[other] = tab.spot;
    else pair[n] = tab.spot;
    ORV_LOG(info, kLog, "windows: tab {} in slot {}, the slots now {}", spot_text(tab.spot), n, pair_text(pair));
    open->dock.slots = pair;
    // Rows are kept by slot, not by grid, so an old scroll position would carry over to different
    // content.
    open->dock.first_rows = {0, 0};
  }
}

// Scrolls the docked grid under (x, y) and returns true only if its first row moved. Nothing
// scrolls while an item is held.
bool scroll_first_row(Open& open, float x, float y, float lines) {
  if (!open.dock.docked || !open.side || open.held.held) return false;
  const DockLayout layout = dock_slots(open);
  for (std::size_t i = 0; i < 2; ++i) {
    const DockedSlot& slot = layout.slots[i];
    if (slot.spot.kind != SpotKind::Dock || !slot.rect.contains(x, y)) continue;
    const WindowGrid* grid = find_grid(*open.side, slot.spot.payload);
    const int last_row = grid ? std::max(grid->rows - 8, 0) : 0;
    // Positive lines move towards the top. In a 15-row grid the last first row is 7, so from row 2
    // a turn of 3 gives -1 and is held at 0. Less than half a line rounds to no move, and a grid
    // of up to eight rows stays at 0.
    const int row = std::clamp(static_cast<int>(open.dock.first_rows[i]) - static_cast<int>(nearest(lines)), 0, last_row);
    if (row == open.dock.first_rows[i]) return false;
    ORV_LOG(info, kLog, "windows: the docked grid scrolls to row {}", row + 1);
    open.dock.first_rows[i] = static_cast<std::uint8_t>(row);
    return true;
  }
  return false;
}

void scroll_docked_grid(engine::World& world) {
  float lines = 0.0f;
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>())
    lines += w.unit == engine::MouseScrollUnit::Pixel ? w.y / 30.0f : w.y;
  const Open* seen = world.get_resource<Open>();
  if (!seen || !seen->dock.docked || !seen->side || seen->held.held || lines == 0.0f) return;
  const std::optional<ui::CanvasPoint> p = ui::panel_under_pointer(world);
  if (!p) return;
  // Scrolling is tried on a copy, so Open is written only when a row really changed.
  Open next = *seen;
  if (scroll_first_row(next, p->x, p->y, lines)) world.resource_mut<Open>() = std::move(next);
}

}  // namespace orv::windows
