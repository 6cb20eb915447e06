/*
 * Turns the market window's hover geometry into two things: picture entries for the shared
 * windows::Pictures list, and one reusable tooltip node. Both systems keep local state and
 * recompute the geometry only when the market, the open windows, the text fields or the inventory
 * changed. The tooltip system still tests the pointer on every run, since the pointer moves
 * without those inputs changing.
 */
#include "market/pictures.hpp"

#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "canvas/stacking.hpp"
#include "engine/ui/node.hpp"
#include "inventory/inventory.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/help_lines.hpp"
#include "market/upkeep.hpp"
#include "ui/fields.hpp"
#include "ui/stacking.hpp"
#include "ui/tooltip_placement.hpp"
#include "ui/window_env.hpp"
#include "windows_core/records.hpp"

#include <cmath>

namespace orv::market {
namespace {

// Returns a reference, so the fallback for a world without an inventory is a static empty map that
// outlives the call.
const std::map<std::uint8_t, items::Item>& picture_bag(engine::World& world) {
  static const std::map<std::uint8_t, items::Item> kEmpty;
  const auto* inventory = world.get_resource<inventory::Inventory>();
  return inventory ? inventory->items : kEmpty;
}

// Everything geometry reads has to be listed here; an input left out would leave pictures and
// hover boxes at their old places until another one changed.
bool inputs_changed(engine::World& world) {
  return world.resource_changed<Market>() || world.resource_changed<windows::Open>() || world.resource_changed<ui::Fields>() ||
         world.resource_changed<inventory::Inventory>();
}

// Empty when the market is closed or has no column among the open windows; callers then drop their
// pictures and hover boxes.
std::optional<HoverGeometry> geometry(engine::World& world) {
  const auto* open = world.get_resource<windows::Open>();
  const Market& m = world.resource<Market>();
  if (!open || !m.open) return std::nullopt;
  const auto column = market_column(*open);
  if (!column) return std::nullopt;
  return market_hover_geometry(m, world.get_resource<ui::Fields>(), picture_bag(world), column->left, column->right);
}

}  // namespace

std::vector<windows::Picture> cell_rects_from_spans(const std::vector<HoverRow>& rows) {
  std::vector<windows::Picture> out;
  for (const HoverRow& r : rows) {
    // Scales each square up around its own centre: a square 11 wide and 9 high gives a picture of
    // 20 by 20, so one from x 100 to 111 yields 95.5 to 115.5.
    const float cx = (r.square.x0 + r.square.x1) / 2.0f, cy = (r.square.y0 + r.square.y1) / 2.0f;
    const float w = (r.square.x1 - r.square.x0) / 0.55f, h = (r.square.y1 - r.square.y0) / 0.45f;
    out.push_back({r.item, "market", cx - w / 2.0f, cy - h / 2.0f, cx + w / 2.0f, cy + h / 2.0f});
  }
  return out;
}

void market_pictures(engine::World& world) {
  // The first run must build the list even if no input counts as changed.
  bool& once = world.local<bool>();
  if (once && !inputs_changed(world)) return;
  once = true;
  std::vector<windows::Picture> fresh;
  if (const auto g = geometry(world)) {
    fresh = cell_rects_from_spans(g->rows);
    if (g->item)
      fresh.push_back({*g->item, "market_slot", g->picture.x0 - 2, g->picture.y0 - 2, g->picture.x1 + 2, g->picture.y1 + 2});
  }
  const auto* pictures = world.get_resource<windows::Pictures>();
  std::vector<windows::Picture> next;
  // The list is shared with other windows. Only entries of the two market panes are replaced; the
  // rest are kept in order, ahead of the fresh ones. With no geometry, fresh is empty and the
  // market's pictures disappear.
  if (pictures)
    for (const windows::Picture& p : pictures->entries)
      if (p.pane != "market" && p.pane != "market_slot") next.push_back(p);
  next.insert(next.end(), fresh.begin(), fresh.end());
  // An equal list is not written back, so the shared resource is touched only when a picture
  // really differs.
  if (pictures && windows::item_rows_equal(pictures->entries, next)) return;
  world.init_resource<windows::Pictures>();
  world.resource_mut<windows::Pictures>().entries = std::move(next);
}

void market_tooltip(engine::World& world) {
  struct State {
    std::vector<std::pair<items::Item, windows::PanelRect>> hover;
    std::optional<std::pair<items::Item, windows::PanelRect>> shown;
    std::optional<engine::Entity> node;
    bool once = false;
  };
  State& s = world.local<State>();
  // Rebuilt before the pointer test, so an item that changes under a resting pointer no longer
  // matches s.shown and its tip is drawn again.
  if (!s.once || inputs_changed(world)) {
    s.once = true;
    s.hover.clear();
    if (const auto g = geometry(world)) {
      for (const HoverRow& r : g->rows) s.hover.emplace_back(r.item, r.row);
      if (g->item) s.hover.emplace_back(*g->item, g->box);
    }
  }
  // Clears shown as well as hiding the node; otherwise returning to the same item would match
  // shown below and the tip would stay hidden.
  const auto hide = [&] {
    if (!s.shown) return;
    s.shown.reset();
    if (s.node)
      if (const auto* node = world.get<engine::Node>(*s.node); node && node->display != engine::Display::None) {
        engine::Node next = *node;
        next.display = engine::Display::None;
        world.set_if_neq(*s.node, next);
      }
  };
  const auto window = ui::primary_window_metrics(world);
  const auto point = ui::pointer_canvas_pos(world);
  const auto* open = world.get_resource<windows::Open>();
  // No tip without a window or pointer, from canvas y 429 downwards, or while an item is held.
  if (!window || !point || point->y >= 429.0f || (open && open->held.held)) return hide();
  // A window over the market there (the chat window its row's click opened) has the pointer.
  if (!ui::has_pointer(world, "market", point->x, point->y)) return hide();
  // The first box containing the pointer wins, so rows take precedence over the single item's box,
  // which is added last.
  const auto hit = std::find_if(s.hover.begin(), s.hover.end(), [&](const auto& h) { return h.second.contains(point->x, point->y); });
  if (hit == s.hover.end()) return hide();
  if (s.shown && s.shown->first == hit->first && s.shown->second == hit->second) return;
  s.shown = *hit;
  // Spawned hidden on the first hover and reused from then on; show_item_tip_box fills it with the
  // lines below.
  if (!s.node) {
    engine::Node node;
    node.display = engine::Display::None;
    node.position_type = engine::PositionType::Absolute;
    node.flex_direction = engine::FlexDirection::Column;
    s.node = world.spawn(std::move(node), engine::BackgroundColor{engine::Color::linear_rgba(0, 0, 0, 0.8f)},
                         engine::Outline{engine::Val::px(1), engine::Val::px(0), engine::colors::black}, engine::GlobalZIndex{58},
                         canvas::OnTop{}, canvas::InLayer{canvas::Layer::Tips}, Tip{});
  }
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* inventory = world.get_resource<inventory::Inventory>();
  const auto worn = inventory ? inventory::worn_item_slots(*inventory) : std::vector<item_info::ItemSlot>{};
  // The set rows stay unlit here: the market's item is not the hero's own.
  const auto lines =
      inventory::item_description(hit->first, stats ? *stats : canvas::Stats{}, inventory::DescContext{}, worn, false, {});
  const item_info::LinesBox box = item_info::desc_lines_box(lines);
  const windows::PanelRect& r = hit->second;
  // The anchor has no width: both x values are the row's right edge, r.x1, so the tip is placed
  // relative to that edge.
  const ui::TooltipPlace place =
      ui::place_tooltip({r.x1, r.y0, r.x1, r.y1}, ui::tooltip_layout(*window, ui::placement_env()), r.y0, box.width, box.height);
  item_info::show_item_tip_box(world, *s.node, place.x, place.y, place.scale, lines);
}

}  // namespace orv::market
