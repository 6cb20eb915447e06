#pragma once
// The server's market answers written into the market's state; the opening answer, while the
// window is closed, opens the market in the NPC window's place.
#include "engine/core/world.hpp"
#include "market/market.hpp"
#include "market/protocol.hpp"
#include "net/server.hpp"

namespace orv::market {

// What opening the market needs of the world beyond Market itself.
struct OpenFacts {
  std::uint32_t class_code = 0;
  std::vector<Kind> favourites;
};

// One decoded answer applied; `opened` tells the caller the window must open (7C 00 while
// closed) and the requests to send come out through `server`.
struct Applied {
  bool opened = false;
};
Applied apply_market_answer(Market& market, const MarketAnswer& answer, const net::Server* server, const OpenFacts& facts);

// Position 1 of the market chain.
void market_answers(engine::World& world);

// The favourites file in the user folder; a missing or unreadable one gives none.
std::vector<Kind> load_favourites();
void save_favourites(const std::vector<Kind>& favourites);

}  // namespace orv::market
