#include "main/character_models.hpp"

#include "actors/looks/animation_rules.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/looks/gear_look.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "login/select/select_slots.hpp"
#include "showcase/figure.hpp"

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
    if (!s.empty()) gear[k] = actors::GearSlot{s.index, s.group, s.level, 0, s.excellent};
  }
  return gear;
}

std::optional<assets::Animated> showcase_figure(assets::AssetContext& ctx, engine::Commands& commands,
                                                engine::Entity holder, std::uint32_t class_number,
                                                const showcase::GearLook& look) {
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
  const actors::ActionPair pair = actors::skill_cast_action(skill, cls(class_number), gear_of_figure(look), false, 40, 40,
                                                            map, &effects::shared_rng_draw);
  return {pair.action, pair.speed};
}

bool figure_at_last_frame(const assets::Animated& model) { return actors::action_at_last_frame(model, false); }

}  // namespace

void install_character_models(engine::App& app) {
  app.insert_resource(login::CharacterModels{&select_character});
  showcase::FigureModels figures;
  figures.build = &showcase_figure;
  figures.rules.attack_action = &figure_attack;
  figures.rules.attack_speed = &figure_attack_speed;
  figures.rules.cast_action = &figure_cast;
  figures.rules.at_last_frame = &figure_at_last_frame;
  figures.rules.show_weapon = &actors::show_right_hand_item;
  app.insert_resource(figures);
}

}  // namespace orv::startup
