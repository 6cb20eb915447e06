#include "wiki/zone_spots.hpp"

#include "inventory/potions.hpp"
#include "items/item_names.hpp"
#include "screen/screen.hpp"
#include "ui/window_env.hpp"
#include "web/item_page.hpp"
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

std::optional<ZoneSpot> zone_spot_at(ui::CanvasPoint p, const inventory::Inventory& inventory) {
  if (p.y >= 441.0f && p.y <= 469.0f)
    for (std::size_t b = 0; b < 4; ++b) {
      const float x0 = 6.0f + 38.0f * static_cast<float>(b);
      if (p.x < x0 || p.x > x0 + 28.0f) continue;
      const ui::CanvasRect rect{x0, 441.0f, x0 + 28.0f, 469.0f};
      const inventory::BagFind found = inventory::find_quick_slot_item(inventory, b);
      if (found.found)
        if (auto it = inventory.items.find(found.slot); it != inventory.items.end())
          return ZoneSpot{items::item_name(it->second), web::item_wiki_target(it->second, false), rect};
      return ZoneSpot{fmt::format("Potion slot {}", inventory::kPotionKeyNames[b]), "guide-getting-started.html#potions-and-safety",
                      rect};
    }
  for (const Zone& z : kZones)
    if (holds(z.rect, p)) return ZoneSpot{std::string(z.label), std::string(z.page), z.rect};
  return std::nullopt;
}

void zone_spots(engine::World& world) {
  const auto* lookup = world.get_resource<web::Lookup>();
  std::optional<ZoneSpot> spot;
  if (lookup && lookup->on)
    if (const std::optional<ui::CanvasPoint> p = ui::pointer_canvas_pos(world)) {
      const inventory::Inventory none;
      const auto* inventory = world.get_resource<inventory::Inventory>();
      spot = zone_spot_at(*p, inventory ? *inventory : none);
    }
  const auto* under = world.get_resource<web::Under>();
  const auto it = under ? under->spots.find("zone") : decltype(under->spots.end()){};
  const bool had = under && it != under->spots.end();
  if (!spot) {
    if (had) world.resource_mut<web::Under>().put("zone", std::nullopt, {});
    return;
  }
  // Hot spots are kept in logical window pixels; the bar's band slides with its own placement.
  ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
  if (spot->rect.y0 >= ui::kBarTop)
    if (const auto metrics = ui::primary_window_metrics(world)) fit = ui::ui_canvas_fit_sliding(*metrics, ui::placement_env());
  const web::SpotRect rect{spot->rect.x0 * fit.scale + fit.x, spot->rect.y0 * fit.scale + fit.y, spot->rect.x1 * fit.scale + fit.x,
                           spot->rect.y1 * fit.scale + fit.y};
  if (had && it->second == web::HotSpot{spot->target, rect, spot->label}) return;
  world.init_resource<web::Under>().put("zone", spot->target, rect, spot->label);
}

void WikiZonesPlugin::build(engine::App& app) {
  app.init_resource<web::Under>();
  app.add_systems(engine::Update, zone_spots).run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::wiki
