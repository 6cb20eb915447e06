// The strip's and the panes' systems: pointer input, the pane keeper, the moved-pane record, the
// strip drawing, the tab icons and the clean-up on leaving the world.
#include "canvas/canvas.hpp"
#include "engine/asset/assets.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "menu/menu_options.hpp"
#include "menu/panel_hits.hpp"
#include "party_core/party.hpp"
#include "sidebar/log_target.hpp"
#include "sidebar/panels.hpp"
#include "sidebar/strip.hpp"
#include "ui/asks.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/window_env.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace orv::sidebar {
namespace {

// A press stays a tab click until the pointer is this far from where it went down. Moving by (2,
// 2) is about 2.83 and still a click; (3, 0) starts a drag.
constexpr float kDragStart = 3.0f;
constexpr float kSnapPane = 12.0f;
constexpr engine::Color kStripOuter = ui::rgb255(120, 120, 120);
constexpr engine::Color kStripInner = ui::rgb255(10, 10, 10);

// Tells the two panes that keep_panes manages from all other panes, by exact name.
bool is_sidebar_pane(std::string_view name) { return name == pane_name(PanelKind::Xp) || name == pane_name(PanelKind::Target); }

bool strip_inside(const ui::CanvasRect& r, float x, float y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

// The dock's right edge serves as the canvas width once it is positive; without windows::Open, or
// with an edge of 0, the width is 640.
float strip_canvas_width(engine::World& world) {
  if (const auto* open = world.get_resource<windows::Open>(); open && open->dock.right_edge > 0.0f) return open->dock.right_edge;
  return 640.0f;
}

// Gathers everything strip_layout needs into plain values. Missing resources leave the defaults:
// no docked edge, no panes, no party members. The sidebar's own panes are left out, so opening or
// closing them never shifts the strip.
StripScene strip_scene(engine::World& world) {
  StripScene scene;
  scene.fit = ui::primary_canvas_fit(world);
  scene.canvas_width = strip_canvas_width(world);
  if (const auto* open = world.get_resource<windows::Open>()) scene.docked_edge = windows::docked_windows_edge(*open);
  if (const auto* panes = world.get_resource<ui::Panes>())
    for (const ui::PaneEntry& e : panes->entries)
      if (!is_sidebar_pane(e.name)) scene.other_panes.push_back({e.rect.x0, e.rect.y0, e.rect.x1, e.rect.y1});
  if (const auto* party = world.get_resource<party::Party>()) scene.party_members = party->members.size();
  return scene;
}

// Height for a pane that is about to open. On a phone 22 is added, giving 352 or 234 instead of
// 330 or 212.
float default_height(PanelKind kind, bool phone) {
  const float h = kind == PanelKind::Xp ? 330.0f : 212.0f;
  return phone ? h + 22.0f : h;
}

}  // namespace

// False while there are no window metrics. Otherwise the phone arrangement is enough on its own;
// failing that, a phone environment with a short side under 600 counts too.
bool sidebar_phone(engine::World& world) {
  const auto m = ui::primary_window_metrics(world);
  if (!m) return false;
  const ui::PlacementEnv env = ui::placement_env();
  if (ui::phone_arrangement(*m, env)) return true;
  // The short side as the HUD's small-screen test takes it: the height, limited in the upright layout.
  return env.phone_env && std::min(m->width(), ui::usable_height(*m, env)) < 600.0f;
}

// While dragging, the live dock replaces the saved one even when it is empty, so the strip
// previews its home place instead of jumping back to the saved dock. The saved dock changes only
// on release.
std::optional<StripLayout> current_strip_layout(engine::World& world) {
  const Grab* grab = world.get_resource<Grab>();
  const std::optional<Dock> dock =
      grab && grab->phase == Grab::Phase::Dragging ? grab->live : world.resource<Sidebar>().dock;
  return strip_layout(strip_scene(world), dock);
}

void draw_tab(ui::Painter& p, engine::World& world, PanelKind kind, const ui::CanvasRect& r, float icon, std::int32_t z,
              bool lit, bool in_panel) {
  const ui::Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
  // The lit tab uses rows 84 to 126 of the picture, its third 42-high cell; the unlit tab uses the
  // first.
  const ui::Source cell = lit ? ui::Source{0.0f, 84.0f, 38.0f, 126.0f} : ui::Source{0.0f, 0.0f, 38.0f, 42.0f};
  std::optional<engine::Entity> back = p.image_part("newui_menu_Bt01.OZT", rect, cell, z);
  // Without the picture the tab still needs a body to click: a plain box in its place.
  const engine::Entity node = back ? *back : p.fill(rect, lit ? ui::rgb255(70, 60, 40) : ui::rgb255(30, 28, 26), z);
  auto cmd = p.commands.entity(node);
  cmd.insert(engine::Button{}, ui::Clicks{});
  // Frames describe cells of the picture, so the plain box gets none, and a lit tab keeps its
  // fixed cell.
  if (!lit && back) cmd.insert(ui::Frames{38.0f, 42.0f});
  // Only tabs inside a panel carry the marker. The strip's own tabs are resolved by position in
  // strip_input, which has to tell a click from a drag first.
  if (in_panel) cmd.insert(StripTab{kind});
  // Without loaded icons the tab is drawn with its back alone and can still be clicked.
  if (const auto* icons = world.get_resource<TabIcons>()) {
    engine::ImageNode picture;
    picture.image = icons->images[static_cast<std::size_t>(kind)];
    picture.color = lit ? engine::colors::white : engine::Color::linear_rgba(0.66f, 0.66f, 0.66f, 1.0f);
    const float cx = (r.x0 + r.x1) / 2.0f, cy = (r.y0 + r.y1) / 2.0f;
    // One step above its back picture: at one step the two drew in whatever order they were met.
    p.spawn_node(canvas::Virt::from_rect(cx - icon / 2.0f, cy - icon / 2.0f, icon, icon), z + 1)
        .insert(std::move(picture), engine::FocusPolicy::Pass);
  }
}

// Stores one picture per kind, indexed by the kind's value, as draw_tab looks them up. Without an
// image store nothing is inserted, and tabs go without icons.
void load_tab_icons(engine::World& world) {
  auto* images = world.get_resource_mut<engine::Assets<engine::Image>>();
  if (!images) return;
  TabIcons icons;
  for (PanelKind kind : kPanelKinds)
    icons.images[static_cast<std::size_t>(kind)] = images->add(engine::image_from(tab_icon_pixels(kind)));
  world.insert_resource(std::move(icons));
}

// Runs the grab through Idle, Pressed and Dragging. A press on the strip starts it, enough
// movement turns it into a drag, and the release either toggles the pressed tab or commits the
// dock.
void strip_input(engine::World& world) {
  if (sidebar_phone(world)) {
    // A grab begun before the layout became a phone's is dropped, since there is no strip left to
    // release it on.
    if (world.resource<Grab>().phase != Grab::Phase::Idle) world.resource_mut<Grab>() = Grab{};
    return;
  }
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse) return;
  const std::optional<ui::CanvasPoint> pointer = ui::pointer_canvas_pos(world);
  const Grab& grab = world.resource<Grab>();
  const std::optional<StripLayout> layout = current_strip_layout(world);
  if (!layout) return;

