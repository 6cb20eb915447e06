// The map switch: the home map built at start-up, the map the server or a feature names built in
// place of the old one behind a loading cover, and the rebuild in place when the war lights
// change which light map the map is drawn with.
#include "assets/asset_context.hpp"
#include "canvas/on_top.hpp"
#include "canvas/stacking.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "i18n/text_table.hpp"
#include "net/events.hpp"
#include "paths/folders.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "world/components.hpp"
#include "world/maps/builder.hpp"
#include "world/maps/loading_screen.hpp"
#include "world/maps/map_display.hpp"
#include "world/maps/map_loading.hpp"
#include "world/systems.hpp"
#include "world/world_state.hpp"

#include <filesystem>

namespace orv::world {

namespace {

enum class RequestKind : std::uint8_t { plain = 0, teleport = 1, none = 2 };

// The kind decides whether the switch is covered: a teleport is not, a plain request is.
struct Request {
  std::uint16_t map = 0;
  RequestKind kind = RequestKind::plain;
};

// enter_map calls this after load_map has used the same cmd, so it relies on the new parts not
// showing up in the query yet. Otherwise the new map would be removed with the old one.
void despawn_map_parts(engine::World& world, engine::Commands& cmd) {
  for (auto [e] : world.query<>(engine::With<MapPart>{})) cmd.entity(e).despawn();
}

}  // namespace

// Gives nothing when there is no single player entity, so callers must handle a world without a
// hero.
std::optional<glm::vec3> hero_translation(engine::World& world) {
  auto player = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!player) return std::nullopt;
  return std::get<1>(*player).translation;
}

// Each failure asks the app to exit with code 1 and returns before TerrainMap is inserted, so that
// resource appears only after a successful load.
void map_boot(engine::World& world) {
  const std::filesystem::path data = paths::data_dir();
  std::error_code ec;
  // With the error code overload, a path that cannot be examined counts as missing instead of
  // throwing.
  if (!std::filesystem::is_directory(data, ec)) {
    ORV_LOG(error, "orv_client::world", "ORV data not found at {} (set ORV_DATA)", data.string());
    world.write(engine::AppExit{1});
    return;
  }
  auto cmd = world.commands();
  // The root turns its children by -90 degrees about x, from z-up map coordinates to y-up: a child
  // at (1, 2, 3) ends up at (1, 3, -2). Later switches build under this same root.
  const engine::Entity root =
      cmd.spawn(engine::Transform{glm::vec3(0.0f), glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f), glm::vec3(1.0f)},
                engine::Visibility::Inherited)
          .id();
  auto record = map_name(0);
  auto ctx = assets::asset_context(world, "map_boot");
  if (!record || !ctx) {
    ORV_LOG(error, "orv_client::world", "world: the home map (0) cannot be built from {}", data.string());
    world.write(engine::AppExit{1});
    return;
  }
  auto map = load_map(cmd, *ctx, root, *record, kLightStem);
  if (!map) {
    ORV_LOG(error, "orv_client::world", "no terrain files in {} (is ORV_DATA right?)", map_folder(*record).string());
    world.write(engine::AppExit{1});
    return;
  }
  cmd.insert_resource(std::move(*map));
}

