// Test switch ORV_ACTORS_DUMP=<file>: the actors in view written to the file, one line each,
// whenever they change, so end-to-end tests can watch the client's state from outside. A line:
// "257 monster class 0 name - tile 130,120 path 0 goal 130,120 dying 0 at 130,120 standing": the
// tile is the one it stands on or walks to next; "at" is the tile under where it is drawn, and
// "standing" once it is drawn on its tile's centre with no path left ("walking" before; "at -"
// and "unplaced" while it has no place yet).
#include "actors/messages/actor_messages.hpp"
#include "actors/motion/frame_rules.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace orv::actors {

namespace {

const std::optional<std::string>& dump_path() {
  static const std::optional<std::string> path = []() -> std::optional<std::string> {
    const char* value = std::getenv("ORV_ACTORS_DUMP");
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  }();
  return path;
}

}  // namespace

std::string actors_text(const engine::World& world) {
  std::map<std::uint16_t, std::string> lines;
  const Actors* actors = world.get_resource<Actors>();
  if (actors == nullptr) return {};
  for (const auto& [index, entity] : actors->by_index) {
    const Actor* a = world.get<Actor>(entity);
    if (a == nullptr) continue;
    const Tile goal = a->path.empty() ? a->tile : a->path.back();
    std::string drawn = "at - unplaced";
    if (const engine::Transform* place = world.get<engine::Transform>(entity)) {
      const glm::vec2 at(place->translation.x, place->translation.y);
      const bool on_centre = glm::length(at - tile_centre(a->tile)) < 0.5f;
      drawn = fmt::format("at {},{} {}", orv::terrain::tile_of(at.x), orv::terrain::tile_of(at.y),
                          on_centre && a->path.empty() ? "standing" : "walking");
    }
    lines[index] = fmt::format("{} {} class {} name {} tile {},{} path {} goal {},{} dying {} {}\n", index,
                               a->is_monster() ? "monster" : "player", a->class_number, a->name.empty() ? "-" : a->name,
                               a->tile.first, a->tile.second, a->path.size(), goal.first, goal.second, a->dying ? 1 : 0,
                               drawn);
  }
  std::string text;
  for (const auto& [index, line] : lines) text += line;
  return text;
}

void dump_actors(engine::World& world) {
  const auto& path = dump_path();
  if (!path) return;
  std::optional<std::string>& last = world.local<std::optional<std::string>>();
  std::string text = actors_text(world);
  if (last && *last == text) return;
  // Written aside and renamed, so a reader never sees half a file.
  const std::string aside = *path + ".part";
  {
    std::ofstream out(aside, std::ios::trunc);
    out << text << "end\n";
  }
  if (std::rename(aside.c_str(), path->c_str()) != 0) {
    ORV_LOG(warn, "orv_client::actors", "actors: cannot write the actors dump {}", *path);
  }
  last = std::move(text);
}

}  // namespace orv::actors
