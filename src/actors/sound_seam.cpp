// The actors' sounds go to the audio module as positioned sounds.
#include "actors/actor_seams.hpp"
#include "audio/sfx.hpp"
#include "engine/core/world.hpp"

namespace orv::actors {

void sound_at(engine::World& world, std::string_view path, glm::vec3 at) {
  world.write(audio::SfxAt{std::string(path), at});
}

// The skills' sound table is not built yet: casts are silent.
std::optional<std::string> skill_sound_path(std::uint16_t) { return std::nullopt; }

}  // namespace orv::actors
