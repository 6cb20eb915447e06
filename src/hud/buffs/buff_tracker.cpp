/*
 * Turns network events into records kept per buff type: a clock with a start and an optional
 * duration, a mark for buffs the hero cast, and the bonus amount the server gave. While the world
 * screen is up, track_buffs walks the events in queue order; read_buff_news decodes raw packets
 * for take_buff_news, and skill results on the hero go to take_skill_on_hero. Both paths share the
 * last skill hit, because a result can come before or after the announcement it belongs to.
 */
#include "hud/buffs/buff_tracker.hpp"

#include "canvas/canvas.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "hud/buffs/buff_runs.hpp"
#include "hud/log_target.hpp"
#include "hud_core/buff_clocks.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"

#include <fmt/format.h>

namespace orv::hud {
namespace {

// How long after a clock's start a skill result may still claim that buff as the hero's; at
// exactly 1.0 s it is too late.
constexpr double kOwnCastWindowSecs = 1.0;

// The last skill result that named the hero as its target.
struct LastSkillHit {
  std::uint16_t skill = 0;
  // Unknown until a first hit is seen, so a buff announced before then is not marked as the hero's
  // own.
  Caster caster = Caster::Unknown;
};

std::string duration_for_log(const std::optional<std::uint32_t>& d) {
  return d ? fmt::format("Some({})", *d) : "None";
}

std::optional<std::uint32_t> duration_from_stats(std::uint8_t type, std::uint16_t skill, Caster caster,
                                                 const canvas::Stats& stats) {
  return buff_duration_secs(type, skill, caster, stats.strength, stats.agility, stats.vitality, stats.energy);
}

void log_ours(std::uint8_t type, const canvas::Stats& stats) {
  ORV_LOG(info, kLog, "hud: buff {} is ours, adds {} (energy {})", type, own_buff_amount(type, stats.energy),
          stats.energy);
}

// Borrowed references for one run of track_buffs; it owns none of the books and must not outlive
// that call.
struct BuffBooks {
  BuffClock& clock;
  OwnBuffs& own;
  BuffAmounts& amounts;
  Runs& runs;
  const canvas::Stats& stats;
  double now;
};

// Off drops the type from the clocks, the own set and the amounts; on rewrites all three, so
// nothing lingers from an earlier run of the same buff.
void take_buff_news(BuffBooks& b, const BuffNews& news, const LastSkillHit& last) {
  const std::uint8_t t = news.type;
  if (!news.on) {
    ORV_LOG(info, kLog, "hud: buff {} off at {:.1f}s", t, b.now);
    b.clock.clocks.erase(t);
    b.own.types.erase(t);
    b.amounts.amounts.erase(t);
    return;
  }
  if (news.timed_packet && news.amount != 0) {
    b.amounts.amounts[t] = news.amount;
    ORV_LOG(info, kLog, "hud: buff {} adds {} (server)", t, news.amount);
  } else {
    b.amounts.amounts.erase(t);
  }
  if (last.caster == Caster::Hero && effects::buff_of_skill(last.skill) == t) {
    b.own.types.insert(t);
    log_ours(t, b.stats);
  } else {
    b.own.types.erase(t);
  }
  std::optional<std::uint32_t> duration;
  if (news.timed_packet && news.secs_left != 0) {
    duration = news.secs_left;
    if (is_long_buff(t, true, news.secs_left)) {
      // Has to happen before the clock is overwritten below: contains(t) tells the run book
      // whether the buff was already running.
      const RunMoment at{unix_now_secs().secs, b.now, b.clock.clocks.contains(t), b.stats.name, buff_runs_path()};
      keep_buff_run(b.runs, t, news.secs_left, at);
    }
  } else {
    // With no seconds from the server, the length comes from the last skill hit and the hero's
    // stats. It may stay empty; the clock then has a start but no known length.
    duration = duration_from_stats(t, last.skill, last.caster, b.stats);
  }
  b.clock.clocks[t] = ClockEntry{b.now, duration};
  if (duration) ORV_LOG(info, kLog, "hud: buff {} for {}s at {:.1f}s", t, *duration, b.now);
  else ORV_LOG(info, kLog, "hud: buff {} for unknown time", t);
}

void take_skill_on_hero(BuffBooks& b, const net::SkillUsed& used, LastSkillHit& last) {
  last.skill = used.skill;
  last.caster = used.caster == net::kHeroIndex ? Caster::Hero : Caster::Other;
  if (last.caster != Caster::Hero || (used.skill != 27 && used.skill != 28)) return;
  const std::uint8_t t = used.skill == 27 ? 2 : 1;
  const auto it = b.clock.clocks.find(t);
  if (it == b.clock.clocks.end()) return;
  // A young clock means the announcement came first: with a start at 12.0 s, a result at 12.3 s
  // claims the buff. At 13.5 s it counts as a re-cast, which restarts the clock only if the buff
  // is already the hero's.
  if (b.now - it->second.start < kOwnCastWindowSecs) {
    b.own.types.insert(t);
    log_ours(t, b.stats);
  } else if (b.own.types.contains(t)) {
    const auto duration = duration_from_stats(t, used.skill, Caster::Hero, b.stats);
    it->second = ClockEntry{b.now, duration};
    ORV_LOG(info, kLog, "hud: buff {} re-cast by us, clock restarts at {} for {}s", t, b.now,
            duration_for_log(duration));
  }
}

}  // namespace

std::optional<BuffNews> read_buff_news(std::span<const std::uint8_t> p) {
  if (p.size() < 3 || p[0] != 0xC1) return std::nullopt;
  if (p[2] == 0x07) {
    if (p.size() < 7) return std::nullopt;
    // The index is stored high byte first and its top bit is masked off: bytes 0x81 0x02 give
    // 0x0102, or 258.
    const std::uint16_t index = static_cast<std::uint16_t>(((p[4] & 0x7F) << 8) | p[5]);
    if (index != net::kHeroIndex) return std::nullopt;
    return BuffNews{p[6], p[3] != 0, false, 0, 0};
  }
  if (p[2] == 0x2D) {
    if (p.size() < 17) return std::nullopt;
    const std::uint32_t amount = p[9] | (p[10] << 8);
    // Low byte first, unlike the index above: 2C 01 00 00 gives 300 seconds.
    const std::uint32_t secs = static_cast<std::uint32_t>(p[12]) | (static_cast<std::uint32_t>(p[13]) << 8) |
                               (static_cast<std::uint32_t>(p[14]) << 16) | (static_cast<std::uint32_t>(p[15]) << 24);
    return BuffNews{p[16], p[8] != 1, true, amount, secs};
  }
  return std::nullopt;
}

void track_buffs(engine::World& world) {
  // Kept between frames, so an announcement can be matched with a skill result from an earlier
  // frame.
  LastSkillHit& last = world.local<LastSkillHit>();
  const canvas::Stats stats_default{};
  const canvas::Stats* stats = world.get_resource<canvas::Stats>();
  const auto* time = world.get_resource<engine::Time>();
  BuffBooks books{world.resource_mut<BuffClock>(), world.resource_mut<OwnBuffs>(), world.resource_mut<BuffAmounts>(),
                  world.resource_mut<Runs>(), stats ? *stats : stats_default, time ? time->elapsed_secs_f64 : 0.0};
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* raw = std::get_if<net::Raw>(&event)) {
      if (const auto news = read_buff_news(raw->bytes)) take_buff_news(books, *news, last);
    } else if (const auto* used = std::get_if<net::SkillUsed>(&event); used && used->target == net::kHeroIndex) {
      take_skill_on_hero(books, *used, last);
    }
  }
}

// The run book is left alone here, so recorded long runs outlast a visit to the world screen.
void reset_own_buffs(engine::World& world) {
  world.resource_mut<BuffClock>().clocks.clear();
  world.resource_mut<OwnBuffs>().types.clear();
  world.resource_mut<BuffAmounts>().amounts.clear();
}

void add_buff_clock_systems(engine::App& app) {
  app.init_resource<BuffClock>();
  app.init_resource<OwnBuffs>();
  app.init_resource<BuffAmounts>();
  app.init_resource<Runs>();
  app.add_message<net::NetEvent>();
  app.add_systems(engine::OnEnter(screen::Screen::World), stamp_buff_runs);
  app.add_systems(engine::OnExit(screen::Screen::World), reset_own_buffs);
  app.add_systems(engine::Update, track_buffs).run_if(screen::in_screen(screen::Screen::World));
}

}  // namespace orv::hud
