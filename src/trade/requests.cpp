/*
 * Turns the player's social actions and the answers from question boxes into packets, notices and
 * changes to the Trade and Store state. trade_commands starts things: it checks level and current
 * state, then sends a request or opens our store window. trade_ask_answers finishes what a
 * question box left open, using values such as the viewed store or the pending price that were
 * stored before the answer came. Packets are sent only when a Server resource exists, but the
 * local state changes either way.
 */
#include "trade/requests.hpp"

#include "actors/actor.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "trade/answers.hpp"
#include "trade/log_target.hpp"
#include "trade/packets.hpp"
#include "trade/shared.hpp"
#include "trade/store.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"

namespace orv::trade {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;
using ui::SocialAction;

std::string name_of_index(engine::World& world, std::uint16_t index) {
  // Monsters are passed over even when their index matches. With no matching player the name is
  // empty, and the request still goes out by index.
  for (auto [e, actor] : world.query<const actors::Actor>())
    if (!actor.is_monster() && actor.index == index) return actor.name;
  return {};
}

void ask_trade(engine::World& world, const ui::Social& s, const net::Server* server) {
  const std::string name = name_of_index(world, s.index);
  // hero_level gives 0 without Stats, so the request is refused until the level is known.
  if (hero_level(world) < 6) {
    notice(world, std::string(game_text(478)), kBlue);
    return;
  }
  // One notice covers both cases: the other player has an open store, or a trade of ours is
  // already open.
  if (world.resource<Store>().has_open_store(s.index) || world.resource<Trade>().open) {
    notice(world, std::string(game_text(493)), kRed);
    return;
  }
  ORV_LOG(info, kLog, "trade: request {} ({})", name, s.index);
  notice(world, game_text_fmt(475, {name}), kBlue);
  if (server) send_trade_request(*server, s.index);
  // Set even when there was no server to send to. Refusing a trade box in trade_ask_answers clears
  // it again.
  world.resource_mut<Trade>().request_pending = true;
}

}  // namespace

void open_store_window(engine::World& world) {
  if (hero_level(world) < 6) {
    notice(world, game_text_fmt(1123, {6}), kBlue);
    return;
  }
  auto* open = world.get_resource_mut<windows::Open>();
  // A store window that is already open is left as it is, so its grid is not rebuilt and the panes
  // on the right stay.
  if (!open || windows::side_is(*open, "store")) return;
  const Store& store = world.resource<Store>();
  ORV_LOG(info, kLog, "store: window ({} items)", store.box_items.size());
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close_right();
  open_trading_window(*open, "store", {store_grid(kStoreGrid, store.box_items, store.prices)});
  // Only an empty field takes the stored title, so a title the player has begun to type survives.
  if (auto* fields = world.get_resource_mut<ui::Fields>(); fields && fields->get("trade", "title").empty())
    fields->set("trade", "title", store.title);
}

void trade_commands(engine::World& world) {
  std::vector<ui::Social> socials;
  // The events are copied out first, because the handlers below change the world they are read
  // from.
  for (const ui::Social& s : world.read<ui::Social>()) socials.push_back(s);
  if (socials.empty()) return;
  const net::Server* server = world.get_resource<net::Server>();
  for (const ui::Social& s : socials) {
    switch (s.action) {
      case SocialAction::Trade: ask_trade(world, s, server); break;
      // Buy on a player only asks to see the store; the purchase itself goes out from the "store
      // buy" answer.
      case SocialAction::Buy:
        ORV_LOG(info, kLog, "store: browse {} ({})", s.target, s.index);
        if (server) send_browse(*server, s.index, s.target);
        break;
      case SocialAction::OpenStore: open_store_window(world); break;
      case SocialAction::StoreTitles:
        world.resource_mut<Store>().show_titles = s.flag;
        notice(world, std::string(game_text(s.flag ? 1138 : 1139)), s.flag ? kBlue : kRed);
        break;
      case SocialAction::DuelStart:
        // The level is checked before the running duel, so a hero below 30 gets the level notice
        // in both cases.
        if (hero_level(world) < 30) notice(world, game_text_fmt(2704, {30}), kRed);
        else if (world.resource<Duel>().running) notice(world, std::string(game_text(915)), kBlue);
        else {
          ORV_LOG(info, kLog, "duel: challenge {} ({})", s.target, s.index);
          if (server) send_duel_challenge(*server, s.index, s.target);
        }
        break;
      case SocialAction::DuelStop:
        // Without a running duel the action does nothing and gives no notice.
        if (world.resource<Duel>().running) {
          ORV_LOG(info, kLog, "duel: stop");
          if (server) send_duel_stop(*server);
        }
        break;
      default: break;
    }
  }
}

void trade_ask_answers(engine::World& world) {
  std::vector<ui::Answer> answers;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == "trade" || a.id == "store buy" || a.id == "store open" || a.id == "store cheap") answers.push_back(a);
  if (answers.empty()) return;
  const net::Server* server = world.get_resource<net::Server>();
  for (const ui::Answer& a : answers) {
    // Any button other than 1 counts as a no.
    const bool yes = a.button == 1;
    if (a.id == "trade") {
      Trade& trade = world.resource_mut<Trade>();
      // Either answer uses up the stored request, but request_pending stays as it was on a yes and
      // is cleared on a no.
      trade.request.reset();
      ORV_LOG(info, kLog, "trade: {} the request", yes ? "accept" : "refuse");
      if (server) send_trade_answer(*server, yes);
      if (!yes) trade.request_pending = false;
    } else if (a.id == "store buy") {
      Store& store = world.resource_mut<Store>();
      // The purchase needs the seller's index and name from the viewed store, so a yes that comes
      // after that store is gone is dropped.
      if (!yes || !store.viewed) continue;
      const auto slot = static_cast<std::uint8_t>(a.value);
      ORV_LOG(info, kLog, "store: buy {} from {}", wire_slot(slot), store.viewed->seller);
      if (server) send_store_buy(*server, store.viewed->index, store.viewed->seller, wire_slot(slot));
      // Keeps the plain slot, not the wire form that went into the packet.
      store.pending_buy = slot;
    } else if (a.id == "store open") {
      if (yes) send_store_open(world);
    } else if (a.id == "store cheap") {
      Store& store = world.resource_mut<Store>();
      if (yes) {
        // The pending price stays stored after a yes; only a no clears it here.
        if (store.pending_price && server) send_store_price(*server, store.pending_price->first, store.pending_price->second);
      } else if (auto pending = store.pending_price) {
        store.pending_price.reset();
        settle_refused_price(world.get_resource_mut<windows::Open>(), world.get_resource_mut<inventory::Inventory>(), store,
                             server, pending->first);
      }
    }
  }
}

}  // namespace orv::trade
