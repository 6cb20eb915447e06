/*
 * Shows the account's characters on the select stage, driven each frame by FrontState.
 * show_select_characters rebuilds the slot roots and plates when the list of names changes, and
 * otherwise updates plate visibility and slot light. show_aurora keeps a ring under the picked
 * slot, and place_plates projects a point above each model to the screen and moves its plate
 * there. Spawns and despawns go through commands, so new entities are handled from a later frame
 * on.
 */
#include "login/scene/main_camera.hpp"
#include "login/select/select_slots.hpp"

#include "assets/shading/materials.hpp"
#include "assets/shading/model_lighting.hpp"
#include "canvas/on_top.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "login/front/front_state.hpp"
#include "login/log_target.hpp"
#include "login/parts.hpp"
#include "login/select/rides.hpp"
#include "login/select/select_stage.hpp"
#include "paths/folders.hpp"
#include "select_forest/ambience.hpp"
#include "select_forest/components.hpp"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>
#include <numbers>

namespace orv::login {
namespace {
constexpr float kSlotScale = 1.2f;
constexpr float kIdleLight = 0.8f;
constexpr float kPickedLight = 1.4f;
constexpr float kPulse = 0.25f;
constexpr float kPlateHeight = 250.0f;  // above the slot's feet, in stage units
constexpr float kPlateWidth = 220.0f;   // logical pixels
constexpr float kPlateFont = 13.0f;

// What the slot system keeps between frames.
struct ShownSlots {
  // The names in slot order, as last built; a difference from the current list triggers a rebuild.
  std::vector<std::string> names;
  // Empty after a rebuild, which makes the next frame apply the visibility to the new plates.
  std::optional<bool> plates_hidden;
};

struct AuroraSeen {
  // Empty until the first run, so that an aurora that starts out off is not logged.
  std::optional<bool> shown;
};

bool covered(const FrontState& s) { return s.create_window || s.menu_open || delete_dialog_open(s.delete_step); }

// Guards against a selection index past the characters on stage, as with an empty list, so callers
// may use the result as a slot directly.
std::optional<std::size_t> selected_slot(const FrontState& state) {
  if (state.selected >= stage_characters(state).size()) return std::nullopt;
  return state.selected;
}

void despawn_all_of(engine::World& world, std::vector<engine::Entity>& scratch) {
  engine::Commands cmd = world.commands();
  for (engine::Entity e : scratch) cmd.entity(e).despawn();
  scratch.clear();
}

}  // namespace

// With the centre at 176 and a spacing of 140, slot 0 stands at x = -104, slot 2 at 176 and slot 4
// at 456.
glm::vec3 slot_position(std::size_t slot) {
  return {kStageCentreX + kSlotSpacing * (static_cast<float>(slot) - 2.0f), 200.0f, 0.0f};
}

// Gear place 8 holds the companion. A piece with flag 2 is no mount, whatever its group and index
// say.
bool rides(const net::CharacterEntry& c) {
  const net::GearPiece& pet = c.gear[8];
  return pet.flag != 2 && pet.group == 13 && (pet.index == 2 || pet.index == 3 || pet.index == 4 || pet.index == 37);
}

float mount_lift(const net::CharacterEntry& c) { return rides(c) && c.gear[8].index == 3 ? 30.0f : 0.0f; }

// The range check comes before the index, so code 0 never reaches kNames[code - 1].
std::string_view slot_class_text(std::uint32_t code) {
  static constexpr std::string_view kNames[] = {"Kaelith", "Sterrick", "Lunethe", "Halvander", "Ostrane"};
  return code >= 1 && code <= 5 ? kNames[code - 1] : std::string_view{};
}

std::string plate_text(const net::CharacterEntry& c) {
  return fmt::format("{}\n{} {}\n{}", c.name, slot_class_text(c.class_code), c.level, i18n::tr("login.commoner"));
}

float slot_light_target(const SlotLightInput& in) {
  if (!in.picked) return kIdleLight;
  if (!in.selected) return in.enhanced ? 0.3f : 0.4f;
  if (!in.enhanced) return kPickedLight;
  return kPickedLight + kPulse * (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * in.t / 2.4f));
}

// The limit is the smaller of 5 and the character count: with 3 characters slot 3 is refused, with
// 8 slot 5 is.
bool aurora_shown(bool enhanced, bool picked, bool covered_stage, std::size_t selected_slot, std::size_t characters) {
  return enhanced && picked && !covered_stage && selected_slot < std::min<std::size_t>(5, characters);
}

