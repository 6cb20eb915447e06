/*
 * Follows an NPC talk from its first frame to its end through the shared windows::Open record.
 * talk_begins sees a new partner there and fills in its class, npc_window_opened acts on the
 * server's answer, and the two watchers end the talk when the hero leaves. Both watchers finish in
 * close_talk_after_move, so walking off and a server move leave the same state behind. What a
 * system must remember between frames sits in its own world.local value.
 */
#include "npc/talk_systems.hpp"

#include "actors/actor.hpp"
#include "actors/names/speech.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "npc/brennisk.hpp"
#include "npc/choice.hpp"
#include "npc/dannoch.hpp"
#include "npc/log_target.hpp"
#include "npc/soldier.hpp"
#include "npc/talk.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace orv::npc {
namespace {

constexpr std::uint8_t kMovedAwayMark = 4;

std::string debug_class(const std::optional<std::uint16_t>& c) { return c ? fmt::format("Some({})", *c) : "None"; }

// Kinds whose windows other modules open (the shop, vault and machine windows, the event entries,
// the trainer, the castle's NPCs).
bool kind_handled_elsewhere(std::uint8_t kind) {
  // Kinds such as 5, 8, 10 or 20 are not listed, so their talk is ended as soon as the server
  // answers with them. Kind 9 is not listed either, but the caller takes it first.
  return kind <= 4 || kind == 6 || kind == 7 || kind == 12 || kind == 13 || (kind >= 17 && kind <= 19);
}

// Differs from watched_for_moves in the machine window alone: walking leaves a talk with "zaldrin"
// at its side open, while a server move ends it.
bool watched_for_walking(const windows::Open& open) {
  const std::string_view side = windows::side_name(open);
  return (open.talk && side != "zaldrin") || side == "vault" || side == "shop";
}

bool watched_for_moves(const windows::Open& open) {
  const std::string_view side = windows::side_name(open);
  return open.talk || side == "vault" || side == "zaldrin" || side == "shop";
}

}  // namespace

void close_talk_after_move(engine::World& world) {
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->click_guard = kMovedAwayMark;
  if (auto* open = world.get_resource_mut<windows::Open>()) end_npc_talk(*open, world.get_resource<net::Server>());
  // Looked at through the const getter first and written only when there is something to clear,
  // here and for Talk below, so an idle state is not touched.
  if (auto* choice = world.get_resource<Choice>(); choice && choice->menu) world.resource_mut<Choice>().menu.reset();
  if (auto* talk = world.get_resource<Talk>(); talk && !(*talk == Talk{})) world.resource_mut<Talk>() = Talk{};
}

void talk_begins(engine::World& world) {
  using Partner = std::tuple<std::string, std::int32_t, std::int32_t>;
  // The partner last handled, by name and tile, which makes the work below run once per talk and
  // not each frame. It is forgotten when the talk ends, so the same NPC can be talked to again.
  std::optional<Partner>& seen = world.local<std::optional<Partner>>();
  const windows::Open* open = world.get_resource<windows::Open>();
  if (!open || !open->talk) {
    seen.reset();
    return;
  }
  const Partner partner{open->talk->name, open->talk->x, open->talk->y};
  if (seen == partner) return;
  seen = partner;

  std::optional<std::uint16_t> npc_class;
  engine::Entity speaker = engine::Entity::null();
  // Name and tile must both match, which tells apart two NPCs of one name; players are passed over
  // in case one stands there with that name. With no match the class stays empty and the talk goes
  // on without it.
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    if (actor.kind == actors::ActorKind::Player || actor.name != std::get<0>(partner)) continue;
    if (actor.tile != actors::Tile{std::get<1>(partner), std::get<2>(partner)}) continue;
    npc_class = actor.class_number;
    speaker = e;
    break;
  }
  windows::Open& talking = world.resource_mut<windows::Open>();
  talking.npc_class = npc_class;
  talking.server_window_kind = kNoWindowKind;  // a talk dropped unsent (a trade) leaves no old kind
  if (npc_class == std::uint16_t{705})
    world.write(actors::NpcSay{"The aurora... she wakes when the cold is deepest. Few who seek her come back.", speaker});
  ORV_LOG(info, kLog, "npc: talking to {} ({})", std::get<0>(partner), debug_class(npc_class));
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, net::Packet{0xC1, 0x03, 0xA0});
  if (npc_class == std::uint16_t{407} || npc_class == std::uint16_t{408}) open_brennisk_box(world, *npc_class);
}

