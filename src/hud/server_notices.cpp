/*
 * Folds the session's events into canvas::Stats and posts chat notices along the way.
 * show_server_notices builds a NoticeFrame of shared references, brings the pick-up requests and
 * the hero's tile up to date, then passes each event to apply_event. A rise in pelk and an item
 * leaving the ground arrive as separate events in either order, so LootWatch holds whichever came
 * first until the other turns up or its time runs out. A matched pair becomes a Looted message and
 * a notice.
 */
#include "hud/server_notices.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "hud/hud_types.hpp"
#include "hud/log_target.hpp"
#include "hud/packet_bytes.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "items/item_wire.hpp"
#include "net/events.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/pick_up_list.hpp"
#include "trade_core/state.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <variant>

namespace orv::hud {
namespace {

constexpr engine::Color kNoticeBlue = engine::Color::linear_rgba(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f);
constexpr engine::Color kNoticeRed = engine::Color::linear_rgba(1.0f, 30.0f / 255.0f, 0.0f, 1.0f);
constexpr std::uint16_t kNoEnteredNoticeMap = 74;
constexpr std::uint32_t kStatCap = 65535;

// What one run of the notices works with besides the event itself.
struct NoticeFrame {
  // References into the world, valid for one run of show_server_notices; what must outlive the
  // frame belongs in LootWatch.
  engine::World& world;
  canvas::Stats& stats;
  LootWatch& watch;
  chat::ChatLog* log;
  float now = 0.0f;
  bool party_share = false;
  std::optional<player::Tile> hero_tile;
  std::string after_loot;  // game text 918, the word after a looted thing's name
};

// Does nothing for an empty text, and drops the notice when the world has no ChatLog.
void notify(NoticeFrame& f, std::string text, engine::Color colour) {
  if (text.empty()) return;
  if (f.log != nullptr) chat::post_notice(*f.log, std::move(text), colour);
}

// The Looted message goes out even when there is no chat log to show the notice in.
void report_looted_pelk(NoticeFrame& f, std::uint32_t amount) {
  ORV_LOG(info, kLog, "hud: picked up {} pelk", amount);
  f.world.write(Looted{amount});
  notify(f, std::to_string(amount) + " " + item_info::game_text(224) + " " + f.after_loot, kNoticeBlue);
}

// An entry exactly kLootMatchSecs old is already dropped: a time of 10.0 still matches at 11.9 but
// not at 12.0.
void expire_loot_watch(LootWatch& w, float now) {
  std::erase_if(w.vanish_times, [now](float t) { return now - t >= kLootMatchSecs; });
  std::erase_if(w.pending_rises, [now](const auto& r) { return now - r.second >= kLootMatchSecs; });
}

// Takes an item as looted by the hero when its drop was seen, its pick-up was requested and it lay
// within reach. The ground and request entries are used up on the way, so one request cannot
// explain two vanished items.
void note_items_gone(NoticeFrame& f, const net::GroundGone& gone) {
  LootWatch& w = f.watch;
  for (const std::uint16_t index : gone.indexes) {
    const auto at = w.ground.find(index);
    if (at == w.ground.end()) continue;
    const auto tile = at->second;
    w.ground.erase(at);
    const auto asked = std::find(w.requested.begin(), w.requested.end(), index);
    if (asked == w.requested.end()) continue;
    w.requested.erase(asked);
    if (!f.hero_tile) continue;
    // The larger of the two axis distances: with the hero at (100, 100), an item at (109, 95)
    // gives 9 and counts, while one at (110, 100) gives 10 and does not.
    const std::int32_t reach =
        std::max(std::abs(tile.first - f.hero_tile->first), std::abs(tile.second - f.hero_tile->second));
    if (reach > kLootReach) continue;
    // The money event came first, so the oldest waiting rise is paired with this item. Otherwise
    // the time is kept for take_pelk to pair with a later rise.
    if (!w.pending_rises.empty()) {
      const std::uint32_t amount = w.pending_rises.front().first;
      w.pending_rises.pop_front();
      report_looted_pelk(f, amount);
    } else {
      w.vanish_times.push_back(f.now);
    }
  }
}

// `total` is the new balance, not a change: going from 500 to 620 is a rise of 120. A balance that
// falls or stays equal is stored without any matching.
void take_pelk(NoticeFrame& f, std::uint32_t total) {
  LootWatch& w = f.watch;
  if (total > f.stats.pelk) {
    const std::uint32_t rise = total - f.stats.pelk;
    // While the party shares pelk, a rise needs no vanished item, as another member may have
    // picked it up. If one is waiting, the next branch uses it up so that it cannot explain a
    // later rise as well.
    if (f.party_share && w.vanish_times.empty()) {
      report_looted_pelk(f, rise);
    } else if (!w.vanish_times.empty()) {
      w.vanish_times.pop_front();
      report_looted_pelk(f, rise);
    } else {
      w.pending_rises.emplace_back(rise, f.now);
    }
    ORV_LOG(info, kLog, "hud: money +{}", rise);
  }
  // Stored last, because the rise above is measured against the old balance.
  f.stats.pelk = total;
}

// The status line without every leading "offline: ".
std::string offline_reason(std::string_view text) {
  // A loop, since the prefix may be repeated: "offline: offline: timed out" becomes "timed out".
  constexpr std::string_view kPrefix = "offline: ";
  while (text.starts_with(kPrefix)) text.remove_prefix(kPrefix.size());
  return std::string(text);
}

// Clamps before narrowing; a plain cast would wrap 70000 round to 4464.
std::uint16_t capped_stat(std::uint32_t value) { return static_cast<std::uint16_t>(std::min(value, kStatCap)); }

// Shield numbers and the base stats from the raw packet copies.
void take_raw_numbers(canvas::Stats& stats, std::span<const std::uint8_t> p) {
  // The packet readers do not check bounds, so each branch tests a length that covers its last
  // read: the value at offset 56 takes bytes 56 to 59, hence n >= 60.
  const std::size_t n = p.size();
  if (n < 3) return;
  const std::uint32_t sd = stats.sd, max_sd = stats.max_sd;
  const bool c1 = p[0] == 0xC1, c1_or_c3 = c1 || p[0] == 0xC3;
  const std::uint8_t code = p[2];
  // A three-byte packet has no sub-code; -1 matches none of the branches that test one.
  const int sub = n >= 4 ? p[3] : -1;
  if (c1_or_c3 && code == 0xF3 && sub == 0x03 && n >= 60) {
    stats.sd = packet_le32(p, 52);
    stats.max_sd = packet_le32(p, 56);
  } else if (c1_or_c3 && code == 0xF3 && sub == 0x04 && n >= 20) {
    stats.sd = packet_le32(p, 16);
  } else if (c1_or_c3 && code == 0xF3 && sub == 0x05 && n >= 20) {
    stats.max_sd = packet_le32(p, 16);
  } else if (c1_or_c3 && code == 0x26 && sub == 0xFE && n >= 20) {
    stats.max_sd = packet_le32(p, 8);
  } else if (c1_or_c3 && code == 0x26 && sub == 0xFF && n >= 24) {
    stats.sd = packet_le32(p, 8);
  } else if (c1 && code == 0x11 && n >= 16) {
    // The index is compared without its top bit. Losses stop at zero: 30 lost from 20 leaves 0
    // instead of wrapping round.
    if (packet_le_index(p, 4) == net::kHeroIndex) {
      const std::uint32_t lost = packet_le32(p, 12);
      stats.sd = stats.sd > lost ? stats.sd - lost : 0;
    }
  } else if (c1 && code == 0xF3 && sub == 0x32 && n >= 24) {
    std::array<std::uint16_t, 5> base{};
    // Five 32-bit values at offsets 4, 8, 12, 16 and 20, so the last byte read is 23.
    for (std::size_t i = 0; i < base.size(); ++i) base[i] = capped_stat(packet_le32(p, 4 + 4 * i));
    stats.strength = base[0], stats.agility = base[1], stats.vitality = base[2], stats.energy = base[3];
    stats.command = base[4];
    ORV_LOG(info, kLog, "hud: base stats now [{}]", fmt::join(base, ", "));
  }
  if (stats.sd != sd || stats.max_sd != max_sd) ORV_LOG(info, kLog, "hud: sd {}/{}", stats.sd, stats.max_sd);
}

// Points into `s`, so writing through the result changes Stats directly. Null for an index above
// 4, which callers must check.
std::uint16_t* base_stat(canvas::Stats& s, std::uint8_t index) {
  switch (index) {
    case 0: return &s.strength;
    case 1: return &s.agility;
    case 2: return &s.vitality;
    case 3: return &s.energy;
    case 4: return &s.command;
    default: return nullptr;
  }
}

// An event holds one alternative, so at most one branch runs; kinds without a branch are ignored.
void apply_event(NoticeFrame& f, const net::NetEvent& event) {
  canvas::Stats& s = f.stats;
  if (const auto* status = std::get_if<net::Status>(&event)) {
    if (status->text.size() >= 7 && std::string_view(status->text).starts_with("offline")) {
      notify(f, i18n::fill_placeholders(i18n::tr("hud.disconnected_from_the_server_s"), {{"s", offline_reason(status->text)}}),
             kNoticeRed);
    }
  } else if (const auto* entered = std::get_if<net::EnteredWorld>(&event)) {
    s.name = entered->name;
    s.level = static_cast<std::uint16_t>(entered->level);
    s.experience = entered->experience;
    s.class_code = entered->class_code;
    // Set directly and not through take_pelk, so the balance on entering is not taken for a rise.
    s.pelk = entered->money;
    notify(f, i18n::fill_placeholders(i18n::tr("hud.welcome_to_orv_name"), {{"name", entered->name}}), kNoticeBlue);
    notify(f, std::string(i18n::tr("hud.v_items_c_stats_add")), kNoticeBlue);
    notify(f, std::string(i18n::tr("hud.1_0_pick_a_skill")), kNoticeBlue);
  } else if (const auto* killed = std::get_if<net::Killed>(&event)) {
    // A Killed event without a victim stands for the hero; deaths of others post nothing here.
    if (!killed->victim) notify(f, std::string(i18n::tr("hud.you_died")), kNoticeRed);
  } else if (const auto* vitals = std::get_if<net::Vitals>(&event)) {
    s.life = vitals->life;
    s.mana = vitals->mana;
  } else if (const auto* most = std::get_if<net::VitalsMax>(&event)) {
    s.max_life = most->life;
    s.max_mana = most->mana;
  } else if (const auto* speeds = std::get_if<net::Speeds>(&event)) {
    if (speeds->attack != s.attack_speed || speeds->magic != s.magic_speed)
      ORV_LOG(info, kLog, "hud: speeds attack {} magic {}", speeds->attack, speeds->magic);
    s.attack_speed = speeds->attack;
    s.magic_speed = speeds->magic;
  } else if (const auto* gauge = std::get_if<net::Gauge>(&event)) {
    // A current value of 0xFFFFFFFF leaves the shown one as it is, and a missing maximum does the
    // same for max_ag.
    if (gauge->current != 0xFFFFFFFFu) s.ag = gauge->current;
    if (gauge->max) s.max_ag = *gauge->max;
  } else if (const auto* gain = std::get_if<net::ExpGained>(&event)) {
    if (gain->amount != 0) s.experience += gain->amount;
    ORV_LOG(info, kLog, "experience +{}", gain->amount);
    notify(f, item_info::game_text_fmt(486, {gain->amount}), kNoticeBlue);
  } else if (const auto* total = std::get_if<net::Experience>(&event)) {
    ORV_LOG(info, kLog, "hud: experience {} -> {} on respawn", s.experience, total->total);
    s.experience = total->total;
  } else if (const auto* up = std::get_if<net::LevelUp>(&event)) {
    s.level = up->level;
    s.free_points = up->points;
  } else if (const auto* looted = std::get_if<net::ItemAdded>(&event)) {
    const std::optional<items::Item> item = items::parse_item(looted->bytes);
    // An item whose bytes cannot be parsed still gets a notice, under a general name.
    const std::string name = item ? items::item_display_name(*item).text : std::string("an item");
    notify(f, name + " " + f.after_loot, kNoticeBlue);
  } else if (const auto* base = std::get_if<net::HeroStats>(&event)) {
    s.strength = base->stats[0], s.agility = base->stats[1], s.vitality = base->stats[2];
    s.energy = base->stats[3], s.command = base->stats[4];
    s.free_points = base->points;
    ORV_LOG(info, kLog, "class {} stats {}/{}/{}/{}/{}, {} points", s.class_code, s.strength, s.agility, s.vitality,
            s.energy, s.command, s.free_points);
  } else if (const auto* added = std::get_if<net::StatAdded>(&event)) {
    // Added in 32 bits and then capped: 65530 plus 10 gives 65535. The free points likewise stop
    // at zero.
    if (std::uint16_t* stat = base_stat(s, added->stat)) *stat = capped_stat(std::uint32_t{*stat} + added->amount);
    s.free_points = s.free_points > added->amount ? static_cast<std::uint16_t>(s.free_points - added->amount) : 0;
  } else if (const auto* money = std::get_if<net::Money>(&event)) {
    take_pelk(f, money->amount);
  } else if (const auto* drop = std::get_if<net::GroundDrop>(&event)) {
    // Overwrites any earlier tile, so a reused index refers to the latest drop.
    f.watch.ground[drop->index] = {drop->x, drop->y};
  } else if (const auto* gone = std::get_if<net::GroundGone>(&event)) {
    note_items_gone(f, *gone);
  } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
    take_raw_numbers(s, raw->bytes);
  }
}

bool money_window_open(const engine::World& world) {
  if (const auto* open = world.get_resource<windows::Open>(); open && (open->side || open->talk)) return true;
  const auto* store = world.get_resource<trade::Store>();
  return store != nullptr && store->open;
}

// True for a party of at least two with sharing on, once more than kLootMatchSecs have passed
// since a money window was open. The pause keeps trade and shop income from being reported as
// shared loot.
bool party_shares_pelk(const engine::World& world, float now, float money_window_seen) {
  const auto* party = world.get_resource<party::Party>();
  const auto* rules = world.get_resource<party::Rules>();
  return party && rules && party->members.size() > 1 && rules->pelk_shared && now - money_window_seen > kLootMatchSecs;
}

}  // namespace

