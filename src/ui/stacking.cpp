#include "ui/stacking.hpp"

#include "canvas/world_text.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/node.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/window_env.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace orv::ui {
namespace {

using canvas::Layer;

struct NamedClass {
  std::string_view pane;
  Layer layer;
  std::string_view window;  // empty: the pane itself
};

// Message boxes, menus, tips, the windows the menu draws without a pane and the parts of windows
// drawn under names of their own.
constexpr NamedClass kNamed[] = {
    {"msgbox", Layer::Boxes, {}},
    {"system menu", Layer::Boxes, {}},
    // An NPC's menu (the combination machine's, opened with its docked box) covers the windows.
    {"choice", Layer::Boxes, {}},
    {"cashshop_box", Layer::Boxes, {}},
    {"trade_prompt", Layer::Boxes, {}},
    {"vault pelk", Layer::Boxes, {}},
    {"duel_box", Layer::Boxes, {}},
    {"duel_result", Layer::Boxes, {}},
    {"guildcode", Layer::Boxes, {}},
    {"guildrank", Layer::Boxes, {}},
    {"siege_box", Layer::Boxes, {}},
    {"ev_result", Layer::Boxes, {}},
    {"chat_banner", Layer::Boxes, {}},
    {"update_notice", Layer::Boxes, {}},
    {"vhoskar_info", Layer::Boxes, {}},
    {"vhoskar_result", Layer::Boxes, {}},
    {"item help", Layer::Tips, {}},
    {"help", Layer::Tips, {}},
    {"help chat", Layer::Tips, {}},
    // The timed events' countdown line stands at the bottom over the HUD, where the open chat
    // line lies: like a tip, it is read over everything and takes no click.
    {"ev_count", Layer::Tips, {}},
    {"chat_body", Layer::Windows, "chat_win"},
    {"chat_strip", Layer::Windows, "chat_win"},
    {"chat_tray", Layer::Windows, "chat_win"},
    {"gm_body", Layer::Windows, "gm_con"},
    {"bugreport_count", Layer::Windows, "bugreport"},
    // The picture of the market's sell slot or preview, drawn in the market's docked column.
    {"market_slot", Layer::Windows, kDockedWindows},
    // The options and Move windows have no pane, yet they stack with the other windows: one opened
    // later comes over them, a click raises them.
    {"options", Layer::Windows, {}},
    {"move", Layer::Windows, {}},
    {"sidebar strip", Layer::Interface, {}},
    {"party", Layer::Interface, {}},
};

// The side windows beside the inventory, drawn in its docked column when they have no pane.
constexpr std::array<std::string_view, 7> kSideWindows = {"shop", "vault", "zaldrin", "trade", "store", "purchase", "market"};

bool holds(const canvas::Virt& r, float x, float y) {
  return r.x1 > r.x0 && r.y1 > r.y0 && r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1;
}

bool overlaps(const canvas::Virt& a, const canvas::Virt& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

canvas::Virt grown(const std::optional<canvas::Virt>& a, const canvas::Virt& b) {
  if (!a) return b;
  return {std::min(a->x0, b.x0), std::min(a->y0, b.y0), std::max(a->x1, b.x1), std::max(a->y1, b.y1)};
}

}  // namespace

PaneClass pane_class(std::string_view pane, bool listed) {
  for (const NamedClass& n : kNamed)
    if (n.pane == pane) return {n.layer, n.window.empty() ? pane : n.window};
  if (listed) return {Layer::Windows, pane};
  if (std::find(kSideWindows.begin(), kSideWindows.end(), pane) != kSideWindows.end()) return {Layer::Windows, kDockedWindows};
  return {Layer::Interface, pane};
}

const StackedWindow* WindowStack::find(std::string_view name) const {
  for (const StackedWindow& w : order)
    if (w.name == name) return &w;
  return nullptr;
}

std::int64_t WindowStack::rank_of(std::string_view window) const {
  if (const StackedWindow* w = find(window)) return w->rank;
  // A pane without a place of its own in the stack stands with the window it is drawn in (the
  // market's pictures with the docked windows).
  const PaneClass c = pane_class(window, false);
  if (c.window != window)
    if (const StackedWindow* w = find(c.window)) return w->rank;
  return canvas::layer_rank(c.layer);
}

bool WindowStack::covered_above(std::int64_t rank, const canvas::Virt& rect) const {
  return std::any_of(order.begin(), order.end(), [&](const StackedWindow& w) {
    return w.layer == Layer::Windows && w.rank > rank && overlaps(w.rect, rect);
  });
}

bool WindowStack::covered_at(std::string_view window, float x, float y) const {
  const std::int64_t rank = rank_of(window);
  return std::any_of(order.begin(), order.end(), [&](const StackedWindow& w) {
    return (w.layer == Layer::Windows || w.layer == Layer::Boxes) && w.rank > rank && holds(w.rect, x, y);
  });
}

bool has_pointer(const engine::World& world, std::string_view window, float x, float y) {
  // The panes as they stand now (one closed or opened this frame counts at once), the windows
  // drawn without a pane and the boxes as last ranked.
  static const Panes kNoPanes;
  const auto* panes = world.get_resource<Panes>();
  const auto* last = world.get_resource<WindowStack>();
  WindowStack now;
  if (last) now.off_list = last->off_list;
  now.order = window_order(panes ? *panes : kNoPanes, now.off_list);
  if (last)
    for (const StackedWindow& w : last->order)
      if (w.layer == Layer::Boxes && !w.listed) now.order.push_back(w);
  return !now.covered_at(window, x, y);
}

std::vector<StackedWindow> window_order(const Panes& panes, const std::vector<OffListWindow>& off_list) {
  struct Stamped {
    std::uint64_t raised;
    StackedWindow window;
  };
  std::vector<Stamped> all;
  for (const PaneEntry& e : panes.entries) {
    const PaneClass c = pane_class(e.name, true);
    if (c.layer <= Layer::Interface) continue;
    all.push_back({e.raised, {c.window, c.layer, 0, e.rect, true}});
  }
  for (const OffListWindow& w : off_list) all.push_back({w.raised, {w.name, Layer::Windows, 0, w.extent}});
  std::stable_sort(all.begin(), all.end(), [](const Stamped& a, const Stamped& b) { return a.raised < b.raised; });
  std::vector<StackedWindow> out;
  std::array<std::uint32_t, 6> places{};
  for (Stamped& s : all) {
    // A window's parts drawn as panes of their own stack with it, once.
    if (std::any_of(out.begin(), out.end(), [&](const StackedWindow& w) { return w.name == s.window.name; })) continue;
    const auto layer_index = static_cast<std::size_t>(static_cast<std::int8_t>(s.window.layer) + 1);
    s.window.rank = canvas::layer_rank(s.window.layer, ++places[layer_index]);
    out.push_back(s.window);
  }
  return out;
}

std::optional<std::string_view> window_to_raise(const std::vector<StackedWindow>& order, float x, float y) {
  bool top = true;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (it->layer == Layer::Tips) continue;
    if (it->layer == Layer::Boxes) {
      if (holds(it->rect, x, y)) return std::nullopt;
      continue;
    }
    if (holds(it->rect, x, y)) return top ? std::nullopt : std::optional<std::string_view>(it->name);
    top = false;
  }
  return std::nullopt;
}

