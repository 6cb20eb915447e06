#pragma once
// What the letters' show boxes hold: the item pictures of the compose slots (while the bag still
// holds the very item) and of a read letter's items still with the sender, and the tooltip over a
// box.
#include "friends_core/messenger.hpp"
#include "inventory/inventory.hpp"
#include "ui/panes.hpp"

#include "engine/core/world.hpp"

#include <optional>
#include <vector>

namespace orv::friends {

inline constexpr std::string_view kShownPictures = "letter_show";

struct ItemBox {
  std::optional<items::Item> item;
  CanvasBox rect;
  std::uint8_t flag = 0;  // 2 a compose box; a received item 1 still with the sender, 0 not
  friend bool operator==(const ItemBox&, const ItemBox&) = default;
};

// Compose boxes first, then the reading window's.
std::vector<ItemBox> shown_item_boxes(const Messenger& messenger, const ui::Panes& panes,
                                      const inventory::Inventory& inventory);

// Each frame in the world: the "letter_show" picture rows follow the boxes; the pictures are
// written only when they change.
void publish_shown_items(engine::World& world);
// Each frame in the world: the tooltip over the box under the pointer, rebuilt only when that box
// changes.
void shown_item_tooltip(engine::World& world);

}  // namespace orv::friends
