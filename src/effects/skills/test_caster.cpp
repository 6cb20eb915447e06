/*
 * Plays scripted skill casts on the hero, driven by environment variables. On each due tick
 * cast_test_skills picks the next listed skill and a target, starts the cast animation, writes the
 * sound and hands over to spawn_cast_effect, which leaves a Pending record for the cast release.
 * Skill 6 is the exception and makes its effect on the spot. The due time and the position in the
 * list are kept in TestCasterState between runs.
 */
#include "effects/skills/test_caster.hpp"

#include "actors/actor.hpp"
#include "actors/looks/animation_rules.hpp"
#include "actors/messages/arrow_nocks.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "combat/combat_systems.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/skills/skill_effects.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/visibility.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "shell/text.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

constexpr float kTestCastAim = 300.0f;        // a cast record aims this far ahead of its caster

// The zero due time lets the first cast happen as soon as the clock reaches kTestCastStart. The
// counter holds the casts made so far and picks the next skill.
struct TestCasterState {
  float next_time = 0.0f;
  std::uint64_t counter = 0;
};

bool test_cast_in(std::uint16_t s, std::initializer_list<std::uint16_t> list) {
  for (const std::uint16_t x : list) {
    if (x == s) return true;
  }
  return false;
}

std::string_view right_hand_swing(const actors::GearSlot& right) {
  switch (right.group) {
    case 0: return right.index == 10 ? "Sound/eSwingLightSword.wav" : "Sound/eSwingWeapon1.wav";
    case 3: return right.index == 0 ? "Sound/eSwingLightSword.wav" : "Sound/eSwingWeapon1.wav";
    case 4: return right.index == 15 ? "Sound/eSwingWeapon1.wav" : "Sound/eCrossbow.wav";
    default: return "Sound/eSwingWeapon1.wav";
  }
}

// The test caster's own cast sounds; the skills' table differs for a few skills. Every number not
// listed (and not one of the weapon or silent skills) sounds "Sound/sMagic.wav".
struct CastSound {
  std::string_view path;
  std::uint16_t first, last;  // a range of skill numbers
};
// Both ends of a range are included, so 26 to 37 covers twelve skills. The ranges do not overlap,
// which keeps the order of rows free; an overlapping row would lose to the earlier one.
constexpr CastSound kTestCastSounds[] = {
    {"Sound/pHeartBeat.wav", 1, 1},           {"Sound/eMeteorite.wav", 2, 2},        {"Sound/eThunder.wav", 3, 3},
    {"Sound/eMeteorite.wav", 4, 4},           {"Sound/sFlame.wav", 5, 5},            {"Sound/sIce.wav", 7, 7},
    {"Sound/sTornado.wav", 8, 8},             {"Sound/sEvil.wav", 9, 9},             {"Sound/sHellFire.wav", 10, 10},
    {"Sound/sAquaFlash.wav", 12, 12},         {"Sound/eTelekinesis.wav", 15, 15},    {"Sound/eSoulBarrier.wav", 16, 16},
    {"Sound/sKnightDefense.wav", 18, 18},     {"Sound/sKnightSkill1.wav", 19, 20},   {"Sound/sKnightSkill2.wav", 21, 21},
    {"Sound/sKnightSkill3.wav", 22, 22},      {"Sound/sKnightSkill4.wav", 23, 23},   {"Sound/sKnightDefense.wav", 26, 37},
    {"Sound/eBlastPoison_1.wav", 38, 38},     {"Sound/eSuddenIce_1.wav", 39, 39},    {"Sound/sKnightSkill4.wav", 41, 41},
    {"Sound/eRageBlow_1.wav", 42, 42},        {"Sound/sKnightSkill1.wav", 43, 43},   {"Sound/eRidingSpear.wav", 47, 47},
    {"Sound/eSwellLife.wav", 48, 48},         {"Sound/sKnightSkill3.wav", 49, 49},   {"Sound/sKnightSkill3.wav", 56, 56},
    {"Sound/eHellFire2_1.wav", 58, 58},       {"Sound/sKnightSkill1.wav", 60, 60},   {"Sound/eFirebust.wav", 61, 61},
    {"Sound/sDarkEarthQuake.wav", 62, 62},    {"Sound/eSummon.wav", 63, 63},         {"Sound/sDarkCritical.wav", 64, 64},
    {"Sound/sDarkElecSpike.wav", 65, 65},     {"Sound/sKnightSkill1.wav", 66, 66},   {"Sound/eFirebust.wav", 74, 74},
    {"Sound/pWskill.wav", 76, 76},            {"Sound/infinityArrow.wav", 77, 77},   {"Sound/Ostranne_firescream.wav", 78, 78},
};

