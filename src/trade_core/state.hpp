#pragma once
// The trade module's five records: the running trade, the personal stores (ours and the one
// browsed), a duel challenge waiting for an answer, the number box and the ledger of our side of
// a trade. They live in this lower module so that the windows, the HUD, the actors' name boxes
// and the wear warnings can read them; the trade's systems (src/trade) write them.
#include "items/item.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv::trade {

// Store slots 0..31 are inventory positions 204..235; both ways in one byte.
inline constexpr std::uint8_t kStoreSlots = 32;
inline constexpr std::uint8_t wire_slot(std::uint8_t store_slot) { return static_cast<std::uint8_t>(store_slot + 204); }
inline constexpr std::uint8_t store_slot(std::uint8_t wire) { return static_cast<std::uint8_t>(wire + 52); }
inline constexpr bool is_store_wire_slot(std::uint8_t wire) { return wire >= 204 && wire - 204 < kStoreSlots; }
// A trade box is 8 x 4 cells, 0..31.
inline constexpr std::uint8_t kTradeBoxCells = 32;
// The server names our own store with this player index.
inline constexpr std::uint16_t kOwnStoreIndex = 512;

struct Trade {
  std::string partner;                                // empty while no trade is open
  std::optional<std::pair<std::string, float>> request;  // an incoming request: name, time it came
  std::uint32_t their_pelk = 0;
  std::uint32_t our_pelk = 0;      // as the server confirmed it
  std::uint32_t offered_pelk = 0;  // sent, not answered yet
  float accept_unlock_at = 0.0f;   // our accept button is ignored before this game-clock time
  std::uint16_t partner_level = 0;
  bool open = false;
  bool request_pending = false;
  bool their_accept = false;
  bool our_accept = false;
  friend bool operator==(const Trade&, const Trade&) = default;
};

// Another player's store being browsed.
struct ViewedStore {
  std::string seller;
  std::string title;
  std::uint16_t index = 0;
  std::map<std::uint8_t, std::uint32_t> prices;  // store slot -> price
  friend bool operator==(const ViewedStore&, const ViewedStore&) = default;
};

struct Store {
  std::string title;  // sent with the last open packet
  std::optional<ViewedStore> viewed;
  std::unordered_map<std::uint16_t, std::string> titles;  // other sellers' titles by player index
  std::map<std::uint8_t, items::Item> box_items;          // our store box, by store slot
  std::map<std::uint8_t, std::uint32_t> prices;           // accepted prices, by store slot
  std::set<std::uint8_t> to_price;                        // slots waiting for a price box
  std::optional<std::pair<std::uint8_t, std::uint32_t>> pending_price;  // (slot, price) sent
  std::optional<std::pair<std::uint8_t, std::uint32_t>> reprice;        // (slot, old price)
  std::optional<std::uint8_t> pending_buy;                // the browsed slot we asked to buy
  bool open = false;  // our store is open for business
  bool show_titles = true;

  bool shows_title_of(std::uint16_t index) const { return show_titles && titles.contains(index); }
  // The players whose personal store is open are the sellers with a title.
  bool has_open_store(std::uint16_t index) const { return titles.contains(index); }
  friend bool operator==(const Store&, const Store&) = default;
};

struct Duel {
  std::optional<std::pair<std::uint16_t, std::string>> challenge;  // challenger's index and name
  bool running = false;
  friend bool operator==(const Duel&, const Duel&) = default;
};

// The number box: kind 0 our Pelk offer, 1 a store price, 2 no box.
inline constexpr std::uint8_t kPelkBox = 0;
inline constexpr std::uint8_t kPriceBox = 1;
inline constexpr std::uint8_t kNoBox = 2;
struct Prompt {
  bool focus = false;
  std::uint8_t kind = kNoBox;
  std::uint8_t slot = 0;
  friend bool operator==(const Prompt&, const Prompt&) = default;
};

using BagItems = std::map<std::uint8_t, items::Item>;

// One item of ours in the trade box and the bag slot it came from, when known.
struct OurCell {
  items::Item item;
  std::optional<std::uint8_t> source;
  friend bool operator==(const OurCell&, const OurCell&) = default;
};

// A trade that ended and waits for the server's inventory.
struct LedgerEnd {
  BagItems bag;                         // the bag as it stood at the end
  std::map<std::uint8_t, OurCell> our_side;
  const char* reason = "";
  float time = 0.0f;
  std::optional<std::uint8_t> result;   // the trade-result code once it came
  friend bool operator==(const LedgerEnd&, const LedgerEnd&) = default;
};

struct LedgerOutcome {
  std::vector<std::pair<std::uint8_t, items::Item>> back;  // came back, with their slots
  std::vector<items::Item> missing;
  friend bool operator==(const LedgerOutcome&, const LedgerOutcome&) = default;
};

struct Ledger {
  std::vector<std::uint8_t> pending_cells;
  std::optional<LedgerEnd> ended;
  std::optional<LedgerOutcome> last;
  BagItems bag;
  std::map<std::uint8_t, OurCell> our_side;
  bool tracking = false;
  friend bool operator==(const Ledger&, const Ledger&) = default;
};

}  // namespace orv::trade
