#pragma once
// The automatic helper's records: the player's settings (Setup), the run state while it plays the
// hero (Helper), the raven order it holds (RavenHold) and the start/stop request (Play). The
// helper's systems live in helper; the skills, the player, the founder's pet and the settings
// window read these.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orv::helper {

inline constexpr const char* kLog = "orv_client::helper";

using Tile = std::pair<std::int32_t, std::int32_t>;  // map grid x, y

// A pick rule by item class: 0 weapons, 1 armour and shields, 2 wings, 3 rings and pendants.
struct GearRow {
  std::uint8_t on = 0;
  std::uint8_t skill = 0;   // the item must carry the skill option
  std::uint8_t luck = 0;    // the item must carry luck
  std::uint8_t option = 0;  // the item must carry an option
  std::uint8_t least = 0;   // the least item level, 0..15
  friend bool operator==(const GearRow&, const GearRow&) = default;
};

// The player's helper settings. Three-entry skill arrays: 0 the basic skill, 1 and 2 the
// activation skills (entry 0 of the activation arrays is never used).
struct Setup {
  std::vector<std::string> names;  // named items; at most 12 travel to the server
  std::array<GearRow, 4> gear_rows{};
  std::uint16_t home_after_secs = 10;
  std::array<std::uint16_t, 3> skills{0, 0, 0};
  std::array<std::uint16_t, 3> act_delay_secs{0, 10, 5};
  std::array<std::uint16_t, 3> buffs{0, 0, 0};
  std::uint16_t recast_every_secs = 30;
  std::array<std::uint16_t, 3> party_buffs{0, 0, 0};
  std::uint16_t summon_skill = 0;
  bool home = true;
  bool roam = false;
  bool use_potion = true;
  bool heal_self = true;
  std::array<bool, 3> act_delay_on{};
  std::array<bool, 3> act_cond_on{};
  std::array<std::uint8_t, 3> act_cond_kind{};  // 0 a monster is in hunting range, 1 one attacks the hero
  bool combo = false;
  bool swing_when_dry = true;
  std::uint8_t recast_before_out = 1;
  bool spare_flag = false;
  bool heal_party = false;
  bool party_buff = false;
  std::uint8_t party_ee = 0;
  bool repair = false;
  bool pick_all = false;
  bool pick_jewels = true;
  bool pick_ancient = true;
  bool pick_pelk = true;
  bool pick_excellent = true;
  bool pick_named = false;
  bool buff_summon = true;
  bool auto_summon = false;
  bool follow = false;
  bool gather = false;
  bool raven = false;
  std::uint8_t hunt_range = 6;
  std::uint8_t roam_size = 2;
  std::uint8_t heal_potion_at = 4;
  std::uint8_t mana_potion_at = 3;
  std::uint8_t heal_self_at = 6;
  std::array<std::uint8_t, 3> act_cond_count{};  // 0..3 stand for 2..5 monsters
  std::uint8_t heal_party_at = 6;
  std::uint8_t pick_range = 8;
  std::uint8_t stack = 5;
  std::uint8_t raven_order = 0;
  // Bookkeeping, never sent. (A new setting above joins merge_change, held_change.cpp.)
  std::uint32_t price = 0;    // the helper price in percent as last worked out
  bool from_server = false;   // the settings are known (the server's block, or the default buff slots)
  bool server_block = false;  // the server's own settings block arrived: only then may ours go out
  bool sent = false;          // the client has sent its own settings; the server's echo is ignored
  friend bool operator==(const Setup&, const Setup&) = default;
};

// The following record: tag 0 following by the party list, 1 the leader in sight, 2 not following.
struct FollowState {
  std::uint8_t tag = 2;
  Tile seen{0, 0};    // the leader's tile as last seen
  Tile dest{0, 0};    // the walk's destination
  Tile known{0, 0};   // the leader's tile as last known (seen or from the party list)
  friend bool operator==(const FollowState&, const FollowState&) = default;
};

