/*
 * Prices repairs for the windows and runs the hammer cursor of repair mode. show_repair_all_sum
 * recomputes the total from the inventory and writes it, with its colour, into the RepairSum text
 * boxes. show_repair_cursor picks the cursor picture and also listens for the server's answer: it
 * takes the repair_clicked flag from Open, keeps the click time in its own local state, and plays
 * the sound when a matching packet arrives in time.
 */
#include "windows/items/repair.hpp"

#include "audio_core/sfx.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/text.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"
#include "ui/panel_pointer.hpp"
#include "ui/ui_plugin.hpp"
#include "windows/items/inventory_slots.hpp"
#include "windows/items/item_value.hpp"
#include "windows_core/components.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::windows {
namespace {

constexpr std::string_view kHammer = "CursorRepair.OZT";
constexpr std::string_view kHammerTilted = "CursorRepair.OZT#45";
constexpr float kRepairSoundWindow = 2.0f;

// Without a side window, or with one whose NPC does not repair, the hero mends his own items, and
// repair_cost is asked for that price.
bool self_repair(const Open& open) { return !open.side || !open.side->npc_repairs; }

// A worn-out item of the hero's under the pointer, in repair mode.
bool over_worn_item(engine::World& world, const Open& open) {
  if (!open.repair_mode) return false;
  const inventory::Inventory* inventory = world.get_resource<inventory::Inventory>();
  const std::optional<ui::CanvasPoint> p = ui::panel_under_pointer(world);
  if (!inventory || !p) return false;
  const SlotItems items = inventory_items(*inventory);
  const std::optional<std::uint8_t> slot = item_under_pointer(items, open_blocks(*inventory), dock_slots(open), p->x, p->y);
  if (!slot) return false;
  const items::Item& item = items.at(*slot);
  return is_repairable(item.group, item.index) && repair_cost(item, self_repair(open)) > 0;
}

}  // namespace

engine::Color repair_sum_colour(std::int64_t sum) {
  auto rgb = [](float r, float g, float b) { return engine::Color::linear_rgba(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
  if (sum >= 10000000) return rgb(255, 0, 0);
  if (sum >= 1000000) return rgb(255, 150, 0);
  if (sum >= 100000) return rgb(0, 201, 24);
  return rgb(255, 220, 150);
}

std::int64_t repair_all_sum(const SlotItems& inventory) {
  std::int64_t sum = 0;
  for (const auto& [slot, item] : inventory) {
    // Stopping here instead of skipping relies on the slots coming in ascending order.
    if (slot >= kStoreFirst) break;
    if (!is_repairable(item.group, item.index) || (item.group == 13 && (item.index == 4 || item.index == 5))) continue;
    sum += repair_cost(item, false);
  }
  return std::max<std::int64_t>(sum, 0);
}

void show_repair_all_sum(engine::World& world) {
  struct Last {
    std::optional<std::int64_t> sum;
  };
  Last& last = world.local<Last>();
  std::vector<engine::Entity> boxes;
  for (auto [e, text, colour] : world.query<const engine::Text, const engine::TextColor>(engine::With<RepairSum>{}))
    boxes.push_back(e);
  if (boxes.empty()) return;
  const inventory::Inventory* inventory = world.get_resource<inventory::Inventory>();
  const std::int64_t sum = inventory ? repair_all_sum(inventory_items(*inventory)) : 0;
  // The remembered sum only limits the log to changes; the boxes are compared on their own below,
  // so a newly spawned box is filled even when the sum has not moved.
  if (last.sum != sum) {
    last.sum = sum;
    ORV_LOG(info, kLog, "repair: the Repair all box says {}", sum);
  }
  const std::string text = thousands_text(static_cast<std::uint64_t>(sum));
  const engine::Color colour = repair_sum_colour(sum);
  for (engine::Entity e : boxes) {
    if (world.get<engine::Text>(e)->text != text) world.get_mut<engine::Text>(e)->text = text;
    if (!(world.get<engine::TextColor>(e)->color == colour)) world.get_mut<engine::TextColor>(e)->color = colour;
  }
}

void show_repair_cursor(engine::World& world) {
  struct State {
    bool over_worn = false;
    std::optional<float> clicked_at;
  };
  State& state = world.local<State>();
  const Open* open = world.get_resource<Open>();
  if (!open) return;
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;

  // 1-2. A worn item under the hammer.
  const bool over = over_worn_item(world, *open);
  if (over != state.over_worn) {
    state.over_worn = over;
    if (over) ORV_LOG(info, kLog, "repair: hammer swings over a worn item");
  }

  // 3. The cursor.
  if (auto* cursor = world.get_resource<ui::CursorOverride>()) {
    if (open->repair_mode) {
      const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
      const bool held = mouse && mouse->pressed(engine::MouseButton::Left);
      // A held left button keeps the hammer tilted. Otherwise, over a worn item, the sign of the
      // sine switches between the two pictures: 20 radians a second gives a full swing about every
      // 0.31 s, half of it tilted.
      const std::string_view want = held ? kHammerTilted : over && std::sin(20.0f * now) <= 0.0f ? kHammerTilted : kHammer;
      if (cursor->file != want) world.resource_mut<ui::CursorOverride>().file = want;
    } else if (cursor->file == kHammer || cursor->file == kHammerTilted) {
      // Only the two hammer pictures are taken back, so another cursor override survives outside
      // repair mode.
      world.resource_mut<ui::CursorOverride>().file.reset();
    }
  }

  // 4. A repair asked for: the sound waits for the server's durability update.
  if (open->repair_clicked) {
    // The flag is taken before the events are read, so an answer that arrives in the same frame as
    // the click still counts.
    world.resource_mut<Open>().repair_clicked = false;
    state.clicked_at = now;
  }

  // 5. The first durability update within 2 s of the click.
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&e);
    // The size test comes first because bytes up to index 4 are read here and in the log.
    if (!raw || raw->bytes.size() < 5 || raw->bytes[0] != 0xC1 || raw->bytes[2] != 0x2A) continue;
    // With a click at 10.0 s, an update at 11.9 s plays the sound and one at 12.0 s does not. The
    // time is cleared after the first match, so further updates from the same click stay silent.
    if (!state.clicked_at || now - *state.clicked_at >= kRepairSoundWindow) continue;
    ORV_LOG(info, kLog, "repair: mended slot {} (durability {}), iRepair", raw->bytes[3], raw->bytes[4]);
    world.write(audio::Sfx{"Sound/iRepair.wav"});
    state.clicked_at.reset();
  }
}

}  // namespace orv::windows
