#pragma once
// The market's data from the service's web front: every player's showcase listings, the hero's
// own showcase, and the week of sales of one kind. Each request runs on a one-shot job thread;
// the answers come back over the MarketWeb channel and are applied by market_web each frame.
#include "engine/core/world.hpp"
#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"
#include "market/market.hpp"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace orv::market {

struct WebAnswer {
  std::uint16_t kind = 0;  // 0 every showcase, 1 the hero's, 2 the week of one kind
  std::uint16_t status = 0;
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  std::string body;
};

// A GET to the web front: its status and body, or nothing when no answer came.
struct FrontAnswer {
  std::uint16_t status = 0;
  std::string body;
};
using FrontGet = std::function<std::optional<FrontAnswer>(std::string_view path, std::stop_token stop)>;

struct MarketWeb {
  engine::Sender<WebAnswer> sender;
  std::mutex mutex;
  engine::Receiver<WebAnswer> receiver;
  FrontGet get;                 // the front's GET; tests put their own
  engine::WorkerSet jobs;       // joined when the resource goes
  MarketWeb();
  MarketWeb(MarketWeb&&) noexcept;
  MarketWeb& operator=(MarketWeb&&) noexcept;
  ~MarketWeb();
};

// "50x" below a world offset of 1000, else "1x".
std::string server_tag();
// One path segment: every byte but letters, digits and "-._~" percent-encoded.
std::string percent_encode_segment(std::string_view text);
// "/stall/{tag}/{name}", the name as one segment.
std::string stall_path(std::string_view tag, std::string_view name);

// The front over verified HTTPS, or plain HTTP only to this computer.
std::optional<FrontAnswer> front_get(std::string_view path, std::stop_token stop);

void start_refresh_job(engine::World& world, std::optional<std::string> hero, std::string tag);
void start_week_job(engine::World& world, Kind kind, std::string tag);

// Applies one answer (the system's step per answer; the tests drive it directly).
void apply_web_answer(Market& market, const WebAnswer& answer, const std::map<std::uint8_t, items::Item>& bag);
// Position 2 of the market chain: the answers, then the periodic refresh while open.
void market_web(engine::World& world);

}  // namespace orv::market
