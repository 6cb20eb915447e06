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

// How long a request waits for its result (7C 03) before the wait ends: a lost answer, or one
// that answers another request, must not hold every row action back until the window reopens.
inline constexpr float kAnswerWaitSecs = 5.0f;
inline constexpr const char* kNoAnswerText = "The Clerk did not answer. Try again.";
// A buy may still be carried out: the line does not ask for it again.
inline constexpr const char* kNoBuyAnswerText = "The Clerk has not answered yet.";
// The request in flight is given up: a request of the running batch stops the batch, one on its
// own shows kNoAnswerText (a buy kNoBuyAnswerText) in red. A result that comes later, with its sub
// code, is still that request's answer, unless a request of that code in flight takes it
// (Market::given_up).
void give_up_waiting(Market& market, const net::Server* server);
// Right after market_answers: the wait of the request in flight ends after kAnswerWaitSecs.
void market_answer_timeout(engine::World& world);

// The favourites file in the user folder; a missing or unreadable one gives none.
std::vector<Kind> load_favourites();
void save_favourites(const std::vector<Kind>& favourites);

}  // namespace orv::market
