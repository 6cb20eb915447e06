#pragma once
// The Zaruv Edoraz, the auction house behind the Market Clerk: the whole state of its window
// (navigation, the buy and sell sides, the hero's listings and sales, the account's rules and
// wallet, the queue of requests and the status line), its row records and its buttons.
#include "items/item.hpp"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv::market {

enum class Tab : std::uint8_t { Buy = 0, Sell = 1, Mine = 2 };
const char* tab_name(Tab tab);  // "Buy", "Sell", "Mine"

struct MarketRules {
  std::uint32_t pelk_waiting = 0;
  std::uint32_t gold_coming = 0;
  std::uint32_t gold = 0;
  std::uint32_t may_spend = 0;
  std::uint32_t fees[3] = {0, 0, 0};  // Pelk per lot for 1, 3 and 7 days
  std::uint8_t cut_percent = 0;
  std::uint32_t cut_min = 0;
  std::uint32_t price_min = 0, price_max = 0;
  std::uint8_t slots_used = 0, slots_max = 0;
  std::uint8_t listed_today = 0, listed_max = 0;
  std::uint8_t hold_days = 0;
  bool closed = false;
  friend bool operator==(const MarketRules&, const MarketRules&) = default;
};

// One row: a kind on sale (only its item's group and index), a listing of a kind, or a web row.
struct Listing {
  std::string seller;  // web rows only
  items::Item item;
  std::uint32_t id = 0;
  std::uint32_t price = 0;
  std::uint32_t ends_in = 0;
  std::uint16_t count = 0;    // kind rows: how many on sale
  std::uint8_t currency = 0;  // web rows: 0 Tarn Gold, 1 Pelk, 2 Wyndrel, other "Contact me"
  bool stall = false;         // a web row standing for a personal-store item
  friend bool operator==(const Listing&, const Listing&) = default;
};

struct MineRow {
  std::uint32_t id = 0, price = 0, time_left = 0;
  std::uint16_t left = 1, listed = 1;
  items::Item item;
  std::uint8_t state = 0;  // 0 on sale, 1 unsold, 2 bought, 3 being bought, other held by staff
  std::uint8_t currency = 0;
  friend bool operator==(const MineRow&, const MineRow&) = default;
};

struct SoldRow {
  std::uint32_t id = 0, gross = 0, cut = 0, net = 0, ago = 0;
  items::Item item;
  std::uint8_t currency = 0;
  friend bool operator==(const SoldRow&, const SoldRow&) = default;
};

struct Progress {
  std::string verb, noun;
  std::uint32_t total = 0, done = 0;
  friend bool operator==(const Progress&, const Progress&) = default;
};

namespace request {
struct List { std::uint8_t slot = 0; std::uint32_t price = 0; friend bool operator==(const List&, const List&) = default; };
struct Lot { std::vector<std::uint8_t> slots; std::uint32_t price = 0; friend bool operator==(const Lot&, const Lot&) = default; };
struct Buy { std::uint32_t id = 0, price = 0; friend bool operator==(const Buy&, const Buy&) = default; };
struct Collect { std::uint32_t id = 0; friend bool operator==(const Collect&, const Collect&) = default; };
struct Pelk { friend bool operator==(const Pelk&, const Pelk&) = default; };
}  // namespace request
using MarketRequest = std::variant<request::List, request::Lot, request::Buy, request::Collect, request::Pelk>;
// "List(12, 500)", "Lot([12, 13], 500)", "Buy(17, 300)", "Collect(4)", "Pelk".
std::string debug_text(const MarketRequest& r);
// The sub code a request's packet carries.
std::uint8_t sub_code(const MarketRequest& r);

// The identity of a kind of item for lots, variant rows and quantities.
struct KindKey {
  std::uint16_t index = 0;
  std::uint8_t group = 0, level = 0, extra = 0;
  friend auto operator<=>(const KindKey&, const KindKey&) = default;
};
std::string debug_text(const std::optional<KindKey>& key);

struct Kind {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  friend auto operator<=>(const Kind&, const Kind&) = default;
};