// Reduces the messages of a run to at most one request, then either keeps the current map, reports
// that the wanted one cannot be shown, or builds it. The two locals must persist between runs, as
// they make the request for map 0 a one-time event.
void enter_map(engine::World& world) {
  std::optional<Request>& start = world.local<std::optional<Request>>();
  bool& started = world.local<bool>();
  if (!started) {
    started = true;
    start = Request{0, RequestKind::plain};
  }
  // The last assignment wins, and network events are read after ShowMap. With ShowMap 2, a respawn
  // on 3 and a teleport to 7 in one run, just 7 is built, and as a teleport.
  std::optional<Request> request;
  for (const ShowMap& m : world.read<ShowMap>()) request = Request{m.map, RequestKind::plain};
  bool entered = false;
  for (const net::NetEvent& ev : world.read<net::NetEvent>()) {
    if (const auto* w = std::get_if<net::EnteredWorld>(&ev)) {
      request = Request{w->map, RequestKind::plain};
      entered = true;
    } else if (const auto* r = std::get_if<net::Respawned>(&ev)) {
      request = Request{r->map, RequestKind::plain};
    } else if (const auto* t = std::get_if<net::Moved>(&ev)) {
      // The hero's teleport carries the new map; a plain move does not.
      if (!t->who && t->map) request = Request{*t->map, RequestKind::teleport};
    }
  }
  // The start request is taken out even when another request replaces it, so it cannot pull the
  // player back to map 0 on a later run.
  const std::optional<Request> taken = std::exchange(start, std::nullopt);
  if (!request) request = taken;
  if (!request) return;

  Undrawn& undrawn = world.init_resource<Undrawn>();
  const TerrainMap* current = world.get_resource<TerrainMap>();
  // Compares the number asked for, not the shared record: going from 24 to 25 is a full switch
  // although both read "World25".
  if (current != nullptr && current->record.map == request->map) {
    undrawn.flag = 0;
    // Entering the world again on the same map leaves the terrain alone but still sends
    // MapSwitched, because entities known by the old world's ids are no longer valid.
    if (entered) {
      ORV_LOG(info, "orv_client::world", "world: entered {} again, the old world's ids forgotten",
              current->record.display_name);
      world.write(MapSwitched{});
    }
    return;
  }
  // Stays empty for gated content, an unknown number or an absent folder; the three cases are
  // handled alike below.
  std::optional<MapRecord> record;
  if (map_content_allowed(request->map)) record = map_name(request->map);
  const std::string_view here = current != nullptr ? current->record.display_name : std::string_view("nothing");
  if (!record) {
    ORV_LOG(warn, "orv_client::world", "no client data for map {} (or out of season); staying on {}", request->map,
            here);
    // Undrawn remembers the last map reported, so repeated requests for it show one notice, though
    // each is logged. Reaching a map that can be drawn clears the flag, and a later request then
    // shows the notice again.
    if (!(undrawn.flag == 1 && undrawn.map == request->map)) {
      const std::string text =
          i18n::fill_placeholders(i18n::tr("world.you_are_in_name_which"), {{"name", map_display_name(request->map)}});
      world.write(ArrivalNotice{text, engine::Color::linear_rgba(1.0f, 0.4706f, 0.3137f, 1.0f)});
      undrawn = Undrawn{1, request->map};
    }
    return;
  }
  undrawn.flag = 0;
  auto ctx = assets::asset_context(world, "enter_map");
  if (!ctx) return;
  const engine::Entity root = current != nullptr ? current->root : engine::Entity::null();
  ORV_LOG(info, "orv_client::world", "loading {}", record->display_name);
  auto cmd = world.commands();
  const WarLight war = world.init_resource<WarLight>();
  // The new map is loaded before the old parts are removed, so a failure returns with the old map
  // still in place. The light stem is chosen from the current war state, which spares a relight
  // straight after the switch.
  auto map = load_map(cmd, *ctx, root, *record, light_stem_for(request->map, war));
  if (!map) {
    // A map folder without its terrain is a broken game-data folder: the client ends, as at start-up.
    ORV_LOG(error, "orv_client::world", "no terrain files in {} (is ORV_DATA right?)", map_folder(*record).string());
    world.write(engine::AppExit{1});
    return;
  }
  despawn_map_parts(world, cmd);
  cmd.insert_resource(std::move(*map));
  world.write(MapSwitched{});
  // A teleport is served here: nothing covers it.
  if (request->kind == RequestKind::teleport) return;
  // Any other switch is covered by a bare full-window node that the loading-screen lift blackens
  // and fades once the world shows.
  engine::Node cover;
  cover.width = engine::Val::percent(100);
  cover.height = engine::Val::percent(100);
  cmd.spawn(std::move(cover), engine::GlobalZIndex{kMapSwitchLoadingZ}, canvas::OnTop{},
            canvas::InLayer{canvas::Layer::Cover}, Loading{});
}

// Compares the stem that the war state calls for with the one in use, instead of reacting to the
// event that changed it. A change that arrives during a skipped run is therefore picked up by a
// later one.
void relight_map(engine::World& world) {
  bool switched = false;
  for (const MapSwitched& m : world.read<MapSwitched>()) {
    (void)m;
    switched = true;
  }
  // enter_map has already chosen the stem for a new map, so nothing is rebuilt in a run that sees
  // a switch.
  if (switched) return;
  const TerrainMap* current = world.get_resource<TerrainMap>();
  if (current == nullptr) return;
  const WarLight war = world.init_resource<WarLight>();
  const std::string_view stem = light_stem_for(current->record.map, war);
  if (stem == current->light_stem) return;
  auto ctx = assets::asset_context(world, "relight_map");
  if (!ctx) return;
  // The copy keeps the walk map's attributes and the raised heights; just the light is replaced.
  // Loading from disk instead would add this map's heights to the shared normals a second time.
  orv::terrain::Terrain terrain = current->terrain;
  terrain.light = relight_grid(current->record, stem);
  ORV_LOG(info, "orv_client::world", "world: {} reloaded in place for {}, its heights and tile flags kept",
          current->record.display_name, stem);
  auto cmd = world.commands();
  despawn_map_parts(world, cmd);
  // The record and root are copied out so that nothing is read through current once the TerrainMap
  // resource is replaced.
  const MapRecord record = current->record;
  const engine::Entity root = current->root;
  cmd.insert_resource(build_world(cmd, *ctx, root, record, stem, std::move(terrain)));
}

// Updates the war state from raw messages and leaves the rebuild to relight_map.
void war_light_events(engine::World& world) {
  WarLight& war = world.init_resource<WarLight>();
  for (const net::NetEvent& ev : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&ev);
    // Five bytes are the least needed, because b[4] is read below. The bytes C1 05 B2 17 01 turn
    // the siege on, and C1 05 BD 00 02 set the occupation to 2.
    if (raw == nullptr || raw->bytes.size() < 5 || raw->bytes[0] != 0xC1) continue;
    const auto& b = raw->bytes;
    // The old state is kept for comparison, so a message that repeats the current values is not
    // logged.
    const WarLight was = war;
    if (b[2] == 0xB2 && b[3] == 0x17) war.siege = b[4] != 0;
    if (b[2] == 0xBD && b[3] == 0x00) war.occupation = b[4];
    if (war.siege == was.siege && war.occupation == was.occupation) continue;
    ORV_LOG(info, "orv_client::world", "world: Brennisk occupation {}, castle siege {}", war.occupation,
            war.siege ? "on" : "off");
  }
}

// Puts back the default state without touching the map; the next relight_map run sees whether the
// stem differs.
void reset_war_light(engine::World& world) { world.insert_resource(WarLight{}); }

}  // namespace orv::world
