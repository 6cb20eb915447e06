#include "market/web.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "fmt/format.h"
#include "fmt/ranges.h"
#include "inventory/inventory.hpp"
#include "item_info/item_json.hpp"
#include "market/log_target.hpp"
#include "web/web_jobs.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace orv::market {
namespace {

using json = nlohmann::json;

// The body as one JSON value (nesting at most 32 deep), white space only after it.
std::optional<json> parse_body(const std::string& body) {
  int depth = 0, most = 0;
  bool in_string = false, escaped = false;
  for (char c : body) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') most = std::max(most, ++depth);
    else if (c == ']' || c == '}') --depth;
  }
  if (most > 32) return std::nullopt;
  json value = json::parse(body, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::uint32_t clamp_u32(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(std::floor(v));
}

const json* field(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<Listing> listing_from_json(const json& e) {
  const json* item = field(e, "item");
  if (!item) return std::nullopt;
  auto parsed = item_info::item_from_json(*item);
  if (!parsed) return std::nullopt;
  const json* price = field(e, "price");
  if (!price || !price->is_object()) return std::nullopt;
  const json* kind = field(*price, "kind");
  if (!kind || !kind->is_string()) return std::nullopt;
  const std::string& k = kind->get_ref<const std::string&>();
  const std::uint8_t currency = k == "gold" ? 0 : k == "pelk" ? 1 : k == "wyndrel" ? 2 : 3;
  const json* amount = field(*price, "amount");
  const std::uint32_t value = amount && amount->is_number() ? clamp_u32(amount->get<double>()) : 0;
  const json* seller = field(e, "seller");
  if (!seller || !seller->is_string()) return std::nullopt;
  Listing l;
  l.seller = seller->get<std::string>();
  l.item = *parsed;
  l.price = value;
  l.currency = currency;
  l.stall = true;
  return l;
}

const json* listings_of(const std::optional<json>& body) {
  if (!body || !body->is_object()) return nullptr;
  const json* list = field(*body, "listings");
  return list && list->is_array() ? list : nullptr;
}

bool same_web_item(const items::Item& bag, const items::Item& web) {
  return bag.index == web.index && bag.group == web.group && bag.level == web.level && bag.option == web.option &&
         bag.luck == web.luck && bag.skill == web.skill && (bag.excellent & 0x3F) == (web.excellent & 0x3F) &&
         bag.ancient_set == web.ancient_set;
}

void start_job(engine::World& world, std::string name, std::function<void(MarketWeb&, std::stop_token)> body);

}  // namespace

MarketWeb::MarketWeb() {
  auto [tx, rx] = engine::channel<web::MarketReply>();
  sender = std::move(tx);
  receiver = std::move(rx);
  get = &web::secure_get;
}
MarketWeb::MarketWeb(MarketWeb&& o) noexcept
    : sender(std::move(o.sender)), receiver(std::move(o.receiver)), get(std::move(o.get)), jobs(std::move(o.jobs)) {}
MarketWeb& MarketWeb::operator=(MarketWeb&& o) noexcept {
  sender = std::move(o.sender);
  receiver = std::move(o.receiver);
  get = std::move(o.get);
  jobs = std::move(o.jobs);
  return *this;
}
MarketWeb::~MarketWeb() {
  for (engine::Worker& w : jobs.workers) w.stop_and_join();
}


namespace {

void start_job(engine::World& world, std::string name, std::function<void(MarketWeb&, std::stop_token)> body) {
  MarketWeb* web = world.get_resource_mut<MarketWeb>();
  if (!web) return;
  // The job gets its own sender and fetcher; the resource joins it when it goes.
  auto sender = web->sender;
  web::FrontGet get = web->get;
  web->jobs.add(engine::start_worker(std::move(name), [sender, get, body](std::stop_token stop) mutable {
    MarketWeb local;
    local.sender = sender;
    local.get = get;
    body(local, stop);
  }));
}

}  // namespace

void start_refresh_job(engine::World& world, std::optional<std::string> hero, std::string tag) {
  start_job(world, "market web", [hero, tag](MarketWeb& web, std::stop_token stop) {
    web::market_job(web.sender, hero, tag, stop, web.get);
  });
}

void start_week_job(engine::World& world, Kind kind, std::string tag) {
  start_job(world, "market week", [kind, tag](MarketWeb& web, std::stop_token stop) {
    web::market_item_job(web.sender, kind.group, kind.index, tag, stop, web.get);
  });
}

void apply_web_answer(Market& m, const web::MarketReply& a, const std::map<std::uint8_t, items::Item>& bag) {
  if (a.status != 200) {
    ORV_LOG(info, kLog, "market: front answered {}", a.status);
    return;
  }
  const std::optional<json> body = parse_body(a.text);
  if (a.kind == 0) {
    const std::string tag = web::server_kind();
    std::vector<Listing> taken;
    if (const json* list = listings_of(body))
      for (const json& e : *list) {
        if (!e.is_object()) continue;
        if (const json* clerk = field(e, "clerk"); clerk && clerk->is_boolean() && clerk->get<bool>()) continue;
        const json* server = field(e, "server");
        if (!server || !server->is_string() || server->get_ref<const std::string&>() != tag) continue;
        if (auto l = listing_from_json(e)) taken.push_back(std::move(*l));
      }
    ORV_LOG(info, kLog, "market: {} stall listings of {} read", taken.size(), tag);
    m.showcase = std::move(taken);
  } else if (a.kind == 1) {
    std::vector<std::pair<std::uint8_t, items::Item>> entries;
    for (const auto& [slot, item] : bag)
      if (slot >= 12 && slot <= 203) entries.emplace_back(slot, item);
    std::vector<std::uint8_t> used;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> priced;
    std::uint32_t other = 0;
    if (const json* list = listings_of(body))
      for (const json& e : *list) {
        const json* state = field(e, "state");
        if (!state || !state->is_string() || state->get_ref<const std::string&>() != "live") continue;
        const json* item = field(e, "item");
        const auto web_item = item ? item_info::item_from_json(*item) : std::nullopt;
        if (!web_item) continue;
        auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& en) {
          return std::find(used.begin(), used.end(), en.first) == used.end() && same_web_item(en.second, *web_item);
        });
        if (entry == entries.end()) continue;
        used.push_back(entry->first);
        const json* price = field(e, "price");
        const json* kind = price ? field(*price, "kind") : nullptr;
        const json* amount = price ? field(*price, "amount") : nullptr;
        if (kind && kind->is_string() && kind->get_ref<const std::string&>() == "gold" && amount && amount->is_number() &&
            amount->get<double>() >= 1.0)
          priced.emplace_back(entry->first, clamp_u32(amount->get<double>()));
        else
          ++other;
      }
    ORV_LOG(info, kLog, "market: my stall: {} items in the bag priced in Tarn Gold, {} priced otherwise", priced.size(), other);
    m.stall_items = std::move(priced);
    m.stall_other = other;
  } else if (a.kind == 2) {
    if (!body) return;
    std::vector<std::uint32_t> days;
    if (const json* list = field(*body, "days"); list && list->is_array())
      for (const json& d : *list)
        if (const json* med = field(d, "med"); med && med->is_number()) days.push_back(clamp_u32(med->get<double>()));
    if (days.size() > 7) days.erase(days.begin(), days.end() - 7);
    std::optional<std::uint32_t> usual;
    std::uint32_t sold = 0;
    if (const json* kind = field(*body, "kind"); kind && kind->is_object()) {
      if (const json* med = field(*kind, "median7"); med && med->is_number()) usual = clamp_u32(med->get<double>());
      if (const json* s = field(*kind, "sold7"); s && s->is_number()) sold = clamp_u32(s->get<double>());
    }
    ORV_LOG(info, kLog, "market: prices of {}/{}: median {} of {} sold in 7 days, days [{}]", a.group, a.index,
            usual ? fmt::format("Some({})", *usual) : std::string("None"), sold, fmt::join(days, ", "));
    m.week_kind = {a.group, a.index};
    m.week_days = std::move(days);
    m.week_usual = usual;
    m.week_sold = sold;
  }
}