struct Market {
  // Window and navigation.
  bool open = false;
  std::optional<std::uint32_t> hero_class;
  Tab tab = Tab::Buy;
  std::uint32_t category = 0;
  bool category_list_open = false;
  bool usable_only = false;
  std::string search;
  std::uint8_t kinds_order = 0;
  std::uint8_t listing_order = 0;
  std::uint32_t scroll = 0;
  std::uint32_t kinds_scroll = 0;
  std::vector<Kind> favourites;
  // Buy side.
  std::vector<Listing> kinds;
  std::optional<Kind> kind;
  std::vector<Listing> listings;
  std::vector<Listing> showcase;
  std::uint16_t listings_total = 0, listings_page = 0;
  std::optional<std::uint32_t> selected;
  std::optional<KindKey> variant;
  // Sell side.
  std::optional<std::uint8_t> sell_slot;
  std::optional<KindKey> sell_key;
  struct SellKind {
    std::uint16_t index = 0;
    std::uint8_t group = 0, level = 0;
    friend bool operator==(const SellKind&, const SellKind&) = default;
  };
  std::optional<SellKind> sell_kind;
  std::optional<std::vector<Listing>> sell_listings;
  std::uint16_t sell_total = 0, sell_page = 0;
  std::optional<std::uint32_t> sell_lowest;
  std::uint8_t days = 0;
  std::vector<std::pair<std::uint8_t, std::uint32_t>> stall_items;
  std::uint32_t stall_other = 0;
  // Mine and the account.
  std::vector<MineRow> mine;
  std::vector<SoldRow> sold;
  MarketRules rules;
  // Requests and status.
  std::vector<MarketRequest> queue;
  std::optional<Progress> progress;
  bool awaiting = false;
  // The request in flight, which the next result answers: its sub code, the plan it was queued
  // by (a plan since replaced counts none of its results) and whether a button or the developer
  // switch sent it on its own (such a result never counts toward a batch).
  struct InFlight {
    std::uint8_t sub = 0;
    std::uint32_t plan = 0;
    bool direct = false;
    friend bool operator==(const InFlight&, const InFlight&) = default;
  };
  std::optional<InFlight> in_flight;
  std::uint32_t plan = 0;  // counts the plans that replaced the queue
  std::optional<std::string> status;
  bool status_ok = false;
  // The developer switch.
  std::vector<std::string> dev_steps;
  bool dev_busy = false;
  // The week of one kind from the web front.
  Kind week_kind;
  std::optional<std::vector<std::uint32_t>> week_days;
  std::optional<std::uint32_t> week_usual;
  std::uint32_t week_sold = 0;
  friend bool operator==(const Market&, const Market&) = default;
};

// The closed market, keeping (or not) the developer switch's steps.
void reset_market(Market& market, bool keep_dev_steps);

// A request was sent (the wait begins): `direct` for one sent by a button or the developer switch
// rather than by the dispatcher from the queue. The line of an earlier answer goes: the window
// shows the wait instead.
void note_sent(Market& market, std::uint8_t sub, bool direct);
// The status line as the window shows it: the status, or while a request waits for its answer
// and nothing else is to be said, that it waits (a batch: how far it went). A request waits until
// it is answered or the window closes, so the player must see it.
struct ShownStatus {
  std::string text;
  bool ok = false;
};
inline constexpr const char* kWaitingText = "Waiting for the Clerk's answer...";
// A batch under way: "{verb} {done} of {total} {noun}...".
std::string progress_line(const Progress& progress);
std::optional<ShownStatus> shown_status(const Market& market);
// A request waits for its answer, or requests wait in the queue: a direct request must wait.
bool requests_under_way(const Market& market);
// A plan replaces the queue and the batch: its results count, those of an earlier plan's request
// still in flight do not. An empty plan starts no batch.
void start_plan(Market& market, std::vector<MarketRequest> requests, std::optional<Progress> progress);

// A button of the market window.
struct Btn {
  enum class Code : std::uint8_t {
    Tab = 0, Category, CategoryList, SellSlot, BuyQty, SellQty, KindsOrder, ListingOrder, UsableOnly, Row, Back,
    Favourite, BuyQtyMax, Buy, BuySelected, Days, SellQtyMax, List, ListStall, ClearSell, Withdraw, Collect,
    CollectAll, Close, KindOnWeb, MarketOnWeb,
  };
  Code code = Code::Tab;
  std::int8_t small = 0;   // a tab, a step, an order, a column, days
  std::uint32_t value = 0;  // a category, a row
  friend bool operator==(const Btn&, const Btn&) = default;
};

// Constants of the protocol and the lists.
inline constexpr std::uint32_t kPageRows = 200;
inline constexpr std::size_t kRowCap = 600;
inline constexpr std::uint32_t kQuantityCap = 999;
inline constexpr std::size_t kLotCap = 50;

}  // namespace orv::market
