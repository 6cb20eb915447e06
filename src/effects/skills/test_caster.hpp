#pragma once
// The effect test caster: with ORV_FX listing skill numbers, the hero casts them in turn every
// ORV_FX_EVERY seconds (2 by default) at the nearest living actor, with the cast animation, the
// cast sound and the cast's effect, and nothing sent to the server. Also the cast record a
// scripted cast leaves for the cast release.
#include "actors/looks/gear_look.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class App;
class Commands;
class World;
}  // namespace engine

namespace orv::effects {

inline constexpr float kTestCastPause = 2.0f;       // seconds between casts by default
inline constexpr float kTestCastStart = 12.0f;      // no cast before this clock time
inline constexpr float kTestCastReach = 600.0f;     // targets nearer than this

// ORV_FX: comma-separated skill numbers, each trimmed, an optional "+"; pieces that are not a
// 16-bit number are dropped without a word.
std::vector<std::uint16_t> parse_test_cast_list(std::string_view text);

// ORV_FX_EVERY: a number of seconds read as it is (no trimming); unset or not a number: the
// default, without a word.
float parse_test_cast_pause(std::optional<std::string_view> text);

// The caster's own cast sound of a skill (not the skill table's): none for 40 and 55, by the
// weapons for 24, 51 and 52, "Sound/sMagic.wav" for every number it does not name.
std::optional<std::string_view> test_cast_sound(std::uint16_t skill, const actors::GearLook& gear);

// A scripted cast's visual (the test caster's, the showcase figure's): queues a cast record for
// the cast release, aimed 300 units ahead of the caster in the ground plane at its height and
// released at the caster's cast frame, under `root` when it is not null. Skill 51 at a target
// also nocks its second flight at the target, and skill 24 looses its volley toward the aim
// point; both fly with the look's bow. Returns the record's entity.
engine::Entity spawn_cast_effect(engine::World& world, engine::Entity root, std::uint16_t skill,
                                 engine::Entity caster, const engine::Transform& place,
                                 std::optional<engine::Entity> target, std::optional<actors::GearLook> look);

// System (main effect set): the test caster; idle without ORV_FX or without exactly one hero.
void cast_test_skills(engine::World& world);
void add_test_caster_systems(engine::App& app);

}  // namespace orv::effects
