#pragma once
// ORV_HIDE_HERO, a test switch of the wiki plugin for pictures of the world alone: "1" hides the
// hero and the interface, "hud" only the interface; any other value (or none) hides nothing. It
// is read every frame.
#include "engine/core/world.hpp"

#include <optional>
#include <string_view>

namespace orv::wiki {

enum class HideHero : unsigned char { HeroAndHud, Hud };

std::optional<HideHero> parse_hide_hero(std::optional<std::string_view> value);

// The run condition of hide_hero_and_hud.
bool hide_hero_wanted(engine::World& world);
// Hides the hero (unless only the interface is asked) and every interface node without a parent.
void hide_hero_and_hud(engine::World& world);

}  // namespace orv::wiki