void npc_window_opened(engine::World& world) {
  // Events are copied out before any is handled, because the handlers change the world that is
  // being read. As a result the raw packets are handled before the window kinds, whatever order
  // they arrived in.
  std::vector<std::uint8_t> kinds;
  std::vector<std::vector<std::uint8_t>> raws;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    if (const auto* talk = std::get_if<net::NpcTalk>(&e)) kinds.push_back(talk->kind);
    else if (const auto* raw = std::get_if<net::Raw>(&e); raw && raw->bytes.size() >= 3) raws.push_back(raw->bytes);
  }
  for (const std::vector<std::uint8_t>& p : raws) {
    // Reading p[2] is covered by the 3-byte minimum above; the C3 case needs p[3] and so asks for
    // 4.
    if (p[0] == 0xC1 && p[2] == 0x94) take_sollith_state(world, p);
    else if (p[0] == 0xC3 && p.size() >= 4 && p[2] == 0xF9 && p[3] == 0x01) open_soldier_window(world, p);
  }
  for (std::uint8_t kind : kinds) {
    ORV_LOG(info, kLog, "npc: window {}", kind);
    windows::Open* open = world.get_resource_mut<windows::Open>();
    if (!open) continue;
    if (open->talk) open->talk->kind = std::string(window_kind_name(kind));
    if (kind == 9) open_dannoch_menu(world);
    else if (!kind_handled_elsewhere(kind)) end_npc_talk(*open, world.get_resource<net::Server>());
  }
}

void walk_away_closes(engine::World& world) {
  struct Watch {
    bool set = false;
    std::optional<player::Tile> goal;
  };
  Watch& watch = world.local<Watch>();
  const windows::Open* open = world.get_resource<windows::Open>();
  const player::Player* hero = player::hero_state(world);
  if (!open || !hero || !watched_for_walking(*open)) {
    watch = {};
    return;
  }
  // The goal at the first watched frame is the reference, so the rest of the walk that led to the
  // NPC does not close the window.
  if (!watch.set) watch = {true, hero->goal};
  // A changed goal without a path is not yet a walk. The old reference is kept, so the talk ends
  // once tiles to walk appear.
  if (hero->goal == watch.goal || hero->path.empty()) return;
  watch = {};
  ORV_LOG(info, kLog, "npc: walked away");
  close_talk_after_move(world);
}

void server_jump_closes(engine::World& world) {
  struct Seen {
    std::optional<std::uint16_t> map;
    std::optional<player::Tile> tile;
  };
  Seen& seen = world.local<Seen>();
  bool moved_away = false;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    if (const auto* entered = std::get_if<net::EnteredWorld>(&e)) {
      // Entering a world sets a new starting point: the old tile says nothing about distance here,
      // so the first move after it is not measured unless the hero's tile is known by then.
      seen.map = entered->map;
      seen.tile.reset();
    } else if (const auto* moved = std::get_if<net::Moved>(&e); moved && !moved->who) {
      // The larger of the two axis distances counts: from (100, 100) a move to (103, 97) is 3 and
      // keeps the talk, one to (104, 100) is 4 and ends it.
      const player::Tile at{moved->x, moved->y};
      if (moved->map && seen.map && *moved->map != *seen.map) moved_away = true;
      else if (seen.tile && std::max(std::abs(at.first - seen.tile->first), std::abs(at.second - seen.tile->second)) >= 4)
        moved_away = true;
      if (moved->map) seen.map = moved->map;
      seen.tile = at;
    }
  }
  const windows::Open* open = world.get_resource<windows::Open>();
  if (moved_away && open && watched_for_moves(*open)) {
    ORV_LOG(info, kLog, "npc: the server moved us away, the window closes");
    close_talk_after_move(world);
  }
  // Refreshed with the hero's own tile on each run, window or not. Otherwise steps he walked
  // himself would add up and a small server correction would look like a jump.
  if (const player::Player* hero = player::hero_state(world)) seen.tile = hero->tile;
}

void hilite_hover(engine::World& world) {
  // Collected first, since inserting a missing background changes the entities the query is
  // walking over.
  std::vector<std::pair<engine::Entity, bool>> changed;
  for (auto [e, mark, state] : world.query<const Hilite, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    changed.emplace_back(e, state != engine::Interaction::None);
  for (const auto& [e, lit] : changed) {
    const engine::BackgroundColor colour{lit ? engine::Color::srgba_u8(128, 179, 77, 128) : engine::colors::transparent};
    if (auto* bg = world.get_mut<engine::BackgroundColor>(e)) *bg = colour;
    else world.insert(e, colour);
  }
}

}  // namespace orv::npc
