/*
 * Turns the mouse buttons pressed this frame into one run of the click rules, then carries out
 * what the rules asked for. item_click_system gathers the world's state into a ClickFrame, runs
 * the right-click rules before the left-click rules, writes changed copies back and lets hand_over
 * pass on the notices, questions, moves, sounds and item uses. window_answer_system finishes
 * clicks that had to ask first: it reads the answers and sends the sale or the repair.
 */
#include "windows/items/item_clicks.hpp"

#include "audio_core/sfx.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/orbit_cam.hpp"
#include "screen/screen.hpp"
#include "ui/names.hpp"
#include "ui/panel_pointer.hpp"
#include "ui/panes.hpp"
#include "windows/windows_plugin.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/pointer_geometry.hpp"
#include "world/terrain/terrain_map.hpp"

#include <vector>

namespace orv::windows {
namespace {

// A world without panes counts as having the map closed, so clicks still run there.
bool full_map_closed(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  return !panes || !panes->is_open("map");
}

// An absent resource holds nothing back; the first busy state found ends the check.
bool clicks_wait(engine::World& world, const Open& open) {
  if (const auto* asks = world.get_resource<ui::Asks>(); asks && asks->holds_input()) return true;
  if (const auto* choice = world.get_resource<npc::Choice>(); choice && choice->is_open()) return true;
  if (open.click_blocking) return true;
  if (open.recovery_pending && side_is(open, "zaldrin")) return true;  // the box keeps its items
  const auto* vault = world.get_resource<Vault>();
  return vault && vault->pending_action != kNoPelkAction;
}

std::optional<GroundTile> ground_tile_under_pointer(engine::World& world) {
  // The entries point straight at the cameras' components, so the list is good only within this
  // call.
  std::vector<DropCamera> cameras;
  for (auto [e, orbit, camera, place] :
       world.query<const player::OrbitCam, const engine::ComputedCamera, const engine::GlobalTransform>())
    cameras.push_back({&camera, &place});
  const engine::Window* window = nullptr;
  for (auto [e, w] : world.query<const engine::Window>(engine::With<engine::PrimaryWindow>{})) window = &w;
  if (!window) return std::nullopt;
  const auto* map = world.get_resource<world::TerrainMap>();
  // Without a map, or with fewer than kCells heights, the ground counts as flat at height 0, so no
  // height is looked up in a partly filled grid.
  return ground_drop_tile(*window, cameras, [map](float x, float y) {
    return map && map->terrain.heights.size() >= terrain::kCells ? terrain::terrain_height_at(map->terrain, x, y) : 0.0f;
  });
}

// What the frame asked of others, handed over.
void hand_over(engine::World& world, ClickOut& out) {
  // Notices, asks and moves are dropped when the resource that takes them is absent, whereas the
  // choice resource is created if needed.
  if (!out.notices.empty())
    if (auto* chat = world.get_resource_mut<chat::ChatLog>())
      for (ClickNotice& n : out.notices) chat::post_notice(*chat, std::move(n.text), n.colour);
  if (!out.asks.empty())
    if (auto* asks = world.get_resource_mut<ui::Asks>())
      for (ui::Ask& a : out.asks) asks->queue.push_back(std::move(a));
  if (out.choice)
    npc::set_choice(world.init_resource<npc::Choice>(), out.choice->what, out.choice->extra, std::move(out.choice->title),
                    out.choice->lines, out.choice->buttons);
  // Pushed in list order, which for moves made by send_move is the order their packets went out.
  if (!out.moves.empty())
    if (auto* inventory = world.get_resource_mut<inventory::Inventory>())
      for (const inventory::PendingMove& m : out.moves) inventory::push_pending_move(*inventory, m.from_bag, m.slot);
  for (std::string& path : out.sounds) world.write(audio::Sfx{std::move(path)});
  for (const UseItem& u : out.used) world.write(u);
}

}  // namespace

void item_click_system(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse) return;
  const bool left = mouse->just_pressed(engine::MouseButton::Left);
  const bool right = mouse->just_pressed(engine::MouseButton::Right);
  if (!left && !right) return;
  const Open* seen = world.get_resource<Open>();
  const inventory::Inventory* inventory = world.get_resource<inventory::Inventory>();
  if (!seen || !inventory) return;

