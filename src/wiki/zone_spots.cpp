/*
 * Maps a pointer position on the interface canvas to a look-up spot: a label, a wiki page and the
 * rectangle it covers. zone_spots reads the pointer and the inventory from the world, zone_spot_at
 * does the matching without touching the world, and the result goes out under one key. The plugin
 * runs this on the World screen only.
 */
#include "wiki/zone_spots.hpp"

#include "inventory/potions.hpp"
#include "items/item_names.hpp"
#include "screen/screen.hpp"
#include "ui/window_env.hpp"
#include "wiki/wiki_target.hpp"
#include "web/lookup.hpp"
#include "web/under.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace orv::wiki {
namespace {

struct Zone {
  std::string_view label;
  ui::CanvasRect rect;
  std::string_view page;
};
// Neighbouring rectangles share an edge and holds counts both edges in, so the earlier row wins
// there: x = 519, y = 450 is the shop, not the character window.
constexpr std::array<Zone, 7> kZones{{
    {"Tarn Gold shop", {489, 429, 519, 470}, "guide-tarn-gold-shop.html"},
    {"Character window", {519, 429, 549, 470}, "guide-stats-and-builds.html#the-stats-at-a-glance"},
    {"Inventory", {549, 429, 579, 470}, "guide-getting-started.html#keys"},
    {"Friends", {579, 429, 609, 470}, "guide-chat-and-messages.html#letters-and-friends"},
    {"Menu", {609, 429, 639, 470}, "guide-options.html#the-system-menu"},
    {"Map and position", {0, 0, 134, 25}, "guide-live-map.html"},
    {"Tarn Helper", {134, 0, 207, 20}, "guide-tarn-helper.html"},
}};

bool holds(const ui::CanvasRect& r, ui::CanvasPoint p) { return r.x0 <= p.x && p.x <= r.x1 && r.y0 <= p.y && p.y <= r.y1; }

}  // namespace

// Tries the potion slots first, then the table in order; a point in neither gives nothing.
std::optional<web::Spot> zone_spot_at(ui::CanvasPoint p, const inventory::Inventory& inventory) {
  if (p.y >= 441.0f && p.y <= 469.0f)
    for (std::size_t b = 0; b < 4; ++b) {
      // The slots start at x = 6, 44, 82 and 120, each 28 wide with a gap of 10. So x = 50 is slot
      // 1, while x = 40 falls between two slots and matches none.
      const float x0 = 6.0f + 38.0f * static_cast<float>(b);
      if (p.x < x0 || p.x > x0 + 28.0f) continue;
      const web::SpotRect rect{x0, 441.0f, x0 + 28.0f, 469.0f};
      const inventory::BagFind found = inventory::find_quick_slot_item(inventory, b);
      // A slot shows its item only if the reported bag slot is really in the inventory; otherwise
      // the potion guide below answers.
      if (found.found)
        if (auto it = inventory.items.find(found.slot); it != inventory.items.end())
          return web::Spot{items::item_name(it->second), item_wiki_target(it->second, false), rect};
      return web::Spot{fmt::format("Potion slot {}", inventory::kPotionKeyNames[b]),
                       GuidePage{"guide-getting-started.html#potions-and-safety"}, rect};
    }
  for (const Zone& z : kZones)
    if (holds(z.rect, p)) return web::Spot{std::string(z.label), GuidePage{std::string(z.page)}, {z.rect.x0, z.rect.y0, z.rect.x1, z.rect.y1}};
  return std::nullopt;
}

void zone_spots(engine::World& world) {
  const auto* lookup = world.get_resource<web::Lookup>();
  std::optional<web::Spot> spot;
  if (lookup && lookup->on)
    if (const std::optional<ui::CanvasPoint> p = ui::pointer_canvas_pos(world)) {
      // Stands in when the world has no inventory, so the slots still lead to the potion guide.
      const inventory::Inventory none;
      const auto* inventory = world.get_resource<inventory::Inventory>();
      spot = zone_spot_at(*p, inventory ? *inventory : none);
    }
  // Reached on every run: with the look-up off or no pointer on the canvas, an empty spot is
  // handed over under the same key.
  web::put_spot(world, "zone", std::move(spot));
}

}  // namespace orv::wiki

namespace orv::wikizones {

void WikiZonesPlugin::build(engine::App& app) {
  app.add_systems(engine::Update, wiki::zone_spots).run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::wikizones