  if (grab.phase == Grab::Phase::Idle) {
    if (!pointer || !mouse->just_pressed(engine::MouseButton::Left)) return;
    // An open question box has priority, so the strip ignores presses while one is queued.
    if (const auto* asks = world.get_resource<ui::Asks>(); asks && !asks->queue.empty()) return;
    if (!strip_inside(layout->strip, pointer->x, pointer->y)) return;
    // Menu panels and the sidebar's own panes can cover the strip. A press that falls on one of
    // them belongs to it and must not also start a grab.
    if (const auto* menu = world.get_resource<menu::MenuOptions>();
        menu && menu::pointer_over_panels(menu::open_menu_panels(*menu), pointer->x, pointer->y, ui::placement_env().phone_env))
      return;
    if (const auto* panes = world.get_resource<ui::Panes>())
      for (PanelKind kind : kPanelKinds)
        if (const auto r = panes->rect_of(pane_name(kind)); r && strip_inside({r->x0, r->y0, r->x1, r->y1}, pointer->x, pointer->y))
          return;
    Grab& g = world.resource_mut<Grab>();
    // The offset keeps the strip's corner at the same distance from the pointer. With the corner
    // at (600, 200) and a press at (610, 215) it is (10, 15), so a pointer at (400, 100) later
    // tests the corner (390, 85).
    g.offset = {pointer->x - layout->strip.x0, pointer->y - layout->strip.y0};
    g.press = {pointer->x, pointer->y};
    g.phase = Grab::Phase::Pressed;
    g.live.reset();
    return;
  }