void show_server_notices(engine::World& world) {
  canvas::Stats& stats = world.init_resource<canvas::Stats>();
  LootWatch& watch = world.local<LootWatch>();
  const float now = world.get_resource<engine::Time>() ? world.resource<engine::Time>().elapsed_secs : 0.0f;

  // Must come before party_shares_pelk: with a window open, the time since it was seen is then 0
  // and sharing counts as off.
  if (money_window_open(world)) watch.money_window_seen = now;
  NoticeFrame f{world, stats, watch, world.get_resource_mut<chat::ChatLog>(), now};
  f.party_share = party_shares_pelk(world, now, watch.money_window_seen);
  f.after_loot = item_info::game_text(918);

  bool switched = false;
  // Reads all the switches but keeps one flag, so several in a frame post one notice, for the
  // current map.
  for ([[maybe_unused]] const orv::world::MapSwitched& m : world.read<orv::world::MapSwitched>()) switched = true;
  if (switched) {
    if (const auto* map = world.get_resource<orv::world::TerrainMap>(); map && map->record.map != kNoEnteredNoticeMap)
      notify(f, i18n::fill_placeholders(i18n::tr("hud.you_have_entered_name"), {{"name", map->record.display_name}}),
             kNoticeBlue);
  }

  // Taken over before the events are read, so an item that vanishes in the same frame as its
  // request is still matched.
  for (const std::uint16_t index : player::take_pick_up_requests()) watch.requested.push_back(index);
  while (watch.requested.size() > kRequestedKept) watch.requested.pop_front();

  // Without a player entity the tile stays empty, and note_items_gone then counts no item as
  // picked up.
  for (const auto [e, hero] : world.query<const player::Player>()) f.hero_tile = hero.tile;

  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    // Old entries go before each event is applied, so a stale vanish time or rise cannot be paired
    // with it.
    expire_loot_watch(watch, now);
    apply_event(f, event);
  }
}

void add_server_notices_systems(engine::App& app) {
  app.init_resource<canvas::Stats>();
  app.add_message<net::NetEvent>();
  app.add_message<orv::world::MapSwitched>();
  app.add_message<Looted>();
  app.add_systems(engine::PreUpdate, show_server_notices);
}

}  // namespace orv::hud
