/*
 * Keeps the client's helper in step with the server's. The key, a Play event or the test hook
 * sends the settings and a start request, but the helper turns on only when the server's answer
 * comes in through the event loop, which then starts it locally. The same loop records attackers,
 * hits and life readings, follows teleports and takes in the server's settings. Setup carries the
 * last settled price, which the price watch compares against, and whether the client's own
 * settings went out, which decides if the server's are accepted.
 */
#include "helper/sync.hpp"

#include "canvas/canvas.hpp"
#include "dev_core/acts_here.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "helper/notices.hpp"
#include "helper_core/held_change.hpp"
#include "helper_core/pick_rules.hpp"
#include "helper_core/rules.hpp"
#include "helper_core/settings_block.hpp"
#include "helper_ui/presets.hpp"
#include "i18n/text_table.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "player/hero_access.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/path_search.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

namespace orv::helper {
namespace {

// Progress of the test walk, kept between calls: wait on the right map, walk to the goal, count as
// one press, then stay Done. off covers both an unset variable and one that cannot be read.
struct HookState {
  enum class Step : std::uint8_t { Waiting, Walking, Done } step = Step::Waiting;
  // When the hero was first seen on the right map; cleared on a wrong one, so the wait starts
  // over.
  std::optional<float> right_map_since;
  bool read = false;
  // Empty means that any map will do.
  std::optional<std::uint16_t> map;
  Tile goal{0, 0};
  bool off = false;
};

// ORV_HELPER: "[map:]x,y".
void read_hook(HookState& hook) {
  // Marked first, so the variable is read once even when it is missing or malformed.
  hook.read = true;
  const auto value = shell::env_text("ORV_HELPER");
  if (!value) {
    hook.off = true;
    return;
  }
  // "3:120,130" waits for map 3 and walks to (120,130); "120,130" takes the map the hero is on. A
  // bad map number turns the hook off even when the coordinates are good.
  std::string_view rest = *value;
  if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
    hook.map = shell::parse_unsigned<std::uint16_t>(rest.substr(0, colon));
    if (!hook.map) hook.off = true;
    rest.remove_prefix(colon + 1);
  }
  const std::size_t comma = rest.find(',');
  const auto number = [](std::string_view t) -> std::optional<std::int32_t> {
    std::int32_t v = 0;
    // from_chars takes a minus sign but no plus, so a plus is removed first. It also stops quietly
    // at the first character that does not fit, so the end is compared: "12a" is refused.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || err != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
  };
  const auto x = comma == std::string_view::npos ? std::nullopt : number(rest.substr(0, comma));
  const auto y = comma == std::string_view::npos ? std::nullopt : number(rest.substr(comma + 1));
  if (!x || !y) hook.off = true;
  else hook.goal = {*x, *y};
}

// The test hook's walk; true when it counts as a press.
bool hook_press(engine::World& world, HookState& hook, float now) {
  if (!hook.read) read_hook(hook);
  if (hook.off || hook.step == HookState::Step::Done || !dev::acts_here(world, "ORV_HELPER")) return false;
  player::Player* hero = player::hero_state(world);
  if (!hero) return false;
  const player::WalkGrid grid = player::walk_grid(world);
  if (hook.map && grid.map != *hook.map) {
    hook.right_map_since.reset();
    return false;
  }
  const auto walk = [&] {
    hero->path = player::find_path_to_tile(player::path_hero(*hero), grid, hook.goal.first, hook.goal.second);
    hero->goal = hook.goal;
  };
  if (hook.step == HookState::Step::Waiting) {
    if (!hook.right_map_since) hook.right_map_since = now;
    // The first walk waits for more than 8 s on a named map and more than 2 s otherwise.
    if (now - *hook.right_map_since <= (hook.map ? 8.0f : 2.0f)) return false;
    walk();
    ORV_LOG(info, kLog, "helper: ORV_HELPER walking to {} from {}", tile_text(hook.goal), tile_text(hero->tile));
    hook.step = HookState::Step::Walking;
    return false;
  }
  if (!hero->path.empty()) return false;
  const double dx = hero->tile.first - hook.goal.first, dy = hero->tile.second - hook.goal.second;
  // The rounded distance must be 0 or 1: one tile off diagonally is 1.41 and counts as arrived,
  // (1,2) off is 2.24 and does not. A path that ended short is searched again below.
  if (std::lround(std::sqrt(dx * dx + dy * dy)) < 2) {
    hook.step = HookState::Step::Done;
    return true;
  }
  walk();
  return false;
}

// Looks at the 9 by 9 square centred on the tile, so a safe tile 4 away on both axes counts.
bool gather_near_town(const player::WalkGrid& grid, Tile at) {
  for (std::int32_t y = at.second - 4; y <= at.second + 4; ++y)
    for (std::int32_t x = at.first - 4; x <= at.first + 4; ++x)
      if (player::tile_is_safe(grid, {x, y})) return true;
  return false;
}

std::uint16_t hero_level(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? stats->level : 0;
}

}  // namespace

