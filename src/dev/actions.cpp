/*
 * Plays scripted actions chosen by switches. Each function is meant to be called repeatedly: it
 * returns early until its switch, the clock and the game state allow the action, and keeps its
 * progress in world-local state so that the action is not repeated. The effects go out as a chat
 * message, a shop packet, or changes to the hero, the open windows and the pending cast.
 */
#include "dev/actions.hpp"

#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "dev/hero_place.hpp"
#include "dev/log_target.hpp"
#include "dev_core/acts_here.hpp"
#include "dev_core/switches.hpp"
#include "dev_core/tile_spec.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "net/server.hpp"
#include "player/hero_access.hpp"
#include "player_core/path_search.hpp"
#include "shell/text.hpp"
#include "skills_core/skills.hpp"
#include "windows_core/open.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace orv::dev {
namespace {

float now_secs(engine::World& world) { return world.resource<engine::Time>().elapsed_secs; }

std::string hero_name(engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? stats->name : std::string{};
}

struct Once {
  bool done = false;
};

}  // namespace

void say_once(engine::World& world) {
  const auto text = switch_text("ORV_SAY");
  if (!text) return;
  Once& once = world.local<Once>();
  // The latch is set after every gate has passed, so a call that comes too early costs nothing and
  // the next one tries again.
  if (once.done || now_secs(world) <= 5.0f || hero_name(world).empty() || !acts_here(world, "ORV_SAY")) return;
  once.done = true;
  world.write(chat::Said{*text, std::nullopt});
}

// Works by setting the hero's talk target once a wanted NPC is in view, and otherwise walks
// towards the ORV_GOTO spot. It relies on other code to clear the target; until then it does
// nothing more.
void talk_to_npc(engine::World& world) {
  const auto names = switch_text("ORV_TALK");
  if (!names) return;
  Once& once = world.local<Once>();
  const auto* open = world.get_resource<windows::Open>();
  const bool window_open = open && open->side.has_value();
  const bool piped = names->find('|') != std::string::npos;
  // With a single name, an open side window counts as the answer and ends the action, even before
  // ORV_TALK_AT. With several, the window only pauses it.
  if (!piped && window_open) once.done = true;
  const float now = now_secs(world);
  if (const auto at = env_f32("ORV_TALK_AT"); at && *at > now) return;
  if (once.done || (piped && window_open)) return;
  const HeroRef hero = find_hero(world);
  if (!hero.hero || hero.hero->talk_target) return;
  // say_once waits for 5 s, so this leaves its line time to go out before a talk begins.
  if (switch_set("ORV_SAY") && now < 7.0f) return;
  const auto* server = world.get_resource<net::Server>();
  if (server && net::warp_requested_recently(*server)) return;
  if (!acts_here(world, "ORV_TALK")) return;
  const std::vector<std::string_view> wanted = split_at(*names, '|');
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    // Names must match whole; the first matching actor in query order is taken, not the nearest.
    if (std::ranges::find(wanted, actor.name) == wanted.end()) continue;
    ORV_LOG(info, kLog, "dev: talking to {} at [{}, {}]", *names, actor.tile.first, actor.tile.second);
    hero.hero->talk_target = actor.index;
    if (actor.class_number >= 205 && actor.class_number <= 209) once.done = true;
    return;
  }
  // A walk under way is left alone, so the path is not searched again on every call.
  if (!hero.hero->path.empty()) return;
  if (const auto spot = goto_from_env(current_map(world))) {
    hero.hero->path = player::path_between_tiles(hero.hero->tile.first, hero.hero->tile.second, spot->first, spot->second,
                                                 player::walk_grid(world).attributes);
  }
}

void buy_once(engine::World& world) {
  const auto slot = env_u8("ORV_BUY");
  if (!slot) return;
  Once& once = world.local<Once>();
  const auto* open = world.get_resource<windows::Open>();
  if (once.done || !open || !open->side || !acts_here(world, "ORV_BUY")) return;
  // Set before the server is looked up: with no server the purchase is given up, not retried.
  once.done = true;
  if (const auto* server = world.get_resource<net::Server>()) net::send_shop_buy(*server, *slot);
}

