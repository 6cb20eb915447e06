// The actors' sounds go to the audio module as positioned sounds.
#include "actors/actor_seams.hpp"
#include "audio_core/sfx.hpp"
#include "engine/core/world.hpp"
#include "skills_core/swing_sound.hpp"

namespace orv::actors {

void sound_at(engine::World& world, std::string_view path, glm::vec3 at) {
  world.write(audio::SfxAt{std::string(path), at});
}

std::optional<std::string> skill_sound_path(std::uint16_t skill) { return std::string(skills::skill_sound_path(skill)); }

}  // namespace orv::actors
