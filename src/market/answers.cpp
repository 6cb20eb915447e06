/*
 * Decodes the market's packets from the network events and applies them to the Market resource in
 * the order they came. A rules answer opens the market when it is closed; result answers release
 * the request in flight and advance a running batch; page answers build up the browsed list or the
 * price list for selling, asking for the next page until enough rows are there. Opening also loads
 * the player's favourites, takes over the side window and starts the refresh job. The favourites
 * file is read and written here too, under a flag that forbids writing for the rest of the run.
 */
#include "market/answers.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/os/files.hpp"
#include "fmt/format.h"
#include "fmt/ranges.h"
#include "market/kinds.hpp"
#include "market/lists.hpp"
#include "market/log_target.hpp"
#include "market/web.hpp"
#include "net/events.hpp"
#include "paths/folders.hpp"
#include "paths/user_files.hpp"
#include "web/web_jobs.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace orv::market {
namespace {

constexpr const char* kFavourites = "market-favourites.txt";
// Set when the favourites file could neither be read nor moved aside.
std::atomic<bool> g_favourites_kept{false};

void apply_rules(Market& m, const MarketRules& r) {
  m.rules = r;
  ORV_LOG(info, kLog,
          "market: rules: {} Tarn Gold (may spend {}), {} on its way, {} pelk waiting, slots {}/{}, listed today {}/{}, fees [{}], cut {}% "
          "(min {}), prices {}-{}, hold {} d{}",
          r.gold, r.may_spend, r.gold_coming, r.pelk_waiting, r.slots_used, r.slots_max, r.listed_today, r.listed_max,
          fmt::join(r.fees, ", "), r.cut_percent, r.cut_min, r.price_min, r.price_max, r.hold_days, r.closed ? ", frozen" : "");
}

// Expects m.rules to be filled already: the caller applies the rules first, and they are carried
// across the reset here. The favourites come in through the facts.
void open_market(Market& m, const OpenFacts& facts, const net::Server* server) {
  ORV_LOG(info, kLog, "market: the Zaruv Edoraz opens");
  const MarketRules rules = m.rules;
  reset_market(m, true);
  m.rules = rules;
  m.favourites = facts.favourites;
  // The class code is one above the market's class number, so code 3 gives hero_class 2. Code 0
  // means no class is known and leaves the value from the reset.
  if (facts.class_code != 0) m.hero_class = facts.class_code - 1;
  m.category = 1;
  m.days = 7;
  m.open = true;
  if (server) request_overview(*server);
}

// One request of the running batch answered: a failure stops the batch, and the status line
// tells how far it went.
void count_in_batch(Market& m, bool done, const std::string& text, const net::Server* server) {
  Progress& p = *m.progress;
  if (done) {
    ++p.done;
  } else {
    ORV_LOG(info, kLog, "market: {} stopped at {} of {}: {}", p.verb, p.done, p.total, text);
    // Emptying the queue is what ends the batch: the test below then takes the path that closes
    // it.
    m.queue.clear();
  }
  if (!m.queue.empty()) {
    m.status = progress_line(p);
    m.status_ok = true;
    return;
  }
  // p refers into m.progress, so the figures are copied out before the reset destroys them.
  const Progress ended = p;
  m.progress.reset();
  // With 3 of 5 done the line reads "Listed 3 of 5", the noun and then the server's text; a
  // complete batch leaves that text out.
  m.status = ended.done == ended.total ? fmt::format("{} {} {}.", ended.verb, ended.total, ended.noun)
                                        : fmt::format("{} {} of {} {}. {}", ended.verb, ended.done, ended.total, ended.noun, text);
  ORV_LOG(info, kLog, "market: {}", *m.status);
  // A batch that stopped part way still counts as a success if at least one request went through.
  m.status_ok = ended.done > 0;
  if (ended.verb == "Listed" && ended.done > 0) m.sell_slot.reset();
  // The overview is refreshed once, at the end of the batch, and not after each purchase.
  if (ended.verb == "Bought" && server) refresh_market(m, *server);
}

// Frees the request slot first, then decides what the result counts toward: a replaced plan, a
// single request, or the running batch. The order matters, because the later steps judge by the
// copy of the request and not by the cleared field.
void apply_result(Market& m, const answer::Result& r, const net::Server* server) {
  ORV_LOG(info, kLog, "market: result of 7C {:02X}: {} \"{}\"", r.sub, outcome_word(r.outcome), r.text);
  const bool done = r.outcome == 0;
  // Every result ends the wait: one request is in flight at a time and a result names only its
  // sub code, so it is the answer of the request in flight, whatever that code. A request waits
  // until it is answered or the window closes.
  const std::optional<Market::InFlight> sent = m.in_flight;
  m.awaiting = false;
  m.in_flight.reset();
  m.dev_busy = false;
  if (done && r.sub == 0x02) m.selected.reset();
  // Such a result must not touch the newer plan's progress or status, but a purchase that went
  // through has still changed the stock, so the lists are refreshed.
  if (sent && !sent->direct && sent->plan != m.plan) {
    // Queued by a plan that a newer one replaced: it counts toward nothing.
    if (r.sub == 0x02 && done && server) refresh_market(m, *server);
    return;
  }
  // A request sent on its own, or a result while nothing waits, counts toward no batch.
  if (!sent || sent->direct || !m.progress) {
    // The chosen sell slot is released after a successful 01 or 09, though not while a batch runs;
    // the batch releases it at its own end.
    if ((r.sub == 0x01 || r.sub == 0x09) && done && !m.progress) m.sell_slot.reset();
    if (r.sub == 0x02 && done && server) refresh_market(m, *server);
    // A running batch keeps its progress line, and the text of a single request does not overwrite
    // it.
    if (!m.progress) {
      m.status = r.text;
      m.status_ok = done;
    }
    return;
  }
  count_in_batch(m, done, r.text, server);
}

std::string listing_rows_text(const std::vector<Listing>& rows) {
  std::vector<std::string> parts;
  for (const Listing& l : rows) parts.push_back(fmt::format("#{} +{} {} TG", l.id, l.item.level, l.price));
  return fmt::format("{}", fmt::join(parts, ", "));
}

// Level 0xFF marks a page of the browsed kind with no single level chosen; another level belongs
// to the price list of the item being sold. The two keep separate rows, totals and page numbers.
void apply_page(Market& m, const answer::Page& p, const net::Server* server) {
  ORV_LOG(info, kLog, "market: kind {}/{} level {} page {}: {} of {} ({})", p.group, p.index, p.level, p.page, p.rows.size(), p.total,
          listing_rows_text(p.rows));
  if (p.level == 0xFF) {
    // An answer for a kind the player has already left is dropped, which also ends its chain of
    // page requests.
    if (!m.kind || m.kind->group != p.group || m.kind->index != p.index) return;
    // Page 0 starts the list again and the page after the last one is appended. A repeated or
    // skipped page is ignored, so a second copy of page 1 does not double its rows.
    if (p.page == 0) m.listings = p.rows;
    else if (p.page == m.listings_page + 1) m.listings.insert(m.listings.end(), p.rows.begin(), p.rows.end());
    else return;
    m.listings_total = p.total;
    m.listings_page = p.page;
    // A selection must name a row in the list, so it is dropped when its listing is not among the
    // rows held so far.
    if (m.selected && std::none_of(m.listings.begin(), m.listings.end(), [&](const Listing& l) { return l.id == *m.selected; }))
      m.selected.reset();
    // Each page asks for the next until the cap or the total is reached. The test for an empty
    // page ends the chain when the server's total is higher than the rows it sends.
    if (m.listings.size() < kRowCap && m.listings.size() < p.total && !p.rows.empty()) {
      if (server) request_kind_page(*server, p.group, p.index, 0xFF, static_cast<std::uint16_t>(p.page + 1));
    } else {
      const std::uint8_t cls = kind_class(p.group, p.index);
      if (!unique_layout(cls)) {
        const auto keys = variants(m.listings);
        std::size_t keyed = 0, own = 0;
        // The conditional picks which counter to raise: rows with a kind key are interchangeable,
        // the others stand alone.
        for (const Listing& l : m.listings) (item_kind_key(l.item) ? keyed : own)++;
        ORV_LOG(info, kLog, "market: {}/{} on sale: {} ladder{} ({} interchangeable), {} of its own", p.group, p.index, keys.size(),
                keys.size() == 1 ? "" : "s", keyed, own);
      }
    }
    return;
  }
  const Market::SellKind wanted{p.index, p.group, p.level};
  // The level must match as well, since prices for another level say nothing about the item being
  // sold.
  if (!m.sell_kind || !(*m.sell_kind == wanted)) return;
  std::vector<Listing> list;
  if (p.page == 0) {
    list = p.rows;
    m.sell_lowest.reset();
    // The lowest price comes from page 0 alone; later pages add rows without changing it. An empty
    // first page leaves it unset.
    for (const Listing& l : p.rows) m.sell_lowest = m.sell_lowest ? std::min(*m.sell_lowest, l.price) : l.price;
  } else if (p.page == m.sell_page + 1) {
    list = m.sell_listings.value_or(std::vector<Listing>{});
    list.insert(list.end(), p.rows.begin(), p.rows.end());
  } else {
    return;
  }
  m.sell_listings = list;
  m.sell_total = p.total;
  m.sell_page = p.page;
  // The same paging rule as for the browsed list, but with the item's level in the request.
  if (list.size() < kRowCap && list.size() < p.total && !p.rows.empty() && server)
    request_kind_page(*server, p.group, p.index, p.level, static_cast<std::uint16_t>(p.page + 1));
}

}  // namespace

