/*
 * Turns the running game into text for a bug report, with small formatters that give the lines
 * their shape. build_report_snapshot first creates the titled sections empty, then goes through
 * the world's resources and actors and appends lines by section index, so an absent resource costs
 * its lines but not its section. The section text is scrubbed in one pass near the end, and three
 * summary lines are made after that. session_record_system works apart from this: it notes world
 * entries in the session record that a later snapshot prints.
 */
#include "bugreport/report_snapshot.hpp"

#include "actors/actor.hpp"
#include "audio_core/sound_state.hpp"
#include "bugreport/log_capture.hpp"
#include "bugreport/report_send.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "combat_core/hovered.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/window/window.hpp"
#include "freeze/freeze.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "menu/game_options.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "net/server_address.hpp"
#include "online/session_record.hpp"
#include "player_core/hero_control.hpp"
#include "quality/quality.hpp"
#include "shell/text.hpp"
#include "bugreport/census.hpp"
#include "telemetry/device_facts.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_geometry.hpp"
#include "windows_core/records.hpp"
#include "world/terrain/terrain_map.hpp"
#include "shell/build_identity.hpp"

#include <sys/resource.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace orv::bugreport {
namespace {

// The values index both kTitles and ReportSnapshot::sections, so a new section needs its title at
// the same position in kTitles. kSectionCount is the array size and also stands for "no section"
// when the items are sorted by slot.
enum Title : std::size_t {
  kWhen, kSession, kDevice, kCharacter, kOptions, kEquipment, kBag, kExtensions, kStore, kBuffs, kPointed, kNearby, kWindows,
  kChat, kFreezes, kSectionCount
};
constexpr std::array<std::string_view, kSectionCount> kTitles = {
    "When and where", "Session", "Device", "Character", "Options", "Equipment", "Bag", "Bag extensions (Deep Satchel)",
    "Personal store", "Buffs", "Pointed at", "Nearby (10 tiles)", "Open windows", "Chat and system lines",
    "Freezes (a click nothing answered, freeze)"};

// Indexed by slot number, 0 for the right hand up to 11 for the second ring.
constexpr std::array<std::string_view, 12> kEquipmentSlots = {"right hand", "left hand", "helm",  "armor",  "pants",  "gloves",
                                                              "boots",      "wings",     "pet",   "pendant", "ring 1", "ring 2"};

std::string on_off(bool on) { return on ? "on" : "off"; }

// Slot 3 gives "armor" and slot 12 gives "bag 12". From inventory::kStoreFirst on the word is
// "store", while the slots of the bag extensions are still called "bag".
std::string slot_name(std::uint8_t slot) {
  if (slot < kEquipmentSlots.size()) return std::string(kEquipmentSlots[slot]);
  return fmt::format("{} {}", slot < inventory::kStoreFirst ? "bag" : "store", slot);
}

// Without a terrain map the line still appears, with map number 0 and an empty name.
std::string map_line(const world::TerrainMap* map, player::Tile tile, std::uint8_t facing) {
  return fmt::format("{} {}, tile {},{}, facing {}", map ? map->record.map : 0, map ? map->record.display_name : "",
                     tile.first, tile.second, facing);
}

std::string optional_tile(const std::optional<player::Tile>& tile) {
  return tile ? fmt::format("Some(({}, {}))", tile->first, tile->second) : std::string("None");
}

std::string optional_id(const std::optional<std::uint16_t>& id) { return id ? fmt::format("Some({})", *id) : std::string("None"); }

std::string system_line() {
  const telemetry::DeviceInfo d = telemetry::device_info();
  std::vector<std::string> parts;
  // Each pair is trimmed after joining, so an empty half leaves no stray space and a wholly empty
  // pair leaves no stray comma. With maker empty and model "X" the part is just "X".
  for (const std::string& part : {d.platform + " " + d.os, d.maker + " " + d.model, d.arch}) {
    if (auto trimmed = shell::trim(part); !trimmed.empty()) parts.emplace_back(trimmed);
  }
  return fmt::format("System: {}", fmt::join(parts, ", "));
}

// The high-water mark of the process, which does not fall when memory is given back. The figure is
// taken as kilobytes, the unit Linux uses for ru_maxrss; a failed call gives nullopt and the
// caller leaves the line out.
std::optional<std::uint64_t> peak_resident_kb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(usage.ru_maxrss);
}

