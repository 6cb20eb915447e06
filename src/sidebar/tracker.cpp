/*
 * Counts experience, kills, damage and pelk from the frame's events into one Tracker and derives
 * the session's rates from it. account_tracker copies the events out, then feeds them to the note
 * functions, all with the same clock time. Damage is kept twice: as a total over summed fight
 * stretches for the average, and in a ring of whole seconds for the current rate. A session must
 * begin with reset_tracker, which sets the start that session_secs measures from; the hourly rates
 * take that number of seconds.
 */
#include "sidebar/tracker.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "hud/hud_types.hpp"
#include "net/events.hpp"
#include "sidebar/log_target.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace orv::sidebar {
namespace {

constexpr double kStretchGap = 5.0;  // a hit later than this after the last one starts a new stretch
constexpr double kWindow = 10.0;     // dps-now looks back this far

// min(now, last + 1), or now when last + 1 is not a number.
double tracker_fight_end(double last, double now) {
  // A fight lasts up to one second past its last hit. With a hit at 20, the end is 20.4 at time
  // 20.4 and stays 21 from then on.
  const double e = last + 1.0;
  return std::isnan(e) ? now : std::min(now, e);
}

std::int64_t tracker_floor_i64(double v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(v);
  // The limit is 2^63, one above the largest int64, so values must be caught here before the cast,
  // which is undefined out of range.
  if (f >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (f <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(f);
}

std::string tracker_rate_text(std::optional<std::uint64_t> v) {
  return v ? fmt::format("Some({})", *v) : std::string("None");
}

}  // namespace

std::uint64_t saturating_round(double v) {
  if (std::isnan(v) || v <= 0.0) return 0;
  const double r = std::round(v);
  // As a double this constant is 2^64, so the comparison stops all values the cast could not hold.
  if (r >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(r);
}

void reset_tracker(Tracker& t, double now) {
  t = Tracker{};
  t.start = now;
}

bool note_experience(Tracker& t, std::uint32_t amount) {
  if (amount == 0) return false;
  t.gained += amount;
  t.kills += 1;
  return true;
}

// Hits at most 5 seconds apart form one stretch. After hits at 10 and 12, one at 20 closes the
// stretch at 13, adds 3 to the fought time and starts a new stretch at 20. The last hit is updated
// at the end because the gap test needs the previous one.
void note_hit(Tracker& t, std::uint32_t damage, double now) {
  if (!t.last_hit) {
    t.fight_start = now;
  } else if (now - *t.last_hit > kStretchGap) {
    const double end = tracker_fight_end(*t.last_hit, now);
    t.fought += std::max(end - t.fight_start, 1.0);
    t.fight_start = now;
  }
  t.damage += damage;
  const std::uint64_t s = std::isnan(now) || now <= 0.0 ? 0 : static_cast<std::uint64_t>(std::floor(now));
  // Second 35 lands in slot 3 and replaces second 19 there. Sixteen slots outlast the ten-second
  // window, so a replaced second is already out of it.
  DamageSecond& bucket = t.secs[s % 16];
  if (bucket.second == s) bucket.damage += damage;
  else bucket = {s, damage};
  t.last_hit = now;
}

std::optional<std::uint64_t> dps_now(const Tracker& t, double now) {
  if (!t.last_hit) return std::nullopt;
  const double end = tracker_fight_end(*t.last_hit, now);
  const double begin = std::isnan(t.fight_start) ? end - kWindow : std::max(end - kWindow, t.fight_start);
  // When the window cuts into the stretch, its partial first second is skipped: from 10.5 to 20.5
  // the seconds 11 to 20 count, ten in all. When the window begins with the stretch, that first
  // second is included, or the opening hits would be lost.
  const std::int64_t first = begin > t.fight_start ? tracker_floor_i64(begin) + 1 : tracker_floor_i64(begin);
  const std::int64_t last = tracker_floor_i64(end);
  std::uint64_t sum = 0;
  for (const DamageSecond& b : t.secs) {
    const auto s = static_cast<std::int64_t>(std::min<std::uint64_t>(b.second, std::numeric_limits<std::int64_t>::max()));
    if (s >= first && s <= last) sum += b.damage;
  }
  // Dividing by at least one second keeps the first hit from dividing by zero.
  return saturating_round(static_cast<double>(sum) / std::max(end - begin, 1.0));
}

std::optional<std::uint64_t> dps_average(const Tracker& t, double now) {
  if (!t.last_hit) return std::nullopt;
  // The current stretch counts for at least a second, plus the finished ones. With 600 damage, 3
  // seconds fought and a lone hit since, the span settles at 4 and the average at 150.
  const double span = std::max(tracker_fight_end(*t.last_hit, now) - t.fight_start, 1.0) + t.fought;
  return saturating_round(static_cast<double>(t.damage) / span);
}

std::uint64_t session_secs(const Tracker& t, double now) {
  const double d = now - t.start;
  // Written as a negation so that NaN gives 0 too.
  if (!(d > 0.0)) return 0;
  if (d >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(d);
}

std::uint64_t exp_per_hour(const Tracker& t, std::uint64_t secs) {
  if (secs < 60) return 0;
  // 5000 experience in 120 seconds gives 150000 per hour.
  return saturating_round(static_cast<double>(t.gained) * 3600.0 / static_cast<double>(secs));
}

std::optional<std::uint64_t> pelk_per_hour(const Tracker& t, std::uint64_t secs) {
  if (secs < 60) return std::nullopt;
  return saturating_round(static_cast<double>(t.pelk) * 3600.0 / static_cast<double>(secs));
}

void account_tracker(engine::World& world) {
  const double now = world.resource<engine::Time>().elapsed_secs_f64;
  struct Counted {
    bool is_hit;
    std::uint32_t amount;
  };
  std::vector<Counted> counted;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* gain = std::get_if<net::ExpGained>(&event)) counted.push_back({false, gain->amount});
    else if (const auto* hit = std::get_if<net::Hit>(&event); hit && hit->target) counted.push_back({true, hit->damage});
  }
  std::vector<std::uint32_t> looted;
  for (const hud::Looted& l : world.read<hud::Looted>()) looted.push_back(l.amount);
  // Frames with nothing to count leave the Tracker untouched.
  if (counted.empty() && looted.empty()) return;

  Tracker& t = world.resource_mut<Tracker>();
  for (const Counted& c : counted) {
    if (!c.is_hit) {
      if (note_experience(t, c.amount))
        ORV_LOG(info, kLog, "sidebar: xp +{}, session {} in {} kills", c.amount, t.gained, t.kills);
    } else {
      note_hit(t, c.amount, now);
      ORV_LOG(info, kLog, "sidebar: damage +{}, session {}, dps {}, avg {}", c.amount, t.damage,
              tracker_rate_text(dps_now(t, now)), tracker_rate_text(dps_average(t, now)));
    }
  }
  for (std::uint32_t p : looted) {
    t.pelk += p;
    ORV_LOG(info, kLog, "sidebar: pelk +{}, session {}", p, t.pelk);
  }
}

void tracker_reset_button(engine::World& world) {
  bool pressed = false;
  for (auto [e, interaction] :
       world.query<const engine::Interaction>(engine::With<ResetButton>{}, engine::Changed<engine::Interaction>{}))
    pressed = pressed || interaction == engine::Interaction::Pressed;
  if (!pressed) return;
  reset_tracker(world.resource_mut<Tracker>(), world.resource<engine::Time>().elapsed_secs_f64);
  ORV_LOG(info, kLog, "sidebar: Hunting Tracker reset");
}

void start_tracker_session(engine::World& world) {
  reset_tracker(world.resource_mut<Tracker>(), world.resource<engine::Time>().elapsed_secs_f64);
}

}  // namespace orv::sidebar
