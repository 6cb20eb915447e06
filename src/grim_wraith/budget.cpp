// The cast watch (the server's confirmation opens the budget) and the scans turned into hit
// packets within it.
#include "actors/actor.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "grim_wraith/grim_wraith.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "settings/trust_switches.hpp"
#include "siege_war/spirit_scan.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orv::grim_wraith {
namespace {

constexpr const char* kLog = "orv_client::grim_wraith";
// In world units, at 100 to a tile, so one and a half tiles around the scan point.
constexpr float kReach = 150.0f;
constexpr std::size_t kMaxTargets = 5;

struct Candidate {
  std::uint16_t id;
  glm::vec2 at;
};

// Monsters that may be hit: plain monsters (NPCs are monster-kind actors too), alive, not a
// summon.
std::vector<Candidate> candidates(engine::World& world) {
  std::vector<Candidate> out;
  for (auto [e, actor, place] : world.query<const actors::Actor, const engine::Transform>())
    if (actors::is_plain_monster(actor) && !actor.dying && !actor.owner)
      out.push_back({actor.index, {place.translation.x, place.translation.y}});
  // report_scans takes the first targets within reach, so sorting makes the lowest ids win when
  // more than five are near, whatever order the query gives.
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.id < b.id; });
  return out;
}

std::optional<std::uint8_t> switch_value() { return uncapped_switch(settings::trust_switches_built()); }

// Clamping comes before the cast because a float outside the byte's range has no defined
// conversion. 12345 units give tile 123, and negative positions give 0.
std::uint8_t tile(float units) { return static_cast<std::uint8_t>(std::clamp(units / 100.0f, 0.0f, 255.0f)); }

}  // namespace

// Accepts an optional plus sign and one to three digits up to 255: "+7" and "007" give 7, while
// "", "-1", "2x" and "256" give nothing. The length is checked after the sign is removed, so
// "+255" passes, and it also keeps the sum from overflowing.
std::optional<std::uint8_t> uncapped_value(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 3) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

// The environment is read only if the trust switch is taken. Nothing comes back for a refused,
// unset or unreadable switch alike, and report_scans then keeps to the budget.
std::optional<std::uint8_t> uncapped_switch(bool trust_switches_built) {
  if (!settings::trust_switch_taken("ORV_WRAITH_UNCAPPED", trust_switches_built)) return std::nullopt;
  if (const char* v = std::getenv("ORV_WRAITH_UNCAPPED")) return uncapped_value(v);
  return std::nullopt;
}

std::vector<std::uint8_t> hit_packet(glm::vec2 point, const std::vector<std::uint16_t>& targets) {
  // The second byte is the whole length, 9 plus 3 for each target: two targets make 15. As a
  // single byte it has room for 82 targets; report_scans passes at most five.
  std::vector<std::uint8_t> p{0xC3, static_cast<std::uint8_t>(9 + 3 * targets.size()), 0xDB, 0x00, kSkill,
                              tile(point.x), tile(point.y), 0x00, static_cast<std::uint8_t>(targets.size())};
  // Ids go out with the high byte first, so 0x0123 becomes 01 23 00.
  for (std::uint16_t id : targets) p.insert(p.end(), {static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id), 0x00});
  return p;
}

void watch_casts(engine::World& world) {
  std::size_t confirmed = 0;
  // Only confirmations of this skill cast by the hero count; casts by others leave the budget
  // alone.
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (const auto* used = std::get_if<net::SkillUsed>(&e); used != nullptr && used->skill == kSkill && used->caster == actors::kHeroIndex)
      ++confirmed;
  if (confirmed == 0) return;
  std::optional<glm::vec2> hero;
  for (auto [e, p, place] : world.query<const player::Player, const engine::Transform>()) hero = glm::vec2(place.translation);
  std::vector<std::string> near;
  // The nearby monsters, up to 8 tiles away, are gathered for the log line only. Without a hero
  // the list is empty and the budget still opens.
  if (hero)
    for (const Candidate& c : candidates(world))
      if (const float d = glm::distance(c.at, *hero) / 100.0f; d <= 8.0f) near.push_back(fmt::format("{}@{:.1f}", c.id, d));
  // Every confirmation is a cast of its own, also two in one frame.
  Budget& b = world.resource_mut<Budget>();
  // Each pass starts the budget afresh, so allowances do not add up: two confirmations in one
  // frame raise casts by two but leave one full budget.
  for (std::size_t i = 0; i < confirmed; ++i) {
    b.cast_at = world.resource<engine::Time>().elapsed_secs;
    b.packets = 0;
    ++b.casts;
    ORV_LOG(info, kLog, "grim wraith: cast {} round us: {}", b.casts, fmt::join(near, " "));
  }
}

void report_scans(engine::World& world) {
  std::vector<siege_war::SpiritScan> scans;
  for (const siege_war::SpiritScan& s : world.read<siege_war::SpiritScan>()) scans.push_back(s);
  std::optional<engine::Entity> hero;
  glm::vec2 hero_at{0.0f};
  std::size_t heroes = 0;
  for (auto [e, p, place] : world.query<const player::Player, const engine::Transform>()) {
    hero = e;
    hero_at = glm::vec2(place.translation);
    ++heroes;
  }
  // A scan is matched to the hero by its owner, which needs exactly one player entity; with none
  // or several, nothing is sent.
  if (heroes != 1 || scans.empty()) return;
  Budget& b = world.resource_mut<Budget>();
  const float now = world.resource<engine::Time>().elapsed_secs;
  const auto* server = world.get_resource<net::Server>();
  const std::vector<Candidate> all = candidates(world);
  for (const siege_war::SpiritScan& s : scans) {
    if (s.owner != *hero) continue;
    const glm::vec2 point(s.point);
    std::vector<std::uint16_t> targets;
    // Reach is measured from the scan's point, not from the hero; the hero's distance is used only
    // in the log.
    for (const Candidate& c : all)
      if (targets.size() < kMaxTargets && glm::distance(c.at, point) <= kReach) targets.push_back(c.id);
    // A scan that finds nobody uses up none of the budget.
    if (targets.empty()) continue;
    const float d = glm::distance(hero_at, point) / 100.0f;
    // cast_at is empty until the first confirmation, so no scan is within budget before it. After
    // that a scan must fall inside the time window and find packets left.
    const bool allowed = b.cast_at && now - *b.cast_at <= kWindowSecs && b.packets < kPacketsPerCast;
    const std::optional<std::uint8_t> u = switch_value();
    // A switch value other than 0 passes both limits; 0 or no value leaves the budget in force.
    if (!(u && *u != 0) && !allowed) {
      ORV_LOG(info, kLog, "grim wraith: scan {:.1f} tiles out finds [{}], not sent (cast {}, {} packets this cast)", d,
              fmt::join(targets, ", "), b.casts, b.packets);
      continue;
    }
    // Values from 2 up also set how many packets one scan sends: 3 sends three, while 1, 0 or no
    // value sends one.
    const int count = u && *u >= 2 ? *u : 1;
    for (int k = 0; k < count; ++k) {
      // Every packet is counted, also without a server or with the switch on, so the logged number
      // can go beyond kPacketsPerCast.
      ++b.packets;
      if (server != nullptr) net::send_packet(*server, hit_packet(point, targets));
      ORV_LOG(info, kLog, "grim wraith: hit [{}] from {:.1f} tiles out (cast {}, packet {} of {})", fmt::join(targets, ", "),
              d, b.casts, b.packets, kPacketsPerCast);
    }
  }
}

}  // namespace orv::grim_wraith