void show_select_characters(engine::World& world) {
  const FrontState* state = world.get_resource<FrontState>();
  if (!state) return;
  if (const auto* dim = world.get_resource<select_forest::Dim>(); dim && dim->on != state->create_window) {
    world.resource_mut<select_forest::Dim>().on = state->create_window;
  }
  ShownSlots& shown = world.local<ShownSlots>();
  const std::span<const net::CharacterEntry> standing = stage_characters(*state);
  std::vector<std::string> names;
  for (const net::CharacterEntry& c : standing) names.push_back(c.name);

  // Gathered into lists first, so the despawns and component changes below happen outside the
  // queries.
  std::vector<engine::Entity> models, plates;
  for (auto [e, character] : world.query<const SelectChar>()) models.push_back(e);
  for (auto [e, plate] : world.query<const Plate>()) plates.push_back(e);

  // The second test rebuilds when the models are gone although the names are the same. It needs a
  // non-empty list, or an account without characters would rebuild each frame.
  if (names != shown.names || (models.empty() && !names.empty())) {
    shown.names = names;
    shown.plates_hidden.reset();
    despawn_all_of(world, models);
    // Plates are not children of the models, so they have to be despawned separately.
    despawn_all_of(world, plates);
    if (!names.empty()) {
      const engine::Entity anchor = scene_anchor(world);
      auto ctx = assets::asset_context(world, "show_select_characters");
      const CharacterModels* makers = world.get_resource<CharacterModels>();
      engine::Commands cmd = world.commands();
      for (std::size_t i = 0; i < standing.size(); ++i) {
        const net::CharacterEntry& c = standing[i];
        glm::vec3 at = slot_position(i);
        // The root sits at stage depth plus the lift, so a rider on index 3 stands 30 higher than
        // the rest.
        at.z = kStageDepth + mount_lift(c);
        // Starts at the idle light; the lighting pass below brings it to its target once the
        // entity exists.
        engine::Entity root =
            cmd.spawn(engine::Transform{at, glm::quat(1, 0, 0, 0), glm::vec3(kSlotScale)}, engine::Visibility::Inherited,
                      SelectChar{i}, assets::GroundLight{{kIdleLight, kIdleLight, kIdleLight}}, engine::ChildOf{anchor})
                .id();
        if (rides(c)) cmd.entity(root).insert(Rides{c.gear[8].index, c.gear[8].extra});
        // Without a builder or asset context the root stays an empty holder, and its plate is
        // still spawned.
        if (makers && makers->build && ctx) {
          if (auto animated = makers->build(*ctx, cmd, root, c)) cmd.entity(root).insert(std::move(*animated));
        }
        engine::Node node;
        node.position_type = engine::PositionType::Absolute;
        node.width = engine::Val::px(kPlateWidth);
        node.left = engine::Val::px(-10000.0f);  // placed over the model once the camera sees it
        engine::TextFont font;
        font.font_size = kPlateFont;
        cmd.spawn(std::move(node), engine::Text{plate_text(c)}, font,
                  engine::TextColor{engine::Color::srgb_u8(255, 220, 150)}, engine::TextLayout{engine::Justify::Center},
                  engine::TextShadow{{1.0f, 1.0f}, engine::Color{0.0f, 0.0f, 0.0f, 0.85f}}, engine::GlobalZIndex{5},
                  canvas::OnTop{}, Plate{i, root});
      }
    }
    return;  // the new entities arrive with the commands; lights and plates follow next frame
  }

  const bool hide = covered(*state);
  // An empty optional differs from both true and false, so the first pass after a rebuild sets the
  // visibility in either case; later passes act on a change alone.
  if (shown.plates_hidden != hide) {
    const bool first = !shown.plates_hidden.has_value();
    shown.plates_hidden = hide;
    for (engine::Entity e : plates) world.set_if_neq(e, hide ? engine::Visibility::Hidden : engine::Visibility::Inherited);
    if (!first || hide) ORV_LOG(info, kLog, "login: plates {}", hide ? "hidden" : "shown");
  }

  const bool enhanced = select_forest::enhanced_look(world);
  const float t = world.resource<engine::Time>().elapsed_secs;
  // Stays empty until a character is picked, so no slot compares equal to it and each gets the
  // idle light.
  const std::optional<std::size_t> picked_slot = state->character_picked ? selected_slot(*state) : std::nullopt;
  for (engine::Entity e : models) {
    const std::size_t slot = world.get<SelectChar>(e)->slot;
    const bool selected = picked_slot == slot;
    const float target = slot_light_target({state->character_picked, selected, enhanced, t});
    const assets::GroundLight* light = world.get<assets::GroundLight>(e);
    if (!light) continue;
    const float current = light ? light->colour[0] : 0.0f;
    // The tolerance leaves a light already at its target untouched, which also keeps a steady slot
    // out of the log.
    if (std::fabs(current - target) <= 0.001f) continue;
    world.get_mut<assets::GroundLight>(e)->colour = {target, target, target};
    const bool only_pulse = enhanced && selected && current >= kPickedLight && target > current;
    if (only_pulse) continue;
    const assets::Animated* animated = world.get<assets::Animated>(e);
    ORV_LOG(info, kLog, "login: slot {} light {:.1f}, action {} at {:.1f} keys/s{}", slot, target,
            animated ? animated->action : 0, animated ? animated->speed : 0.0f, enhanced ? " (pulsing)" : "");
  }
}