// The roam area: a shared 256 x 256 mask (1 inside), its centre, its size in steps, its map.
struct RoamPlan {
  std::shared_ptr<const std::vector<std::uint8_t>> mask;
  Tile centre{0, 0};
  std::uint8_t size = 0;
  std::uint16_t map = 0;
};

struct Hit {
  float time = 0.0f;
  std::uint16_t attacker = 0;
  std::int32_t damage = 0;
};

// The run state while the helper plays the hero. Times are the frame clock's elapsed seconds.
struct Helper {
  std::optional<float> pause_until;  // paused until this time
  bool on = false;                   // the helper runs

  std::deque<Hit> hits;  // damage taken, oldest first; kept 5 s
  std::vector<std::uint16_t> told_not_ready;
  std::optional<float> list_wait;
  std::optional<float> idle_since;
  std::pair<std::int32_t, float> gather_state{0, 0.0f};  // 0 idle, 1 pull, 2 back, 3 hold; since
  std::map<std::pair<std::uint16_t, std::uint16_t>, std::pair<float, float>> buff_log;  // (skill, target) -> (cast, secs)
  std::map<std::uint16_t, float> attackers;     // monster -> its last hit on the hero
  std::map<std::uint16_t, float> attack_since;  // monster -> when it began attacking
  std::map<std::uint16_t, std::pair<std::uint8_t, float>> health_seen;  // monster -> (share of 250, seen at)
  std::map<std::uint8_t, float> repair_times;   // equipment slot -> last repair try
  std::map<std::uint64_t, std::pair<std::uint8_t, float>> pick_tries;  // drop entity -> (tries, last try)
  std::map<std::uint64_t, std::pair<std::uint16_t, std::string>> drop_notes;  // drop entity -> (index, status)
  std::map<std::uint16_t, Tile> tile_snapshot;
  Tile home{0, 0};
  std::uint64_t combo_step = 0;
  std::optional<RoamPlan> roam_plan;
  std::optional<std::string> window_pause;
  Tile last_tile{0, 0};
  std::optional<std::pair<std::uint16_t, float>> weapon_change;
  std::optional<std::pair<std::uint16_t, float>> last_hit_by;
  FollowState follow_state;
  std::optional<std::uint16_t> own_target;
  std::optional<std::uint16_t> kept_note;
  std::optional<std::uint16_t> weapon_skill;
  std::uint32_t walks = 0, tiles_walked = 0;
  bool was_walking = false;
  float tick_acc = 0.0f, sec_acc = 0.0f;
  std::uint32_t secs = 0;
  std::uint32_t away_secs = 0;
  float last_buff_at = 0.0f;
  float last_heal_at = 0.0f;
  float target_since = 0.0f;
  std::uint32_t farthest = 0;
  std::uint32_t spent = 0;
  float list_asked_at = 0.0f;
  float turn_scan_at = 0.0f, turned_at = 0.0f;
  float started_at = 0.0f;
  std::uint16_t home_map = 0;
  bool going_home = false;
  bool buff_waits = false;
  bool waiting_for_power = false;
  bool told_why = false;
  bool trading = false;
  bool home_env_done = false;
  bool follow_warned = false;
  std::uint8_t gather_action = 255;
};

// The raven order the helper holds.
struct RavenOrderHeld {
  std::uint16_t target = 0;
  std::uint8_t command = 0;
  float sent_at = 0.0f;
};
struct RavenHold {
  std::optional<RavenOrderHeld> order;
  Tile seen_tile{0, 0};
  std::uint16_t seen_map = 0;
  std::optional<bool> seen_dead;
  bool stale = false;
  std::uint8_t tries = 0;
};

// Message: a request to start or stop the helper; the unread ones of a frame count as one press.
struct Play {};

// Paused counts only while the helper runs.
inline bool helper_paused(const Helper& helper) { return helper.on && helper.pause_until.has_value(); }

// The settings window's Set button: the home moves to (x, y) and the time away, an unfinished
// walk back and the farthest distance count from there.
void set_home(Helper& helper, std::int32_t x, std::int32_t y);

// "[x, y]", the helper's way of writing a tile.
std::string tile_text(Tile tile);

}  // namespace orv::helper
