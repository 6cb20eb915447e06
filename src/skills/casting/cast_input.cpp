#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "skills/casting/cast_input.hpp"
#include "skills/plugin_parts.hpp"
#include "skills/skill_steps.hpp"

namespace orv::skills {

// The input runs after the hero's click handling (its right press may take a target, which a
// cast request lets go) and before the intents act on that target; the cast system follows it
// (the order of the two steps is set with the cast systems).
void add_cast_input(engine::App& app) {
  app.configure_sets(engine::Update, {SkillSteps::Input}).before(player::HeroStep::Intents);
  app.add_systems(engine::Update, {mouse_skill_input})
      .in_set(SkillSteps::Input)
      .run_if(engine::in_state(screen::Screen::World));
}

}  // namespace orv::skills
