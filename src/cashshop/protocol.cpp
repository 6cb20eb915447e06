/*
 * Builds the shop's outgoing frames and turns the server's answers into changes of the Shop state,
 * notices and follow-up requests. read_shop_answers collects the shop frames, handle picks the
 * case by the fourth byte, and the on_ functions update Shop and ask for whatever the answer made
 * stale. A storage page arrives in parts: a header frame that empties the list, then one frame for
 * each item, so the order of arrival matters. Outgoing frames are built by the request functions
 * and leave through send_shop_packet.
 */
#include "cashshop/protocol.hpp"

#include "cashshop/catalogue.hpp"
#include "cashshop/item_boxes.hpp"
#include "chat/chat_log.hpp"
#include "engine/log/log.hpp"
#include "fmt/format.h"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "shell/text.hpp"
#include "ui/chat_rooms.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace orv::cashshop {
namespace {

// Appends the low n bytes of v, lowest first: 0x1234 with n 4 becomes 34 12 00 00.
void put(net::Packet& p, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) p.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// These readers do not check the length; handle does so before it calls them.
std::uint32_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is made unsigned before its shift, so values from 0x80 up do not run into the
  // sign bit of an int.
  return static_cast<std::uint32_t>(b[at]) | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
double f64_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint64_t bits = 0;
  // Starts at the highest byte, which comes last in the frame, and then copies the finished bit
  // pattern into the double.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[at + static_cast<std::size_t>(i)];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// A refusal leaves Shop untouched and only posts a chat notice. When granted, the pane opens
// before the balances, storage and catalogue have arrived, so the window has to draw without them.
void on_open(engine::World& world, const net::Server* server, bool granted) {
  if (!granted) {
    ORV_LOG(info, kLog, "cashshop: refused");
    if (chat::ChatLog* log = world.get_resource_mut<chat::ChatLog>())
      chat::post_notice(*log, item_info::game_text(3051), engine::Color::linear_rgba(1.0f, 0.118f, 0.0f, 1.0f));
    return;
  }
  ORV_LOG(info, kLog, "cashshop: open");
  Shop& shop = world.resource_mut<Shop>();
  shop.open = true;
  if (const auto* seen = world.get_resource<windows::Open>(); seen && (seen->inventory_open || seen->character_open)) {
    windows::Open& open = world.resource_mut<windows::Open>();
    open.inventory_open = false;
    open.character_open = false;
  }
  if (ui::Panes* panes = world.get_resource_mut<ui::Panes>()) {
    // The names are gathered first, because closing a pane inside the loop could change the list
    // being walked.
    std::vector<std::string_view> closing;
    for (const ui::PaneEntry& e : panes->entries)
      if (e.name != "cashshop_box" && !ui::is_chat_room_window(e.name)) closing.push_back(e.name);
    for (std::string_view name : closing) panes->close(name);
    panes->open("cashshop", 0, 0, 640, 429);
  }
  send_points_request(server);
  send_shop_packet(server, "storage page 1", storage_page_request(1));
  if (CatalogueFeed* feed = world.get_resource_mut<CatalogueFeed>()) request_catalogue(shop, *feed);
}

// The notice and the new points request follow success and failure alike; the storage is fetched
// again only after a success.
void on_buy(engine::World& world, const net::Server* server, std::int8_t r) {
  Shop& shop = world.resource_mut<Shop>();
  const auto [title, message] = buy_result_texts(r);
  const std::string text = item_info::game_text(message);
  ORV_LOG(info, kLog, "cashshop: buy result {}: {}", r, text);
  push_notice(shop, item_info::game_text(title), text);
  send_points_request(server);
  if (r == 0) {
    ++shop.purchases;
    // Emptied at once, so the old rows do not stay on screen until the new page header arrives.
    shop.storage.clear();
    send_shop_packet(server, "storage page 1", storage_page_request(1));
  }
}

// With the catalogue at hand the product's item decides. The product number is the fallback, both
// without a catalogue and when the catalogue does not hold the product.
bool is_vault_extension(const Shop& shop, const StoredItem& item) {
  if (!shop.catalogue) return item.product == 9080;
  if (const Product* p = product_of(*shop.catalogue, item)) return p->item.group == 14 && p->item.index == 163;
  return item.product == 9080;
}

void on_take(engine::World& world, const net::Server* server, std::int8_t r) {
  Shop& shop = world.resource_mut<Shop>();
  const auto [title, message] = take_result_texts(r);
  const std::string text = item_info::game_text(message);
  ORV_LOG(info, kLog, "cashshop: take result {}: {}", r, text);
  push_notice(shop, item_info::game_text(title), text);
  // The pending take is used up whatever the result, so a later answer cannot be credited to the
  // same item.
  const std::optional<StoredItem> taken = std::exchange(shop.taking, std::nullopt);
  if (taken && r == 0 && is_vault_extension(shop, *taken)) {
    ORV_LOG(info, kLog, "cashshop: stored item {} extended the vault, Storage shows the Expanded Vault from now on", taken->serial);
    if (windows::Hero* hero = world.get_resource_mut<windows::Hero>()) hero->vault_extended = true;
  }
  // Signed, so a page 0 stepping back reads as below the first page rather than wrapping.
  std::int64_t page = shop.storage_page;
  // The list still holds the taken item here, so a size of 1 means the page is now empty. Taking
  // the last item of page 3 of 3 therefore asks for page 2.
  if (r == 0 && shop.storage.size() == 1 && shop.storage_pages >= 2) --page;
  send_shop_packet(server, "storage page", storage_page_request(static_cast<std::uint32_t>(std::max<std::int64_t>(page, 1))));
}

void handle(engine::World& world, const net::Server* server, const std::vector<std::uint8_t>& b) {
  // Five bytes cover the case number and the result byte; cases that read further check their own
  // length.
  if (b.size() < 5 || b[0] != 0xC1 || b[2] != 0xD2) return;
  switch (b[3]) {
    case 0x01: {
      // The last balance starts at 37 and takes 8 bytes, which makes 45. The 8 bytes at 29 are
      // passed over.
      if (b.size() < 45) return;
      const std::array<double, 3> w{f64_at(b, 13), f64_at(b, 21), f64_at(b, 37)};
      ORV_LOG(info, kLog, "cashshop: points Tarn Gold {} Skrimbit {}", w[0], w[2]);
      world.resource_mut<Shop>().wallets = w;
      break;
    }
    case 0x02: on_open(world, server, b[4] != 0); break;
    case 0x03: on_buy(world, server, static_cast<std::int8_t>(b[4])); break;
    case 0x06: {
      if (b.size() < 12) return;
      ORV_LOG(info, kLog, "cashshop: storage holds {}, page {} of {} with {}", u16_at(b, 4), u16_at(b, 8), u16_at(b, 10), u16_at(b, 6));
      Shop& shop = world.resource_mut<Shop>();
      shop.storage.clear();
      shop.storage_page = static_cast<std::uint16_t>(u16_at(b, 8));
      shop.storage_pages = static_cast<std::uint16_t>(u16_at(b, 10));
      break;
    }
    case 0x0B: on_take(world, server, static_cast<std::int8_t>(b[4])); break;
    case 0x0D: {
      // The last field starts at 20 and takes 4 bytes.
      if (b.size() < 24) return;
      Shop& shop = world.resource_mut<Shop>();
      const StoredItem item{u32_at(b, 4), u32_at(b, 16), u32_at(b, 20)};
      shop.storage.push_back(item);
      ORV_LOG(info, kLog, "cashshop: stored item {} is {} (product {} price {})", item.serial, product_name(shop.catalogue, item),
                item.product, item.price);
      break;
    }
    default: break;
  }
}

}  // namespace

