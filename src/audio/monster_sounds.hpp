#pragma once
// The voices of monsters and a few NPCs: the sound set of a class, the lookup by network index
// the event sounds use, and the idle, rattle and NPC work sounds played each frame.
#include "engine/core/world.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

namespace orv::actors {
struct Actor;
}

namespace orv::audio {

enum class SoundKind : std::uint8_t { five_names, player_look, smith, mix_npc, wizard_npc };

// Five names: idle1, idle2, attack1, attack2, die; empty for none. A name n plays "Sound/{n}.wav".
struct MonsterSounds {
  SoundKind kind = SoundKind::five_names;
  std::array<std::string_view, 5> names{};
};

// A row of the built-in name table (monster_sound_rows.inc), keyed by monster model number: its
// text, or the model whose text it shares; a placeholder's text is not supplied yet (silent).
struct SoundRow {
  std::uint16_t model = 0;
  std::string_view names;     // "idle1 idle2 attack1 attack2 die", "-" for none
  std::uint16_t same_as = 0;  // 0: its own text
  bool placeholder = false;
};
std::span<const SoundRow> monster_sound_rows();
// The five names of a model number's row (a shared row's through the row it shares); nothing for
// a model without a row.
std::optional<MonsterSounds> model_sounds(std::uint16_t model);

// The set of a class from its model file and the name table; nothing for a class without sounds.
std::optional<MonsterSounds> monster_sound_set(std::uint16_t class_number);
// The class the sets are looked up under: the class the monster's model is keyed by (the
// event-castle fighters' variants, three renamed NPCs), so a variant sounds as it looks.
std::uint16_t sound_class(const actors::Actor& actor);

// A system's own cache of sets by class.
struct SoundSetCache {
  std::unordered_map<std::uint16_t, std::optional<MonsterSounds>> by_class;
  const std::optional<MonsterSounds>& get(std::uint16_t class_number);
};

struct MonsterSoundInfo {
  MonsterSounds sounds;
  glm::vec3 at{0.0f};
  bool monster = true;
  std::size_t action = 0;
};
// The set of a non-player actor in view by network index.
std::optional<MonsterSoundInfo> monster_sound_info(engine::World& world, SoundSetCache& cache, std::uint16_t index);

// Each monster's action of the last frame, for the sound of one that has just stopped walking;
// rebuilt every frame, so despawned monsters leave nothing behind.
struct MonsterActions {
  std::unordered_map<engine::Entity, std::size_t> last;
};

void monster_sounds(engine::World& world);

}  // namespace orv::audio
