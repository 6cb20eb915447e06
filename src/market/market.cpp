/*
 * Keeps the record of requests and the status line that goes with it. start_plan queues a batch
 * under a new plan number, note_sent marks one request as in flight under the current number, and
 * shown_status turns the result into the line to show. All of it works on the Market passed in.
 */
#include "market/market.hpp"

#include "fmt/format.h"
#include "fmt/ranges.h"

namespace orv::market {

const char* tab_name(Tab tab) {
  switch (tab) {
    case Tab::Buy: return "Buy";
    case Tab::Sell: return "Sell";
    case Tab::Mine: return "Mine";
  }
  return "Buy";
}

std::string debug_text(const MarketRequest& r) {
  return std::visit(
      [](const auto& q) -> std::string {
        using Q = std::decay_t<decltype(q)>;
        if constexpr (std::is_same_v<Q, request::List>) return fmt::format("List({}, {})", q.slot, q.price);
        else if constexpr (std::is_same_v<Q, request::Lot>) return fmt::format("Lot([{}], {})", fmt::join(q.slots, ", "), q.price);
        else if constexpr (std::is_same_v<Q, request::Buy>) return fmt::format("Buy({}, {})", q.id, q.price);
        else if constexpr (std::is_same_v<Q, request::Collect>) return fmt::format("Collect({})", q.id);
        else return "Pelk";
      },
      r);
}

std::uint8_t sub_code(const MarketRequest& r) {
  // Read by the variant's index, so the codes must stand in the order of MarketRequest's
  // alternatives, one for each.
  static constexpr std::uint8_t kSubs[] = {0x01, 0x09, 0x02, 0x04, 0x05};
  return kSubs[r.index()];
}

std::string debug_text(const std::optional<KindKey>& key) {
  if (!key) return "None";
  return fmt::format("Some(KindKey {{ index: {}, group: {}, level: {}, extra: {} }})", key->index, key->group, key->level,
                     key->extra);
}

void reset_market(Market& market, bool keep_dev_steps) {
  // The steps are moved out first, because the assignment below wipes every field.
  std::vector<std::string> steps = keep_dev_steps ? std::move(market.dev_steps) : std::vector<std::string>{};
  market = Market{};
  market.dev_steps = std::move(steps);
}

void note_sent(Market& market, std::uint8_t sub, bool direct) {
  market.awaiting = true;
  market.in_flight = Market::InFlight{sub, market.plan, direct};
  // A queued request within a batch leaves the status alone; a direct one, or one without
  // progress, clears it.
  if (direct || !market.progress) market.status.reset();
}

std::string progress_line(const Progress& p) { return fmt::format("{} {} of {} {}...", p.verb, p.done, p.total, p.noun); }

std::optional<ShownStatus> shown_status(const Market& market) {
  // A set status wins over the waiting lines, even while an answer is awaited.
  if (market.status) return ShownStatus{*market.status, market.status_ok};
  if (!market.awaiting) return std::nullopt;
  if (const Progress* p = market.progress ? &*market.progress : nullptr)
    return ShownStatus{progress_line(*p), true};
  return ShownStatus{kWaitingText, true};
}

bool requests_under_way(const Market& market) { return market.awaiting || !market.queue.empty(); }

void start_plan(Market& market, std::vector<MarketRequest> requests, std::optional<Progress> progress) {
  // The number rises even for an empty batch, which also drops the queue and progress but leaves
  // the status standing.
  ++market.plan;
  market.queue = std::move(requests);
  if (!market.queue.empty()) market.status.reset();  // the batch's own line follows
  market.progress = market.queue.empty() ? std::nullopt : std::move(progress);
}

}  // namespace orv::market
