#pragma once
// The grid's item boxes: products of one id (and single products of one item) become the sizes
// of one box; the per-day and per-unit values with their savings; the size texts; and the shop's
// number and price texts.
#include "cashshop/shop.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::cashshop {

// x rounded half away from zero, limited to 0..4294967295.
std::uint32_t round_u32(double x);
// "1,234,567"; below 0 counts as 0, the fraction is dropped.
std::string group_digits(double x);
// The first decimal digit of x, 0 for anything below 0, not a number, or past the digits a double
// holds there.
std::uint32_t first_decimal(double x);
// "1,500 Tarn Gold".
std::string shop_price_text(double amount, std::uint64_t kind);
// The discount percent of a list price over a price (0 when not above).
std::uint32_t discount_percent(std::uint32_t list_price, std::uint32_t price);

std::vector<ItemBox> build_item_boxes(std::span<const Product> catalogue, std::uint64_t kind);
ItemBox size_as_box(const ItemBox& box, std::uint64_t index);

std::string size_label(const ItemBox& box, const BoxSize& size);
std::string size_note(const ItemBox& box, const BoxSize& size);
std::string size_price(const BoxSize& size);

// The first catalogue product a stored item belongs to.
const Product* product_of(std::span<const Product> catalogue, const StoredItem& item);
// Its item's display name, "Rudav" for product 8801, else "Product {id}".
std::string product_name(const std::optional<std::vector<Product>>& catalogue, const StoredItem& item);

// The kinds with at least one product, in kind order; the shown one.
std::vector<std::uint64_t> shop_categories(const std::optional<std::vector<Product>>& catalogue);
std::optional<std::uint64_t> selected_category(const Shop& shop);
// The boxes of the shown category (none without a catalogue or a category).
std::vector<ItemBox> shown_boxes(const Shop& shop);

}  // namespace orv::cashshop
