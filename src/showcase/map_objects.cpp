/*
 * Moves the map's objects to another render layer when the showcase starts and takes the layer off
 * again when it ends, remembering the last applied state between frames.
 */
#include "showcase/map_objects.hpp"

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/visibility.hpp"
#include "showcase/showcase.hpp"
#include "world/components.hpp"

namespace orv::showcase {

void hide_objects_under_showcase(engine::World& world) {
  const auto* showcase = world.get_resource<Showcase>();
  const bool active = showcase != nullptr && showcase->active;
  bool& last = world.local<bool>();
  // With no objects yet, last stays as it was, so the switch is tried again on later frames until
  // there is something to move.
  if (active == last || world.count<world::MapObject>() == 0) return;
  last = active;
  auto cmd = world.commands();
  std::size_t count = 0;
  for (auto [e] : world.query<>(engine::With<world::MapObject>{})) {
    if (active) {
      cmd.entity(e).insert(engine::RenderLayers::layer(9));
    } else {
      cmd.entity(e).remove<engine::RenderLayers>();
    }
    count += 1;
  }
  ORV_LOG(info, "orv_client::showcase", "world: the map's {} objects {} the loading screen", count,
          active ? "hidden for" : "back after");
}

}  // namespace orv::showcase
