/*
 * Works out which lands the Move list offers. Two built-in tables are filtered by the release
 * group in force, sorted for display and kept per group. set_open_lands stores the front's pairs
 * under one lock, current_release_group turns them into a group, and move_land_list looks that
 * group up under a second lock. The group is worked out before the second lock is taken, so the
 * two are not held together.
 */
#include "menu/move_lands.hpp"

#include "engine/log/log.hpp"
#include "net/server_address.hpp"
#include "shell/content.hpp"
#include "shell/switches.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <mutex>

namespace orv::menu {
namespace {

constexpr const char* kMoveTarget = "orv_client::menu";
constexpr std::uint8_t kLaterTier = 3;

// The values follow MoveLand's field order: Arena costs 2000, is entry 1, asks level 50 and lies
// on map 6. The array size must match the rows, since a missing one would leave a nameless land at
// the end.
const std::array<MoveLand, 31> kFirstLands = {{
    {"Arena", 2000, 1, 50, 6},          {"Quellmira", 2000, 2, 10, 0},      {"Ebrith", 2000, 3, 10, 3},
    {"Hollen", 2000, 4, 20, 2},         {"Hollen2", 2500, 5, 20, 2},        {"Hollen3", 3000, 6, 20, 2},
    {"Hollen4", 3500, 7, 20, 2},        {"Dunmarrow", 3000, 8, 20, 1},      {"Dunmarrow2", 3500, 9, 40, 1},
    {"Dunmarrow3", 4000, 10, 50, 1},    {"Oshkara", 4000, 11, 70, 7},       {"Oshkara2", 4500, 12, 80, 7},
    {"Oshkara3", 5000, 13, 90, 7},      {"Tessmoor", 5000, 14, 50, 4},      {"Tessmoor2", 5500, 15, 50, 4},
    {"Tessmoor3", 6000, 16, 50, 4},     {"Tessmoor4", 6500, 17, 60, 4},     {"Tessmoor5", 7000, 18, 60, 4},
    {"Tessmoor6", 7500, 19, 70, 4},     {"Tessmoor7", 8000, 20, 70, 4},     {"Kalvenn", 8000, 21, 140, 8},
    {"Kalvenn2", 8500, 22, 140, 8},     {"Velisse", 10000, 23, 170, 10},    {"Grenfold", 10000, 24, 150, 30},
    {"Mirrowen", 8500, 25, 150, 33},    {"Mirrowen2", 8500, 27, 150, 33},   {"Vhoskar_ruin1", 300000, 28, 200, 37},
    {"Vhoskar_ruin2", 350000, 29, 220, 37}, {"Vhoskar_Remain", 500000, 30, 300, 38}, {"Ashvale", 4000, 52, 40, 82},
    {"Seravond", 1000000, 53, 80, 83},
}};

const std::array<MoveLand, 8> kLaterLands = {{
    {"Ythrabel", 2000, 31, 10, 51},  {"Ythrabel2", 2500, 32, 10, 51}, {"Ythrabel3", 3000, 43, 10, 51},
    {"Brakmoor", 15000, 33, 400, 56}, {"Sothren", 15000, 34, 280, 57}, {"Vyrne", 15000, 37, 30, 63},
    {"Loamreach", 18000, 44, 200, 79}, {"Sothren2", 15000, 48, 280, 57},
}};

// set_open_lands may run on any thread, so the pairs are read and replaced only under the lock.
struct OpenLands {
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> pairs;
};
OpenLands& open_lands() {
  static OpenLands held;
  return held;
}

struct MoveListCache {
  std::mutex lock;
  // A std::map does not move its nodes when others are added, which the returned spans rely on.
  // "No group" is a key of its own with its own list.
  std::map<std::optional<std::size_t>, std::vector<MoveLand>> built;  // never rebuilt, so spans stay valid
};
MoveListCache& cache() {
  static MoveListCache held;
  return held;
}

}  // namespace

LandTable move_land_table() { return {kFirstLands, kLaterLands}; }

void set_open_lands(std::vector<std::pair<std::string, std::string>> pairs) {
  OpenLands& held = open_lands();
  std::lock_guard guard(held.lock);
  // An unchanged answer stops here, so the log line appears only when the stages differ.
  if (held.pairs == pairs) return;
  std::string shown;
  for (const auto& [kind, stage] : pairs) shown += (shown.empty() ? "" : ", ") + kind + " " + stage;
  ORV_LOG(info, kMoveTarget, "menu: the front's stages: {}", pairs.empty() ? "none (every land open)" : shown);
  held.pairs = std::move(pairs);
}

// The switch's stage wins. Without it the first pair that matches this server's kind decides. A
// result of none turns the filter off in build_move_list.
std::optional<std::size_t> current_release_group() {
  std::optional<std::string> stage = shell::orv_stage();
  if (!stage) {
    const std::optional<net::ServerKind> kind = net::stage_kind(net::world_offset());
    if (!kind) return std::nullopt;
    OpenLands& held = open_lands();
    std::lock_guard guard(held.lock);
    for (const auto& [k, s] : held.pairs)
      if (k == net::report_name(*kind)) {
        stage = s;
        break;
      }
  }
  if (!stage) return std::nullopt;
  return shell::content_releases().index_of(*stage);
}

// Entry 31 has rank 4, between entries 3 and 4. Entry 37 is not in the table and gets 137, behind
// every listed rank because those end at 38.
std::uint32_t move_entry_rank(std::uint16_t entry) {
  // Display order of the known entries; every other entry comes after them in id order.
  static constexpr std::array<std::uint16_t, 39> kOrder = {0,  1,  2,  3,  31, 32, 43, 4,  5,  6,  7,  52, 8,
                                                           9,  10, 11, 12, 13, 53, 14, 15, 16, 17, 18, 19, 20,
                                                           21, 22, 23, 24, 25, 27, 28, 29, 30, 26, 33, 34, 42};
  for (std::size_t i = 0; i < kOrder.size(); ++i)
    if (kOrder[i] == entry) return static_cast<std::uint32_t>(i);
  return entry + 100u;
}

std::vector<MoveLand> build_move_list(std::optional<std::size_t> group, bool later_tier, const LandTable& table,
                                      const shell::ContentReleases& releases) {
  std::vector<MoveLand> rows;
  // A land with a known release is kept once the group has reached it. A land the releases don't
  // name shows only in the last group: with five tags, group 4 keeps it and group 3 drops it.
  const auto keep = [&](const MoveLand& land) {
    if (!group) return true;
    if (auto opens = releases.release_of(land.name)) return *opens <= *group;
    return *group + 1 == releases.tags.size();
  };
  // Without the later tier the first table passes whole, whatever the group.
  for (const MoveLand& land : table.first)
    if (!later_tier || keep(land)) rows.push_back(land);
  if (later_tier)
    for (const MoveLand& land : table.later)
      if (keep(land)) rows.push_back(land);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const MoveLand& a, const MoveLand& b) { return move_entry_rank(a.entry) < move_entry_rank(b.entry); });
  return rows;
}

std::span<const MoveLand> move_land_list() {
  const std::optional<std::size_t> group = current_release_group();
  MoveListCache& held = cache();
  // Held through the build, so two threads cannot both build the list of one group.
  std::lock_guard guard(held.lock);
  if (auto found = held.built.find(group); found != held.built.end()) return found->second;
  const shell::ContentReleases& releases = shell::content_releases();
  // The tier is asked only when a group's list is first built; a later change of it does not reach
  // a list already kept.
  std::vector<MoveLand> rows = build_move_list(group, shell::content_enabled(kLaterTier), move_land_table(), releases);
  ORV_LOG(info, kMoveTarget, "menu: Move list at world {}: {} rows", group ? releases.tags[*group] : "all", rows.size());
  return held.built.emplace(group, std::move(rows)).first->second;
}

std::uint16_t warp_level(std::uint16_t min_level, std::uint32_t class_code) {
  // Multiplies before dividing, and the division rounds down: level 50 becomes 33 and level 10
  // becomes 6.
  if ((class_code == 4 || class_code == 5) && min_level != 400) return static_cast<std::uint16_t>(min_level * 2u / 3u);
  return min_level;
}

}  // namespace orv::menu