// A non-zero byte 12 makes it a stop, whatever the amount. A payment needs both byte 4 and the
// amount to be non-zero; otherwise the kind stays as HelperReport sets it.
std::optional<HelperReport> read_helper_report(std::span<const std::uint8_t> p) {
  if (p.size() < 13 || p[0] != 0xC1 || p[2] != 0xBF || p[3] != 0x51) return std::nullopt;
  HelperReport r;
  // The amount is little-endian: 10 27 00 00 is 10000. The top byte is widened to unsigned first,
  // since shifting it by 24 as a plain int could run into the sign bit.
  r.amount = static_cast<std::uint32_t>(p[8] | (p[9] << 8) | (p[10] << 16) | (std::uint32_t{p[11]} << 24));
  if (p[12] != 0) r.kind = HelperReport::Kind::Stop;
  else if (p[4] != 0 && r.amount != 0) r.kind = HelperReport::Kind::Paid;
  return r;
}

// Notices are told apart by their English wording, so these texts have to match what the server
// sends. The text starts at byte 13 and ends at a zero byte or with the packet, whichever comes
// first.
HelperNotice read_helper_notice(std::span<const std::uint8_t> p) {
  if (p.size() < 13 || p[0] != 0xC1 || p[2] != 0x0D || p[3] != 1) return HelperNotice::None;
  std::size_t end = 13;
  while (end < p.size() && p[end] != 0) ++end;
  const std::string_view text(reinterpret_cast<const char*>(p.data() + 13), end - 13);
  for (std::string_view who : {"Tarn Helper ", "ORV Helper "}) {
    if (!text.starts_with(who)) continue;
    const std::string_view rest = text.substr(who.size());
    if (rest.starts_with("is already running")) return HelperNotice::AlreadyRunning;
    // The word may stand anywhere after "requires ", so an amount between them does not matter.
    if (rest.starts_with("requires ") && rest.find("pelk") != std::string_view::npos) return HelperNotice::OutOfPelk;
  }
  return HelperNotice::None;
}

