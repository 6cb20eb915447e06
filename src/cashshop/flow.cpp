/*
 * Turns keys, clicks and the hero's situation into changes of Shop and packets to the server. A
 * click goes to the topmost popup while shop.boxes has one, otherwise to the window. Buying passes
 * through a Package and a Confirm box, taking a stored item through Info and Use; OK replaces one
 * box with the next, and the last one sends the packet. watch_shop_window keeps the panes and the
 * box stack in step and ends the visit when the hero may not shop. The ORV_SHOP hook sends buy and
 * take packets without the popups.
 */
#include "cashshop/flow.hpp"

#include "canvas/canvas.hpp"
#include "cashshop/catalogue.hpp"
#include "cashshop/item_boxes.hpp"
#include "cashshop/protocol.hpp"
#include "dev_core/acts_here.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "fmt/format.h"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/chat_rooms.hpp"
#include "ui/key_tests.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>

namespace orv::cashshop {
namespace {

const net::Server* server_of(engine::World& world) { return world.get_resource<net::Server>(); }

// Limits the selected row to the last stored item, so a selection left over from a fuller list
// stays usable: row 5 with 3 items gives 2. An empty storage gives 0, which is not a valid index,
// so callers that read the item must still check the size.
std::uint64_t row_in_effect(const Shop& shop) {
  return std::min<std::uint64_t>(shop.storage_row, shop.storage.empty() ? 0 : shop.storage.size() - 1);
}

void answer_box(engine::World& world, Shop& shop, const Click& click) {
  if (shop.boxes.empty()) return;
  ShopBox& top = shop.boxes.back();
  const net::Server* server = server_of(world);
  if (const auto* size = std::get_if<Click::Size>(&click.what)) {
    // Sizes belong to the Package box alone. Picking the current size again returns early, so the
    // scroll position in lines_from is kept.
    if (top.kind != ShopBox::Kind::Package || shop.picked == size->index) return;
    const ItemBox s = size_as_box(std::get<ItemBox>(top.payload), size->index);
    ORV_LOG(info, kLog, "cashshop: picked {} ({})", s.name, shop_price_text(s.price, s.kind));
    shop.picked = size->index;
    shop.lines_from = 0;
    return;
  }
  if (std::holds_alternative<Click::Cancel>(click.what)) {
    ORV_LOG(info, kLog, "cashshop: box {} cancelled", box_log_name(top.kind));
    shop.boxes.pop_back();
    return;
  }
  // Clicks meant for the window end here, so the window beneath does not react while a box is up.
  if (!std::holds_alternative<Click::Ok>(click.what)) return;
  // The box is moved out before the pop because top refers to the element that pop_back destroys.
  // The next box can then take its place on the stack.
  const ShopBox box = std::move(top);
  shop.boxes.pop_back();
  ORV_LOG(info, kLog, "cashshop: box {} answered OK", box_log_name(box.kind));
  switch (box.kind) {
    case ShopBox::Kind::Package:
      // The picked size is turned into a box of its own here, so Confirm carries exactly what will
      // be bought and no longer depends on shop.picked.
      shop.boxes.push_back({ShopBox::Kind::Confirm, size_as_box(std::get<ItemBox>(box.payload), shop.picked)});
      break;
    case ShopBox::Kind::Confirm: send_buy(server, std::get<ItemBox>(box.payload)); break;
    case ShopBox::Kind::Info: shop.boxes.push_back({ShopBox::Kind::Use, std::get<StoredItem>(box.payload)}); break;
    case ShopBox::Kind::Use: {
      const StoredItem item = std::get<StoredItem>(box.payload);
      shop.taking = item;
      send_take(server, item);
      send_points_request(server);
      break;
    }
    // The pop above has already closed it, and nothing follows a notice.
    case ShopBox::Kind::Notice: break;
  }
}

void window_click(engine::World& world, Shop& shop, const Click& click) {
  const net::Server* server = server_of(world);
  // The branch is chosen by the click's type at compile time. A type without a branch, such as
  // Click::Ok, does nothing, so answers meant for a popup have no effect on the window.
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, Click::Category>) {
          // Compared with the category in effect, not the stored field. On a real change the page
          // goes back to 0, since the old page number belonged to another list.
          if (selected_category(shop) == c.kind) return;
          ORV_LOG(info, kLog, "cashshop: category {}", currency_name(c.kind));
          shop.category = c.kind;
          shop.product_page = 0;
        } else if constexpr (std::is_same_v<T, Click::Box>) {
          ORV_LOG(info, kLog, "cashshop: buy box for {}", c.box.name);
          // These three values belong to the box that was open before; a leftover picked could
          // point past the sizes of the new one.
          shop.lines_from = shop.picked = shop.choices_from = 0;
          shop.boxes.push_back({ShopBox::Kind::Package, c.box});
        } else if constexpr (std::is_same_v<T, Click::ProductPage>) {
          const std::uint64_t n = shown_boxes(shop).size();
          // Nine boxes fill a page and pages count from 0: 19 boxes give (19 + 8) / 9 - 1 = 2, so
          // the pages are 0 to 2. An empty list has page 0 alone.
          const std::int64_t last = n == 0 ? 0 : static_cast<std::int64_t>((n + 8) / 9 - 1);
          // The stored page is first pulled back to the last page and then stepped, so a stale
          // value does not swallow clicks: with last 2, a stored 7 and a step of -1 give page 1.
          // The limit of 1 << 30 keeps the cast to a signed number in range.
          const std::int64_t p =
              std::clamp<std::int64_t>(std::min<std::int64_t>(static_cast<std::int64_t>(std::min<std::uint64_t>(shop.product_page, 1u << 30)), last) + c.step, 0, last);
          if (static_cast<std::uint64_t>(p) == shop.product_page) return;
          ORV_LOG(info, kLog, "cashshop: page {} of {}", p + 1, last + 1);
          shop.product_page = static_cast<std::uint64_t>(p);
        } else if constexpr (std::is_same_v<T, Click::StoragePage>) {
          // Storage pages count from 1, unlike product pages, and a count of 0 is treated as one
          // page. The stored page number is not changed here; the click just asks the server for
          // the page.
          const std::int64_t pages = std::max<std::int64_t>(shop.storage_pages, 1);
          const std::int64_t p = std::clamp<std::int64_t>(static_cast<std::int64_t>(shop.storage_page) + c.step, 1, pages);
          if (p == shop.storage_page) return;
          send_shop_packet(server, fmt::format("storage page {}", p), storage_page_request(static_cast<std::uint32_t>(p)));
        } else if constexpr (std::is_same_v<T, Click::StorageRow>) {
          if (c.row != row_in_effect(shop)) shop.storage_row = c.row;
        } else if constexpr (std::is_same_v<T, Click::Use>) {
          const std::uint64_t row = row_in_effect(shop);
          // The row is 0 for an empty storage, so this check decides between the Info box and a
          // notice.
          if (row < shop.storage.size()) shop.boxes.push_back({ShopBox::Kind::Info, shop.storage[row]});
          else push_notice(shop, item_info::game_text(3028), item_info::game_text(3033));
        } else if constexpr (std::is_same_v<T, Click::Points>) {
          send_points_request(server);
        }
      },
      click.what);
}

