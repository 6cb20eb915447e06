/*
 * Polls the server for the map's players while a game master has the map open, and keeps the
 * latest answer in the GmPlayers resource. Two chained systems do this in each frame of play: the
 * first sends the request when it is due, or empties the list once the map is down, and the second
 * turns raw packets into lists and stores what changed. Both test gm_map_up, so an answer that
 * comes in after the map was closed is not stored.
 */
#include "gm_map/gm_map.hpp"

#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "hud/hud_layout.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "net/wire.hpp"
#include "screen/screen.hpp"
#include "ui/panes.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace orv::gm_map {
namespace {

// Kept between frames for ask_gm_players and reset whenever the map is not up, so the next opening
// logs once and asks at once instead of waiting out the old interval.
struct AskState {
  float next = 0.0f;
  bool logged = false;
};

bool hero_is_gm(const engine::World& world) {
  const auto* buffs = world.get_resource<effects::Buffs>();
  return buffs && buffs->has(effects::kHeroNumber, 28);
}

}  // namespace

std::optional<GmList> read_gm_list(std::span<const std::uint8_t> p) {
  if (p.size() < 9 || p[0] != 0xC2 || p[3] != 0x7D || p[4] != 0x00) return std::nullopt;
  GmList list;
  // Map and count are 16-bit with the low byte first. Entries of 13 bytes follow from byte 9: x,
  // y, a flag byte and ten bytes of name.
  list.map = static_cast<std::uint16_t>(p[5] | (p[6] << 8));
  const std::size_t count = static_cast<std::size_t>(p[7] | (p[8] << 8));
  // The count comes from the packet, so it is checked before any subspan is taken: two entries
  // need 35 bytes. Bytes beyond the last entry are ignored.
  if (p.size() < 9 + 13 * count) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> e = p.subspan(9 + 13 * i, 13);
    GmPlayer g;
    g.x = e[0], g.y = e[1];
    // The low three bits become the three flags, the same layout GmPlayer::flags() packs again.
    g.ai = e[2] & 1, g.b1 = e[2] & 2, g.b2 = e[2] & 4;
    // The field's trailing NULs go; a name with a NUL inside keeps it (the map's "/trace" click
    // refuses such a name rather than tracing a shorter one).
    g.name = net::padded_text(e.subspan(3, 10));
    list.players.push_back(std::move(g));
  }
  return list;
}

bool gm_map_up(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  return panes && panes->is_open("map") && hero_is_gm(world) && !hud::small_touch_screen(world);
}

void ask_gm_players(engine::World& world) {
  AskState& state = world.local<AskState>();
  if (!gm_map_up(world)) {
    // The resource is replaced only when it still holds players, not on every frame without the
    // map.
    if (auto* list = world.get_resource_mut<GmPlayers>(); list && !list->players.empty()) *list = GmPlayers{};
    state = AskState{};
    return;
  }
  if (!state.logged) {
    ORV_LOG(info, kLog, "gm_map: the map is up, asking the server for its players every {} s", kAskEverySecs);
    state.logged = true;
  }
  const float now = world.resource<engine::Time>().elapsed_secs;
  if (now < state.next) return;
  // The next time counts from this frame and is set even without a server: an ask at 10.0 makes
  // the next one due at 11.5.
  state.next = now + kAskEverySecs;
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, {0xC1, 0x04, 0x7D, 0x00});
}

void read_gm_players(engine::World& world) {
  std::vector<GmList> lists;
  const bool gm = hero_is_gm(world);
  for (const net::NetEvent& ev : world.read<net::NetEvent>()) {
    if (const auto* moved = std::get_if<net::Moved>(&ev); moved && !moved->who && gm)
      ORV_LOG(info, kLog, "gm_map: moved to {},{} (map {})", moved->x, moved->y,
              moved->map ? fmt::format("Some({})", *moved->map) : std::string("None"));
    if (const auto* raw = std::get_if<net::Raw>(&ev))
      if (auto list = read_gm_list(raw->bytes)) lists.push_back(std::move(*list));
  }
  // Lists are gathered first and applied after the loop; if the map is not up, the whole batch is
  // dropped.
  if (lists.empty() || !gm_map_up(world)) return;
  for (GmList& list : lists) {
    GmPlayers& held = world.resource_mut<GmPlayers>();
    // Only a new map or a different number of players is logged. Players who merely moved are
    // stored without a log line, and an identical list is skipped. With several lists in one frame
    // each is compared with the one stored before it, and the last one stands.
    if (held.map != list.map || held.players.size() != list.players.size()) {
      std::vector<std::string> entries;
      for (const GmPlayer& g : list.players) entries.push_back(fmt::format("{} {},{}", g.name, g.x, g.y));
      const auto ai = std::count_if(list.players.begin(), list.players.end(), [](const GmPlayer& g) { return g.ai; });
      ORV_LOG(info, kLog, "gm_map: map {}: {} players ({} AI): {}", list.map, list.players.size(), ai, fmt::join(entries, ", "));
    } else if (held.players == list.players) {
      continue;
    }
    held.map = list.map;
    held.players = std::move(list.players);
  }
}

// Needed on leaving play because ask_gm_players, which otherwise empties the list, no longer runs
// then.
void forget_gm_players(engine::World& world) { world.insert_resource(GmPlayers{}); }

void GmMapPlugin::build(engine::App& app) {
  app.init_resource<GmPlayers>();
  app.add_message<net::NetEvent>();
  app.add_systems(engine::Update, {ask_gm_players, read_gm_players}).chain().run_if(engine::in_state(screen::Screen::Playing));
  app.add_systems(engine::OnExit(screen::Screen::Playing), forget_gm_players);
}

}  // namespace orv::gm_map