void hold_cell(engine::World& world) {
  const auto text = switch_text("ORV_HOLD");
  if (!text) return;
  bool& done = world.local<bool>();
  // Text that does not parse never sets the flag; it is simply read again on the next call. "12.5
  // 0,14" puts kind 0, slot 14 on the cursor from 12.5 s on.
  if (done) return;
  const std::string_view value = *text;
  const auto space = value.find(' ');
  if (space == std::string_view::npos) return;
  const auto at = parse_f32(value.substr(0, space));
  const std::string_view cell = value.substr(space + 1);
  const auto comma = cell.find(',');
  if (!at || comma == std::string_view::npos) return;
  const auto kind = shell::parse_unsigned<std::uint8_t>(shell::trim(cell.substr(0, comma)));
  const auto slot = shell::parse_unsigned<std::uint8_t>(shell::trim(cell.substr(comma + 1)));
  auto* open = world.get_resource_mut<windows::Open>();
  if (!kind || !slot || !open || *at > now_secs(world)) return;
  done = true;
  ORV_LOG(info, kLog, "dev: ORV_HOLD puts cell {},{} on the cursor", *kind, *slot);
  open->held = {true, *kind, *slot};
}

void open_windows(engine::World& world) {
  bool& done = world.local<bool>();
  auto* open = world.get_resource_mut<windows::Open>();
  // While the window resource is absent the flag stays clear, so the first call that finds it does
  // the work.
  if (done || !open) return;
  done = true;
  // The program's first frame: unset, it writes all three flags off.
  const std::string value = switch_text("ORV_OPEN").value_or("");
  // A substring test, so "invext" opens the bag as well.
  open->inventory_open = value.find("inv") != std::string::npos;
  open->character_open = value.find("char") != std::string::npos;
  if (value.find("invext") != std::string::npos && open->inventory_open) {
    // As the K key does: the Expanded Inventory and a vault's Expanded Vault never show together.
    windows::toggle_expanded_vault(*open, false);
    open->expanded_open = true;
    return;
  }
  open->expanded_open = false;
  // With the expansion shut, a held cell of kind 0 in slots 76 to 203 is let go, so the cursor
  // does not keep it.
  if (open->held.held && open->held.kind == 0 && open->held.slot >= 76 && open->held.slot <= 203) open->held = {};
}

void cast_on_summon(engine::World& world) {
  const auto text = switch_text("ORV_CAST_SUMMON");
  if (!text) return;
  struct Progress {
    std::size_t index = 0;
  };
  Progress& p = world.local<Progress>();
  const std::vector<std::string_view> entries = split_at(*text, ';');
  // Entries run in text order, at most one per call. In "10 30;5 40" the second waits behind the
  // first although its time is earlier, then goes on the following call.
  if (p.index >= entries.size() || !acts_here(world, "ORV_CAST_SUMMON")) return;
  const std::vector<std::string_view> words = shell::words(entries[p.index]);
  const auto at = words.size() >= 2 ? parse_f32(words[0]) : std::nullopt;
  const auto skill = words.size() >= 2 ? shell::parse_unsigned<std::uint16_t>(words[1]) : std::nullopt;
  if (!at || !skill) {
    // A malformed entry is stepped over, otherwise it would block the ones after it.
    ++p.index;
    return;
  }
  if (*at > now_secs(world)) return;
  // Counted before the search, so an entry that finds no summon is used up and not tried again.
  ++p.index;
  const std::string me = hero_name(world);
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    if (!actor.owner || actor.dying || actor.class_number == 700 || actor.class_number == 701 || *actor.owner != me) continue;
    ORV_LOG(info, kLog, "dev: cast {} on summon {}", *skill, actor.index);
    if (auto* skills = world.get_resource_mut<skills::Skills>()) {
      const skills::CastAim aim{skills::AimKind::Player, actor.index};
      // Both fields get the same aim. run_bot takes either one as a cast in progress and holds its
      // fight step back.
      skills->pending = skills::PendingCast{*skill, aim};
      skills->request = aim;
    }
    return;
  }
  ORV_LOG(info, kLog, "dev: cast {} on summon: no summon of ours in view", *skill);
}

}  // namespace orv::dev