  // 1-2. The layout and the pointer.
  const std::optional<ui::CanvasPoint> p = ui::panel_under_pointer(world);
  // Without a canvas point there is nothing to test the columns against, so both buttons are
  // ignored.
  if (!p) return;
  const DockLayout layout = dock_slots(*seen);
  // 4. The gate.
  if (clicks_wait(world, *seen)) return;

  // ClickFrame keeps a reference to the stats, so this fallback has to outlive the expression that
  // picks it.
  static const canvas::Stats kNoStats{};
  static const Hero kNoHero{};
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* hero = world.get_resource<Hero>();
  const auto* control = world.get_resource<player::HeroControl>();
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto* drinks_now = world.get_resource<inventory::Drinks>();
  const player::Player* state = player::hero_state(world);

  // The rules work on copies while seen keeps the state from before them, which the comparison
  // after the rules needs.
  Open open = *seen;
  inventory::Drinks drinks = drinks_now ? *drinks_now : inventory::Drinks{};
  ClickOut out;
  ClickFrame f{open, *inventory, drinks, world.get_resource<net::Server>(), stats ? *stats : kNoStats, out};
  f.layout = layout;
  f.x = p->x;
  f.y = p->y;
  f.over_trading = over_trading_column(layout, p->x, p->y);
  f.over_inventory = over_inventory_column(layout, p->x, p->y);
  // 3. The hero's class code.
  f.class_code = hero_class_code(hero ? *hero : kNoHero, f.stats.name, f.stats.class_code);
  f.map = map ? map->record.map : 0;
  f.dead = control && control->dead;
  if (state) f.hero_tile = std::pair{state->tile.first, state->tile.second};
  f.shift = keys && (keys->pressed(engine::KeyCode::ShiftLeft) || keys->pressed(engine::KeyCode::ShiftRight));
  // The reference to world holds because the frame, and this function with it, ends before the
  // system returns.
  f.ground_tile = [&world] { return ground_tile_under_pointer(world); };

  // 5. Right clicks while nothing is carried; 6. left clicks.
  bool stopped = false;
  // When both buttons go down in one frame, a right click that returns true swallows the left one.
  // Otherwise the left-click rules see what the right click changed in the copies, such as an item
  // now held.
  if (right && !open.held.held) stopped = right_click_rules(f);
  if (left && !stopped) left_click_rules(f);

  if (!(open == *seen)) world.resource_mut<Open>() = std::move(open);
  // Written back only if the world had the resource before, so the default copy made above is
  // never added to it.
  if (drinks_now && !(drinks == *drinks_now)) world.resource_mut<inventory::Drinks>() = drinks;
  if (!out.empty()) hand_over(world, out);
}

void window_answer_system(engine::World& world) {
  for (const ui::Answer& a : world.read<ui::Answer>()) {
    // An answer with another button sends nothing and leaves the state as it was.
    if (a.button != 1) continue;
    const net::Server* server = world.get_resource<net::Server>();
    const auto value = static_cast<std::uint32_t>(a.value);
    if (a.id == "sell") {
      const Open* open = world.get_resource<Open>();
      // The side window may have closed between the question and the answer; the sale is then
      // dropped.
      if (!open || !open->side) continue;
      const auto slot = static_cast<std::uint8_t>(value);
      ORV_LOG(info, kLog, "windows: sell slot {} (high value, confirmed)", slot);
      if (server) net::send_sell_item(*server, slot);
      world.resource_mut<Open>().pending = PendingMove{true, kOwnInventory, slot};
    } else if (a.id == "stormwolf repair") {
      // The value packs two bytes, the high one sent first: 0x0C15 goes out as 12 and then 21.
      if (server) net::send_item_use(*server, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
    }
  }
}

void add_item_click_systems(engine::App& app) {
  app.init_resource<npc::Choice>();
  app.add_message<npc::Chosen>();
  // window_answer_system reads this message, so it is registered along with the systems.
  app.add_message<ui::Answer>();
  const engine::Condition world_screen = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::Update, item_click_system).after(WindowSystems::Main).run_if(full_map_closed);
  app.add_systems(engine::Update, window_answer_system).after(WindowSystems::Main).run_if(world_screen);
}

}  // namespace orv::windows
