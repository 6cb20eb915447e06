// The potion keys' systems: the keys, Ctrl+key over the bag and right clicks on the quick slots,
// and the shade of the healing-potion wait over the slots.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "inventory/log_target.hpp"
#include "inventory/potions.hpp"
#include "items/item_names.hpp"
#include "net/server.hpp"
#include "ui/panel_pointer.hpp"

#include <string>
#include <vector>

namespace orv::inventory {
namespace {

// The position in this array is the quick slot's index, used for the stored slots, the key names
// and the hit test, so the order must stay in step with them.
constexpr std::array<engine::KeyCode, 4> kPotionKeys = {engine::KeyCode::KeyQ, engine::KeyCode::KeyW,
                                                         engine::KeyCode::KeyE, engine::KeyCode::KeyR};

// Kept between frames through world.local and shared by the four keys, so a use of one also holds
// back the others.
struct NextUse {
  float at = 0.0f;  // elapsed seconds before which no quick use goes out
};

// Ctrl+key over a potion in the bag ties the key to it. True when the frame ends here (an
// assignment, or Ctrl+key over nothing the keys can use).
bool assign_pointed_potion(engine::World& world, std::size_t key) {
  const BagPointer* pointer = world.get_resource<BagPointer>();
  if (!pointer || !pointer->lookup) return false;
  const std::optional<PointedBagSlot> pointed = pointer->lookup(world);
  // With no bag slot information under the pointer the answer is false, and the key press goes on
  // to its ordinary use.
  if (!pointed) return false;
  const items::Item* item = pointed->slot ? item_at(world.resource<Inventory>(), *pointed->slot) : nullptr;
  // The slot may be read here because a non-null item implies that the pointer named one. An empty
  // slot, or one outside kBagFirst up to but not including kStoreFirst, uses up the key press
  // without tying anything.
  if (!item || *pointed->slot < kBagFirst || *pointed->slot >= kStoreFirst) return true;
  // An item the keys cannot take returns false, so Ctrl+key over it still drinks from the quick
  // slot.
  if (!potion_key_may_take(item->group, item->index)) return false;
  const QuickSlot tied{item->index, 14, item->level};
  const std::string name = items::item_name(*item);
  world.resource_mut<Inventory>().quick_slots[key] = tied;
  ORV_LOG(info, kLog, "inventory: {} set to {}", kPotionKeyNames[key], name);
  return true;
}

}  // namespace

void use_quick_potions(engine::World& world) {
  static const canvas::Stats kNoStats{};
  const canvas::Stats* known = world.get_resource<canvas::Stats>();
  const canvas::Stats& stats = known ? *known : kNoStats;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  Drinks& drinks = world.resource_mut<Drinks>();
  // Must run before the early returns below, since the wait, the ages and the pending marks have
  // to advance in frames without input too.
  tick_drinks(drinks, time ? time->delta_secs : 0.0f, stats);

  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const canvas::Typing* typing = world.get_resource<canvas::Typing>();
  std::optional<std::size_t> key;
  // Takes the first pressed key in array order, so Q wins over R when both go down in one frame.
  // While chat is being typed the keys are ignored, but right clicks still count.
  if (keys && !(typing && typing->chat_typing))
    for (std::size_t k = 0; k < kPotionKeys.size() && !key; ++k)
      if (keys->just_pressed(kPotionKeys[k])) key = k;
  const bool ctrl = keys && (keys->pressed(engine::KeyCode::ControlLeft) || keys->pressed(engine::KeyCode::ControlRight));
  const bool right_click = mouse && mouse->just_pressed(engine::MouseButton::Right);
  if (!key && !right_click) return;

  // The pointer on the canvas, nothing outside the window or over a floating pane's finger area.
  const std::optional<ui::CanvasPoint> pointer = ui::panel_under_pointer(world);
  // A finished assignment ends the frame's handling, so the same press does not also drink the
  // potion, and a right click in that frame is dropped with it.
  if (pointer && ctrl && key && assign_pointed_potion(world, *key)) return;
  const bool clicked = right_click && pointer.has_value();

  const Inventory& inventory = world.resource<Inventory>();
  NextUse& next = world.local<NextUse>();
  for (std::size_t k = 0; k < kPotionKeys.size(); ++k) {
    const bool in_row = clicked && in_quick_slot_row(pointer->y);
    const bool on_slot = clicked && in_quick_slot_column(pointer->x, k) && (key ? (*key == k || in_row) : in_row);
    // A slot is used when it was clicked or when its key was pressed. Without a key the optional
    // is empty and differs from every k, which leaves only the clicked slot.
    if (!on_slot && key != k) continue;
    // Tested inside the loop because next.at changes there: if E is pressed while slot 0 is
    // clicked, slot 0 goes first and slot 2 is then held back. A use at 10.0 s blocks further ones
    // until 10.5 s.
    if (now < next.at) continue;
    const BagFind found = find_quick_slot_item(inventory, k);
    if (!found.found) continue;
    // This call also records the drink when it allows a potion, so it must come after the checks
    // that can still skip the slot. Items that are neither healing nor mana potions pass it
    // unhindered.
    if (!try_drink_potion(drinks, inventory, found.slot, stats, 0.5f)) {
      ORV_LOG(info, kLog, "inventory: {} held back: the bar is full or the last potion hasn't shown yet",
              kPotionKeyNames[k]);
      continue;
    }
    ORV_LOG(info, kLog, "inventory: {} uses slot {}, {} ({} carried)", kPotionKeyNames[k], found.slot,
            items::item_name(*item_at(inventory, found.slot)), found.carried);
    if (const auto* server = world.get_resource<net::Server>()) net::send_use_item(*server, found.slot);
    next.at = now + 0.5f;
  }
}

void show_potion_wait(engine::World& world) {
  const Inventory* inventory = world.get_resource<Inventory>();
  const Drinks* drinks = world.get_resource<Drinks>();
  if (!inventory || !drinks) return;
  // The share of the wait still to run, 1 at the start and 0 at the end. The test avoids dividing
  // by zero before any wait has been received.
  const float f = drinks->wait_total > 0.0f ? drinks->wait / drinks->wait_total : 0.0f;
  // The entities are collected first, so the query is finished before the loop below changes their
  // components.
  std::vector<std::pair<engine::Entity, std::uint64_t>> shades;
  for (auto [e, cool] : world.query<const PotionCool>()) shades.emplace_back(e, cool.key);
  for (const auto& [e, key] : shades) {
    if (key > 3) continue;  // the bottom bar spawns keys 0..3 only
    const BagFind found = find_quick_slot_item(*inventory, key);
    const items::Item* item = found.found ? item_at(*inventory, found.slot) : nullptr;
    const bool shown = item && f > 0.0f && is_healing_potion(item->group, item->index);
    const engine::Display display = shown ? engine::Display::Flex : engine::Display::None;
    // Written only when the value differs, so a shade that stays as it is does not have its node
    // fetched for change each frame.
    if (const engine::Node* node = world.get<engine::Node>(e); node && node->display != display)
      world.get_mut<engine::Node>(e)->display = display;
    if (!shown) continue;
    // The bottom edge stays at 463 and the top sinks as the wait runs out. For key 2 the shade
    // spans x 86 to 106, and with a quarter of the wait left it covers y 458 to 463.
    const float x = 10.0f + 38.0f * static_cast<float>(key);
    world.set_if_neq(e, canvas::Virt{x, 443.0f + 20.0f * (1.0f - f), x + 20.0f, 463.0f});
  }
}

}  // namespace orv::inventory
