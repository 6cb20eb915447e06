// The hero's side of the fortress event: altar contracts, kneeling while one holds, the
// combination machine's bonus and the fortress walk map.
#include "brennisk/brennisk.hpp"
#include "assets/models/animated.hpp"
#include "brennisk/log_target.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "player/hero_gestures.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "siege_war/brennisk.hpp"
#include "ui/asks.hpp"
#include "ui/painter.hpp"
#include "windows_core/open.hpp"
#include "world/maps/map_loading.hpp"
#include "world/terrain/terrain_map.hpp"

#include <vector>

namespace orv::brennisk {
namespace {

constexpr std::size_t kGridCells = 256 * 256;

// Without a server resource the packet is dropped silently.
void send(const engine::World& world, net::Packet packet) {
  if (const auto* server = world.get_resource<net::Server>()) net::send_packet(*server, std::move(packet));
}

// True only outside the safe zone, with worn slot 8 filled by group 13 and index 2, 3, 4 or 37.
bool mounted_off_safe_tile(const player::Player& hero) {
  const player::WornSlot& mount = hero.worn[8];
  const bool mount_counts = mount.present() && mount.group == 13 &&
                            (mount.index == 2 || mount.index == 3 || mount.index == 4 || mount.index == 37);
  return mount_counts && !hero.in_safe_zone;
}

// Counts values of 2 and more as blocked, and so too the cells a short grid lacks: an empty grid
// gives 65536. Cells beyond 65536 are ignored.
std::size_t blocked_tiles(const std::vector<std::uint8_t>& grid) {
  std::size_t n = grid.size() < kGridCells ? kGridCells - grid.size() : 0;
  for (std::size_t i = 0; i < std::min(grid.size(), kGridCells); ++i) n += grid[i] >= 2 ? 1 : 0;
  return n;
}

}  // namespace

std::string_view walk_map_file(std::uint8_t occupation) {
  switch (occupation) {
    case 1: return "Terrain35_OCCUPIED.att";
    case 2: return "Terrain35_WAR.att";
    // Any other occupation value, not just 0, gets this file.
    default: return "Terrain35.att";
  }
}

void click_altars(engine::World& world) {
  std::vector<AltarClick> clicks;
  for (const AltarClick& c : world.read<AltarClick>()) clicks.push_back(c);
  for (const AltarClick& c : clicks) {
    // The range test also keeps the index below within 0 to 4: class 207 gives n = 2, logged as
    // altar 3.
    if (c.class_number < 205 || c.class_number > 209) continue;
    Brennisk& b = world.resource_mut<Brennisk>();
    const std::size_t n = c.class_number - 205u;
    // One byte holds both values, the state in the high four bits and the contracts left in the
    // low four: 0x23 is state 2 with 3 left.
    const std::uint8_t state = b.altars[n] >> 4, left = b.altars[n] & 0x0F;
    ORV_LOG(info, kLog, "brennisk: at altar {} (state {}, {} contracts left)", n + 1, state, left);
    ui::Asks& asks = world.resource_mut<ui::Asks>();
    if (state == 1) {
      asks.tell(item_info::game_text(2002));
    } else if (left == 0) {
      asks.tell(item_info::game_text(2003));
    } else {
      // The altar's tile is remembered here because the question carries only the index, which
      // comes back as the answer's value. A click on another altar replaces the pending one.
      b.pending_contract = AltarContract{c.index, c.x, c.y};
      asks.question(kAltarQuestion, c.index,
                    item_info::game_text_fmt(2006, {static_cast<std::int64_t>(left)}) + "\n" + item_info::game_text(2007));
    }
  }
}

void answer_altars(engine::World& world) {
  std::vector<ui::Answer> answers;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == kAltarQuestion) answers.push_back(a);
  for (const ui::Answer& a : answers) {
    Brennisk& b = world.resource_mut<Brennisk>();
    // Every button but 1 counts as a refusal and forgets the pending contract.
    if (a.button != 1) {
      if (auto* chat = world.get_resource_mut<chat::ChatLog>())
        chat::post_notice(*chat, item_info::game_text(1952), engine::colors::white);
      b.pending_contract.reset();
      continue;
    }
    // Checked when the answer comes, not at the click, since the hero may have mounted or left the
    // safe zone in between.
    const player::Player* hero = player::hero_state(world);
    if (hero != nullptr && mounted_off_safe_tile(*hero)) {
      world.resource_mut<ui::Asks>().tell(item_info::game_text(1956));
      b.pending_contract.reset();
      continue;
    }
    ORV_LOG(info, kLog, "brennisk: contract request for altar {} (BD 03)", a.value);
    // The id is sent as 16 bits, high byte first: 0x0123 goes out as 01 23. The pending contract
    // is kept after sending.
    const auto id = static_cast<std::uint16_t>(a.value);
    send(world, {0xC1, 0x06, 0xBD, 0x03, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id & 0xFF)});
  }
}

