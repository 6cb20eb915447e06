/*
 * Decides which buffs the hero shows and keeps one icon entity for each. On each run
 * draw_buff_icons takes the hero's list and the ale's clock, lets drawn_buff_list filter and order
 * them and buff_row_place find the origin, and compares the result with what it last drew. Only a
 * difference makes it despawn the old icons and spawn new ones, placed by buff_icon_rect and cut
 * by buff_sheet_cell. Those four helpers work on plain values and do not touch the world.
 */
#include "hud/buffs/buff_icons.hpp"

#include "effects_core/buffs.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "hud/buffs/ale_light.hpp"
#include "hud/buffs/buff_timers.hpp"
#include "hud/buffs/buff_tips.hpp"
#include "hud/hud_layout.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "hud_core/buff_clocks.hpp"
#include "item_info/buff_effects.hpp"
#include "screen/screen.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <deque>
#include <fmt/format.h>

namespace orv::hud {
namespace {

// These types get no icon whatever their kind, as they are dropped before the kind is looked up.
constexpr std::uint8_t kHiddenBuffs[] = {7,  12, 13, 19, 20, 27, 28, 32, 33, 59, 60, 62, 63, 64, 66, 67, 68, 69,
                                         70, 83, 84, 85, 98, 105, 106, 109, 110, 111, 120, 122, 123, 124, 125,
                                         126, 127, 128, 157, 158};
constexpr float kIconsPerRow = 8.0f;
// Above the world's labels and the bar, below the windows and the tips.
constexpr std::int32_t kBuffIconZ = 30;

// The row as last drawn.
struct BuffRowMemory {
  std::vector<std::uint8_t> drawn;
  float x = 0.0f;
  bool corner = false;
};

// Adds one for each open window and one if a pane covers the point (635, 200) near the canvas's
// right edge. From 2 on, buff_row_place moves the row to the left.
int top_right_crowding(engine::World& world) {
  int count = 0;
  if (const auto* open = world.get_resource<windows::Open>()) {
    count += open->inventory_open + open->expanded_open + open->character_open;
    count += open->talk.has_value();
  }
  if (const auto* panes = world.get_resource<ui::Panes>()) count += ui::finger_hit(*panes, 635.0f, 200.0f);
  return count;
}

// A type without a table row gives nothing, which matches neither kind 0 nor kind 1, so it is not
// drawn.
std::optional<std::uint8_t> buff_kind_in_table(std::uint8_t type) {
  const item_info::BuffEffect* row = item_info::buff_effect(type);
  return row ? std::optional<std::uint8_t>(row->kind) : std::nullopt;
}

std::string buff_list_for_log(const std::vector<std::uint8_t>& list) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) out += fmt::format("{}{}", i ? ", " : "", list[i]);
  return out + "]";
}

}  // namespace

std::vector<std::uint8_t> drawn_buff_list(std::span<const std::uint8_t> hero_buffs, bool ale_clock,
                                          const BuffKindOf& kind_of) {
  std::vector<std::uint8_t> list(hero_buffs.begin(), hero_buffs.end());
  // Added only if the hero's list lacks it, so the ale never gets a second icon.
  if (ale_clock && std::ranges::find(list, kAleBuff) == list.end()) list.push_back(kAleBuff);
  std::deque<std::uint8_t> drawn;
  for (const std::uint8_t t : list) {
    if (std::ranges::find(kHiddenBuffs, t) != std::end(kHiddenBuffs)) continue;
    const auto kind = kind_of(t);
    // Pushing to the front reverses the kind-0 buffs. With types 3, 5 and 8 of kinds 0, 1 and 0
    // the result is 8, 3, 5.
    if (kind == 0) drawn.push_front(t);
    else if (kind == 1) drawn.push_back(t);
  }
  return {drawn.begin(), drawn.end()};
}

BuffRow buff_row_place(int crowding, float fit_scale, float fit_x, std::optional<float> phone_factor) {
  if (phone_factor) {
    const float k = *phone_factor;
    // The row begins 4 units after the corner group, which is at least 207 wide. A factor of 1
    // gives 171 + 48 = 219 and x = 223; a factor of 2 gives 171 + 24 = 195, raised to 207, and x =
    // 211.
    return {std::max(171.0f + std::max(48.0f / k, 18.0f), 207.0f) + 4.0f, 2.0f, 1.0f, true};
  }
  if (crowding >= 2) return {30.0f, 28.0f, 1.25f, false};
  // A scale of zero or less is replaced by 1, since the next line divides by it.
  const float s = fit_scale > 0.0f ? fit_scale : 1.0f;
  // The corner group hangs on the window's corner and not on the canvas, so its right edge is
  // worked out in window pixels and turned back into canvas units. With a scale of 2 and an offset
  // of 100 it is (414 - 100) / 2 = 157, so x = 161.
  return {(207.0f * s - fit_x) / s + 4.0f, 2.0f, 1.25f, false};
}