// The left hand is looked at first: group 4 there, except index 7, gives the bow sound whatever
// the right hand holds. Otherwise the right hand decides. A left item with an empty right hand
// gives the plain swing, and two empty hands give no sound.
std::optional<std::string_view> test_weapon_sound(const actors::GearLook& gear) {
  const actors::GearSlot& right = gear[actors::kRightHand];
  const actors::GearSlot& left = gear[actors::kLeftHand];
  if (!left.present()) {
    if (!right.present()) return std::nullopt;
    return right_hand_swing(right);
  }
  if (left.group == 4 && left.index != 7) return "Sound/eBow.wav";
  if (!right.present()) return "Sound/eSwingWeapon1.wav";
  return right_hand_swing(right);
}

}  // namespace

std::vector<std::uint16_t> parse_test_cast_list(std::string_view text) {
  std::vector<std::uint16_t> skills;
  std::size_t start = 0;
  // The last piece has no comma after it, so its end is clamped to the text's length and the next
  // start lands beyond it, ending the loop. For example "3, 70000,9" gives 3 and 9, as 70000 does
  // not fit 16 bits.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view piece = shell::trim(text.substr(start, comma - start));
    if (const auto skill = shell::parse_unsigned<std::uint16_t>(piece)) skills.push_back(*skill);
    start = comma + 1;
  }
  return skills;
}

float parse_test_cast_pause(std::optional<std::string_view> text) {
  if (!text) return kTestCastPause;
  // Any f32 counts, infinity too (no cast again).
  return shell::parse_float(*text).value_or(kTestCastPause);
}

// The weapon and silent skills are settled before the table is searched. Skill 30 finds the row 26
// to 37, while skill 6 has no row and gets the default.
std::optional<std::string_view> test_cast_sound(std::uint16_t skill, const actors::GearLook& gear) {
  if (test_cast_in(skill, {24, 51, 52})) return test_weapon_sound(gear);
  if (test_cast_in(skill, {40, 55})) return std::nullopt;
  for (const CastSound& c : kTestCastSounds)
    if (skill >= c.first && skill <= c.last) return c.path;
  return "Sound/sMagic.wav";
}

engine::Entity spawn_cast_effect(engine::World& world, engine::Entity root, std::uint16_t skill,
                                 engine::Entity caster, const engine::Transform& place,
                                 std::optional<engine::Entity> target, std::optional<actors::GearLook> look) {
  const glm::vec3 aim = place.translation + kTestCastAim * cast_facing(place);
  // Taken before the look is moved into the record below. Without a look the arrows get empty
  // gear.
  const actors::GearLook bow = look.value_or(actors::GearLook{});
  if (skill == 51 && target) actors::shoot_arrow(world, caster, *target, bow, 51);
  if (skill == 24) actors::spawn_arrow_volley(world, caster, bow, place.translation, aim);
  engine::Commands commands = world.commands();
  Pending record;
  record.caster = caster;
  record.skill = skill;
  record.target = target;
  record.aim_point = aim;
  record.aim_tile = std::pair{orv::terrain::tile_of(aim.x), orv::terrain::tile_of(aim.y)};
  record.look = std::move(look);
  auto spawned = commands.spawn(std::move(record));
  // A null root leaves the record without a parent instead of tying it to an entity that does not
  // exist.
  if (!root.is_null()) spawned.insert(engine::ChildOf{root});
  return spawned.id();
}

