/*
 * Follows the session's network events in arrival order and keeps the Summon resource in step with
 * them. A raw 0x1F packet can add an entry, with place_summon deciding whether it joins or
 * replaces the list; moves, departures from view and deaths take entries out through drop_summons.
 * Because the order is kept, a summon that appears and dies within one frame ends up absent.
 */
#include "hud/targets/summons.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "hud/log_target.hpp"
#include "hud/packet_bytes.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "monsters/monster_info.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"

#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <variant>

namespace orv::hud {
namespace {

// Reaches to the end of the owner field, bytes 14 to 23. take_summon_record indexes that far
// without checks of its own, so its caller must test this size first.
constexpr std::size_t kSummonRecordMin = 24;

// Debug form of the list for the log lines: [(id, "name"), ...].
std::string summon_list_text(const std::vector<SummonEntry>& list) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i)
    out += fmt::format("{}({}, {:?})", i ? ", " : "", list[i].id, list[i].name);
  return out + "]";
}


// Reads the packet's first record: index from byte 5, kind at 7 and 8 with the high byte first
// (0x01 0x2C is 300), owner name from 14.
void take_summon_record(Summon& summon, std::span<const std::uint8_t> p, std::string_view hero) {
  const std::uint16_t kind = static_cast<std::uint16_t>((p[7] << 8) | p[8]);
  // These two kinds never enter the list, whoever owns them.
  if (kind == 700 || kind == 701) return;
  // The name stops at the first zero or at byte 24, so a name filling all ten bytes needs no
  // terminator.
  std::size_t end = 14;
  while (end < 24 && p[end] != 0) ++end;
  const std::string_view owner(reinterpret_cast<const char*>(p.data() + 14), end - 14);
  if (owner != hero) return;

  SummonEntry entry{packet_be_index(p, 5), std::string(i18n::tr("hud.summon"))};
  // The name is more than a label: place_summon tells the pairing kinds by it, comparing it with
  // the two game texts below.
  if (const auto info = monsters::monster_info(kind); info && !info->name.empty()) entry.name = info->name;
  const std::array<std::string, 2> pairing{item_info::game_text(760), item_info::game_text(761)};
  place_summon(summon.entries, entry, pairing);
  ORV_LOG(info, kLog, "hud: our summon is {} ({}); ours now {}", entry.id, entry.name, summon_list_text(summon.entries));
}

// Removes the entries whose id satisfies gone. They are copied out first because the log line
// names them after the erase; when nothing matches, nothing is logged.
template <class Gone>
void drop_summons(Summon& summon, Gone gone) {
  std::vector<SummonEntry> removed;
  std::erase_if(summon.entries, [&](const SummonEntry& e) {
    if (!gone(e.id)) return false;
    removed.push_back(e);
    return true;
  });
  if (!removed.empty())
    ORV_LOG(info, kLog, "hud: summon {} gone, {} left", summon_list_text(removed), summon_list_text(summon.entries));
}

}  // namespace

// With A and B as the pairing names, [A id 5] plus B id 9 gives [A, B]. A further A id 12 finds
// two entries already there and leaves [A id 12]. The same id or the same name sent again also
// replaces, so the list never holds duplicates.
void place_summon(std::vector<SummonEntry>& list, const SummonEntry& entry, std::span<const std::string> pairing) {
  const auto pairs_kind = [&](std::string_view name) {
    // An empty pairing text matches nothing, so a missing game text cannot make a nameless entry
    // pair.
    return std::ranges::any_of(pairing, [&](const std::string& p) { return !p.empty() && p == name; });
  };
  const bool pairs = pairs_kind(entry.name) &&
                     (list.empty() || (list.size() == 1 && list[0].id != entry.id && list[0].name != entry.name &&
                                       pairs_kind(list[0].name)));
  if (pairs) {
    std::erase_if(list, [&](const SummonEntry& e) { return e.id == entry.id; });
    list.push_back(entry);
  } else {
    list = {entry};
  }
}

void track_own_summons(engine::World& world) {
  const canvas::Stats* stats = world.get_resource<canvas::Stats>();
  const std::string hero = stats ? stats->name : std::string();
  Summon& summon = world.init_resource<Summon>();
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const std::span<const std::uint8_t> p = raw->bytes;
      // The size test comes first because it guards the indexing. An empty hero name is refused,
      // since it would equal an empty owner field and claim a stranger's summon.
      if (p.size() >= kSummonRecordMin && p[0] == 0xC2 && p[3] == 0x1F && p[4] != 0 && !hero.empty())
        take_summon_record(summon, p, hero);
    } else if (const auto* moved = std::get_if<net::Moved>(&event)) {
      // A move that names nobody is the hero's own; when it carries a map, every summon is
      // dropped.
      if (!moved->who && moved->map) drop_summons(summon, [](std::uint16_t) { return true; });
    } else if (const auto* out = std::get_if<net::OutOfView>(&event)) {
      drop_summons(summon, [&](std::uint16_t id) { return std::ranges::find(out->indexes, id) != out->indexes.end(); });
    } else if (const auto* killed = std::get_if<net::Killed>(&event); killed && killed->victim) {
      drop_summons(summon, [&](std::uint16_t id) { return id == *killed->victim; });
    }
  }
}

// Indexes belong to one stay in the world, so none may linger to match another object in the next.
void forget_own_summons(engine::World& world) { world.init_resource<Summon>() = Summon{}; }

void add_summons_systems(engine::App& app) {
  app.init_resource<Summon>();
  app.add_message<net::NetEvent>();
  app.add_systems(engine::Update, track_own_summons).run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), forget_own_summons);
}

}  // namespace orv::hud
