/*
 * Hides interface roots, and the hero too if asked, according to an environment switch. The run
 * condition and the system both parse the switch through hide_hero_switch, so they read it alike.
 */
#include "wiki/hide_hero.hpp"

#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "player_core/hero_control.hpp"
#include "shell/switches.hpp"
#include "wiki/log_target.hpp"

#include <vector>

namespace orv::wiki {
namespace {

// Kept as the system's local state, so the log line appears once and not every frame.
struct Told {
  bool done = false;
};

std::optional<HideHero> hide_hero_switch() {
  const std::optional<std::string> value = shell::env_text("ORV_HIDE_HERO");
  return parse_hide_hero(value ? std::optional<std::string_view>(*value) : std::nullopt);
}

}  // namespace

std::optional<HideHero> parse_hide_hero(std::optional<std::string_view> value) {
  // Exact match only: "HUD" or "true" hides nothing.
  if (value == "1") return HideHero::HeroAndHud;
  if (value == "hud") return HideHero::Hud;
  return std::nullopt;
}

bool hide_hero_wanted(engine::World&) { return hide_hero_switch().has_value(); }

void hide_hero_and_hud(engine::World& world) {
  const std::optional<HideHero> what = hide_hero_switch();
  if (!what) return;
  // Entities are collected first and changed afterwards, so no component is written while a query
  // is being walked.
  std::vector<engine::Entity> hidden;
  for (auto [e] : world.query<>(engine::With<engine::Node>{}, engine::Without<engine::ChildOf>{})) hidden.push_back(e);
  if (*what == HideHero::HeroAndHud)
    for (auto [e] : world.query<>(engine::With<player::Player>{})) hidden.push_back(e);
  // Repeated on each run, which catches nodes spawned since; those already hidden are not written
  // again.
  for (engine::Entity e : hidden) world.set_if_neq(e, engine::Visibility::Hidden);
  if (Told& told = world.local<Told>(); !told.done) {
    told.done = true;
    ORV_LOG(info, kLog, "wiki: {} hidden (ORV_HIDE_HERO)", *what == HideHero::HeroAndHud ? "hero and HUD" : "HUD");
  }
}

}  // namespace orv::wiki
