#pragma once
// Least form of the chat's plugin (place 33 of the start-up order): the chat log, the speech
// message, the posting of the world's arrival notices, the system box that draws the notice ring
// and the centre notice lines. The chat panel's systems join here.
namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::chat {

// Posts every world::ArrivalNotice with post_notice.
void post_arrival_notices(engine::World& world);

struct ChatPlugin {
  void build(engine::App& app);
};

}  // namespace orv::chat