// A linear search over the actors, null when nobody in the world has the id. The pointer leads
// into the world's own storage, so use it at once and do not keep it across changes to the world.
const actors::Actor* actor_by_id(engine::World& world, std::uint16_t id) {
  for (auto [e, actor] : world.query<const actors::Actor>())
    if (actor.index == id) return &actor;
  return nullptr;
}

std::string chat_kind(const chat::ChatLine& line) {
  // The whisper test comes first because a line with a peer counts as a whisper whatever channel
  // it is filed under.
  if (line.channel == chat::kWhisperChannel || !line.peer.empty()) return "Whisper";
  if (line.channel == chat::kGeneralChannel) return "Normal";
  return std::string(chat::channel_name(line.channel));
}

}  // namespace

void session_record_system(engine::World& world) {
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (std::holds_alternative<net::EnteredWorld>(event)) online::note_world_entry(unix_now());
  }
}

std::string report_timestamp(std::uint64_t now, std::uint64_t t) {
  // Both times are unsigned, so a t later than now must be caught before the subtraction or the
  // age would wrap to a huge number. An age of 3725 s is 1 h with 125 s left over, shown as "1 h
  // 02 min".
  const std::uint64_t age = t > now ? 0 : now - t;
  std::string shown;
  if (age < 60) shown = fmt::format("{} s", age);
  else if (age < 3600) shown = fmt::format("{} min", age / 60);
  else shown = fmt::format("{} h {:02} min", age / 3600, age % 3600 / 60);
  return fmt::format("{} ({} before the report)", report_date(t), shown);
}

std::string report_actor_line(const actors::Actor& actor) {
  const bool player = actor.kind == actors::ActorKind::Player;
  // Monsters one fights have no name box; the other figures of the monster kind are NPCs.
  const std::string_view kind = player ? "player" : actor.plain_monster ? "monster" : "npc";
  // Only figures that are not players get a type, taken from their class number.
  const std::string type = player ? std::string() : fmt::format(", type {}", actor.class_number);
  return fmt::format("{} {} (id {}{}) at {},{}{}", kind, actor.name, actor.index, type, actor.tile.first, actor.tile.second,
                     actor.dying ? ", dead" : "");
}

std::string item_report_line(std::uint8_t slot, const items::Item& item) {
  std::vector<std::string> facts{fmt::format("{}/{}", item.group, item.index)};
  if (item.skill) facts.emplace_back("skill");
  if (item.luck) facts.emplace_back("luck");
  if (item.option != 0) facts.push_back(fmt::format("option {}", item.option));
  // Only the low six bits count, for the test as well as for the output: 0x45 is cut to 0x05 and
  // printed as 000101, and 0x40 alone prints nothing.
  if ((item.excellent & 0x3F) != 0) facts.push_back(fmt::format("excellent {:06b}", item.excellent & 0x3F));
  if (item.ancient_set != 0) facts.push_back(fmt::format("ancient set {} +{}", item.ancient_set, item.ancient_bonus));
  // Durability is added without a condition, even at 0, while the facts above it, apart from group
  // and index, appear only when set.
  facts.push_back(fmt::format("dur {}", item.durability));
  return fmt::format("{}: {} ({})", slot_name(slot), items::item_display_name(item).text, fmt::join(facts, ", "));
}

