/*
 * Adds or removes the top pin on chat view nodes according to the upright switch, and has to run
 * again after nodes are spawned.
 */
#include "chatwin/phone/pinning.hpp"

#include "canvas/canvas.hpp"
#include "chatwin/phone/phone_parts.hpp"
#include "ui/components.hpp"
#include "upright_core/upright.hpp"

#include <vector>

namespace orv::chatwin {

void pin_chat_view_upright(engine::World& world) {
  std::vector<engine::Entity> nodes;
  auto cmd = world.commands();
  if (upright::upright_on()) {
    // Nodes already marked are skipped, so repeated runs touch new ones only. The mark also limits
    // the removal below to pins set here.
    for (auto [e, part] : world.query<const ui::Part>(engine::Without<HerePinned>{}))
      if (upright::is_chat_view_part(part.pane)) nodes.push_back(e);
    for (engine::Entity e : nodes) cmd.entity(e).insert(canvas::PinTop{}, HerePinned{});
    return;
  }
  for (auto [e, mark] : world.query<const HerePinned>()) nodes.push_back(e);
  for (engine::Entity e : nodes) cmd.entity(e).remove<canvas::PinTop>().remove<HerePinned>();
}

}  // namespace orv::chatwin