std::string_view box_log_name(ShopBox::Kind kind) {
  switch (kind) {
    case ShopBox::Kind::Package: return "package";
    case ShopBox::Kind::Confirm: return "confirm";
    case ShopBox::Kind::Info: return "info";
    case ShopBox::Kind::Use: return "use";
    case ShopBox::Kind::Notice: return "notice";
  }
  return "notice";
}

void send_shop_packet(const net::Server* server, std::string_view description, net::Packet packet) {
  ORV_LOG(info, kLog, "cashshop: sent {}", description);
  if (server) net::send_packet(*server, std::move(packet));
}

// The second byte of each request is the length of the whole frame, so it has to change along with
// the fields.
net::Packet points_request() { return {0xC1, 0x04, 0xD2, 0x01}; }
net::Packet open_request() { return {0xC1, 0x05, 0xD2, 0x02, 0x00}; }
net::Packet closed_request() { return {0xC1, 0x05, 0xD2, 0x02, 0x01}; }

net::Packet storage_page_request(std::uint32_t page) {
  net::Packet p{0xC1, 0x0A, 0xD2, 0x05};
  put(p, page, 4);
  p.insert(p.end(), {0x53, 0x00});
  return p;
}

// Four header bytes and fields of 4, 4, 4, 2, 4 and 1 bytes make 23, or 0x17. Only the headline's
// id and package go out, so a picked size must first become a box of its own through size_as_box,
// or the first size is bought.
net::Packet buy_request(const ItemBox& box) {
  net::Packet p{0xC1, 0x17, 0xD2, 0x03};
  put(p, box.id, 4);
  put(p, 0, 4);
  put(p, box.package, 4);
  put(p, 0, 2);
  put(p, buy_code(box.kind), 4);
  p.push_back(0);
  return p;
}