void market_web(engine::World& world) {
  std::vector<web::MarketReply> answers;
  if (MarketWeb* web = world.get_resource_mut<MarketWeb>()) {
    std::lock_guard lock(web->mutex);
    for (auto r = web->receiver.try_recv(); r.ok(); r = web->receiver.try_recv()) answers.push_back(std::move(*r));
    web->jobs.reap_finished();
  }
  const Market* seen = world.get_resource<Market>();
  if (!seen) return;
  if (!answers.empty()) {
    const auto* inventory = world.get_resource<inventory::Inventory>();
    const std::map<std::uint8_t, items::Item> empty;
    Market& m = world.resource_mut<Market>();
    for (const web::MarketReply& a : answers) apply_web_answer(m, a, inventory ? inventory->items : empty);
  }
  // The refresh clock is kept here, not in Market, so that counting it down does not redraw the
  // window every frame. The opening starts the first refresh itself.
  struct Clock {
    bool was_open = false;
    float left = 0.0f;
  };
  Clock& clock = world.local<Clock>();
  const bool open = world.resource<Market>().open;
  if (open && !clock.was_open) clock.left = 60.0f;
  clock.was_open = open;
  if (!open) return;
  const auto* time = world.get_resource<engine::Time>();
  clock.left -= time ? time->delta_secs : 0.0f;
  if (clock.left > 0.0f) return;
  clock.left = 60.0f;
  const auto* stats = world.get_resource<canvas::Stats>();
  std::optional<std::string> hero;
  if (stats && !stats->name.empty()) hero = stats->name;
  start_refresh_job(world, hero, web::server_kind());
}

}  // namespace orv::market
