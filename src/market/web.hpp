#pragma once
// The market's data from the service's web front: every player's showcase listings, the hero's
// own showcase, and the week of sales of one kind. The web layer's market jobs run on one-shot job
// threads the resource keeps; their answers come back over its channel, applied by market_web.
#include "engine/core/world.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"
#include "market/market.hpp"
#include "web/web_jobs.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace orv::market {

struct MarketWeb {
  engine::Sender<web::MarketReply> sender;
  std::mutex mutex;
  engine::Receiver<web::MarketReply> receiver;
  web::FrontGet get;            // the front's GET; tests put their own
  engine::WorkerSet jobs;       // joined when the resource goes
  MarketWeb();
  MarketWeb(MarketWeb&&) noexcept;
  MarketWeb& operator=(MarketWeb&&) noexcept;
  ~MarketWeb();
};

void start_refresh_job(engine::World& world, std::optional<std::string> hero, std::string tag);
void start_week_job(engine::World& world, Kind kind, std::string tag);

// Applies one answer (the system's step per answer; the tests drive it directly).
void apply_web_answer(Market& market, const web::MarketReply& answer, const std::map<std::uint8_t, items::Item>& bag);
// Position 2 of the market chain: the answers, then the periodic refresh while open.
void market_web(engine::World& world);

}  // namespace orv::market