// Keeps the ring in step with the pick: despawned when it should not show, spawned when it is
// missing, and otherwise moved, turned and recoloured in place.
void show_aurora(engine::World& world) {
  const FrontState* state = world.get_resource<FrontState>();
  if (!state) return;
  const bool enhanced = select_forest::enhanced_look(world);
  const std::optional<std::size_t> slot = selected_slot(*state);
  const bool shown =
      slot && aurora_shown(enhanced, state->character_picked, covered(*state), *slot, state->characters.size());
  AuroraSeen& seen = world.local<AuroraSeen>();
  std::vector<engine::Entity> rings;
  for (auto [e, ring] : world.query<const Aurora>()) rings.push_back(e);
  if (seen.shown != shown) {
    const bool first = !seen.shown.has_value();
    seen.shown = shown;
    if (!first || shown) ORV_LOG(info, kLog, "login: aurora {}", shown ? "on" : "off");
  }
  if (!shown) {
    despawn_all_of(world, rings);
    return;
  }
  const float t = world.resource<engine::Time>().elapsed_secs;
  glm::vec3 at = slot_position(*slot);
  // Relative to the stage entity, the ring's parent, so it lies 8 units above the stage level,
  // unlike the slot roots, whose z includes the stage depth.
  at.z = 8.0f;
  // Turns 0.3 radians a second, a full circle in about 21 seconds.
  const glm::quat turn = glm::angleAxis(0.3f * t, glm::vec3(0, 0, 1));
  // Swings between 0.2 and 0.8, one cycle in about 4.2 seconds.
  const float glow = 0.5f + 0.3f * std::sin(1.5f * t);
  if (rings.empty()) {
    std::optional<engine::Entity> stage;
    for (auto [e, s] : world.query<const Stage>()) stage = e;
    auto ctx = assets::asset_context(world, "show_aurora");
    // With no stage or asset context yet, nothing is spawned and the next frame tries again.
    if (!stage || !ctx) return;
    auto shared = assets::texture_material(*ctx, paths::data_dir() / "Skill" / "gmmzine.OZJ",
                                           orv::TextureSampling::LinearRepeat);
    // Its own copy: the glow changes its colour every frame.
    engine::StandardMaterial own = ctx->materials.get(shared) ? *ctx->materials.get(shared) : engine::StandardMaterial{};
    auto material = ctx->materials.add(std::move(own));
    world.commands().spawn(engine::Mesh3d{ctx->meshes.add(engine::rectangle_mesh(150.0f, 150.0f))},
                           engine::MeshMaterial3d<engine::StandardMaterial>{material},
                           engine::Transform{at, turn, glm::vec3(1.0f)}, Aurora{}, engine::ChildOf{*stage});
    // The spawned ring is not in the list gathered above, so its glow is first set on a following
    // frame.
    return;
  }
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  for (engine::Entity e : rings) {
    if (engine::Transform* tf = world.get_mut<engine::Transform>(e)) {
      tf->translation = at;
      tf->rotation = turn;
    }
    const auto* handle = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(e);
    if (materials && handle) {
      if (engine::StandardMaterial* m = materials->get_mut(handle->material.id())) {
        m->base_color = engine::Color::linear_rgba(glow, glow, glow, 1.0f);
      }
    }
  }
}

// Works in two passes: the query only reads and collects screen positions, then the nodes are
// written. A missing camera or camera data leaves the plates where they are.
void place_plates(engine::World& world) {
  auto camera_entity = main_camera(world);
  if (!camera_entity) return;
  const auto* computed = world.get<engine::ComputedCamera>(*camera_entity);
  const auto* camera_transform = world.get<engine::GlobalTransform>(*camera_entity);
  if (!computed || !camera_transform) return;
  std::vector<std::pair<engine::Entity, glm::vec2>> moves;
  for (auto [e, plate, node] : world.query<const Plate, const engine::Node>()) {
    const auto* model = world.get<engine::GlobalTransform>(plate.model);
    // The model root may be gone or have no global transform yet; its plate then keeps its last
    // place, at first the one far off screen.
    if (!model) continue;
    const glm::vec3 head = model->translation() + glm::vec3(0.0f, 0.0f, kPlateHeight);
    // No viewport position means no move, so that plate also stays where it was.
    if (auto at = engine::world_to_viewport(*computed, *camera_transform, head)) moves.emplace_back(e, *at);
  }
  for (const auto& [e, at] : moves) {
    engine::Node node = *world.get<engine::Node>(e);
    // Centres the plate on the projected point and lifts it by three lines of 13 * 1.2 pixels,
    // 46.8 in all, so its text ends about there. A point at (500, 300) gives left 390 and top 253;
    // rounding keeps the plate on whole pixels.
    node.left = engine::Val::px(std::round(at.x - kPlateWidth / 2.0f));
    node.top = engine::Val::px(std::round(at.y - 3.0f * kPlateFont * 1.2f));
    world.set_if_neq(e, node);
  }
}

}  // namespace orv::login