// Returns an empty list when there is no text to read, whether the file is absent or failed to
// load.
std::vector<Kind> load_favourites() {
  // A list that cannot be read is the player's still: it goes aside before a new one is written,
  // and when it cannot be moved none is written in this run.
  const auto path = paths::user_dir() / kFavourites;
  // At most 1 MiB is accepted.
  const paths::UserFileRead got = paths::read_user_file(path, 1u << 20);
  if (got.error) {
    if (!got.aside) g_favourites_kept.store(true);
    ORV_LOG(warn, kLog, "market: {} not read ({}); {}", path.string(), *got.error,
            got.aside ? "kept as " + got.aside->string() : std::string("the favourites are not saved in this run"));
  }
  if (!got.text) return {};
  return read_favourites(*got.text);
}

void save_favourites(const std::vector<Kind>& favourites) {
  // Writing now would replace the unreadable list that is still in its place.
  if (g_favourites_kept.load()) return;
  const auto path = paths::user_dir() / kFavourites;
  std::error_code ec;
  // The error code is not looked at: if the folder is missing, the write below fails and is
  // logged.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Mode 0600 lets just the owning user read and write the file.
  if (auto written = engine::os::write_file_atomic(path.string(), write_favourites(favourites), 0600); !written.ok())
    ORV_LOG(warn, kLog, "market: favourites not saved: {}", written.error);
}