// The shop's own two panes and the chat rooms do not count, so they can stay open beside the shop;
// any other pane makes it give way.
bool another_window(const ui::Panes& panes, const windows::Open* open, const canvas::Typing* typing) {
  if (open && (open->inventory_open || open->character_open)) return true;
  if (typing && typing->npc_window) return true;
  return std::any_of(panes.entries.begin(), panes.entries.end(), [](const ui::PaneEntry& e) {
    return e.name != "cashshop" && e.name != "cashshop_box" && !ui::is_chat_room_window(e.name);
  });
}

// Both start as false, so without a player, a terrain map or a tile inside the map the place
// counts as not safe, and watch_shop_window closes the shop.
struct HeroPlace {
  bool dead = false;
  bool safe = false;
};
HeroPlace hero_place(engine::World& world) {
  HeroPlace place;
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  for (auto [e, player] : world.query<const player::Player>()) {
    place.dead = player.dead;
    const auto [x, y] = player.tile;
    if (map && x >= 0 && y >= 0 && x <= 255 && y <= 255) {
      // The map is stored row by row, 256 tiles to a row: tile (10, 3) is entry 10 + 256 * 3 =
      // 778. The range check above matters because x = 256 would otherwise read the first tile of
      // the next row. Bit 0 of the attribute marks the safe zone.
      const std::size_t at = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
      place.safe = at < map->terrain.attributes.size() && (map->terrain.attributes[at] & 1) != 0;
    }
    break;
  }
  return place;
}

