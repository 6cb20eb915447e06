#pragma once
// A monster's swing (kind 34): what the step reads and derives every tick, shared by the event-map
// series and the effects chosen by monster number, plus the boss shield list it appends to.
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::assets {
struct Animated;
}

namespace orv::effects {


// Byte places of the kind part.
inline constexpr std::size_t kAttackMonsterAt = 2;  // u16: the monster number (castle wizards + 1000)
inline constexpr std::size_t kAttackTargetAt = 8;   // entity: the target, none when null
inline constexpr std::size_t kAttackActionAt = 16;  // i64: the attack action K (0 until seen)

// A caster's last skill as the packet effects keep it: the skill and the tick it was used at.
struct LastSkill {
  std::uint16_t skill = 0;
  std::uint32_t tick = 0;
};

// One boss shield raised by a series boss (read by the boss fight effects).
struct BossShield {
  engine::Entity owner;
  std::uint8_t magic = 0;  // 1 magic, 0 physical
};
struct BossShields {
  std::vector<BossShield> list;
};

// The swing as one tick of the step sees it.
struct AttackFrame {
  std::uint16_t monster = 0;                    // M
  std::optional<engine::Entity> target;         // given in the kind part
  std::optional<glm::vec3> target_at;           // T: the target exists and has a transform
  std::int64_t action = 0;                      // K
  std::optional<std::uint16_t> skill;           // S: the owner's recent skill
  bool charged = false;                         // S is 50
  glm::vec3 anchor{0.0f};                       // A: the owner's position, else the effect's
  glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};     // F: (0, -1, 0) turned onto dir
  const assets::Animated* model = nullptr;      // the owner's model, with owner_transform
  engine::Transform owner_transform;
  float u0 = 0.0f;                              // the tick's own draw as a unit value
};

// The last skill of `caster` as the packet effects recorded it (connected at merge).
std::optional<LastSkill> last_skill_of(const engine::World& world, engine::Entity caster);

// The skill counts as recent when it was used no earlier than two ticks before the swing began
// (unsigned 32-bit arithmetic, as the tick counter wraps).
std::optional<std::uint16_t> recent_skill(std::optional<LastSkill> entry, std::uint32_t tick, std::int32_t age);

// The step with the owner's last skill entry given (step_monster_attack looks it up).
void step_monster_attack_with(FxFrame& frame, FxStep& step, std::optional<LastSkill> entry);

// A point in bone `bone`'s space of the owner's model, or 100 above the anchor without it.
glm::vec3 attack_bone_point(const AttackFrame& swing, std::uint64_t bone, glm::vec3 offset);
// A model's place: at `at`, turned by `rotation`, scaled evenly by `scale`.
engine::Transform attack_place(glm::vec3 at, glm::quat rotation, float scale);
// `v` turned by `degrees` about the vertical axis.
glm::vec3 turn_about_z(glm::vec3 v, float degrees);

// The event-map series (maps 24 to 29 and 36) for a monster of series rank `rank`.
void spawn_series_attack(FxFrame& frame, FxStep& step, const AttackFrame& swing, std::uint8_t rank);
// The series bosses' skills (ranks 7 and 8 with a recent skill).
void spawn_boss_skill(FxFrame& frame, FxStep& step, const AttackFrame& swing);
// The effects chosen by monster number, on every map.
void spawn_monster_number_attack(FxFrame& frame, FxStep& step, const AttackFrame& swing);

// Shared pieces of the per-monster effects.
std::optional<engine::Entity> spawn_inferno(FxContext& ctx, const AttackFrame& swing, float alpha, glm::vec3 offset);
void spawn_inferno_scorch(FxContext& ctx, const AttackFrame& swing, float alpha, glm::vec3 offset, std::int32_t life);
void spawn_sky_fire(FxContext& ctx, const AttackFrame& swing);
void spawn_fire_ring(FxContext& ctx, const AttackFrame& swing);
void spawn_hell_circles(FxContext& ctx, const AttackFrame& swing, glm::vec3 dir);
void spawn_fire_rock(FxContext& ctx, const AttackFrame& swing, glm::vec3 dir);
void spawn_blood_drops(FxContext& ctx, const AttackFrame& swing);
void spawn_frost_shower(FxContext& ctx, const AttackFrame& swing, const Fx& fx);
void spawn_spark_lines(FxContext& ctx, const AttackFrame& swing, const Fx& fx);
void spawn_four_flares(FxContext& ctx, const AttackFrame& swing);
void spawn_spirit_burst(FxContext& ctx, const AttackFrame& swing);
void spawn_dark_phoenix(FxContext& ctx, const AttackFrame& swing, const Fx& fx);
void spawn_bomb_arrows(FxContext& ctx, const AttackFrame& swing, const Fx& fx);
void spawn_castle_archer_shot(FxContext& ctx, const AttackFrame& swing, const Fx& fx);
void spawn_castle_wizard_spell(FxContext& ctx, const AttackFrame& swing);

// The monster is a castle archer (163 ... 173 odd) or a castle wizard (1163 ... 1173 odd).
bool is_castle_archer(std::uint16_t monster);
bool is_castle_wizard(std::uint16_t monster);

// Sound and log helpers.
void play_at(FxContext& ctx, std::string_view path, glm::vec3 at);

}  // namespace orv::effects
