#pragma once
// The model and texture files a skill's effect uses, read into the caches as soon as the hero
// learns the skill, so its first cast does not wait on the disk.
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// The files of a skill's effect in reading order; empty for a skill without any.
std::span<const std::string_view> skill_effect_files(std::uint16_t skill);

// System (world screen, before the cast release): when the hero's skill list changed, reads the
// files of every listed skill not yet fully read.
void read_ahead_skill_files(engine::World& world);
void add_skill_read_ahead_systems(engine::App& app);

}  // namespace orv::effects
