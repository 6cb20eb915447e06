// Least form until the audio service's positioned sounds are connected: the sound is noted in
// the debug log only.
#include "actors/actor_seams.hpp"
#include "engine/log/log.hpp"

namespace orv::actors {

void sound_at(engine::World&, std::string_view path, glm::vec3 at) {
  ORV_LOG(debug, "orv_client::actors", "actors: sound {} at ({:.0f}, {:.0f})", path, at.x, at.y);
}

std::optional<std::string> skill_sound_path(std::uint16_t) { return std::nullopt; }

}  // namespace orv::actors
