#pragma once
// The chat's plugin (place 33 of the start-up order): the chat model and its messages, the chat
// panel spawned at start, and the chat's systems in the world screen: the server's chat and
// notices, the chat line, the slash commands and macros, the panel's buttons and fields, the
// chat box, the system box, the centre notices, the speech balloons and the item help window.
namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::chat {

// Posts every world::ArrivalNotice with post_notice.
void post_arrival_notices(engine::World& world);

// On leaving the world: the chat line is closed and the item help put away.
void leave_world_chat(engine::World& world);

struct ChatPlugin {
  void build(engine::App& app);
};

}  // namespace orv::chat