  // A release seen in this frame ends the grab even if the button is already down again.
  if (mouse->pressed(engine::MouseButton::Left) && !mouse->just_released(engine::MouseButton::Left)) {
    // With the pointer outside the canvas the grab waits, keeping its last live dock.
    if (!pointer) return;
    const bool moved = std::hypot(pointer->x - grab.press.x, pointer->y - grab.press.y) >= kDragStart;
    // The distance matters only before the drag starts; bringing the pointer back to the press
    // point does not turn a drag into a click.
    if (grab.phase == Grab::Phase::Pressed && !moved) return;
    const std::optional<Dock> live =
        dock_from_drop(pointer->x - grab.offset.x, pointer->y - grab.offset.y, layout->left, layout->right);
    if (grab.phase != Grab::Phase::Dragging || grab.live != live) {
      Grab& g = world.resource_mut<Grab>();
      g.phase = Grab::Phase::Dragging;
      g.live = live;
    }
    return;
  }

  // Released (or the button is no longer held).
  const Grab done = grab;
  // The grab was copied above because this write overwrites the object that the reference points
  // to. The layout was also taken before it, so it still shows the strip as it was during the
  // grab.
  world.resource_mut<Grab>() = Grab{};
  if (done.phase == Grab::Phase::Pressed) {
    for (int k = 0; k < 2; ++k) {
      // The tab is chosen by the point of the press, not of the release, so a small slip across
      // the border between tabs does not change the choice.
      if (!strip_inside(tab_rect(layout->strip, layout->row, k), done.press.x, done.press.y)) continue;
      const auto kind = static_cast<PanelKind>(k);
      const std::optional<PanelKind> now = toggle_tab(world.resource<Sidebar>().open, kind);
      set_open(world, now);
      ORV_LOG(info, kLog, "sidebar: {} tab, {} open", title(kind), debug_text(now));
    }
    return;
  }
  // An empty live dock is committed as well: it is how a drop sends the strip home.
  if (world.resource<Sidebar>().dock != done.live) world.resource_mut<Sidebar>().dock = done.live;
  // Where the strip now stands, from the dock just committed.
  const std::optional<StripLayout> placed = current_strip_layout(world);
  ORV_LOG(info, kLog, "sidebar: strip dropped at {},{}{}: {}", placed->strip.x0, placed->strip.y0,
          done.live ? "" : ", home", debug_text(done.live));
}