void raise_pressed_window(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const auto* touches = world.get_resource<engine::Touches>();
  const bool pressed = (mouse && mouse->just_pressed(engine::MouseButton::Left)) || (touches && !touches->started.empty());
  const auto* stack = world.get_resource<WindowStack>();
  if (!pressed || !stack || !world.get_resource<Panes>()) return;
  if (const auto* asks = world.get_resource<Asks>(); asks && asks->holds_input()) return;
  const std::optional<CanvasPoint> point = pointer_canvas_pos(world);
  if (!point) return;
  const std::optional<std::string_view> name = window_to_raise(stack->order, point->x, point->y);
  if (!name) return;
  Panes& panes = world.resource_mut<Panes>();
  if (panes.raise(*name)) return;
  WindowStack& s = world.resource_mut<WindowStack>();
  for (OffListWindow& w : s.off_list)
    if (w.name == *name) w.raised = panes.next_raise();
}

void rank_interface(engine::World& world) {
  static const Panes kNoPanes;
  const Panes* panes_seen = world.get_resource<Panes>();
  const Panes& panes = panes_seen ? *panes_seen : kNoPanes;
  WindowStack& stack = world.init_resource<WindowStack>();

  // The windows outside the pane list whose nodes are up, with what their nodes cover.
  std::vector<std::pair<std::string_view, std::optional<canvas::Virt>>> present;
  auto note = [&](std::string_view window, const canvas::Virt* rect) {
    auto it = std::find_if(present.begin(), present.end(), [&](const auto& p) { return p.first == window; });
    if (it == present.end()) {
      present.emplace_back(window, std::nullopt);
      it = present.end() - 1;
    }
    if (rect) it->second = grown(it->second, *rect);
  };
  // Boxes and menus without a pane (the message box, the system menu) keep the pointer from the
  // windows under them where their nodes lie.
  std::vector<std::pair<std::string_view, std::optional<canvas::Virt>>> boxes;
  for (auto [e, part, rect] : world.query<const Part, engine::Maybe<const canvas::Virt>>()) {
    const PaneClass c = pane_class(part.pane, panes.is_open(part.pane));
    if (panes.is_open(c.window)) continue;
    if (c.layer == Layer::Windows) {
      note(c.window, rect);
    } else if (c.layer == Layer::Boxes && rect) {
      auto it = std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.first == c.window; });
      if (it == boxes.end()) boxes.emplace_back(c.window, *rect);
      else it->second = grown(it->second, *rect);
    }
  }
  for (auto [e, of, rect] : world.query<const WindowOf, engine::Maybe<const canvas::Virt>>())
    if (!panes.is_open(of.window)) note(of.window, rect);

  std::vector<OffListWindow> off_list;
  bool stamped = false;
  for (const auto& [name, extent] : present) {
    const std::string_view window = name;
    const auto seen =
        std::find_if(stack.off_list.begin(), stack.off_list.end(), [&](const OffListWindow& w) { return w.name == window; });
    std::uint64_t raised = 0;
    if (seen != stack.off_list.end()) {
      raised = seen->raised;
    } else {
      raised = world.resource_mut<Panes>().next_raise();
      stamped = true;
    }
    off_list.push_back({name, raised, extent.value_or(canvas::Virt{})});
  }
  const Panes& now = stamped ? world.resource<Panes>() : panes;
  std::vector<StackedWindow> order = window_order(now, off_list);
  for (const auto& [name, extent] : boxes) order.push_back({name, Layer::Boxes, canvas::layer_rank(Layer::Boxes), *extent});
  std::stable_sort(order.begin(), order.end(), [](const StackedWindow& a, const StackedWindow& b) { return a.rank < b.rank; });
  WindowStack& kept = world.resource_mut<WindowStack>();
  kept.off_list = std::move(off_list);
  kept.order = std::move(order);

  // Every node's rank: a pane's or window's, else its layer's.
  std::vector<std::pair<engine::Entity, std::int64_t>> ranks;
  for (auto [e, part, layer] : world.query<const Part, engine::Maybe<const canvas::InLayer>>()) {
    if (layer) {
      ranks.emplace_back(e, canvas::layer_rank(layer->layer));
      continue;
    }
    const PaneClass c = pane_class(part.pane, now.is_open(part.pane));
    ranks.emplace_back(e, c.layer == Layer::Interface ? 0 : kept.rank_of(c.window));
  }
  for (auto [e, of] : world.query<const WindowOf>(engine::Without<Part>{})) ranks.emplace_back(e, kept.rank_of(of.window));
  for (auto [e, layer] : world.query<const canvas::InLayer>(engine::Without<Part>{}, engine::Without<WindowOf>{}))
    ranks.emplace_back(e, canvas::layer_rank(layer.layer));
  for (auto [e, label] :
       world.query<const canvas::WorldText>(engine::Without<Part>{}, engine::Without<WindowOf>{}, engine::Without<canvas::InLayer>{}))
    ranks.emplace_back(e, canvas::layer_rank(Layer::WorldLabels));

  auto commands = world.commands();
  for (const auto& [e, rank] : ranks) {
    if (world.has<engine::StackRank>(e)) world.set_if_neq(e, engine::StackRank{rank});
    else commands.entity(e).insert(engine::StackRank{rank});
  }
}

}  // namespace orv::ui
