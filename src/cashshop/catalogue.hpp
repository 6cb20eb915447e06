#pragma once
// The catalogue: fetched once per stay in the world (from the ORV_CATALOG file in a build with the
// trust switches, else the web front's "/shop" over a trusted line) on a thread of its own, read
// line by line into products, with the first-purchase discount and the colours of the products'
// description lines.
#include "cashshop/shop.hpp"
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace orv::cashshop {

std::optional<Product> parse_catalogue_line(std::string_view line);
std::vector<Product> parse_catalogue(std::string_view text);
// The percent of the first "deal<TAB>n" line; 0 without one or for an unreadable number.
std::uint32_t catalogue_deal_percent(std::string_view text);
// Linear colour of a description line by its heading word.
engine::Color line_colour(std::string_view text);

// What a fetch does: the file when it can be read, else GET /shop.
CatalogueOutcome fetch_catalogue(const std::optional<std::string>& path, std::stop_token stop);

// ORV_CATALOG, a price list read from a file instead of the front's answer. The price list decides
// what a click buys, so only a build with the trust switches takes it; a player's build names it
// as ignored and asks the front.
std::optional<std::string> catalogue_file_switch(bool trust_switches_built);

// Starts a fetch unless the catalogue is there or one is on its way.
void request_catalogue(Shop& shop, CatalogueFeed& feed);
void request_catalogue_system(engine::World& world);
void receive_catalogue(engine::World& world);

}  // namespace orv::cashshop
