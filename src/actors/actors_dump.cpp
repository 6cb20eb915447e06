// Test switch ORV_ACTORS_DUMP=<file>: the actors in view written to the file, one line each,
// whenever they change, so end-to-end tests can watch the client's state from outside.
#include "actors/actor_messages.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <fmt/format.h>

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
    lines[index] = fmt::format("{} {} class {} name {} tile {},{} path {} goal {},{} dying {}\n", index,
                               a->is_monster() ? "monster" : "player", a->class_number, a->name.empty() ? "-" : a->name,
                               a->tile.first, a->tile.second, a->path.size(), goal.first, goal.second, a->dying ? 1 : 0);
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
