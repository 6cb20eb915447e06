/*
 * Fetches market data from the web front on worker threads and writes the answers into Market on
 * the world's side. A job gets copies of the sender and the fetcher and touches neither the world
 * nor Market; its replies come back through the channel in MarketWeb. market_web empties that
 * channel, applies the answers in the order they came and starts a new refresh each minute while
 * the market is open. Jobs are joined when MarketWeb is destroyed.
 */
#include "market/web.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "fmt/format.h"
#include "fmt/ranges.h"
#include "inventory/inventory.hpp"
#include "market/log_target.hpp"
#include "web/item_json.hpp"
#include "web/json_reader.hpp"
#include "web/web_jobs.hpp"

#include <algorithm>
#include <string_view>

namespace orv::market {
namespace {

using web::JsonValue;

bool is_text(const JsonValue* v, std::string_view text) { return v && v->text() && *v->text() == text; }

// A listing without a readable item, a price kind or a seller is refused whole, so a half-filled
// row never reaches the list.
std::optional<Listing> listing_from_json(const JsonValue& e) {
  const JsonValue* item = e.find("item");
  if (!item) return std::nullopt;
  auto parsed = web::item_from_json(*item);
  if (!parsed) return std::nullopt;
  const JsonValue* price = e.find("price");
  if (!price || !price->object()) return std::nullopt;
  const JsonValue* kind = price->find("kind");
  if (!kind || !kind->text()) return std::nullopt;
  const std::string& k = *kind->text();
  // An unknown kind of price becomes 3, which price_text_by_currency shows as "Contact me".
  const std::uint8_t currency = k == "gold" ? 0 : k == "pelk" ? 1 : k == "wyndrel" ? 2 : 3;
  const std::uint32_t value = web::json_count(price->find("amount"));
  const JsonValue* seller = e.find("seller");
  if (!seller || !seller->text()) return std::nullopt;
  Listing l;
  l.seller = *seller->text();
  l.item = *parsed;
  l.price = value;
  l.currency = currency;
  l.stall = true;
  return l;
}

// The result points into body, so body must outlive it. A missing body, key or list all give null,
// which callers treat as no listings.
const web::JsonList* listings_of(const std::optional<JsonValue>& body) {
  const JsonValue* list = body ? body->find("listings") : nullptr;
  return list ? list->list() : nullptr;
}

// Compares the traits that tell two items apart here; of the excellent bits only the lower six
// count. Other differences do not prevent a match, so several bag items can equal one listing.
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
  get = &web::front_get;
}
// The mutex is left out because a mutex cannot be moved; the new object has its own.
MarketWeb::MarketWeb(MarketWeb&& o) noexcept
    : sender(std::move(o.sender)), receiver(std::move(o.receiver)), get(std::move(o.get)), jobs(std::move(o.jobs)) {}
MarketWeb& MarketWeb::operator=(MarketWeb&& o) noexcept {
  sender = std::move(o.sender);
  receiver = std::move(o.receiver);
  get = std::move(o.get);
  jobs = std::move(o.jobs);
  return *this;
}
// Workers are asked to stop and are waited for, so none outlives the object that owns it.
MarketWeb::~MarketWeb() {
  for (engine::Worker& w : jobs.workers) w.stop_and_join();
}


namespace {

// Without a MarketWeb resource no job starts. The body runs on the worker and must take what it
// needs by value, since the caller's variables may be gone by then.
void start_job(engine::World& world, std::string name, std::function<void(MarketWeb&, std::stop_token)> body) {
  MarketWeb* web = world.get_resource_mut<MarketWeb>();
  if (!web) return;
  // The job gets its own sender and fetcher; the resource joins it when it goes.
  auto sender = web->sender;
  web::FrontGet get = web->get;
  web->jobs.add(engine::start_worker(std::move(name), [sender, get, body](std::stop_token stop) mutable {
    // A fresh MarketWeb opens a channel of its own; replacing its sender makes the replies arrive
    // at the resource's receiver instead.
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

// Each kind of answer replaces its own fields and leaves the others. A status other than 200
// changes nothing, so the last good data stays on display. For kinds 0 and 1 a body without a list
// counts as an empty result and clears the old one, while kind 2 keeps the old figures if the body
// cannot be parsed.
void apply_web_answer(Market& m, const web::MarketReply& a, const std::map<std::uint8_t, items::Item>& bag) {
  if (a.status != 200) {
    ORV_LOG(info, kLog, "market: front answered {}", a.status);
    return;
  }
  // The one reader of the web front's answers: a repeated key counts at its first occurrence.
  const std::optional<JsonValue> body = web::parse_json_document(a.text);
  if (a.kind == 0) {
    const std::string tag = web::server_kind();
    std::vector<Listing> taken;
    if (const web::JsonList* list = listings_of(body))
      for (const JsonValue& e : *list) {
        if (!e.object()) continue;
        // Entries marked as the clerk's are left out, so the showcase holds stall listings alone.
        // Those of another server are dropped next.
        if (const JsonValue* clerk = e.find("clerk"); clerk && clerk->boolean() && *clerk->boolean()) continue;
        if (!is_text(e.find("server"), tag)) continue;
        if (auto l = listing_from_json(e)) taken.push_back(std::move(*l));
      }
    ORV_LOG(info, kLog, "market: {} stall listings of {} read", taken.size(), tag);
    m.showcase = std::move(taken);
  } else if (a.kind == 1) {
    std::vector<std::pair<std::uint8_t, items::Item>> entries;
    for (const auto& [slot, item] : bag)
      if (slot >= 12 && slot <= 203) entries.emplace_back(slot, item);
    // Each bag slot is matched once. Two equal listings take two equal items in slots 20 and 21,
    // lowest slot first because the map is ordered, and a third finds none and is skipped.
    std::vector<std::uint8_t> used;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> priced;
    std::uint32_t other = 0;
    if (const web::JsonList* list = listings_of(body))
      for (const JsonValue& e : *list) {
        if (!is_text(e.find("state"), "live")) continue;
        const JsonValue* item = e.find("item");
        const auto web_item = item ? web::item_from_json(*item) : std::nullopt;
        if (!web_item) continue;
        auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& en) {
          return std::find(used.begin(), used.end(), en.first) == used.end() && same_web_item(en.second, *web_item);
        });
        if (entry == entries.end()) continue;
        used.push_back(entry->first);
        const JsonValue* price = e.find("price");
        const JsonValue* amount = price ? price->find("amount") : nullptr;
        // Only a gold price of at least 1 can be carried over to the market. Any other matched
        // item is counted in stall_other, and its slot stays used either way.
        if (price && is_text(price->find("kind"), "gold") && amount && amount->number() && *amount->number() >= 1.0)
          priced.emplace_back(entry->first, web::json_count(amount));
        else
          ++other;
      }
    ORV_LOG(info, kLog, "market: my stall: {} items in the bag priced in Tarn Gold, {} priced otherwise", priced.size(), other);
    m.stall_items = std::move(priced);
    m.stall_other = other;
  } else if (a.kind == 2) {
    if (!body) return;
    std::vector<std::uint32_t> days;
    if (const JsonValue* list = body->find("days"); list && list->list())
      for (const JsonValue& d : *list->list())
        if (const JsonValue* med = d.find("med"); med && med->number()) days.push_back(web::json_count(med));
    // Keeps the last seven entries: of nine the first two go. Days without a numeric median were
    // not added and do not count.
    if (days.size() > 7) days.erase(days.begin(), days.end() - 7);
    std::optional<std::uint32_t> usual;
    std::uint32_t sold = 0;
    if (const JsonValue* kind = body->find("kind"); kind && kind->object()) {
      if (const JsonValue* med = kind->find("median7"); med && med->number()) usual = web::json_count(med);
      if (const JsonValue* s = kind->find("sold7"); s && s->number()) sold = web::json_count(s);
    }
    ORV_LOG(info, kLog, "market: prices of {}/{}: median {} of {} sold in 7 days, days [{}]", a.group, a.index,
            usual ? fmt::format("Some({})", *usual) : std::string("None"), sold, fmt::join(days, ", "));
    // Stored with the figures so that they can be told apart from those of another kind.
    m.week_kind = {a.group, a.index};
    m.week_days = std::move(days);
    m.week_usual = usual;
    m.week_sold = sold;
  }
}

void market_web(engine::World& world) {
  std::vector<web::MarketReply> answers;
  if (MarketWeb* web = world.get_resource_mut<MarketWeb>()) {
    // The lock covers only emptying the channel and clearing finished jobs; the answers are
    // applied after it is released.
    std::lock_guard lock(web->mutex);
    for (auto r = web->receiver.try_recv(); r.ok(); r = web->receiver.try_recv()) answers.push_back(std::move(*r));
    web->jobs.reap_finished();
  }
  const Market* seen = world.get_resource<Market>();
  // Answers already taken are dropped when there is no Market to hold them.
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
  // Each opening starts a full minute, so a remainder from the last time does not cause an early
  // refresh.
  if (open && !clock.was_open) clock.left = 60.0f;
  clock.was_open = open;
  if (!open) return;
  const auto* time = world.get_resource<engine::Time>();
  clock.left -= time ? time->delta_secs : 0.0f;
  if (clock.left > 0.0f) return;
  clock.left = 60.0f;
  const auto* stats = world.get_resource<canvas::Stats>();
  std::optional<std::string> hero;
  // An empty name counts as no hero, so the job gets an unset value and not an empty string.
  if (stats && !stats->name.empty()) hero = stats->name;
  start_refresh_job(world, hero, web::server_kind());
}

}  // namespace orv::market