void helper_start_stop(engine::World& world) {
  const float now = clock_now(world);
  bool press = false;
  if (const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>()) {
    const bool shift = keys->pressed(engine::KeyCode::ShiftLeft) || keys->pressed(engine::KeyCode::ShiftRight);
    const auto* typing = world.get_resource<canvas::Typing>();
    const bool typing_now = typing && (typing->chat_typing || typing->in_field || typing->npc_window);
    const auto* menu = world.get_resource<menu::MenuOptions>();
    // Z is ignored with Shift held, while the player types, in an NPC window and with the menu
    // open.
    press = keys->just_pressed(engine::KeyCode::KeyZ) && !shift && !typing_now && !(menu && menu->menu_open);
  }
  for ([[maybe_unused]] const Play& p : world.read<Play>()) press = true;
  // Called even when a press is already known, so the hook's walk goes on. Several presses in one
  // call count as one.
  if (hook_press(world, world.local<HookState>(), now)) press = true;
  if (!press) return;

  Helper& helper = world.resource_mut<Helper>();
  if (helper.on) {
    // The local stop sends nothing, so the request goes out separately. Unlike a start, a stop
    // does not wait for the server's answer.
    send_stop_request(world);
    stop_helper(world, "Z");
    return;
  }
  const player::Player* hero = player::hero_state(world);
  const Tile tile = hero ? hero->tile : Tile{0, 0};
  const bool dead = hero && hero->dead;
  const std::uint16_t level = hero_level(world);
  if (const auto refusal = helper_level_notice(level, dead)) {
    ORV_LOG(info, kLog, "helper: refused at level {} on {}, dead {} ({})", level, tile_text(tile), dead, *refusal);
    post(world, *refusal, kWarning);
    return;
  }
  Setup& setup = world.resource_mut<Setup>();
  // Asked only with an area skill in the basic slot; without one the start goes ahead even beside
  // a safe zone.
  if (setup.gather && area_skill(setup.skills[0]) && gather_near_town(player::walk_grid(world), tile)) {
    ORV_LOG(info, kLog, "helper: gather refused at {}, a safe zone within {} tiles", tile_text(tile), 4);
    post(world, std::string(i18n::tr("helper.gather_needs_a_spot_away")), kWarning);
    return;
  }
  // The settings go out before the start request, so they reach the server first. The price is
  // stored with them, or helper_price_watch would take it for a change and send them again.
  send_helper_settings(world.get_resource<net::Server>(), setup);
  setup.price = helper_price(setup);
  send_start_request(world);
  ORV_LOG(info, kLog, "helper: start asked at {}", tile_text(tile));
}

