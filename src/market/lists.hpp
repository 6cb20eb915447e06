#pragma once
// The market's list logic: the favourites file, the category table and the filter of kinds, the
// orders of the kinds list and of a kind's listings, the variants of a kind and their price
// ladders, the cheapest picks, and the rows a view shows (which a click on a row refers to).
#include "market/market.hpp"
#include "ui/fields.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::market {

std::vector<Kind> read_favourites(std::string_view text);
std::string write_favourites(const std::vector<Kind>& favourites);

struct Category {
  std::string_view name;
  std::uint8_t cls = 0;  // 255 favourites, 0 all, else a kind class
  std::optional<std::uint8_t> group;
};
inline constexpr std::size_t kCategoryCount = 17;
const Category& category_at(std::uint32_t index);  // above 16 reads as 16

// The short names the lists show and compare; a lookup the tests and the benchmark may replace.
using NameOf = std::string (*)(const items::Item& item);
void set_list_name_source(NameOf source);
std::string list_name(const items::Item& item);

bool kind_passes(const Market& market, const Listing& row);
// Favourites first, then by `kinds_order`: 0 most on sale, 1 name, 2 lowest price; stable.
bool item_kind_order(const Market& market, const Listing& a, const Listing& b);
std::vector<Listing> sorted_item_kinds(const Market& market);

std::vector<Listing> sort_listings(std::vector<Listing> listings, std::uint8_t mode);

struct Step {
  std::uint32_t price = 0, count = 0, soonest = 0;
  friend bool operator==(const Step&, const Step&) = default;
};
std::vector<Step> group_listings(const std::vector<Listing>& listings);

std::vector<KindKey> variants(const std::vector<Listing>& listings);
std::optional<KindKey> current_variant(const Market& market);
std::vector<Listing> variant_listings(const Market& market);

struct Pick {
  std::uint32_t id = 0, price = 0;
  friend bool operator==(const Pick&, const Pick&) = default;
};
std::vector<Pick> cheapest_picks(const std::vector<Listing>& listings, const std::vector<MineRow>& mine, std::size_t n);
bool is_own(const std::vector<MineRow>& mine, std::uint32_t id);

namespace row {
struct KindRow { Listing kind; };
struct ListingRow { Listing listing; };
struct LadderRow {
  items::Item item;
  std::optional<KindKey> key;
  Step step;
  bool covered = false;
};
struct OwnRow { MineRow mine; };
struct SaleRow { SoldRow sale; };
}  // namespace row
using ViewRow = std::variant<row::KindRow, row::ListingRow, row::LadderRow, row::OwnRow, row::SaleRow>;

// The "qty" field read as a quantity: 1..999, 1 when it does not read or reads 0.
std::uint32_t quantity_field(const ui::Fields* fields);
std::vector<ViewRow> view_rows(const Market& market, const ui::Fields* fields);
// The item a row shows, none for a ladder row.
const items::Item* row_item(const ViewRow& row);

}  // namespace orv::market