// Four header bytes, two fields of 4 and three zero bytes make 15, or 0x0F. The price goes back
// just as the storage frame delivered it.
net::Packet take_request(const StoredItem& item) {
  net::Packet p{0xC1, 0x0F, 0xD2, 0x0B};
  put(p, item.serial, 4);
  put(p, item.price, 4);
  p.insert(p.end(), {0, 0, 0});
  return p;
}

void send_points_request(const net::Server* server) { send_shop_packet(server, "points request", points_request()); }

void send_buy(const net::Server* server, const ItemBox& box) {
  send_shop_packet(server,
                   fmt::format("buy of package {} price {} ({}) for {}", box.id, box.package, box.name, shop_price_text(box.price, box.kind)),
                   buy_request(box));
}

void send_take(const net::Server* server, const StoredItem& item) {
  send_shop_packet(server, fmt::format("take of stored item {} (product {} price {})", item.serial, item.product, item.price),
                   take_request(item));
}

// The window draws only the last box of the stack, so the notice hides the popups below it.
void push_notice(Shop& shop, std::string title, std::string message) {
  shop.boxes.push_back({ShopBox::Kind::Notice, Notice{std::move(title), shell::replace_all(std::move(message), "Lumark", "Tarn Gold")}});
}

std::pair<std::uint32_t, std::uint32_t> buy_result_texts(std::int8_t result) {
  static constexpr std::uint32_t kMessages[] = {2953, 2954, 2901, 2903, 2904, 2956, 2957, 2958, 3052, 3053, 3054, 3264};
  // Shifts -2..9 onto 0..11: result 0 reads entry 2, which is 2901. A result below -2 wraps when
  // made unsigned, -3 to 255, so the one upper check catches both ends.
  const auto i = static_cast<std::uint8_t>(result + 2);
  if (i > 11) return {3028, 890};
  return {result == 0 ? 2900u : 2902u, kMessages[i]};
}

// Codes not listed, such as 5 to 20, share the fallback pair of buy_result_texts.
std::pair<std::uint32_t, std::uint32_t> take_result_texts(std::int8_t result) {
  switch (result) {
    case -2: return {2928, 2967};
    case -1: return {2928, 2966};
    case 0: return {2924, 2925};
    case 1: return {2928, 2962};
    case 2: return {2928, 2963};
    case 3: return {2928, 2964};
    case 4: return {2928, 2965};
    case 21: return {2928, 2284};
    case 22: return {2928, 3036};
    case 24: return {2928, 2610};
    default: return {3028, 890};
  }
}

void read_shop_answers(engine::World& world) {
  // The frames are copied out before they are handled, because the handlers change the world the
  // events are read from. They run in order of arrival, which keeps item frames behind their page
  // header.
  std::vector<std::vector<std::uint8_t>> answers;
  for (const net::NetEvent& event : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&event); raw && raw->bytes.size() >= 5 && raw->bytes[0] == 0xC1 && raw->bytes[2] == 0xD2)
      answers.push_back(raw->bytes);
  const net::Server* server = world.get_resource<net::Server>();
  for (const auto& b : answers) handle(world, server, b);
}

}  // namespace orv::cashshop
