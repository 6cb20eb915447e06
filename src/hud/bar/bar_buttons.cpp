/*
 * Turns new presses on the main bar's buttons into changes of the windows' open flags, then picks
 * the picture frame of each button. press_bar_buttons gathers the presses, hands them to
 * act_on_bar_press and only then asks bar_window_open for the state, so a toggled flag shows on
 * its button in the same run. The shop differs: a press only raises a shared request, and its open
 * look follows the pane list.
 */
#include "hud/bar/bar_buttons.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "hud/bar/bar_parts.hpp"
#include "hud/log_target.hpp"
#include "menu/menu_options.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <vector>

namespace orv::hud {
namespace {

constexpr float kBarButtonFrameWidth = 30.0f, kBarButtonFrameHeight = 41.0f;
// The friends pane is opened, closed and looked up by this one key, so the three uses must agree.
constexpr std::string_view kBarFriendsPane = "friends";
constexpr std::string_view kBarCashShopPane = "cashshop";

std::string_view bar_button_name(BarButtonKind kind) {
  switch (kind) {
    case BarButtonKind::Shop: return "Shop";
    case BarButtonKind::Character: return "Character";
    case BarButtonKind::Inventory: return "Inventory";
    case BarButtonKind::Friend: return "Friend";
    case BarButtonKind::Window: return "Window";
  }
  return "?";
}

// A missing resource makes the press do nothing beyond its log line.
void act_on_bar_press(engine::World& world, BarButtonKind kind) {
  ORV_LOG(info, kLog, "hud: bar button {}", bar_button_name(kind));
  switch (kind) {
    // The shop press stores true and never toggles. The release order lets a thread that reads the
    // flag with acquire also see what was written before it.
    case BarButtonKind::Shop: canvas::cash_shop_request.store(true, std::memory_order_release); break;
    case BarButtonKind::Character:
      if (auto* open = world.get_resource_mut<windows::Open>()) open->character_open = !open->character_open;
      break;
    case BarButtonKind::Inventory:
      if (auto* open = world.get_resource_mut<windows::Open>()) open->inventory_open = !open->inventory_open;
      break;
    case BarButtonKind::Friend:
      // The result of close decides: only when it reports false is the pane opened, so one press
      // does one or the other.
      if (auto* panes = world.get_resource_mut<ui::Panes>(); panes && !panes->close(kBarFriendsPane))
        panes->open(kBarFriendsPane, 390, 259, 250, 170);
      break;
    case BarButtonKind::Window:
      // The game menu's one open flag: the sidebar's O key stands down while it is set.
      if (auto* menu = world.get_resource_mut<menu::MenuOptions>()) menu->bar_menu_open = !menu->bar_menu_open;
      break;
  }
}

// A missing resource counts as closed.
bool bar_window_open(const engine::World& world, BarButtonKind kind) {
  const auto* panes = world.get_resource<ui::Panes>();
  const auto* open = world.get_resource<windows::Open>();
  switch (kind) {
    case BarButtonKind::Shop: return panes && panes->is_open(kBarCashShopPane);
    case BarButtonKind::Character: return open && open->character_open;
    case BarButtonKind::Inventory: return open && open->inventory_open;
    case BarButtonKind::Friend: return panes && panes->is_open(kBarFriendsPane);
    case BarButtonKind::Window: {
      const auto* menu = world.get_resource<menu::MenuOptions>();
      return menu && menu->bar_menu_open;
    }
  }
  return false;
}

}  // namespace

// Pressed wins over hovered, and hovered over open: a pressed button gives 2 even when hovered and
// open.
std::uint8_t bar_button_frame(bool pressed, bool hovered, bool open) {
  if (pressed) return 2;
  if (hovered) return open ? 3 : 1;
  return open ? 2 : 0;
}

void press_bar_buttons(engine::World& world) {
  struct FreePoints {
    bool flag = false;
  };
  FreePoints& last = world.local<FreePoints>();
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* open = world.get_resource<windows::Open>();
  // True only with points left to spend and the character window closed. With 5 points, opening
  // that window turns it false, and the change is logged once.
  const bool flag = stats && stats->free_points != 0 && !(open && open->character_open);
  if (flag != last.flag) {
    last.flag = flag;
    ORV_LOG(info, kLog, "hud: free points {}, Character button steady", stats ? stats->free_points : 0);
  }

  // Only changed interactions count, or a held button would toggle its window in each run. The
  // kinds are copied so the actions run after the query has ended.
  std::vector<BarButtonKind> pressed;
  for (auto [e, button, state] : world.query<const BarButton, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(button.kind);
  for (BarButtonKind kind : pressed) act_on_bar_press(world, kind);

  std::vector<std::pair<engine::Entity, std::uint8_t>> frames;
  // This covers unchanged buttons too, because a window's flag can change without a press here.
  for (auto [e, button, state] : world.query<const BarButton, const engine::Interaction>()) {
    const bool is_open = bar_window_open(world, button.kind);
    frames.emplace_back(e, bar_button_frame(state == engine::Interaction::Pressed, state == engine::Interaction::Hovered, is_open));
  }
  for (auto [e, frame] : frames) {
    const engine::ImageNode* image = world.get<engine::ImageNode>(e);
    if (image == nullptr) continue;
    engine::ImageNode next = *image;
    // Four frames side by side, each the node's 30 x 41 units at three texels a unit (a missing
    // picture's default image draws white in every frame).
    const float x0 = 3.0f * kBarButtonFrameWidth * frame;
    // Frame 3 starts at 3 * 30 * 3 = 270, so the cut is 270..360 by 0..123 texels.
    next.rect = engine::ImageRect{{x0, 0.0f}, {x0 + 3.0f * kBarButtonFrameWidth, 3.0f * kBarButtonFrameHeight}};
    next.color = engine::colors::white;
    if (!(next == *image)) *world.get_mut<engine::ImageNode>(e) = next;
  }
}

}  // namespace orv::hud