std::uint8_t facing_of(float radians) {
  // fmod keeps the sign of its input, so a negative angle is lifted by one turn to land in 0 to
  // 360 degrees.
  float d = std::fmod(radians * 57.29578f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // The 22.5 centres each 45-degree step on its direction, and the added 1 makes angle 0 step 1. 0
  // degrees gives 1.5, so 1; 90 degrees gives 3.5, so 3; 315 degrees gives 8.5, and the mask below
  // turns 8 into 0.
  const float f = std::clamp((d + 22.5f) / 45.0f + 1.0f, 0.0f, 255.0f);
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(f) & 7u);
}

ReportSnapshot build_report_snapshot(engine::World& world, std::uint64_t now) {
  ReportSnapshot s;
  s.sections.reserve(kSectionCount);
  // The sections must exist before the first add, which indexes into them without a check. This is
  // also why a section with nothing to say still appears, with no lines.
  for (std::string_view title : kTitles) s.sections.push_back({std::string(title), {}});
  auto add = [&](Title section, std::string line) { s.sections[section].lines.push_back(std::move(line)); };

  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto* control = world.get_resource<player::HeroControl>();
  std::optional<player::Tile> hero_tile;
  std::uint8_t facing = 0;
  if (auto hero = world.single<const player::Player, const engine::Transform>()) {
    hero_tile = std::get<1>(*hero).tile;
    const glm::quat q = std::get<2>(*hero).rotation;
    // The turn about the z axis taken out of the rotation quaternion, in radians from -pi to pi;
    // facing_of deals with the negative half.
    facing = facing_of(std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)));
  }
  // With no hero in the world the tile falls back to 0,0. The map line, the nearby distances and
  // the summary then use that tile, while the Hero line below asks for hero_tile itself and is
  // left out.
  const player::Tile tile = hero_tile.value_or(player::Tile{0, 0});

  // When and where.
  const auto v = shell::client_version();
  add(kWhen, "Time: " + report_date(now));
  add(kWhen, fmt::format("Build: build {} ({}.{}.{}), commit {}", shell::build_number(), v[0], v[1], v[2], shell::build_commit()));
  add(kWhen, "Server: " + net::server_address());
  add(kWhen, "Map: " + map_line(map, tile, facing));
  if (hero_tile && control) {
    add(kWhen, fmt::format("Hero: {}{} steps queued, goal {}, attacking {}, talking to {}", control->dead ? "dead, " : "",
                           control->path.size(), optional_tile(control->goal), optional_id(control->attack_target),
                           optional_id(control->talk_target)));
  }

  // Session.
  const online::SessionRecord record = online::session_record();
  // A game start of 0 counts as not recorded; printed, it would show an age reaching back to the
  // epoch.
  if (record.game_start != 0) add(kSession, "Game started: " + report_timestamp(now, record.game_start));
  add(kSession, record.logged_in_at ? "Logged in: " + report_timestamp(now, *record.logged_in_at) : "Logged in: (not now)");
  if (record.world_entered_at) add(kSession, "In the world since: " + report_timestamp(now, *record.world_entered_at));
  add(kSession, fmt::format("This run: {} login(s), {} world entr{} (character switches and reconnects count)", record.logins,
                            record.world_entries, record.world_entries == 1 ? "y" : "ies"));
  if (const auto steps = report_step_ring()) {
    add(kSession, fmt::format("Network: step echo median {} ms, p95 {} ms, {} stall(s)", steps->median, steps->p95, steps->stalls));
  }

  // Device.
  add(kDevice, system_line());
  const std::string gpu = telemetry::gpu_summary();
  add(kDevice, "Graphics: " + (gpu.empty() ? std::string("not named yet") : gpu));
  if (auto window = world.single<const engine::Window>(engine::With<engine::PrimaryWindow>{})) {
    const engine::Window& w = std::get<1>(*window);
    add(kDevice, fmt::format("Screen: {}x{} pixels at scale {}, window {}x{}", w.resolution.physical_width,
                             w.resolution.physical_height, w.resolution.effective_scale(), w.resolution.width(),
                             w.resolution.height()));
  }
  const auto* fps = world.get_resource<quality::Fps>();
  add(kDevice, fmt::format("{:.0f} fps over the last second", fps ? fps->value : 0.0f));
  if (const auto kb = peak_resident_kb()) {
    // Kilobytes of 1024 bytes become megabytes of a million bytes: 500000 KB is 512000000 bytes,
    // shown as 512 MB.
    add(kDevice, fmt::format("Memory: {:.0f} MB at most so far", static_cast<double>(*kb) * 1024.0 / 1'000'000.0));
  }
  const auto [locale, zone] = telemetry::locale_and_zone();
  add(kDevice, fmt::format("Locale {}, time zone {}", locale, zone));

  // Character.
  const auto* hero = world.get_resource<windows::Hero>();
  const std::uint32_t class_number = stats ? stats->class_code : 0;
  // Without the hero resource or the stats the code is worked out from the class number alone: 1
  // gives 0 and 3 gives 8. The max lifts 0 to 1 first, since 0 - 1 would wrap in unsigned
  // arithmetic. The same code names the class in the summary.
  const std::uint8_t code = hero && stats ? windows::hero_class_code(*hero, stats->name, class_number)
                                          : static_cast<std::uint8_t>((std::max<std::uint32_t>(class_number, 1) - 1) * 4);
  const char* user = std::getenv("ORV_USER");
  // The session's account comes first, then ORV_USER, then "(not known)". The scrub near the end
  // of this function goes over this line too.
  add(kCharacter, fmt::format("Account: {}", record.account && !record.account->empty() ? *record.account
                                             : user                                        ? std::string(user)
                                                                                           : std::string("(not known)")));
  if (stats) {
    add(kCharacter, fmt::format("Name: {}, {} (class {}), level {}, {} points free", stats->name, item_info::class_name(code), code,
                                stats->level, stats->free_points));
    add(kCharacter, fmt::format("Strength {}, Agility {}, Vitality {}, Energy {}, Command {}", stats->strength, stats->agility,
                                stats->vitality, stats->energy, stats->command));
    add(kCharacter, fmt::format("HP {}/{}, MP {}/{}, AG {}/{}, pelk {}, exp {}", stats->life, stats->max_life, stats->mana,
                                stats->max_mana, stats->ag, stats->max_ag, stats->pelk, stats->experience));
    add(kCharacter, fmt::format("Attack speed {}, magic speed {}, PK state {}", stats->attack_speed, stats->magic_speed,
                                hero ? hero->pk_level : 0));
  }

  // Options.
  const auto* menu = world.get_resource<menu::MenuOptions>();
  const auto* game = world.get_resource<menu::GameOptions>();
  const auto* volumes = world.get_resource<audio::Volumes>();
  // One line draws on three resources, so it is left out unless all of them are there. The next
  // line needs only the game options and stands on its own.
  if (menu && game && volumes) {
    add(kOptions, fmt::format("Enhanced effects {}, wheel zoom {}, auto attack {}, master {}%, effects {}%, music {}%, area {}%",
                              on_off(menu->enhanced_looks), on_off(menu->wheel_zoom), on_off(game->auto_attack_option != 0),
                              volumes->master, volumes->effects, volumes->music, volumes->area));
  }
  if (game) {
    add(kOptions, fmt::format("Frame rate {}, 3D resolution {}%",
                              game->fps_cap != 0 ? fmt::format("capped at {}", game->fps_cap) : std::string("uncapped"),
                              game->scale_3d));
  }
  const char* content = std::getenv("ORV_CONTENT");
  add(kOptions, fmt::format("ORV_CONTENT: {}", content ? content : "(none: base content only)"));

  // The items, by slot range.
  if (const auto* bag = world.get_resource<inventory::Inventory>()) {
    for (const auto& [slot, item] : bag->items) {
      // The ranges are tested in rising order, so each test relies on the ones before it having
      // failed. Slot 255 falls through to kSectionCount and is skipped, because that value is no
      // valid index into the sections.
      const Title section = slot < inventory::kEquipmentEnd ? kEquipment
                            : slot < inventory::kBagEnd     ? kBag
                            : slot < inventory::kStoreFirst ? kExtensions
                            : slot < 255                    ? kStore
                                                            : kSectionCount;
      if (section != kSectionCount) add(section, item_report_line(slot, item));
    }
  }

  // Buffs.
  if (const auto* buffs = world.get_resource<effects::Buffs>()) {
    // Only the buffs filed under the hero's own number are listed; those of other actors are not.
    if (auto it = buffs->by_index.find(effects::kHeroNumber); it != buffs->by_index.end()) {
      for (std::uint8_t buff : it->second) add(kBuffs, fmt::format("buff {}", buff));
    }
  }

  // Pointed at.
  if (const auto* hovered = world.get_resource<combat::Hovered>(); hovered && hovered->entity) {
    if (const auto* actor = world.get<actors::Actor>(*hovered->entity)) add(kPointed, "Hovered: " + report_actor_line(*actor));
  }
  if (control && control->attack_target) {
    const actors::Actor* actor = actor_by_id(world, *control->attack_target);
    // A target that is no longer among the actors is still reported by its id, so the report shows
    // that the hero was holding on to it.
    add(kPointed, "Target: " + (actor ? report_actor_line(*actor) : fmt::format("id {} (not in view)", *control->attack_target)));
  }
  if (control && control->talk_target) {
    const actors::Actor* actor = actor_by_id(world, *control->talk_target);
    add(kPointed, "Talking to: " + (actor ? report_actor_line(*actor) : fmt::format("id {}", *control->talk_target)));
  }

  {
    if (const auto at = ui::pointer_canvas_pos(world)) {
      const auto* panes = world.get_resource<ui::Panes>();
      const bool over_window = panes && ui::finger_hit(*panes, at->x, at->y);
      add(kPointed, fmt::format("Pointer at {:.0f},{:.0f} of ORV's 640x480 screen{}", at->x, at->y,
                                over_window ? " (over a feature window)" : ""));
      const auto* open_windows = world.get_resource<windows::Open>();
      const auto* bag = world.get_resource<inventory::Inventory>();
      // Items are looked up only while the pointer is above y 429 of the 480-high canvas; lower
      // down only the position is reported.
      if (open_windows && bag && at->y < 429.0f) {
        const windows::DockLayout layout = windows::dock_slots(*open_windows);
        // Set once the inventory column has given an item, so the docked window's grids are not
        // searched for a second one.
        bool named = false;
        if (layout.inventory.present && windows::over_inventory_column(layout, at->x, at->y)) {
          const auto slot = windows::item_under_pointer(bag->items, bag->open_extensions, layout, at->x, at->y);
          const items::Item* item = slot ? inventory::item_at(*bag, *slot) : nullptr;
          // The lookup may return a slot outside the bag. Only bag and extension slots are named
          // here; equipment and store slots leave named false, and the docked grids are tried
          // next.
          if (item && *slot >= inventory::kBagFirst && *slot < inventory::kStoreFirst) {
            add(kPointed, fmt::format("Item under the pointer: {}, its tooltip shows unless an item is carried",
                                      item_report_line(*slot, *item)));
            named = true;
          }
        }
        if (!named && layout.docked() && open_windows->side) {
          for (const windows::WindowGrid& grid : open_windows->side->grids) {
            const windows::GridPlacement placement = windows::trading_grid_placement(layout, grid);
            const auto cell = placement.shown() ? windows::grid_item_at(grid, placement, at->x, at->y) : std::nullopt;
            // A grid that is not shown, or has no cell with an item at the pointer, ends up at
            // end() and the search moves on to the next grid. The first grid with an item ends the
            // loop, so one line at most is added.
            const auto item = cell ? grid.items.find(*cell) : grid.items.end();
            if (item == grid.items.end()) continue;
            add(kPointed, fmt::format("Item under the pointer in the docked window (grid {}, cell {}): {} ({}/{}), its tooltip "
                                      "shows unless an item is carried",
                                      grid.kind, *cell, items::item_display_name(item->second).text, item->second.group,
                                      item->second.index));
            break;
          }
        }
      }
    }
  }

  // Nearby: the larger of the two tile distances at most 10, nearest first, then by id.
  std::vector<std::pair<std::int32_t, const actors::Actor*>> near;
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    // A square around the hero rather than a circle: an actor 10 tiles over and 7 up has distance
    // 10 and is listed, one 11 over and 0 up is not.
    const std::int32_t d = std::max(std::abs(actor.tile.first - tile.first), std::abs(actor.tile.second - tile.second));
    if (d <= 10) near.emplace_back(d, &actor);
  }
  std::ranges::sort(near, [](const auto& a, const auto& b) {
    // The id settles equal distances, so the list does not depend on the order in which the query
    // meets the actors.
    return a.first != b.first ? a.first < b.first : a.second->index < b.second->index;
  });
  for (const auto& [d, actor] : near) add(kNearby, report_actor_line(*actor));

  // Open windows.
  if (const auto* panes = world.get_resource<ui::Panes>()) {
    for (const ui::PaneEntry& pane : panes->entries)
      if (pane.name != "bugreport") add(kWindows, std::string(pane.name));
  }
  const auto* open = world.get_resource<windows::Open>();
  if (open && open->inventory_open) add(kWindows, "inventory");
  if (open && open->character_open) add(kWindows, "character");
  if (menu && menu->menu_open) add(kWindows, "system menu");
  if (menu && menu->options_open) add(kWindows, "options");
  if (menu && menu->move_open) add(kWindows, "move list");
  if (menu && menu->bar_menu_open) add(kWindows, "menu list");
  if (open && open->talk) {
    add(kWindows, fmt::format("{} ({}), NPC window kind {}", open->talk->name, open->talk->kind, open->server_window_kind));
  }

  // Chat: the last 30 chat lines, then the system lines.
  if (const auto* log = world.get_resource<chat::ChatLog>()) {
    // Chat and system lines are parted before the cut, so a burst of system lines cannot push chat
    // out of the last 30. The system lines are not limited here.
    std::vector<const chat::ChatLine*> said, system;
    for (std::size_t i = 0; i < log->lines.size(); ++i) {
      const chat::ChatLine& line = log->lines[i];
      (line.channel == chat::kSystemChannel ? system : said).push_back(&line);
    }
    // With 45 chat lines the loop starts at 15. The size is tested first because 20 - 30 would
    // wrap in unsigned arithmetic and skip all of them.
    for (std::size_t i = said.size() > 30 ? said.size() - 30 : 0; i < said.size(); ++i) {
      add(kChat, fmt::format("[{}] {}: {}", chat_kind(*said[i]), said[i]->sender, said[i]->text));
    }
    for (const chat::ChatLine* line : system) add(kChat, "[System] " + line->text);
  }

  for (const std::string& freeze : freeze::recent_freezes()) add(kFreezes, freeze);

  // Nothing of the account or of a whisper leaves in the sections.
  for (Section& section : s.sections) {
    for (std::string& line : section.lines) line = scrub_report_text(line);
  }

  const std::string name = stats ? stats->name : std::string();
  // Three lines are pushed even when map or stats are missing, in the order place, character,
  // time. The report window relies on this: it shows the first two and takes an empty summary to
  // mean that none has been built yet.
  s.summary.push_back(fmt::format("{} ({}) at {},{}", map ? map->record.display_name : "", map ? map->record.map : 0, tile.first,
                                  tile.second));
  s.summary.push_back(fmt::format("{}, {} {}", name, item_info::class_name(code), stats ? stats->level : 0));
  s.summary.push_back(report_date(now));
  return s;
}

}  // namespace orv::bugreport