// Remembers from one frame to the next whether a popup was up, which is how a closed pane is told
// from one not opened yet.
struct WatchMemo {
  bool had_boxes = false;
};

// Progress of the hook across frames: step counts the buys tried, took and used let their action
// happen once, and chosen is the product of the latest buy, which the take and use steps look for.
struct HookMemo {
  std::size_t step = 0;
  bool took = false, used = false;
  std::optional<Product> chosen;
};

}  // namespace

// The sine is moved into the range 0 to 1 and scaled by the peak. At the middle of the wave with a
// peak of 200 the result is 0.5 * 200 = 100; a sharp light gives 0.5 to the power 6, times 200,
// which is cut to 3, so it stays dark for longer and flashes briefly.
std::uint8_t twinkle_alpha(const Twinkle& w, double t) {
  double e = 0.5 + 0.5 * std::sin(static_cast<double>(w.speed) * t + w.phase);
  if (w.sharp != 0) e = std::pow(e, 6.0);
  return static_cast<std::uint8_t>(std::clamp(e * w.peak, 0.0, 255.0));
}

void shop_key(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const canvas::Typing* typing = world.get_resource<canvas::Typing>();
  const menu::MenuOptions* menu = world.get_resource<menu::MenuOptions>();
  // X is the system menu's while it is up.
  const bool menu_up = menu && menu->menu_open;
  const bool key = keys && keys->just_pressed(engine::KeyCode::KeyX) && !(typing && typing->chat_typing) && !menu_up;
  // Taken every frame, so a request that cannot be served now is gone, never seen twice.
  const bool request = canvas::cash_shop_request.exchange(false);
  if (!key && !request) return;
  if (typing && typing->npc_window) return;
  // While a popup is up, the key and the request neither open nor close the shop.
  if (const Shop* shop = world.get_resource<Shop>(); shop && !shop->boxes.empty()) return;
  if (const ui::Panes* seen = world.get_resource<ui::Panes>(); seen && seen->is_open("cashshop")) {
    // Closing the pane is enough: watch_shop_window finds it gone while shop.open is set, clears
    // the state and tells the server.
    world.resource_mut<ui::Panes>().close("cashshop");
    return;
  }
  send_shop_packet(server_of(world), "open", open_request());
}

void apply_click(engine::World& world, const Click& click) {
  Shop& shop = world.resource_mut<Shop>();
  // Checked anew for each click, so when one click opens a box, the next in the same frame is
  // answered by that box.
  if (!shop.boxes.empty()) answer_box(world, shop, click);
  else window_click(world, shop, click);
}

void handle_shop_clicks(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const canvas::Typing* typing = world.get_resource<canvas::Typing>();
  const Shop* seen = world.get_resource<Shop>();
  if (!seen) return;
  // Enter answers the popup, unless some typing holds the keyboard: the chat line, a text field
  // or a question box; their Enter is theirs, never a purchase's.
  const bool typed = typing && (typing->chat_typing || typing->in_field || typing->ui_input);
  const bool enter = keys && ui::either_key_just_pressed(*keys, engine::KeyCode::Enter, engine::KeyCode::NumpadEnter) &&
                     !seen->boxes.empty() && !typed;
  std::vector<Click> clicks;
  // The clicks are copied out first, so the query is over before apply_click changes the world.
  // The Changed filter makes a button held down count once.
  for (auto [e, click, state] : world.query<const Click, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) clicks.push_back(click);
  if (clicks.empty() && !enter) return;
  for (const Click& c : clicks) apply_click(world, c);
  // Looked up again because a click handled just above may have closed the last box.
  if (enter && !world.resource<Shop>().boxes.empty()) apply_click(world, Click{Click::Ok{}});
}

