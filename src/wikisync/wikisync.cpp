/*
 * Asks the front, once for each newly seen hero name, about sharing that hero with the wiki, and
 * applies the answer. start_wiki_sync hands the request to a web job, the job sends a
 * WikiSyncResult through the channel, and drain_wiki_sync picks it up in a later or the same
 * update. World state is touched only by the systems; the job works on captured copies. Leaving
 * the World screen clears the state and the token that wiki links carry.
 */
#include "wikisync/wikisync.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "net/packet.hpp"
#include "net/server.hpp"
#include "screen/screen.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "web/replies.hpp"
#include "web/web_jobs.hpp"
#include "wiki/wiki_target.hpp"

#include <fmt/format.h>

namespace orv::wikisync {
namespace {

constexpr const char* kLog = "orv_client::wikisync";
const engine::Color kSharedColour = engine::Color::linear_rgba(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f);
const engine::Color kFailedColour = engine::Color::linear_rgba(1.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f);

// Empty while there are no stats, which start_wiki_sync takes as "no hero yet".
std::string hero_name(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? stats->name : std::string();
}

}  // namespace

// Both channel ends live in the resource: each job gets a copy of the sender, and drain_wiki_sync
// reads the one receiver.
WikiSync make_wiki_sync() {
  auto [tx, rx] = engine::channel<WikiSyncResult>();
  WikiSync sync;
  sync.sender = std::move(tx);
  sync.receiver = std::move(rx);
  return sync;
}


// The match is exact, so an unset variable, an empty one or "ON" all mean "status".
std::string sync_mode(std::optional<std::string_view> value) {
  if (value == "on" || value == "off") return std::string(*value);
  return "status";
}

// Runs on every update but acts only when the hero's name differs from last_name.
void start_wiki_sync(engine::World& world) {
  WikiSync* held = world.get_resource_mut<WikiSync>();
  const std::string name = hero_name(world);
  if (!held || name.empty() || held->last_name == name) return;
  WikiSync& sync = *held;
  // Stored before the account is looked up, so a missing account is logged once for this name and
  // not on every update.
  sync.last_name = name;
  const auto env = shell::env_text("ORV_WIKISYNC");
  const std::string mode = sync_mode(env ? std::optional<std::string_view>(*env) : std::nullopt);
  sync.share = Share::Unknown;
  sync.pending = true;
  std::optional<net::AccountSlot> slot = net::account_slot();
  if (!slot) {
    ORV_LOG(info, kLog, "wikisync: no account to send {} with", name);
    return;
  }
  const std::string kind = web::server_kind();
  ORV_LOG(info, kLog, "wikisync: {} for {} on {}", mode, name, kind);
  engine::Sender<WikiSyncResult> sender = sync.sender;
  // The request carries the password or the front's session token: front_request sends it only
  // over verified HTTPS or to this computer. Without a token yet, the front is asked for one
  // first, so the password is not kept for later requests when the front offers it.
  web::start_web_job(world, "orv-wikisync",
                     [sender, account = slot->account, password = slot->password, token = slot->token, kind, name,
                      mode](std::stop_token stop) mutable {
                       // If no token can be had, the request goes on with the password.
                       if (token.empty()) {
                         if (auto got = web::ask_session_token(account, password, stop)) token = std::move(*got);
                       }
                       const std::string token_line = token.empty() ? std::string() : "token:" + token;
                       // Five lines in fixed order: account, secret, server kind, hero name, mode.
                       // The "token:" prefix marks a token in the place where the password would
                       // stand.
                       std::string body = fmt::format("{}\n{}\n{}\n{}\n{}", account,
                                                      token.empty() ? std::string_view(password) : std::string_view(token_line),
                                                      kind, name, mode);
                       // Only after the body has been built, since the body may take its secret
                       // line from this string.
                       net::wipe(password);
                       web::FrontOutcome reply = web::front_request("POST", "/wiki-sync", body, stop);
                       // Must wait until front_request has returned, because the request reads
                       // this string.
                       net::wipe(body);
                       (void)sender.send(WikiSyncResult{name, mode, std::move(reply)});
                     });
  // The job captured its own copy of the password, so wiping this one does not disturb it.
  net::wipe(slot->password);
}

// Empties the channel in one go, however many replies have come in.
void drain_wiki_sync(engine::World& world) {
  WikiSync* sync = world.get_resource_mut<WikiSync>();
  if (!sync) return;
  const std::string hero = hero_name(world);
  for (;;) {
    auto got = sync->receiver.try_recv();
    if (!got.ok()) break;
    WikiSyncResult& result = *got;
    // A reply for a hero who is no longer the current one is dropped. It leaves pending alone, as
    // that flag belongs to the current hero's request.
    if (result.name != hero) continue;
    sync->pending = false;
    // No reply at all goes to the log only; the share state stays as it was and the chat shows
    // nothing.
    if (!result.reply.reply) {
      ORV_LOG(info, kLog, "wikisync: {}: {}", result.name, result.reply.error);
      continue;
    }
    const web::FrontReply& reply = *result.reply.reply;
    const std::string_view word = shell::trim(reply.text);
    // Both conditions are needed: any other status or any other word counts as a failure below.
    if (reply.status == 200 && (word == "on" || word == "off")) {
      const bool on = word == "on";
      ORV_LOG(info, kLog, "wikisync: {} {}", result.name, on ? "shared with the wiki" : "not shared");
      // The player is told only when "on" was asked for; a "status" request that finds sharing on
      // changes the state silently.
      if (on && result.mode == "on")
        chat::post_notice(world.init_resource<chat::ChatLog>(),
                          i18n::fill_placeholders(i18n::tr("wikisync.shared"), {{"name", result.name}, {"site", wiki::wiki_base()}}),
                          kSharedColour);
      // Fetched again because init_resource above may have added the chat log to the world, so the
      // earlier pointer is not relied on.
      sync = &world.resource_mut<WikiSync>();
      sync->share = on ? Share::Yes : Share::No;
      // Links carry "name:kind" while sharing is on; an "off" answer removes the token.
      wiki::set_wiki_sync_token(on ? std::optional<std::string>(result.name + ":" + web::server_kind()) : std::nullopt);
      continue;
    }
    // A misbehaving front: its text is cut and escaped so it can neither flood nor forge the log.
    ORV_LOG(info, kLog, "wikisync: {}: HTTP {} {}", result.name, reply.status, shell::log_safe(word));
    // A failed "status" request was not the player's wish, so it stays out of the chat.
    if (result.mode != "status")
      chat::post_notice(world.init_resource<chat::ChatLog>(), std::string(i18n::tr("wikisync.failed")), kFailedColour);
    // The next round of the loop writes through this pointer, so it is renewed after the chat log
    // was touched.
    sync = &world.resource_mut<WikiSync>();
  }
}

// Clearing last_name lets the same hero send a new request on the next visit to the World screen.
void forget_wiki_sync(engine::World& world) {
  if (WikiSync* sync = world.get_resource_mut<WikiSync>()) {
    sync->last_name.reset();
    sync->share = Share::Unknown;
    sync->pending = false;
  }
  wiki::set_wiki_sync_token(std::nullopt);
}

void WikiSyncPlugin::build(engine::App& app) {
  app.insert_resource(make_wiki_sync());
  // Chained so that a new hero's name and pending flag are set before replies are read.
  app.add_systems(engine::Update, {start_wiki_sync, drain_wiki_sync}).chain().run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), forget_wiki_sync);
}

}  // namespace orv::wikisync