void cast_test_skills(engine::World& world) {
  const char* raw_list = std::getenv("ORV_FX");
  if (raw_list == nullptr) return;
  const std::string_view list_text(raw_list);
  if (!shell::is_utf8(list_text)) return;
  const std::vector<std::uint16_t> skills = parse_test_cast_list(list_text);

  TestCasterState& state = world.local<TestCasterState>();
  const engine::Time* time = world.get_resource<engine::Time>();
  // Without a Time resource the clock reads 0, which is below the start time, so nothing is cast.
  const float now = time != nullptr ? time->elapsed_secs : 0.0f;
  if (now < kTestCastStart || skills.empty() || state.next_time > now) return;
  auto hero_found = world.single<const engine::Transform, const player::Player>();
  if (!hero_found) return;
  const auto [hero_e, place_ref, hero_ref] = *hero_found;
  const engine::Transform place = place_ref;
  const player::Player& hero = hero_ref;

  // The list is known not to be empty here, so the remainder is defined. With the list 3,9,12 and
  // a counter of 4 the skill is 9.
  const std::uint16_t skill = skills[state.counter % skills.size()];
  const char* raw_pause = std::getenv("ORV_FX_EVERY");
  std::optional<std::string_view> pause_text;
  if (raw_pause != nullptr && shell::is_utf8(raw_pause)) pause_text = raw_pause;
  // The pause runs from this cast, not from the time it was due, so a late frame delays the
  // following casts instead of bunching them. A pause of zero casts on every run.
  state.next_time = now + parse_test_cast_pause(pause_text);
  ++state.counter;

  // The nearest living actor within reach; the first met wins a tie.
  std::optional<engine::Entity> target;
  // Starting at the reach makes one comparison do both jobs: an actor at exactly 600 is left out,
  // and only a strictly nearer one replaces the current choice.
  float best = kTestCastReach;
  for (auto [e, at, actor] : world.query<const engine::Transform, const actors::Actor>()) {
    if (e == hero_e || actor.dying) continue;
    const float d = glm::distance(at.translation, place.translation);
    if (d < best) {
      best = d;
      target = e;
    }
  }

  const actors::GearLook gear = combat::hero_gear(hero);
  const canvas::Stats* stats = world.get_resource<canvas::Stats>();
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  // A hero without an animated model skips just the animation; sound and effect still follow.
  // Missing stats or map count as 0 in the choice of action.
  if (auto* model = world.get_mut<assets::Animated>(hero_e)) {
    const actors::ActionPair cast =
        actors::skill_cast_action(skill, hero.class_code, gear, hero.in_safe_zone, stats ? stats->attack_speed : 0,
                                  stats ? stats->magic_speed : 0, map ? map->record.map : 0, &shared_rng_draw);
    // The blend must take the running action and frame before the next lines overwrite them, or
    // the model would blend from the new action to itself.
    model->blend = assets::ActionBlend{model->action, model->frame};
    model->action = static_cast<std::size_t>(cast.action);
    model->frame = 0.0f;
    model->speed = cast.speed;
    model->held_still.reset();
    actors::set_cast_loop_back(*model, skill);
  }

  if (const auto sound = test_cast_sound(skill, gear)) world.write(audio::SfxAt{std::string(*sound), place.translation});

  // Skill 6 leaves no cast record. It spawns its spark column directly and gives the hero the
  // Vanish and Fade components, then returns so the cast release gets nothing for it. Animation
  // and sound have already been started above.
  if (skill == 6) {
    auto commands = world.commands();
    Fx fx;
    fx.part = KindPart::of(FxKind::SparkColumn);
    fx.life = 10;
    fx.pos = place.translation;
    fx.dir = {0.0f, -1.0f, 0.0f};
    commands.spawn(std::move(fx), engine::Transform{}, engine::Visibility::Inherited);
    commands.entity(hero_e).insert(Vanish{}, assets::Fade{1.0f, 0.0f, 3.75f});
    return;
  }
  // The target may be empty, in which case the effect still plays, aimed ahead of the hero.
  spawn_cast_effect(world, map ? map->root : engine::Entity{}, skill, hero_e, place, target, gear);
}

void add_test_caster_systems(engine::App& app) {
  app.add_systems(engine::Update, cast_test_skills).in_set(EffectSystems::Main);
}

}  // namespace orv::effects