// Changes the Market and sends follow-up requests, but leaves windows and jobs to the caller,
// which learns from `opened` that they are due. A null server is allowed: the state still changes
// and no request is sent.
Applied apply_market_answer(Market& m, const MarketAnswer& answer, const net::Server* server, const OpenFacts& facts) {
  Applied applied;
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, answer::Rules>) {
          apply_rules(m, a.rules);
          // Rules that arrive while the market is open just update the figures; the lists and the
          // selection stay.
          if (!m.open) {
            open_market(m, facts, server);
            applied.opened = true;
          }
        } else if constexpr (std::is_same_v<A, answer::Mine>) {
          // This answer carries newer values for two of the rules' figures, so they are updated
          // without waiting for the next rules answer.
          m.rules.pelk_waiting = a.pelk_waiting;
          m.rules.gold_coming = a.gold_coming;
          m.mine = a.rows;
          std::vector<std::string> parts;
          for (const MineRow& r : a.rows)
            parts.push_back(fmt::format("#{} role {} {}/{} x{}/{}", r.id, r.state, r.item.group, r.item.index, r.left, r.listed));
          ORV_LOG(info, kLog, "market: mine: {} pelk waiting, {} Tarn Gold on its way, {} rows ({})", a.pelk_waiting, a.gold_coming,
                  a.rows.size(), fmt::join(parts, ", "));
        } else if constexpr (std::is_same_v<A, answer::Result>) {
          apply_result(m, a, server);
        } else if constexpr (std::is_same_v<A, answer::Sales>) {
          m.sold = a.rows;
          std::vector<std::string> parts;
          for (const SoldRow& r : a.rows)
            parts.push_back(fmt::format("#{} {}/{} {} - {} = {}", r.id, r.item.group, r.item.index, r.gross, r.cut, r.net));
          ORV_LOG(info, kLog, "market: sold: {} sales ({})", a.rows.size(), fmt::join(parts, ", "));
        } else if constexpr (std::is_same_v<A, answer::Kinds>) {
          m.kinds = a.rows;
          std::vector<std::string> parts;
          for (const Listing& k : a.rows) parts.push_back(fmt::format("{}/{} x{} from {} TG", k.item.group, k.item.index, k.count, k.price));
          ORV_LOG(info, kLog, "market: {} kinds on sale ({})", a.rows.size(), fmt::join(parts, ", "));
        } else if constexpr (std::is_same_v<A, answer::Page>) {
          apply_page(m, a, server);
        }
      },
      answer);
  return applied;
}

