/*
 * Adapts the actors' model assembly, animation rules, arrows and cast visuals to the function
 * tables that the login and showcase scenes call. install_character_models puts plain function
 * pointers into two resources, so the functions above it keep no state and get the world, the
 * commands and the figure as arguments. Showcase calls that carry a look pass it through
 * gear_of_figure on the way to the actors, while the select screen's call turns the gear of a
 * network character entry into the look the same spawn function takes.
 */
#include "main/character_models.hpp"

#include "actors/looks/animation_rules.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/looks/gear_look.hpp"
#include "actors/messages/arrow_nocks.hpp"
#include "actors/motion/frame_rules.hpp"
#include "combat/arrows.hpp"
#include "effects/skills/test_caster.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "login/select/select_slots.hpp"
#include "showcase/figure.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::startup {
namespace {

std::optional<assets::Animated> select_character(assets::AssetContext& ctx, engine::Commands& commands,
                                                 engine::Entity holder, const net::CharacterEntry& character) {
  return actors::spawn_standing_character(ctx, commands, holder, static_cast<std::int32_t>(character.class_code),
                                          character.stage, actors::gear_of(character.gear));
}

actors::GearLook gear_of_figure(const showcase::GearLook& look) {
  actors::GearLook gear;
  for (std::size_t k = 0; k < look.slots.size(); ++k) {
    const showcase::LookSlot& s = look.slots[k];
    // An empty slot is skipped, so gear[k] keeps its default. The position k carries over
    // unchanged: with slots 0 and 2 filled, gear[0] and gear[2] are set and gear[1] stays as it
    // was made.
    if (!s.empty()) gear[k] = actors::GearSlot{s.index, s.group, s.level, 0, s.excellent};
  }
  return gear;
}

std::optional<assets::Animated> showcase_figure(assets::AssetContext& ctx, engine::Commands& commands,
                                                engine::Entity holder, std::uint32_t class_number,
                                                const showcase::GearLook& look) {
  // The stage is fixed at 1 here, where select_character takes it from the character entry.
  return actors::spawn_standing_character(ctx, commands, holder, static_cast<std::int32_t>(class_number), 1,
                                          gear_of_figure(look));
}

std::int32_t cls(std::uint32_t class_number) { return static_cast<std::int32_t>(class_number); }

std::uint64_t figure_attack(std::uint32_t class_number, const showcase::GearLook& look, std::uint32_t counter) {
  return actors::attack_action_for_gear(cls(class_number), gear_of_figure(look), false, counter);
}

float figure_attack_speed(std::uint32_t class_number, const showcase::GearLook& look) {
  return actors::motion_set_for_gear(cls(class_number), gear_of_figure(look), false, false).attack.speed;
}

std::pair<std::uint64_t, float> figure_cast(std::uint16_t skill, std::uint32_t class_number,
                                            const showcase::GearLook& look, std::uint16_t map) {
  // Random draws come through shared_rng_draw, so this function holds no generator of its own.
  const actors::ActionPair pair = actors::skill_cast_action(skill, cls(class_number), gear_of_figure(look), false, 40, 40,
                                                            map, &effects::shared_rng_draw);
  return {pair.action, pair.speed};
}

// A pose held at its frame (skill 52's drawn bow) has not reached its action's end.
bool figure_at_last_frame(const assets::Animated& model) {
  return actors::action_at_last_frame(model, assets::holds_pose(model));
}

// The figure's shot: one arrow along its facing, at nothing, from where it stands on the map.
void figure_shoots(engine::World& world, engine::Entity figure, glm::vec2 facing, const showcase::GearLook& look) {
  const auto* place = world.get<engine::Transform>(figure);
  // A figure without a Transform gives the arrow no starting point, so no shot is made.
  if (place == nullptr) return;
  combat::ArrowShot shot;
  shot.map = world.get_resource<world::TerrainMap>();
  shot.gear = actors::shot_gear(gear_of_figure(look));
  shot.shooter_at = place->translation;
  shot.shooter = figure;
  shot.direction = facing;
  // Without a Time resource shot_time keeps the default of ArrowShot. A missing TerrainMap
  // likewise leaves shot.map null, and the arrow is still spawned in both cases.
  if (const auto* time = world.get_resource<engine::Time>()) shot.shot_time = time->elapsed_secs;
  engine::Commands commands = world.commands();
  combat::spawn_arrow(commands, shot);
}

// The figure's cast: the skill's visual as the effects make it for any scripted cast, at nothing.
void figure_casts(engine::World& world, std::uint16_t skill, engine::Entity figure, const showcase::GearLook& look) {
  const auto* place = world.get<engine::Transform>(figure);
  if (place == nullptr) return;
  // place points into the world's own storage, and spawn_cast_effect takes the world as mutable.
  // The local copy stays valid even if new entities make that storage move.
  const engine::Transform at = *place;
  const auto* map = world.get_resource<world::TerrainMap>();
  const engine::Entity root = map != nullptr ? map->root : engine::Entity::null();
  effects::spawn_cast_effect(world, root, skill, figure, at, std::nullopt, gear_of_figure(look));
}

}  // namespace

void install_character_models(engine::App& app) {
  app.insert_resource(login::CharacterModels{&select_character});
  showcase::FigureModels figures;
  figures.build = &showcase_figure;
  figures.rules.attack_action = &figure_attack;
  figures.rules.attack_speed = &figure_attack_speed;
  figures.rules.cast_action = &figure_cast;
  figures.rules.at_last_frame = &figure_at_last_frame;
  // These two need no adapter, since their signatures already fit the table.
  figures.rules.show_weapon = &actors::show_right_hand_item;
  figures.rules.cast_pose = &actors::set_cast_loop_back;
  figures.effects.shoot = &figure_shoots;
  figures.effects.cast = &figure_casts;
  app.insert_resource(figures);
}

}  // namespace orv::startup
