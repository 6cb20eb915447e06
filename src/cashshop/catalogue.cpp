/*
 * Fetches the price list on a worker thread, reads it into products and hands them to the shop.
 * request_catalogue starts the worker, which sends its outcome through the feed's channel;
 * receive_catalogue drains that channel during the frame and writes the catalogue and the discount
 * into Shop. While shop.catalogue_requested is set, further requests start nothing.
 */
#include "cashshop/catalogue.hpp"

#include "cashshop/item_boxes.hpp"
#include "cashshop/protocol.hpp"
#include "engine/log/log.hpp"
#include "fmt/format.h"
#include "fmt/ranges.h"
#include "i18n/text_table.hpp"
#include "item_info/cash_catalogue.hpp"
#include "item_info/game_text.hpp"
#include "items/item_def.hpp"
#include "items/item_models.hpp"
#include "settings/trust_switches.hpp"
#include "shell/catalogue.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "ui/painter.hpp"
#include "web/web_jobs.hpp"

namespace orv::cashshop {
namespace {

// A definition or a model file is enough. The row reader gets this function as its test of an
// item.
bool known_item(std::uint8_t group, std::uint16_t index) {
  return items::item_def(group, index).has_value() || items::item_model_file(group, index).has_value();
}

void log_sizes(const std::vector<Product>& products) {
  for (std::uint64_t kind = 0; kind < 3; ++kind)
    for (const ItemBox& box : build_item_boxes(products, kind)) {
      // A box with a single size has nothing to compare, and timed items are left out too.
      if (box.sizes.size() < 2 || is_timed_item(box.item)) continue;
      std::vector<std::string> sizes;
      for (const BoxSize& s : box.sizes) sizes.push_back(fmt::format("{} for {} (package {})", s.amount, s.price, s.id));
      ORV_LOG(info, kLog, "cashshop: {} sold in {} sizes, one box: {}", box.name, box.sizes.size(), fmt::join(sizes, ", "));
    }
}

}  // namespace

CatalogueFeed make_catalogue_feed() {
  CatalogueFeed feed;
  auto [tx, rx] = engine::channel<CatalogueOutcome>();
  feed.sender = std::move(tx);
  feed.receiver = std::move(rx);
  // Kept as a value that request_catalogue copies into the worker; an empty one gives a failed
  // outcome there.
  feed.fetch = &fetch_catalogue;
  return feed;
}

std::optional<Product> parse_catalogue_line(std::string_view line) {
  const auto row = shell::read_catalogue_row(line, known_item);
  if (!row) return std::nullopt;
  Product p;
  p.id = row->id;
  p.name = row->name;
  // The row's numbers do not follow the order of the fields: a is the price, b the list price, c
  // the package, d the price id and e the amount.
  p.price = row->number_a;
  p.kind = row->kind;
  p.flag = row->flag;
  p.package = row->number_c;
  p.price_id = row->number_d;
  p.item.group = row->item_group;
  p.item.index = row->item_index;
  p.item.level = row->item_level;
  p.amount = row->number_e;
  p.tags = row->texts;
  p.list_price = row->number_b;
  return p;
}

std::vector<Product> parse_catalogue(std::string_view text) {
  std::vector<Product> out;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still read: find gives npos, substr takes the rest, and the
    // emptied text ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // A line that cannot be read is skipped, so it does not cost the rest of the list.
    if (auto p = parse_catalogue_line(line)) out.push_back(std::move(*p));
  }
  return out;
}

std::uint32_t catalogue_deal_percent(std::string_view text) {
  while (true) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (line.starts_with("deal\t")) return shell::parse_unsigned<std::uint32_t>(shell::trim(line.substr(5))).value_or(0);
    if (end == std::string_view::npos) return 0;
    text.remove_prefix(end + 1);
  }
}

engine::Color line_colour(std::string_view text) {
  // Without a colon the whole line is the word, so both "Rare" and "Rare: x" match; the comparison
  // is case-sensitive.
  const std::string_view word = text.substr(0, text.find(':'));
  if (word == "Rare") return ui::rgb255(255, 204, 26);
  if (word == "Odds") return ui::rgb255(181, 181, 181);
  if (word == "Floor") return ui::rgb255(255, 255, 255);
  if (word == "Common") return ui::rgb255(128, 179, 255);
  return ui::rgb255(255, 230, 210);
}

CatalogueOutcome fetch_catalogue(const std::optional<std::string>& path, std::stop_token stop) {
  web::TextOrError got = web::shop_catalogue(path, std::move(stop));
  if (!got.text) return {false, std::move(got.error)};
  return {true, std::move(*got.text)};
}

std::optional<std::string> catalogue_file_switch(bool trust_switches_built) {
  if (!settings::trust_switch_taken("ORV_CATALOG", trust_switches_built)) return std::nullopt;
  return shell::env_text("ORV_CATALOG");
}

void request_catalogue(Shop& shop, CatalogueFeed& feed) {
  if (shop.catalogue || shop.catalogue_requested) return;
  shop.catalogue_requested = true;
  std::optional<std::string> path = catalogue_file_switch(settings::trust_switches_built());
  // The worker captures copies of the sender, the function and the path, and so holds no reference
  // to Shop or the feed while the main thread goes on changing them.
  feed.jobs.add(engine::start_worker("cashshop-catalog", [sender = feed.sender, fetch = feed.fetch, path](std::stop_token stop) mutable {
    sender.send(fetch ? fetch(path, stop) : CatalogueOutcome{false, "no fetch"});
  }));
}

void request_catalogue_system(engine::World& world) {
  Shop* shop = world.get_resource_mut<Shop>();
  CatalogueFeed* feed = world.get_resource_mut<CatalogueFeed>();
  if (shop && feed) request_catalogue(*shop, *feed);
}

void receive_catalogue(engine::World& world) {
  CatalogueFeed* feed = world.get_resource_mut<CatalogueFeed>();
  if (!feed) return;
  std::lock_guard hold(*feed->lock);
  for (auto r = feed->receiver.try_recv(); r.ok(); r = feed->receiver.try_recv()) {
    CatalogueOutcome outcome = std::move(*r);
    Shop& shop = world.resource_mut<Shop>();
    // Cleared on failure as well, so a later request can try again.
    shop.catalogue_requested = false;
    if (!outcome.ok) {
      ORV_LOG(info, kLog, "cashshop: no catalog: {}", outcome.text);
      if (shop.open) push_notice(shop, item_info::game_text(3028), std::string(i18n::tr("cashshop.the_shop_s_item_list")));
      continue;
    }
    std::vector<Product> products = parse_catalogue(outcome.text);
    shop.first_purchase_off = catalogue_deal_percent(outcome.text);
    ORV_LOG(info, kLog, "cashshop: catalog of {} products, first purchase {}% off", products.size(), shop.first_purchase_off);
    std::vector<item_info::ItemKindPair> kinds;
    // Products of kind 2 and above are not passed on to the item information.
    for (const Product& p : products)
      if (p.kind < 2) kinds.emplace_back(p.item.group, p.item.index);
    item_info::replace_cash_shop_catalogue(std::move(kinds));
    log_sizes(products);
    // Moved last, because the steps above still read products.
    shop.catalogue = std::move(products);
  }
  feed->jobs.reap_finished();
}

}  // namespace orv::cashshop