// At a scale of 1.25 an icon is 25 by 35 units and the steps are 31.25 across and 41.25 down. Icon
// 9 falls in column 1 of the second line.
canvas::Virt buff_icon_rect(const BuffRow& row, std::size_t k) {
  const float column = static_cast<float>(k % static_cast<std::size_t>(kIconsPerRow));
  const float line = static_cast<float>(k / static_cast<std::size_t>(kIconsPerRow));
  const float s = row.icon_scale;
  const float left = row.x + 25.0f * s * column;
  const float top = row.y + 33.0f * s * line;
  return {left, top, left + 20.0f * s, top + 28.0f * s};
}

SheetCell buff_sheet_cell(std::uint8_t type) {
  const bool second = type >= 81;
  const std::size_t index = second ? type - 81u : (type == 0 ? 0u : type - 1u);
  const float column = static_cast<float>(index % 10), line = static_cast<float>(index / 10);
  return {second ? std::size_t{3} : std::size_t{2},
          {{60.0f * column, 84.0f * line}, {60.0f * column + 60.0f, 84.0f * line + 84.0f}}};
}

void draw_buff_icons(engine::World& world) {
  std::span<const std::uint8_t> hero;
  if (const auto* buffs = world.get_resource<effects::Buffs>())
    if (const auto it = buffs->by_index.find(effects::kHeroNumber); it != buffs->by_index.end()) hero = it->second;
  const auto* clocks = world.get_resource<BuffClock>();
  const bool ale = clocks && clocks->clocks.contains(kAleBuff);
  std::vector<std::uint8_t> drawn = drawn_buff_list(hero, ale, buff_kind_in_table);

  const auto metrics = ui::primary_window_metrics(world);
  const ui::PlacementEnv env = ui::placement_env();
  const ui::CanvasPlacement fit = metrics ? ui::ui_canvas_fit(*metrics, env) : ui::CanvasPlacement{};
  const std::optional<float> k = small_touch_screen(world);
  // The crowding plays no part on a small touch screen, so it is not counted there.
  const BuffRow row = buff_row_place(k ? 0 : top_right_crowding(world), fit.scale, fit.x, k);

  BuffRowMemory& memory = world.local<BuffRowMemory>();
  // An unchanged row ends here, and the existing icons and their timer children live on. Anything
  // new that affects the icons' look must join this comparison, or it will not show until the list
  // changes.
  if (memory.drawn == drawn && memory.x == row.x && memory.corner == row.corner) return;
  ORV_LOG(info, kLog, "hud: buffs {}", buff_list_for_log(drawn));
  memory = {drawn, row.x, row.corner};

  // Collected first, so that no entity is despawned while the query is still walking.
  std::vector<engine::Entity> old;
  for (auto [e, icon] : world.query<const BuffIcon>()) old.push_back(e);
  for (engine::Entity e : old) world.despawn(e);

  const Sheets sheets = world.get_resource<Sheets>() ? *world.get_resource<Sheets>() : Sheets{};
  const TimerLook look = timer_look();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const std::uint8_t t = drawn[i];
    const SheetCell cell = buff_sheet_cell(t);
    // A missing sheet leaves the engine's default image, which draws white.
    const engine::Handle<engine::Image>& sheet = sheets.images[cell.sheet];
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    // Clips the timer children to the icon's rectangle.
    node.overflow = engine::Overflow{engine::OverflowAxis::Clip, engine::OverflowAxis::Clip};
    const engine::Entity e =
        world.spawn(node, engine::ImageNode{sheet, engine::colors::white, cell.rect}, buff_icon_rect(row, i), canvas::HudPart{},
                    canvas::PinTop{}, BuffIcon{t}, engine::Button{}, engine::GlobalZIndex{kBuffIconZ});
    // Comes on top of the PinTop that all icons carry.
    if (row.corner) world.insert(e, canvas::PinCorner{});
    build_timer_children(world, e, t, sheets, look);
  }
}

void add_buff_icon_systems(engine::App& app) {
  // Registers the resource so that it exists before build_main_bar fills it.
  app.init_resource<Sheets>();
  const auto playing = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::Update, draw_buff_icons).run_if(playing);
  app.add_systems(engine::Update, show_buff_tips).run_if(playing);
  app.add_systems(engine::Update, animate_buff_icons).run_if(playing).after(show_buff_tips);
}

}  // namespace orv::hud