// Brings the two panes in line with Sidebar::open once per run: a pane closed by the player clears
// the open panel, then each pane is opened, moved or closed as needed. Working on a copy of the
// Keeper lets the end compare it with the old state.
void keep_panes(engine::World& world) {
  auto* panes_res = world.get_resource<ui::Panes>();
  if (!panes_res) return;
  const std::optional<PanelKind> open = world.resource<Sidebar>().open;
  Keeper keeper = world.resource<Keeper>();
  const Keeper before = keeper;

  // A missing pane means the player closed it only if the same panel was already open last frame.
  // A panel opened since then has no pane yet either, and without the comparison it would be shut
  // before it ever appeared.
  if (keeper.seen && open && open == keeper.last_open && !panes_res->is_open(pane_name(*open))) {
    set_open(world, std::nullopt);
    ORV_LOG(info, kLog, "sidebar: {} closed", title(*open));
  }
  // Read again, because the step above may just have cleared it.
  const std::optional<PanelKind> wanted_kind = world.resource<Sidebar>().open;
  const bool phone = sidebar_phone(world);
  std::optional<StripLayout> layout;
  const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
  // The layout is worked out on first need and reused for both panels. That holds because opening
  // or closing a sidebar pane does not enter into the layout.
  auto spot = [&](float h) {
    if (!layout) layout = current_strip_layout(world);
    return auto_panel_spot(*layout, h, phone, fit);
  };

  for (PanelKind kind : kPanelKinds) {
    const auto i = static_cast<std::size_t>(kind);
    const bool wanted = wanted_kind == kind;
    const ui::Panes& panes = world.resource<ui::Panes>();
    const ui::PaneEntry* entry = panes.find(pane_name(kind));
    const std::optional<CanvasXY>& remembered = world.resource<Sidebar>().at(kind);
    if (entry && wanted) {
      // A remembered position switches automatic placement off for this pane, and the old
      // automatic spot is forgotten.
      if (remembered) {
        keeper.last_auto[i].reset();
        continue;
      }
      const canvas::Virt r = entry->rect;
      const CanvasXY at = spot(r.height());
      // The pane follows only when its automatic spot has changed since the last run, as when the
      // strip moves. On the first run after opening there is no earlier spot, so this one is just
      // recorded. Panes in a column are left where they are.
      if (keeper.last_auto[i] && *keeper.last_auto[i] != at && entry->column == ui::Column::Free &&
          (r.x0 != at.x || r.y0 != at.y))
        world.resource_mut<ui::Panes>().open(pane_name(kind), at.x, at.y, r.width(), r.height());
      keeper.last_auto[i] = at;
    } else if (entry) {
      world.resource_mut<ui::Panes>().close(pane_name(kind));
    } else if (wanted) {
      // The automatic spot is not stored here. The next run computes it from the pane's actual
      // height, which may differ from this default.
      const float h = default_height(kind, phone);
      const CanvasXY at = remembered ? *remembered : spot(h);
      world.resource_mut<ui::Panes>().open(pane_name(kind), at.x, at.y, kPanelWidth, h);
      ORV_LOG(info, kLog, "sidebar: {} opens at {},{}", title(kind), at.x, at.y);
    } else {
      keeper.last_auto[i].reset();
    }
  }
  keeper.seen = true;
  keeper.last_open = world.resource<Sidebar>().open;
  // The resource is written only when something in the memory changed.
  if (keeper.seen != before.seen || keeper.last_open != before.last_open || keeper.last_auto != before.last_auto)
    world.resource_mut<Keeper>() = keeper;
}

// Turns the player's placing of a sidebar pane into a remembered position, snapped to nearby
// edges. From then on keep_panes stops placing that pane by itself.
void record_moved_panes(engine::World& world) {
  std::vector<std::string_view> moved;
  for (const ui::Placed& placed : world.read<ui::Placed>())
    if (is_sidebar_pane(placed.pane)) moved.push_back(placed.pane);
  if (moved.empty() || !world.get_resource<ui::Panes>()) return;
  const float left = area_left(ui::primary_canvas_fit(world));
  const float right = strip_canvas_width(world);
  for (std::string_view name : moved) {
    const ui::PaneEntry* entry = world.resource<ui::Panes>().find(name);
    if (!entry) continue;
    const canvas::Virt r = entry->rect;
    float x = r.x0, y = r.y0;
    // The left edge is tried first. With a right edge of 640, a pane 190 wide ending at 630 is 10
    // away and snaps to x 450. A pane hanging over an edge gives a negative distance and is pulled
    // back too.
    if (r.x0 - left <= kSnapPane) x = left;
    else if (right - r.x1 <= kSnapPane) x = right - r.width();
    // The same for top and bottom: a pane 330 high at y 90 ends at 420, 9 short of 429, and moves
    // to y 99.
    if (r.y0 <= kSnapPane) y = 0.0f;
    else if (kUsableHeight - r.y1 <= kSnapPane) y = kUsableHeight - r.height();
    // Only a free pane is moved to the snapped place; the position is remembered in either case.
    if ((x != r.x0 || y != r.y0) && entry->column == ui::Column::Free)
      world.resource_mut<ui::Panes>().open(name, x, y, r.width(), r.height());
    const PanelKind kind = name == pane_name(PanelKind::Xp) ? PanelKind::Xp : PanelKind::Target;
    world.resource_mut<Sidebar>().at(kind) = CanvasXY{x, y};
    ORV_LOG(info, kLog, "sidebar: {} moved to {},{}", name, x, y);
  }
}