void keep_contract(engine::World& world) {
  Brennisk& b = world.resource_mut<Brennisk>();
  // From here the contract lives only while the hero stands on the altar's tile with no path left
  // to walk and is not dead. Setting off ends it at once, before the tile changes.
  if (!b.contract) return;
  const net::Server* server = world.get_resource<net::Server>();
  for (auto [e, hero, place, model] : world.query<player::Player, const engine::Transform, assets::Animated>()) {
    const bool on_altar = hero.tile.first == b.contract->x && hero.tile.second == b.contract->y;
    if (on_altar && hero.path.empty() && !hero.dead) {
      // The kneeling helper works on this small copy of the hero's state, so a pose it leaves
      // there has to be written back to the hero.
      player::PosingHero posing;
      posing.tile = hero.tile;
      posing.class_number = hero.class_code;
      posing.pose = hero.pose;
      posing.on_safe_tile = hero.in_safe_zone;
      player::kneel_to_heal(server, posing, place.rotation, model);
      if (posing.pose) hero.pose = static_cast<std::uint16_t>(*posing.pose);
      return;
    }
    // Only the first hero found is judged; if there is none, the contract ends as well.
    break;
  }
  ORV_LOG(info, kLog, "brennisk: left altar {}, the contract ends", b.contract->altar);
  b.contract.reset();
}

void ask_machine_bonus(engine::World& world) {
  // Kept between frames so that one opening of the machine sends one request; closing it arms the
  // next.
  bool& asked = world.local<bool>();
  const auto* open = world.get_resource<windows::Open>();
  const bool machine_open = open != nullptr && open->talk && open->talk->kind == "zaldrin";
  if (!machine_open) {
    asked = false;
    return;
  }
  if (asked) return;
  asked = true;
  // Cleared before asking, so a bonus from an earlier opening isn't taken for the new answer.
  world.resource_mut<Brennisk>().bonus = 0;
  ORV_LOG(info, kLog, "brennisk: zaldrin machine opened, asking the bonus (BD 09)");
  send(world, {0xC1, 0x04, 0xBD, 0x09});
}

void apply_fortress_walk_map(engine::World& world) {
  auto* map = world.get_resource_mut<world::TerrainMap>();
  // Returning before walk_map is touched keeps a change of occupation pending until the fortress
  // map is loaded.
  if (map == nullptr || map->record.map != kFortressMap) return;
  Brennisk& b = world.resource_mut<Brennisk>();
  if (b.walk_map == b.occupation) return;
  b.walk_map = b.occupation;  // set first: a missing file is not tried again every frame
  const std::string_view file = walk_map_file(b.occupation);
  const std::filesystem::path path = world::maps_dir() / file;
  // Counted now because the override changes these attributes in place; the number serves only the
  // log line.
  const std::size_t before = blocked_tiles(map->terrain.attributes);
  if (world::load_walk_map_override(map->terrain, path)) {
    ORV_LOG(info, kLog, "brennisk: walk map {} for occupation {}: {} -> {} tiles blocked", file, b.occupation, before,
            blocked_tiles(map->terrain.attributes));
  } else {
    ORV_LOG(warn, kLog, "brennisk: {} missing (tools/brennisk-walk-maps.py); the walk map stays", path.string());
  }
}

}  // namespace orv::brennisk