void watch_shop_window(engine::World& world) {
  WatchMemo& memo = world.local<WatchMemo>();
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  const Shop* seen = world.get_resource<Shop>();
  if (!panes || !seen) return;
  if (seen->open) {
    const bool other = another_window(*panes, world.get_resource<windows::Open>(), world.get_resource<canvas::Typing>());
    const HeroPlace place = hero_place(world);
    // A dead hero may not shop even on a safe tile.
    const bool unsafe = place.dead || !place.safe;
    if (panes->is_open("cashshop") && (other || unsafe)) {
      ORV_LOG(info, kLog, "cashshop: no shop here (another window {}, dead {}, safe zone {})", other, place.dead, place.safe);
      ui::Panes& open_panes = world.resource_mut<ui::Panes>();
      // Death or the way out of the safe zone closes it, not the player: no window sound.
      if (unsafe) open_panes.click_guard = ui::Panes::kClosedByItself;
      open_panes.close("cashshop");
    }
    // Covers the pane closed just above as well as by the X key or elsewhere. Clearing shop.open
    // makes the closed packet go out once, and clearing the boxes lets the popup pane be closed
    // further down.
    if (!world.resource<ui::Panes>().is_open("cashshop")) {
      Shop& shop = world.resource_mut<Shop>();
      shop.open = false;
      shop.boxes.clear();
      send_shop_packet(server_of(world), "closed", closed_request());
    }
  }
  const bool box_pane = world.resource<ui::Panes>().is_open("cashshop_box");
  // A popup was up last time and its pane has gone since, so the top box goes with it. Without the
  // memo, a box pushed this frame would be dropped here before its pane was ever opened.
  if (memo.had_boxes && !box_pane && !world.resource<Shop>().boxes.empty()) world.resource_mut<Shop>().boxes.pop_back();
  const bool has_boxes = !world.resource<Shop>().boxes.empty();
  memo.had_boxes = has_boxes;
  // The pane follows the stack. When a box was dropped above and another lies beneath it, the pane
  // is opened again for that one.
  if (box_pane && !has_boxes) world.resource_mut<ui::Panes>().close("cashshop_box");
  else if (!box_pane && has_boxes) world.resource_mut<ui::Panes>().open("cashshop_box", -2000, -2000, 7000, 7000);
}

