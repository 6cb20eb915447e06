/*
 * Opens the card of another player, asks the web front what that player made public and stores the
 * answer in the Card resource. open_player_card sets the ask flag, card_ask_front clears it and
 * starts a worker, and the worker's answer comes back through CardChannel to card_answers. The
 * lookup job works on copies of the name, sender and front call and does not touch the world. A
 * card can be replaced while its job runs, so public answers are matched to the card by name.
 */
#include "player_info/card.hpp"

#include "engine/log/log.hpp"
#include "player_info/kudos.hpp"
#include "player_info/log_target.hpp"
#include "shell/switches.hpp"
#include "ui/panes.hpp"
#include "web/item_json.hpp"
#include "web/json_reader.hpp"
#include "web/under.hpp"
#include "web/web_jobs.hpp"
#include "windows_core/records.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace orv::player_info {
namespace {

using web::JsonValue;
using web::json_count;
using web::parse_json_document;

// The position is the slot number, so "helm" is slot 2. Changing the order would put gear in other
// slots.
constexpr std::array<std::string_view, 12> kSlotWords{"main", "off",    "helm",    "armor", "pants", "gloves",
                                                      "boots", "wings", "pet", "pendant", "ring1", "ring2"};
// Slot numbers in the order the gear view lists them.
constexpr std::array<std::uint8_t, 12> kDisplayOrder{2, 3, 4, 5, 6, 0, 1, 7, 9, 10, 11, 8};

// True only for a JSON true; a missing object, a missing key or another type counts as not public.
bool flag_of(const JsonValue* in_game, std::string_view key) {
  const JsonValue* v = in_game ? in_game->find(key) : nullptr;
  return v && v->boolean() && *v->boolean();
}

}  // namespace

CardChannel::CardChannel() {
  auto [tx, rx] = engine::channel<CardAnswer>();
  sender = std::move(tx);
  receiver = std::move(rx);
  call = [](std::string_view method, std::string_view path, std::string_view body, std::stop_token stop) {
    return web::front_request(method, path, body, std::move(stop));
  };
}
// A mutex cannot be moved, so the new channel gets a fresh one of its own.
CardChannel::CardChannel(CardChannel&& o) noexcept
    : sender(std::move(o.sender)), receiver(std::move(o.receiver)), call(std::move(o.call)), jobs(std::move(o.jobs)) {}
CardChannel& CardChannel::operator=(CardChannel&& o) noexcept {
  sender = std::move(o.sender);
  receiver = std::move(o.receiver);
  call = std::move(o.call);
  jobs = std::move(o.jobs);
  return *this;
}
CardChannel::~CardChannel() {
  for (engine::Worker& w : jobs.workers) w.stop_and_join();
}


