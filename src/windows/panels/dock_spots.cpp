/*
 * Finds which button or pelk row of the docked columns lies under the pointer and hands it over,
 * each frame, as the "dock" spot. dock_spots reads the look-up switch, the open windows, the
 * pointer and the hero's level. dock_spot_at turns them into one of the row tables plus a filter
 * for rows that are unavailable just now, and first_row does the hit test. The filters name rows
 * by index, so the order of a table is part of the logic.
 */
#include "windows/panels/dock_spots.hpp"

#include "canvas/canvas.hpp"
#include "i18n/text_table.hpp"
#include "ui/window_env.hpp"
#include "web/lookup.hpp"
#include "windows_core/dock_layout.hpp"

#include <array>
#include <functional>
#include <string_view>

namespace orv::windows {
namespace {

// dx counts from the column's left edge, while y is measured on the canvas itself, so one table
// serves a column wherever it docks.
struct Row {
  std::string_view label_key;
  float dx, y, w, h;
  std::string_view page;
};

// The first row holding the point whose condition holds; a row that holds it but fails is passed.
template <std::size_t N>
std::optional<web::Spot> first_row(const std::array<Row, N>& rows, float x, ui::CanvasPoint p,
                                   const std::function<bool(std::size_t)>& allowed) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    // The label text is looked up for every row; only the hit copies it.
    const std::string_view label = i18n::tr(r.label_key);
    // All four edges count as inside. With the column at x = 400, the inventory's pelk row takes x
    // from 411 to 581 and y from 364 to 390.
    const bool holds = x + r.dx <= p.x && p.x <= x + r.dx + r.w && r.y <= p.y && p.y <= r.y + r.h;
    if (!holds || !allowed(i)) continue;
    return web::spot_if_under(web::GuidePage{std::string(r.page)}, label, p.x, p.y, x + r.dx, r.y, r.w, r.h);
  }
  return std::nullopt;
}

// dock_spot_at gates rows 2 and 3 of this table by index; moving a row means changing that filter
// too.
constexpr std::array<Row, 4> kInventoryRows{{
    {"windows.pelk", 11, 364, 170, 26, "guide-pelk.html"},
    {"windows.expanded_inventory", 124, 391, 36, 29, "guide-getting-started.html#keys"},
    {"windows.repair", 50, 391, 36, 29, "guide-durability-and-repair.html"},
    {"windows.personal_store", 87, 391, 36, 29, "guide-party-pk-and-commands.html#personal-store"},
}};
// Row 4 must stay the expanded vault, because the filter drops that index when the vault has no
// expansion.
constexpr std::array<Row, 5> kVaultRows{{
    {"windows.vault_pelk", 10, 342, 170, 46, "guide-pelk.html"},
    {"windows.deposit", 13, 391, 36, 29, "guide-getting-started.html#shops"},
    {"windows.withdraw", 50, 391, 36, 29, "guide-getting-started.html#shops"},
    {"windows.lock", 87, 391, 36, 29, "guide-getting-started.html#shops"},
    {"windows.expanded_vault", 124, 391, 36, 29, "guide-getting-started.html#shops"},
}};
// The last two rows share a label and page: one is the button, the other the wide line above it.
constexpr std::array<Row, 3> kRepairRows{{
    {"windows.repair", 54, 390, 36, 29, "guide-durability-and-repair.html"},
    {"windows.repair_all", 98, 390, 36, 29, "guide-durability-and-repair.html"},
    {"windows.repair_all", 10, 355, 170, 24, "guide-durability-and-repair.html"},
}};

}  // namespace

std::optional<web::Spot> dock_spot_at(const Open& open, std::uint16_t hero_level, ui::CanvasPoint p) {
  const DockLayout layout = dock_slots(open);
  // Only the column layout: the docking slots scale their windows and have no fixed rows.
  if (layout.docked()) return std::nullopt;
  if (layout.inventory.present) {
    const bool no_side = !open.side;
    // Testing no_side first matters: open.side is read only when it holds a window. The store row
    // stays live while the store itself is the side window.
    const auto allowed = [&](std::size_t i) {
      if (i == 2) return hero_level >= 50 && no_side;
      if (i == 3) return hero_level >= 6 && (no_side || open.side->name == "store");
      return true;
    };
    // A miss here falls through to the trading column instead of ending the search.
    if (auto spot = first_row(kInventoryRows, layout.inventory.x, p, allowed)) return spot;
  }
  if (!layout.trading.present || !open.side) return std::nullopt;
  const float x1 = layout.trading.x;
  if (open.side->name == "vault") {
    const bool expanded = has_expanded_vault(*open.side);
    return first_row(kVaultRows, x1, p, [&](std::size_t i) { return i != 4 || expanded; });
  }
  if (open.side->name == "shop" && open.side->npc_repairs) return first_row(kRepairRows, x1, p, [](std::size_t) { return true; });
  return std::nullopt;
}

void dock_spots(engine::World& world) {
  const auto* lookup = world.get_resource<web::Lookup>();
  const Open* open = world.get_resource<Open>();
  std::optional<web::Spot> spot;
  if (lookup && lookup->on && open)
    if (const std::optional<ui::CanvasPoint> p = ui::pointer_canvas_pos(world)) {
      const auto* stats = world.get_resource<canvas::Stats>();
      // Without stats the level counts as 0, so the repair and store rows stay off.
      spot = dock_spot_at(*open, stats ? stats->level : 0, *p);
    }
  // Reached on every path, so with the look-up off or no pointer position an empty spot is passed
  // on.
  web::put_spot(world, "dock", std::move(spot));
}

}  // namespace orv::windows