// Splits at commas and trims the parts: "buy:5, take" gives "buy:5" and "take".
std::vector<std::string> shop_hook_items(std::string_view value) {
  std::vector<std::string> out;
  while (true) {
    const auto comma = value.find(',');
    out.emplace_back(shell::trim(value.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return out;
}

// With "buy:n" a package number anywhere in the catalogue wins over a product id, and no match
// gives null. A plain "buy", or a number that cannot be read, picks the cheapest product that the
// wallet of its own kind can pay for; at equal prices the first stays. The result points into the
// catalogue and is valid only as long as that is unchanged.
const Product* hook_buy_product(std::string_view item, const std::vector<Product>& catalogue, const std::array<double, 3>& wallets) {
  if (item.starts_with("buy:"))
    if (const auto n = shell::parse_unsigned<std::uint32_t>(item.substr(4))) {
      for (const Product& p : catalogue)
        if (p.package == *n) return &p;
      for (const Product& p : catalogue)
        if (p.id == *n) return &p;
      return nullptr;
    }
  const Product* best = nullptr;
  // The test of the kind comes first because it guards the index into the three wallets.
  for (const Product& p : catalogue)
    if (p.kind < 3 && wallets[p.kind] >= p.price && (!best || p.price < best->price)) best = &p;
  return best;
}

void shop_test_hook(engine::World& world) {
  const auto value = shell::env_text("ORV_SHOP");
  if (!value) return;
  const Shop* seen = world.get_resource<Shop>();
  if (!seen || !seen->open || !seen->catalogue || !seen->wallets) return;
  HookMemo& memo = world.local<HookMemo>();
  const net::Server* server = server_of(world);
  // It buys with no question asked.
  if (!dev::acts_here(world, "ORV_SHOP")) return;
  const std::vector<std::string> items = shop_hook_items(*value);
  std::vector<std::string> buys;
  for (const std::string& i : items)
    if (i == "buy" || i.starts_with("buy:")) buys.push_back(i);
  const Shop& shop = *seen;
  // The first buy goes out at once; the second waits until shop.purchases reaches 1, the third
  // until 2. The step advances even when no product is found, so the same entry is not tried again
  // every frame.
  if (memo.step < buys.size() && (memo.step == 0 || shop.purchases >= memo.step)) {
    const Product* p = hook_buy_product(buys[memo.step], *shop.catalogue, *shop.wallets);
    ++memo.step;
    memo.chosen = p ? std::optional<Product>(*p) : std::nullopt;
    bool bought = false;
    if (p) {
      for (const ItemBox& box : build_item_boxes(*shop.catalogue, p->kind)) {
        const auto size = std::find_if(box.sizes.begin(), box.sizes.end(),
                                       [&](const BoxSize& s) { return s.id == p->id && s.package == p->package; });
        // The product may be the box's own headline instead of one of its sizes; the first size is
        // then used.
        const bool headline = box.id == p->id && (p->flag || box.package == p->package);
        if (size == box.sizes.end() && !headline) continue;
        send_buy(server, size_as_box(box, size == box.sizes.end() ? 0 : static_cast<std::uint64_t>(size - box.sizes.begin())));
        bought = true;
        break;
      }
    }
    if (!bought) ORV_LOG(info, kLog, "cashshop: ORV_SHOP finds nothing to buy");
  }
  for (const std::string& i : items) {
    if (i != "take" && !i.starts_with("take:")) continue;
    // With buys in the list, taking waits for the first counted purchase. The breaks in this loop
    // mean that just the first take entry is looked at.
    if (memo.took || !(buys.empty() || shop.purchases != 0)) break;
    const StoredItem* found = nullptr;
    if (i.starts_with("take:")) {
      if (const auto n = shell::parse_unsigned<std::uint32_t>(i.substr(5)))
        for (const StoredItem& s : shop.storage)
          if (s.serial == *n) found = &s;
    } else if (memo.chosen) {
      for (const StoredItem& s : shop.storage)
        if (s.product == memo.chosen->price_id && s.price == memo.chosen->package) {
          found = &s;
          break;
        }
    }
    if (found) {
      send_take(server, *found);
      memo.took = true;
    }
    break;
  }
  if (std::find(items.begin(), items.end(), "use") != items.end() && memo.chosen && memo.took && !memo.used)
    if (const auto* bag = world.get_resource<inventory::Inventory>())
      for (const auto& [slot, item] : bag->items) {
        // Bag slots 12 to 203 alone are searched, and one matching item is used.
        if (slot < 12 || slot > 203) continue;
        if (item.group != memo.chosen->item.group || item.index != memo.chosen->item.index || item.level != memo.chosen->item.level) continue;
        memo.used = true;
        ORV_LOG(info, kLog, "cashshop: ORV_SHOP uses {} from bag slot {}", memo.chosen->name, slot);
        net::send_use_item(*server, slot);
        break;
      }
}

void reset_shop(engine::World& world) {
  if (Shop* shop = world.get_resource_mut<Shop>()) *shop = Shop{};
  if (const auto* pictures = world.get_resource<windows::Pictures>()) {
    const auto ours = [](const windows::Picture& p) { return p.pane == "cashshop" || p.pane == "cashshop_box"; };
    // A read-only look comes first, so Pictures is taken for writing only when there is something
    // to erase.
    if (std::any_of(pictures->entries.begin(), pictures->entries.end(), ours))
      std::erase_if(world.resource_mut<windows::Pictures>().entries, ours);
  }
}

void twinkle(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  if (!time) return;
  // The brightness comes from the total time alone, so the lights need no state of their own
  // between frames.
  const double t = time->elapsed_secs_f64;
  for (auto [e, w, background] : world.query<const Twinkle, engine::BackgroundColor>()) {
    const std::uint8_t a = twinkle_alpha(w, t);
    // The colour bytes are used as linear values without an sRGB conversion.
    background.color = engine::Color::linear_rgba(w.colour[0] / 255.0f, w.colour[1] / 255.0f, w.colour[2] / 255.0f, a / 255.0f);
  }
}

}  // namespace orv::cashshop
