// The plugin's order against the hero's steps resolves: the watchdog before the click handling,
// the attack and the talk between the click handling and the walking.
#include "combat/combat_plugin.hpp"
#include "combat/combat_systems.hpp"
#include "combat_core/pacing.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/app.hpp"
#include "player_core/hero_control.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CombatPlugin, RegistersItsResourcesAndOrdersAroundTheHerosSteps) {
  engine::App app;
  app.add_plugins(orv::combat::CombatPlugin{});
  // Stand-ins for the hero's click handling and walking, registered in the wrong order.
  app.add_systems(engine::Update, engine::named("hero-walk", [](engine::World&) {})).in_set(orv::player::HeroStep::Walk);
  app.add_systems(engine::Update, engine::named("hero-click", [](engine::World&) {})).in_set(orv::player::HeroStep::Click);
  app.configure_sets(engine::Update, {orv::player::HeroStep::Click, orv::player::HeroStep::Intents,
                                      orv::player::HeroStep::Walk})
      .chain();
  EXPECT_TRUE(app.world().schedules().build_all().empty());
  EXPECT_TRUE(app.world().has_resource<orv::combat::Tokens>());
  EXPECT_TRUE(app.world().has_resource<orv::combat::PkStates>());
  const engine::Schedule* update = app.world().schedules().find(engine::Update);
  ASSERT_NE(update, nullptr);
  std::vector<std::string> names;
  for (const engine::SystemNode* node : update->sorted) names.push_back(node->system.name);
  const auto at = [&](const std::string& part) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i].find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at("pursue_attack"), 0);
  EXPECT_LT(at("stuck_action_watchdog"), at("hero-click"));
  EXPECT_LT(at("hero-click"), at("pursue_attack"));
  EXPECT_LT(at("hero-click"), at("talk_at_walk_end"));
  EXPECT_LT(at("pursue_attack"), at("hero-walk"));
  EXPECT_LT(at("talk_at_walk_end"), at("hero-walk"));
}
