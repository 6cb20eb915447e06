#pragma once
// The showcase's figure: a new class and look at the next spot every 10 s, turned by dragging or
// slowly by itself, attacking or casting every 2 to 3 s; the vignette that follows it; the skip
// keys, the settings reload and the end.
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "showcase/look.hpp"
#include "showcase/showcase.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::showcase {

// Builds a character of the class in the look under `holder` (body, gear, weapons, wings) and
// returns its animation state in the standing action. The program installs the actors' builder
// at start-up; without one (tests, tools) the figure is an empty holder.
using BuildFigureModel = std::optional<assets::Animated> (*)(assets::AssetContext& ctx, engine::Commands& commands,
                                                              engine::Entity holder, std::uint32_t class_number,
                                                              const GearLook& look);
// The action rules of character models, installed with the builder. Without them the figure
// keeps its standing action through its acts.
struct FigureRules {
  // A plain attack's action for the class and look, unmounted, at the attack counter.
  std::uint64_t (*attack_action)(std::uint32_t class_number, const GearLook& look, std::uint32_t counter) = nullptr;
  // The attack playback speed of the look's motion set.
  float (*attack_speed)(std::uint32_t class_number, const GearLook& look) = nullptr;
  // A cast's action and speed, unmounted, attack and magic speed 40, on the map shown.
  std::pair<std::uint64_t, float> (*cast_action)(std::uint16_t skill, std::uint32_t class_number,
                                                 const GearLook& look, std::uint16_t map) = nullptr;
  bool (*at_last_frame)(const assets::Animated& model) = nullptr;
  // Shows or hides the model's right-hand item.
  void (*show_weapon)(engine::World& world, const assets::Animated& model, bool show) = nullptr;
  // A cast's pose once its action has started: some casts hold a frame until the next action.
  void (*cast_pose)(assets::Animated& model, std::uint16_t skill) = nullptr;
};

// What the figure's acts leave in the world besides its sounds: the arrow of a shooting attack and
// a cast's visual, from the arrows in flight and the skill effects, installed with the builder.
// Without them the figure shoots and casts without a trace.
struct FigureEffects {
  // One arrow from the figure along `facing` (the map's ground plane), for its look, at nothing.
  void (*shoot)(engine::World& world, engine::Entity figure, glm::vec2 facing, const GearLook& look) = nullptr;
  // The visual of the figure's cast of `skill`, at nothing.
  void (*cast)(engine::World& world, std::uint16_t skill, engine::Entity figure, const GearLook& look) = nullptr;
};

struct FigureModels {
  BuildFigureModel build = nullptr;
  FigureRules rules{};
  FigureEffects effects{};
};

// One frame of it: action a at frame f, n clock ticks this frame. Returns whether it is hidden.
bool weapon_hiding_step(WeaponHiding& hiding, std::uint64_t a, float f, std::uint32_t n);

// ORV_SHOWCASE_SKILL: a decimal u16, optionally with "+".
std::optional<std::uint16_t> parse_skill_override(std::optional<std::string_view> value);
// ORV_SHOWCASE_CLASS: a decimal u32 (optional "+"); only 1..4 count.
std::optional<std::uint32_t> parse_class_override(std::optional<std::string_view> value);

// The skills the figure may cast for its class and what it holds.
std::vector<std::uint16_t> showcase_class_skills(std::uint32_t class_number, const GearLook& look);
// The sound of a skill cast.
std::string_view showcase_skill_sound(std::uint16_t skill);
// The weapon's sound for a plain attack (attack form, r the draw for two-swing weapons) or a skill
// (skill form); empty with both hands empty.
std::string_view weapon_sound(const GearLook& look, bool attack_form, float r);
// "Kaelith" ... "Halvander" for classes 1..4.
std::string_view figure_class_name(std::uint32_t class_number);
// "0/10+7 7/2+3" for the worn slots.
std::string worn_text(const GearLook& look);

// The yaw after one frame of turning: dragging (x the cursor in logical pixels) or, with no drag
// for 1.5 s and no act running, slowly by itself.
struct TurnInput {
  std::optional<float> cursor_x;  // inside the window with the left button held
  float now = 0.0f;
  float delta = 0.0f;
};
void turn_step(Showcase& showcase, const TurnInput& in);

// The act to start when one is due: a plain attack or a cast of skill s.
struct Act {
  bool cast = false;
  std::uint16_t skill = 0;
};
Act choose_act(Showcase& showcase, std::optional<std::uint16_t> skill_override);

// Systems (each frame while the showcase is active, in this order).
void showcase_skip(engine::World& world);
void showcase_reload_config(engine::World& world);
void showcase_next_figure(engine::World& world);
void showcase_turn(engine::World& world);
void showcase_act(engine::World& world);
void showcase_veil(engine::World& world);
// When the showcase is over.
void showcase_end(engine::World& world);

}  // namespace orv::showcase