// The order of the blocks decides where two switches touch the same field: ORV_HELPER_HEAL_ONLY
// turns off the party buff that ORV_HELPER_EE turned on, and ORV_HELPER_AE, coming last, turns it
// on again and ends both heals.
void apply_start_switches(Setup& s) {
  const auto number8 = [](const char* name) -> std::optional<std::uint8_t> {
    const auto v = shell::env_text(name);
    return v ? shell::parse_unsigned<std::uint8_t>(*v) : std::nullopt;
  };
  const auto list = [](const std::string& text) {
    // Missing or unreadable entries become 0 and a fourth is ignored: "27,x" gives 27, 0, 0.
    std::array<std::uint16_t, 3> out{};
    std::string_view rest = text;
    for (std::size_t i = 0; i < 3; ++i) {
      const std::size_t comma = rest.find(',');
      out[i] = shell::parse_unsigned<std::uint16_t>(shell::trim(rest.substr(0, comma))).value_or(0);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    return out;
  };
  if (shell::env_text("ORV_HELPER_ROAM")) {
    s.roam = true;
    // The number is optional: unreadable text still turns roaming on and keeps the size. 9 becomes
    // 5 and 0 becomes 1.
    if (const auto v = number8("ORV_HELPER_ROAM")) s.roam_size = std::clamp<std::uint8_t>(*v, 1, 5);
    switch_off_rivals(s, 0, 0);
  }
  apply_pick_env(s);
  s.price = helper_price(s);
  // Kept for ORV_HELPER_SKILL below, which turns the swing on and must not undo this switch.
  const bool no_mana_swing = shell::env_text("ORV_HELPER_NO_MANA_SWING").has_value();
  if (no_mana_swing) s.swing_when_dry = false;
  if (shell::env_text("ORV_HELPER_GATHER")) {
    s.roam = s.home = s.follow = false;
    s.gather = true;
    if (const auto v = number8("ORV_HELPER_GATHER")) s.stack = std::clamp<std::uint8_t>(*v, 2, 8);
  }
  if (const auto v = shell::env_text("ORV_HELPER_SKILL")) {
    if (const auto skill = shell::parse_unsigned<std::uint16_t>(*v)) {
      s.skills[0] = *skill;
      s.swing_when_dry = !no_mana_swing;
      ORV_LOG(info, kLog, "helper: basic skill {} (ORV_HELPER_SKILL)", *skill);
    }
  }
  apply_helper_acts_env(s);
  if (shell::env_text("ORV_HELPER_REPAIR")) {
    s.repair = true;
    s.price = helper_price(s);
    ORV_LOG(info, kLog, "helper: repair on (ORV_HELPER_REPAIR)");
  }
  if (shell::env_text("ORV_HELPER_FOLLOW")) {
    s.follow = true;
    switch_off_rivals(s, 2, 0);
    // Capped at 6 with no lower limit, so 0 is taken as it is.
    if (const auto v = number8("ORV_HELPER_FOLLOW")) s.hunt_range = std::min<std::uint8_t>(*v, 6);
    s.price = helper_price(s);
    ORV_LOG(info, kLog, "helper: follow party leader, range {} (ORV_HELPER_FOLLOW)", s.hunt_range);
  }
  if (shell::env_text("ORV_HELPER_HOME")) {
    s.home = true;
    switch_off_rivals(s, 1, 0);
    s.price = helper_price(s);
    ORV_LOG(info, kLog, "helper: return home after {} s (ORV_HELPER_HOME)", s.home_after_secs);
  }
  if (const auto v = shell::env_text("ORV_HELPER_BUFFS")) {
    s.buffs = list(*v);
    ORV_LOG(info, kLog, "helper: buff slots [{}] (ORV_HELPER_BUFFS)", fmt::join(s.buffs, ", "));
  }
  if (const auto v = shell::env_text("ORV_HELPER_EVERY")) {
    if (const auto secs = shell::parse_unsigned<std::uint16_t>(*v)) {
      // buff_due looks at the recast timer only while recast_before_out is off, so the two are set
      // together. A value of 0 leaves the timer unused.
      s.recast_before_out = 0;
      s.recast_every_secs = *secs;
      ORV_LOG(info, kLog, "helper: recast every {} s (ORV_HELPER_EVERY)", *secs);
    }
  }
  if (const auto v = shell::env_text("ORV_HELPER_SUMMON")) {
    if (const auto skill = shell::parse_unsigned<std::uint16_t>(*v)) {
      s.summon_skill = *skill;
      s.buff_summon = s.auto_summon = true;
      s.party_buff = false;
      s.price = helper_price(s);
      ORV_LOG(info, kLog, "helper: resummon {}, buff summon on, buff party off (ORV_HELPER_SUMMON)", *skill);
    }
  }
  if (const auto v = shell::env_text("ORV_HELPER_EE")) {
    s.party_buff = true;
    s.party_ee = 1;
    s.party_buffs = list(*v);
    ORV_LOG(info, kLog, "helper: buff party, EE (ORV_HELPER_EE), party slots [{}]", fmt::join(s.party_buffs, ", "));
  }
  if (const auto v = shell::env_text("ORV_HELPER_HEAL")) {
    const std::size_t comma = v->find(',');
    // Percent to tenths, cut down and held between 1 and 9: 75 gives 7, 5 gives 1, 100 gives 9. A
    // missing or unreadable entry gives 6.
    const auto tenths = [](std::string_view t) {
      const auto n = shell::parse_unsigned<std::uint8_t>(shell::trim(t));
      return n ? std::clamp<std::uint8_t>(static_cast<std::uint8_t>(*n / 10), 1, 9) : std::uint8_t{6};
    };
    s.heal_self = s.heal_party = true;
    // The first two entries only: "50,70,80" heals the party at 70 %.
    const std::string_view second = comma == std::string::npos ? std::string_view{} : std::string_view(*v).substr(comma + 1);
    // Without a comma the whole text is the hero's own threshold and the party's falls back to 60
    // %.
    s.heal_self_at = tenths(std::string_view(*v).substr(0, comma));
    s.heal_party_at = tenths(second.substr(0, second.find(',')));
    ORV_LOG(info, kLog, "helper: heal us at {}0%, the party at {}0%, return home {} (ORV_HELPER_HEAL)", s.heal_self_at,
            s.heal_party_at, s.home);
  }
  if (shell::env_text("ORV_HELPER_HEAL_ONLY")) {
    s.party_buff = false;
    s.heal_party = true;
    ORV_LOG(info, kLog, "helper: heal party only, at {}0% (ORV_HELPER_HEAL_ONLY)", s.heal_party_at);
  }
  if (const auto v = shell::env_text("ORV_HELPER_AE")) {
    s.party_buff = true;
    s.party_ee = 0;
    s.heal_self = s.heal_party = false;
    s.party_buffs = list(*v);
    ORV_LOG(info, kLog, "helper: buff party, AE (ORV_HELPER_AE), party slots [{}], heal yourself and heal party off",
            fmt::join(s.party_buffs, ", "));
  }
}

// With take_up the server's helper was running already, so no started notice is posted and the
// start switches do not touch Setup.
void start_locally(engine::World& world, bool take_up) {
  const float now = clock_now(world);
  const player::Player* hero = player::hero_state(world);
  Helper& helper = world.resource_mut<Helper>();
  // A fresh state drops the attackers, hits and pelk total of an earlier run.
  helper = Helper{};
  helper.home = hero ? hero->tile : Tile{0, 0};
  helper.home_map = player::walk_grid(world).map;
  helper.started_at = now;
  // Dated 9 s back, so a wait counted from the last buff begins with 9 s already gone.
  helper.last_buff_at = now - 9.0f;
  helper.on = true;
  helper.gather_action = 255;
  // ORV_HELPER_HOME is a preset too: its hook in the tick moves the home on a take-up as well, so
  // the gate is asked before that path leaves.
  const bool presets = helper_ui::presets_act_here(world);
  helper.home_env_done = !presets;
  if (take_up) return;
  post(world, std::string(i18n::tr("helper.tarn_helper_started")), kInfo);
  Setup& s = world.resource_mut<Setup>();
  if (presets) apply_start_switches(s);
  ORV_LOG(info, kLog,
          "helper: started at {} on map {}, attack [{}], roam {} size {}, basic attack out of mana {}, follow leader {}, "
          "gather {} (works {}) stack {}, price {} %",
          tile_text(helper.home), helper.home_map, fmt::join(s.skills, ", "), s.roam, s.roam_size, s.swing_when_dry,
          s.follow, s.gather, s.gather && area_skill(s.skills[0]), s.stack, s.price);
}

// A map change is handled before the events, so they meet a helper that is already off.
void helper_server_sync(engine::World& world) {
  const float now = clock_now(world);
  bool map_changed = false;
  for ([[maybe_unused]] const world::MapSwitched& m : world.read<world::MapSwitched>()) map_changed = true;
  if (map_changed && world.resource<Helper>().on) {
    send_stop_request(world);
    stop_helper(world, "a new world");
    // stop_helper clears only the on flag; home, attackers and the rest belong to the old map and
    // go here.
    world.resource_mut<Helper>() = Helper{};
  }
  // Copied out first, because the handlers change the world as they run.
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) events.push_back(e);
  for (const net::NetEvent& event : events) {
    Helper& helper = world.resource_mut<Helper>();
    if (const auto* swing = std::get_if<net::Swing>(&event)) {
      // 512 is the hero. attackers keeps the latest swing of each actor, while attack_since keeps
      // the first, as try_emplace does not overwrite.
      if (swing->target && *swing->target == 512) {
        helper.attackers[swing->actor] = now;
        helper.attack_since.try_emplace(swing->actor, now);
        helper.last_hit_by = std::pair{swing->actor, now};
      }
    } else if (const auto* hit = std::get_if<net::Hit>(&event)) {
      // A hit without a target fell on the hero and does not say who dealt it. It is credited to
      // the last actor that swung at the hero if that was under 2 s ago; otherwise it is not
      // recorded.
      if (!hit->target) {
        if (helper.last_hit_by && now - helper.last_hit_by->second < 2.0f)
          helper.hits.push_back({now, helper.last_hit_by->first, static_cast<std::int32_t>(hit->damage)});
      } else {
        helper.health_seen[*hit->target] = {hit->extra, now};
      }
    } else if (const auto* moved = std::get_if<net::Moved>(&event)) {
      if (!moved->who && moved->map && helper.on) {
        const Tile to{moved->x, moved->y};
        // Measured along the longer axis: from home (100,100) a jump to (112,95) is 12 and the
        // hunt goes on, while (113,100) is 13 and stops it.
        const std::int32_t d = std::max(std::abs(to.first - helper.home.first), std::abs(to.second - helper.home.second));
        if (d >= 13 || *moved->map != helper.home_map) {
          send_stop_request(world);
          stop_helper(world, "moved elsewhere");
        } else {
          // A short jump takes the home along, so the target and the counters tied to the old
          // place are cleared.
          helper.home = to;
          helper.away_secs = 0;
          helper.going_home = false;
          helper.farthest = 0;
          helper.own_target.reset();
          ORV_LOG(info, kLog, "helper: teleported {} tiles, still hunting, home now {}", d, tile_text(to));
        }
      }
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const std::vector<std::uint8_t>& p = raw->bytes;
      // The actor's number has its low byte first and its top bit masked off: 34 81 is 0x134, or
      // 308. A life byte of FF is not stored.
      if (p.size() >= 7 && p[0] == 0xC1 && p[2] == 0x1E && p[6] != 0xFF) {
        helper.health_seen[static_cast<std::uint16_t>(((p[5] & 0x7F) << 8) | p[4])] = {p[6], now};
      }
      const HelperNotice notice = read_helper_notice(p);
      // Turned off here and not through stop_helper, so the player sees the pelk warning in place
      // of the plain stopped notice.
      if (notice == HelperNotice::OutOfPelk && helper.on) {
        helper.on = false;
        if (auto* skills = world.get_resource_mut<skills::Skills>()) drop_cast(*skills);
        post(world, std::string(i18n::tr("helper.out_of_pelk_the_helper")), kWarning);
        ORV_LOG(info, kLog, "helper: stopped (out of pelk)");
      } else if (notice == HelperNotice::AlreadyRunning && !helper.on) {
        const auto* stats = world.get_resource<canvas::Stats>();
        const std::uint64_t cost = minute_cost(stats ? stats->level : 0, helper_price(world.resource<Setup>()));
        const std::uint32_t pelk = stats ? stats->pelk : 0;
        // Having exactly one minute's cost is enough. Without stats the level and the pelk both
        // count as 0.
        if (pelk >= cost) {
          start_locally(world, true);
          const Helper& h = world.resource<Helper>();
          ORV_LOG(info, kLog, "helper: the server's helper was still running, taken up at {} on map {}", tile_text(h.home),
                  h.home_map);
        } else {
          ORV_LOG(info, kLog, "helper: the server's helper still runs, not taken up: {} pelk is under a minute's {}", pelk,
                  cost);
          post(world, std::string(i18n::tr("helper.out_of_pelk_the_helper_2")), kWarning);
        }
      }
      if (const auto report = read_helper_report(p)) {
        Helper& h = world.resource_mut<Helper>();
        switch (report->kind) {
          case HelperReport::Kind::Start:
            ORV_LOG(info, kLog, "helper: server says Start");
            // A Start that comes while the helper is on is only logged; starting again would reset
            // its home and spent total.
            if (!h.on) start_locally(world, false);
            break;
          case HelperReport::Kind::Paid:
            ORV_LOG(info, kLog, "helper: server says Paid({})", report->amount);
            h.spent += report->amount;
            ORV_LOG(info, kLog, "helper: {} pelk taken, {} in all", report->amount, h.spent);
            break;
          case HelperReport::Kind::Stop: {
            ORV_LOG(info, kLog, "helper: server says Stop");
            // Does nothing when the helper is already off, as after Z, but the total is reported
            // either way. The stop leaves spent in place, so it can be read afterwards.
            stop_helper(world, "the server");
            const std::uint32_t spent = world.resource<Helper>().spent;
            ORV_LOG(info, kLog, "helper: {} pelk spent in all", spent);
            if (spent != 0)
              post(world, i18n::fill_placeholders(i18n::tr("helper.spent_pelk_have_been_spent"), {{"spent", spent}}), kInfo);
            break;
          }
        }
      }
      if (p.size() >= 4 && p[0] == 0xC2 && p[3] == 0xAE) {
        Setup& setup = world.resource_mut<Setup>();
        if (setup.sent) {
          ORV_LOG(info, kLog, "helper: settings echo from the server ignored (the window's are newer)");
          // Ignored, but it came: the client's own settings may go out from now on.
          setup.server_block = true;
        } else if (p.size() >= 249) {
          // Worked on as a separate value, so Setup is replaced in one step, after the rival modes
          // are settled and a held change is merged.
          Setup in = decode_helper_settings(p);
          switch_off_rivals(in, 3, 0);
          switch_off_rivals(in, 2, 0);
          switch_off_rivals(in, 0, 0);
          switch_off_rivals(in, 4, 1);
          switch_off_rivals(in, 4, 2);
          ORV_LOG(info, kLog,
                  "helper: settings from the server: hunt {} pick {} skills [{}] every [{}] buffs [{}] heal {} at {}0% party "
                  "buffs {} [{}] ee {} heal party {} at {}0%, {}",
                  in.hunt_range, in.pick_range, fmt::join(in.skills, ", "), fmt::join(in.act_delay_secs, ", "),
                  fmt::join(in.buffs, ", "), in.heal_self, in.heal_self_at, in.party_buff, fmt::join(in.party_buffs, ", "),
                  in.party_ee, in.heal_party, in.heal_party_at, pick_summary(in));
          // These two are the client's own records, carried over from the current Setup. Keeping
          // the old price lets helper_price_watch notice a different one and send it while the
          // helper is on.
          in.price = setup.price;
          in.sent = setup.sent;
          // Keeps fill_buff_slots from writing over the slots that came.
          in.from_server = true;
          in.server_block = true;
          // A change the player made before they came is kept over them, and goes out next.
          if (const HeldChange* held = world.get_resource<HeldChange>(); held && held->from) {
            in = merge_change(*held->from, held->to, std::move(in));
            ORV_LOG(info, kLog, "helper: the change kept here goes over the server's settings");
          }
          setup = std::move(in);
          // Applied again because the assignment has just replaced the pick settings it made
          // earlier.
          if (helper_ui::presets_act_here(world)) apply_pick_env(setup);
        }
      }
    }
  }
}

// Sends the settings when a change moves the price during a run. While the helper is off nothing
// is sent, as helper_start_stop sends them and stores the price itself.
void helper_price_watch(engine::World& world) {
  Setup& setup = world.resource_mut<Setup>();
  const std::uint32_t p = helper_price(setup);
  if (p == setup.price || !world.resource<Helper>().on) return;
  send_helper_settings(world.get_resource<net::Server>(), setup);
  ORV_LOG(info, kLog, "helper: price now {} % (sent)", p);
  // Stored once sent; without this the same price would go out again on each call.
  setup.price = p;
}

}  // namespace orv::helper