// Works in two passes: all packets are decoded first, then the answers are applied in order.
void market_answers(engine::World& world) {
  std::vector<MarketAnswer> answers;
  // A bad peer must not flood the log: refusals are counted, and logged once a second at most.
  struct Refusals {
    // Starting at -10 lets a refusal in the first second of the run be logged at once.
    float last_log = -10.0f;
    std::uint32_t unlogged = 0;
  };
  Refusals& refusals = world.local<Refusals>();
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&event);
    if (!raw) continue;
    // A packet that gives neither an answer nor a refusal is passed over silently.
    Decoded d = decode_market_packet(raw->bytes);
    if (d.answer) {
      answers.push_back(std::move(*d.answer));
    } else if (!d.refused.empty()) {
      // With refusals at 5.0, 5.2 and 5.9 s, the first is logged and two are counted; one at 6.1 s
      // is logged with "2 more refused before".
      if (now - refusals.last_log >= 1.0f) {
        ORV_LOG(info, kLog, "market: answer refused: {}{}", d.refused,
                refusals.unlogged ? fmt::format(" ({} more refused before)", refusals.unlogged) : std::string());
        refusals.last_log = now;
        refusals.unlogged = 0;
      } else {
        ++refusals.unlogged;
      }
    }
  }
  if (answers.empty()) return;
  const net::Server* server = world.get_resource<net::Server>();
  const auto* stats = world.get_resource<canvas::Stats>();
  for (const MarketAnswer& a : answers) {
    OpenFacts facts;
    // Tested anew for each answer, before it is applied. If two rules answers come in one frame,
    // the first opens the market and the second no longer reads the favourites file.
    const bool opening = std::holds_alternative<answer::Rules>(a) && !world.resource<Market>().open;
    if (opening) {
      facts.class_code = stats ? stats->class_code : 0;
      facts.favourites = load_favourites();
    }
    if (!apply_market_answer(world.resource_mut<Market>(), a, server, facts).opened) continue;
    // The market takes the NPC window's place; the talk record stays, so that the window is not
    // closed as a talk that ended in the frame it opens.
    world.init_resource<windows::Open>();
    windows::Open& open = world.resource_mut<windows::Open>();
    // The old side window is closed before the market is put in its place, so the closing does not
    // hit the new one.
    windows::close_side_window(open);
    open.side = windows::SideWindow{"market"};
    open.side->npc_name = "Zaruv Edoraz";
    open.inventory_open = true;
    // Stays empty while the hero's name is unknown, and the refresh job is started all the same.
    std::optional<std::string> hero;
    if (stats && !stats->name.empty()) hero = stats->name;
    start_refresh_job(world, hero, web::server_kind());
  }
}

}  // namespace orv::market