// Redraws the strip only when its key differs from the last drawn one. The key holds all that the
// drawing depends on here: the corners, phone mode, the open panel and the direction. A new input
// to the drawing must be added to it, or its changes will not show.
void draw_strip(engine::World& world) {
  const bool phone = sidebar_phone(world);
  const std::optional<StripLayout> layout = current_strip_layout(world);
  const std::optional<PanelKind> open = world.resource<Sidebar>().open;
  const ui::CanvasRect& s = layout->strip;
  // Corners are cut to whole units, so a shift within one unit causes no redraw.
  const StripDrawn::Key now{static_cast<int>(s.x0), static_cast<int>(s.y0), static_cast<int>(s.x1), static_cast<int>(s.y1),
                            phone, open, layout->row};
  if (world.resource<StripDrawn>().last == now) return;
  // Stored before the phone return, so phone mode also counts as drawn and is not repeated each
  // frame.
  world.resource_mut<StripDrawn>().last = now;
  const engine::text::FontId font = world.resource<canvas::BoldFont>().font;
  ui::Painter p = ui::Painter::begin(world, font, kStripPane);
  if (phone) return;
  const float w = s.x1 - s.x0, h = s.y1 - s.y0;
  // Depths rise from the back at 20 through the border lines at 21 to the tabs at 22, whose icons
  // draw_tab puts at 23.
  p.image_stretched("newui_msgbox_back.OZJ", {s.x0, s.y0, w, h}, 20);
  p.fill({s.x0, s.y0, w, 1.0f}, kStripOuter, 21);
  p.fill({s.x0, s.y1 - 1.0f, w, 1.0f}, kStripOuter, 21);
  p.fill({s.x0, s.y0, 1.0f, h}, kStripOuter, 21);
  p.fill({s.x1 - 1.0f, s.y0, 1.0f, h}, kStripOuter, 21);
  p.fill({s.x0 + 1.0f, s.y0 + 1.0f, w - 2.0f, 1.0f}, kStripInner, 21);
  p.fill({s.x0 + 1.0f, s.y1 - 2.0f, w - 2.0f, 1.0f}, kStripInner, 21);
  p.fill({s.x0 + 1.0f, s.y0 + 1.0f, 1.0f, h - 2.0f}, kStripInner, 21);
  p.fill({s.x1 - 2.0f, s.y0 + 1.0f, 1.0f, h - 2.0f}, kStripInner, 21);
  for (PanelKind kind : kPanelKinds)
    draw_tab(p, world, kind, tab_rect(s, layout->row, static_cast<int>(kind)), 15.0f, 22, open == kind, false);
  ORV_LOG(info, kLog, "sidebar: strip at x {}, y {} with [Xp, Target]{}, {} open", s.x0, s.y0, layout->row ? " in a row" : "",
          debug_text(open));
}

// Sidebar::open, the dock and the remembered positions are left alone here; only nodes, panes and
// passing state go.
void clean_up_sidebar(engine::World& world) {
  // The strip's and the panels' nodes go; the panels are drawn anew on the way back in.
  std::vector<engine::Entity> strip;
  // The entities are collected first and despawned after the query has finished, so the walk is
  // not disturbed.
  for (auto [e, part] : world.query<const ui::Part>())
    if (part.pane == kStripPane || is_sidebar_pane(part.pane)) strip.push_back(e);
  auto commands = world.commands();
  for (engine::Entity e : strip) commands.entity(e).despawn();
  if (auto* panes = world.get_resource<ui::Panes>(); panes && (panes->is_open(pane_name(PanelKind::Xp)) || panes->is_open(pane_name(PanelKind::Target)))) {
    ui::Panes& p = world.resource_mut<ui::Panes>();
    p.close(pane_name(PanelKind::Xp));
    p.close(pane_name(PanelKind::Target));
  }
  // The keeper keeps its memory: on the way back in it finds the open panel's pane gone and
  // takes it as closed, so the panel stays closed until the player opens it again.
  world.resource_mut<StripDrawn>() = StripDrawn{};
  world.resource_mut<PanelMemory>() = PanelMemory{};
  if (auto* grab = world.get_resource<Grab>(); grab && grab->phase != Grab::Phase::Idle) world.resource_mut<Grab>() = Grab{};
}

}  // namespace orv::sidebar