std::optional<std::uint8_t> slot_of_word(std::string_view word) {
  for (std::size_t i = 0; i < kSlotWords.size(); ++i)
    if (kSlotWords[i] == word) return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

// Only a body that does not parse as JSON gives nothing. Missing or mistyped members leave their
// fields at the defaults, and the rest is still read.
std::optional<PublicProfile> parse_public_profile(std::string_view body) {
  const std::optional<JsonValue> doc = parse_json_document(body);
  if (!doc) return std::nullopt;
  PublicProfile p;
  if (!doc->object()) {
    // A well-formed answer that says nothing of the player: the profile and the stall show.
    p.profile = p.stall = true;
    return p;
  }
  p.kudos_known = doc->find("kudos") != nullptr;
  const JsonValue* in_game = doc->find("inGame");
  // No "inGame" member means all three parts are public. One that is present but not an object
  // leaves all three false.
  if (!in_game) {
    p.equipment = p.profile = p.stall = true;
  } else if (in_game->object()) {
    p.equipment = flag_of(in_game, "equipment");
    p.profile = flag_of(in_game, "profile");
    p.stall = flag_of(in_game, "stall");
  }
  const JsonValue* equipped = doc->find("equipped");
  // Gear counts as public only when the answer also has an "equipped" member. This also keeps the
  // pointer use below valid, since a true flag now implies it is not null.
  p.equipment = p.equipment && equipped;
  if (p.equipment && equipped->list()) {
    std::vector<GearRow> rows;
    for (const JsonValue& e : *equipped->list()) {
      const JsonValue* slot = e.find("slot");
      const auto number = slot && slot->text() ? slot_of_word(*slot->text()) : std::nullopt;
      // A row with an unknown slot word or an unreadable item is skipped without losing the
      // others.
      if (!number) continue;
      const auto item = web::item_from_json(e);
      if (!item) continue;
      rows.push_back({*item, *number});
    }
    // Rows arriving as pet, main, helm come out as helm, main, pet. Rows that share a slot are all
    // kept, in the answer's order.
    for (std::uint8_t slot : kDisplayOrder)
      for (const GearRow& r : rows)
        if (r.slot == slot) p.gear.push_back(r);
  }
  if (const JsonValue* cls = doc->find("class"))
    if (const JsonValue* name = cls->find("name"); name && name->text()) p.class_text = *name->text();
  if (const JsonValue* level = doc->find("level"); level && level->number()) p.level = json_count(level);
  return p;
}

std::optional<std::uint32_t> parse_stall_count(std::string_view body) {
  const std::optional<JsonValue> doc = parse_json_document(body);
  if (!doc || !doc->object()) return std::nullopt;
  const JsonValue* v = doc->find("items");
  // "forSale" is read only when "items" is missing; an "items" that is not a number gives nothing.
  if (!v) v = doc->find("forSale");
  if (!v || !v->number()) return std::nullopt;
  return json_count(v);
}

// Without a CardChannel resource the job is dropped silently. The worker gets its own copies of
// the sender and call, and joins the channel's set so that it can be reaped or stopped there.
void start_card_job(engine::World& world, std::string name,
                    std::function<void(const engine::Sender<CardAnswer>&, const FrontCall&, std::stop_token)> body) {
  CardChannel* channel = world.get_resource_mut<CardChannel>();
  if (!channel) return;
  auto sender = channel->sender;
  FrontCall call = channel->call;
  channel->jobs.add(engine::start_worker(std::move(name), [sender, call, body = std::move(body)](std::stop_token stop) {
    body(sender, call, stop);
  }));
}

void open_player_card(engine::World& world, std::int16_t index, std::string name, std::string class_text,
                      std::optional<std::string> guild, bool ours) {
  ORV_LOG(info, kLog, "player_info: card of {} ({}, guild {}{})", name, class_text, guild.value_or("none"),
          ours ? ", ours" : "");
  Card card;
  card.name = std::move(name);
  card.class_text = std::move(class_text);
  card.guild = std::move(guild);
  card.index = index;
  card.ours = ours;
  card.ask = true;
  // The whole card is replaced, so the profile, kudos and answered flag of the last player cannot
  // show on this one. The gear and pick panes are closed below because they belonged to that card.
  world.insert_resource(std::move(card));
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  panes.close(kGearPane);
  panes.close(kPickPane);
  const auto at = panes.rect_of(kCardPane);
  const float width = shell::switch_present("ORV_PHONE") ? 250.0f : 240.0f;
  // A card pane that already has a rectangle keeps its corner; otherwise it opens at (130, 50).
  panes.open(kCardPane, at ? at->x0 : 130.0f, at ? at->y0 : 50.0f, width, 200.0f);
}

void card_ask_front(engine::World& world) {
  if (!world.resource<Card>().ask) return;
  Card& card = world.resource_mut<Card>();
  // Cleared before the job starts, so one opening of the card leads to one lookup.
  card.ask = false;
  const std::string kind = web::server_kind();
  ORV_LOG(info, kLog, "player_info: asking the front what {} made public on {}", card.name, kind);
  start_card_job(world, "player card", [name = card.name, kind](const engine::Sender<CardAnswer>& out,
                                                                const FrontCall& call, std::stop_token stop) {
    const std::string segment = web::url_encode(name);
    std::optional<PublicProfile> profile;
    const web::FrontOutcome got = call("GET", fmt::format("/wiki-sync/{}/{}", kind, segment), "", stop);
    // With no reply or another status the profile stays empty, but the answer is still sent, so
    // the card is marked answered.
    if (got.reply && got.reply->status == 200) profile = parse_public_profile(got.reply->text);
    // The item count needs a second request, made only when the stall is public and no stop was
    // asked for. If it fails, only the count stays unknown.
    if (profile && profile->stall && !stop.stop_requested()) {
      const web::FrontOutcome stall = call("GET", web::stall_path(kind, name), "", stop);
      if (stall.reply && stall.reply->status == 200) profile->stall_count = parse_stall_count(stall.reply->text);
    }
    (void)out.send(PublicAnswer{name, std::move(profile)});
  });
}

void card_answers(engine::World& world) {
  std::vector<CardAnswer> answers;
  {
    CardChannel* channel = world.get_resource_mut<CardChannel>();
    if (!channel) return;
    // Never waits for the lock: when it is taken, the answers stay in the channel for a later
    // call. The block ends before any answer is applied, so the lock is not held while the world
    // changes.
    std::unique_lock lock(channel->mutex, std::try_to_lock);
    if (!lock.owns_lock()) return;
    for (auto a = channel->receiver.try_recv(); a.ok(); a = channel->receiver.try_recv()) answers.push_back(std::move(*a));
    channel->jobs.reap_finished();
  }
  for (CardAnswer& answer : answers) {
    // Posted answers go on without the name check that public ones pass below.
    if (auto* posted = std::get_if<PostedAnswer>(&answer)) {
      apply_posted_answer(world, *posted);
      continue;
    }
    PublicAnswer& pub = std::get<PublicAnswer>(answer);
    if (pub.name != world.resource<Card>().name) continue;  // a card since replaced
    if (!pub.profile) {
      ORV_LOG(info, kLog, "player_info: {} public: nothing", pub.name);
    } else {
      const PublicProfile& p = *pub.profile;
      ORV_LOG(info, kLog, "player_info: {} public: profile {}, equipment {} ({} worn), stall {}", pub.name, p.profile,
              p.equipment, p.gear.size(), p.stall_count ? fmt::format("{}", *p.stall_count) : std::string("unknown"));
    }
    Card& card = world.resource_mut<Card>();
    // Moves the profile out, so the log above, which reads it through a reference, has to come
    // first.
    card.public_profile = std::move(pub.profile);
    card.answered = true;
  }
}

// After a reset the card's name is empty, so a public answer still under way for the former player
// no longer matches and is dropped.
void card_reset(engine::World& world) {
  world.insert_resource(Card{});
  if (auto* pictures = world.get_resource<windows::Pictures>()) {
    const bool any = std::ranges::any_of(pictures->entries, [](const windows::Picture& p) { return p.pane == kGearPane; });
    if (any) std::erase_if(world.resource_mut<windows::Pictures>().entries, [](const windows::Picture& p) { return p.pane == kGearPane; });
  }
}

}  // namespace orv::player_info
