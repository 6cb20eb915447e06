#pragma once
// The cash shop's state: the catalogue's products, the item boxes the grid shows, the stored
// items, the popup stack, the clicks of the window and the twinkle of its glowing parts.
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"
#include "items/item.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <stop_token>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::cashshop {

inline constexpr const char* kLog = "orv_client::cashshop";

// Currency kinds (also the categories): 0 Tarn Gold, 1 the hidden wallet, 2 Skrimbit.
std::string_view currency_name(std::uint64_t kind);
std::uint32_t buy_code(std::uint64_t kind);

struct Product {
  std::uint32_t id = 0;
  std::string name;
  std::uint32_t price = 0;
  std::uint64_t kind = 0;
  bool flag = false;  // a content line of the box with the same id, not a size of it
  std::uint32_t package = 0;
  std::uint32_t price_id = 0;
  items::Item item;
  std::uint32_t amount = 0;
  std::vector<std::string> tags;
  std::uint32_t list_price = 0;
  friend bool operator==(const Product&, const Product&) = default;
};

struct StoredItem {
  std::uint32_t serial = 0, product = 0, price = 0;
  friend bool operator==(const StoredItem&, const StoredItem&) = default;
};

struct BoxSize {
  std::uint32_t id = 0, amount = 1, package = 0, price = 0, list_price = 0;
  items::Item item;
  friend bool operator==(const BoxSize&, const BoxSize&) = default;
};

struct ItemBox {
  std::string name;
  std::vector<std::string> contents;
  std::vector<std::string> tags;
  std::vector<BoxSize> sizes;  // empty unless two or more
  items::Item item;
  std::uint64_t kind = 0;
  bool has_per_day = false;
  std::uint32_t per_day = 0, save = 0;
  std::uint32_t id = 0, package = 0, price = 0, list_price = 0;
  friend bool operator==(const ItemBox&, const ItemBox&) = default;
};

struct Notice {
  std::string title, message;
  friend bool operator==(const Notice&, const Notice&) = default;
};

// One popup: kind 0 package, 1 confirm, 2 info, 3 use, 4 notice.
struct ShopBox {
  enum class Kind : std::uint8_t { Package = 0, Confirm = 1, Info = 2, Use = 3, Notice = 4 };
  Kind kind = Kind::Notice;
  std::variant<ItemBox, StoredItem, Notice> payload;
  friend bool operator==(const ShopBox&, const ShopBox&) = default;
};
std::string_view box_log_name(ShopBox::Kind kind);

struct Shop {
  std::optional<std::array<double, 3>> wallets;
  std::vector<StoredItem> storage;
  std::vector<ShopBox> boxes;
  std::optional<std::vector<Product>> catalogue;
  std::optional<StoredItem> taking;
  std::uint64_t category = 0;
  std::uint64_t product_page = 0;
  std::uint64_t storage_row = 0;
  std::uint64_t lines_from = 0;
  std::uint64_t picked = 0;
  std::uint64_t choices_from = 0;
  std::uint32_t first_purchase_off = 0;
  std::uint16_t storage_page = 0;
  std::uint16_t storage_pages = 0;
  std::uint32_t purchases = 0;
  bool open = false;
  bool catalogue_requested = false;
};

// What the window's buttons and hit areas carry.
struct Click {
  struct Box { ItemBox box; };
  struct Category { std::uint64_t kind = 0; };
  struct ProductPage { std::int32_t step = 0; };
  struct StoragePage { std::int32_t step = 0; };
  struct StorageRow { std::uint64_t row = 0; };
  struct Size { std::uint64_t index = 0; };
  struct Use {};
  struct Points {};
  struct Ok {};
  struct Cancel {};
  std::variant<Box, Category, ProductPage, StoragePage, StorageRow, Size, Use, Points, Ok, Cancel> what;
};

// A pulse of a node's background alpha.
struct Twinkle {
  float peak = 0.0f;   // 0..255
  float speed = 0.0f;  // radians per second
  float phase = 0.0f;
  std::array<std::uint8_t, 3> colour{};
  std::uint8_t sharp = 0;
};
// The alpha (0..255) of a twinkle at `t` seconds.
std::uint8_t twinkle_alpha(const Twinkle& w, double t);

// The outcome of one catalogue fetch: the text, or an error text.
struct CatalogueOutcome {
  bool ok = false;
  std::string text;
};
// How a fetch gets the catalogue: from the ORV_CATALOG file when one is given (a trust switch: a
// player's build ignores it), else the web front.
using CatalogueFetch = std::function<CatalogueOutcome(const std::optional<std::string>& path, std::stop_token stop)>;
struct CatalogueFeed {
  engine::Sender<CatalogueOutcome> sender;
  std::unique_ptr<std::mutex> lock = std::make_unique<std::mutex>();
  engine::Receiver<CatalogueOutcome> receiver;
  CatalogueFetch fetch;
  engine::WorkerSet jobs;  // last: joined before the channel goes
};
CatalogueFeed make_catalogue_feed();

// Timed items: the level is a duration code.
bool is_timed_item(const items::Item& item);
std::uint32_t timed_days(std::uint8_t code);

}  // namespace orv::cashshop
