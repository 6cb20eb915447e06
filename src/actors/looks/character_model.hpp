#pragma once
// Building a character's model: the shared base model "Player/player.bmd" carries the body parts
// of the class or of its armour, the two hand items (in the hands or on the back), the wings and
// the companion on the shoulder; glowing weapons get a held effect. Also the class part paths,
// the look of a gear slot, an item hung on another model's bone, and the lookups around them.
#include "actors/actor.hpp"
#include "actors/looks/gear_look.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "orv/models/look_spec.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class World;
}

namespace orv::actors {

inline constexpr std::string_view kPlayerModel = "Player/player.bmd";
inline constexpr std::size_t kRightHandBone = 33;
inline constexpr std::size_t kLeftHandBone = 42;
inline constexpr std::size_t kBackBone = 47;
inline constexpr std::size_t kPetBone = 34;
inline constexpr std::size_t kHeadBone = 20;

// The standing action a built character starts in, and its speed.
inline constexpr std::uint64_t kStandAction = 1;
inline constexpr float kStandSpeed = 7.0f;

// One part of a character model (attach bone and placement, model, look, own-motion flag) as the
// model builder takes it.
using PartSpec = assets::ModelPart;

// Where a hand item sits: its bone and its placement on it (rotation, then translation).
struct HandPlacement {
  std::size_t bone = 0;
  glm::mat4 offset{1.0f};
};

// A hand item's placement: in its hand, or on the back when sheathed (ammunition always).
HandPlacement hand_placement(const GearSlot& item, std::size_t hand_slot, bool sheathed);

// Whether a hand item of the kind gets a held effect.
bool has_held_effect(std::uint8_t group, std::uint16_t index);

// Helm indices under which the class's own head shows.
bool open_helm(std::uint16_t index);

// "Player/{part}Class{class:02}.bmd", or the stage's own file "Player/{part}Class{stage}{class:02}.bmd"
// when the stage is 2 or more and that file can be read.
std::string format_part_path(assets::AssetContext& ctx, std::string_view part_name, std::int32_t class_number,
                             std::uint8_t stage);

// The look of slot k's item; the empty look for an empty slot.
LookSpec gear_slot_look(const GearLook& gear, std::size_t slot);

// The character's model under `parent`, in the standing action. Nothing when the base model
// cannot be read (logged); a part that cannot be read is left out.
std::optional<assets::Animated> spawn_player_model_parts(assets::AssetContext& ctx, engine::Commands& commands,
                                                         engine::Entity parent, std::int32_t class_number,
                                                         std::uint8_t stage, const GearLook& gear, bool sheathed);

// A character for a scene (the select stage, the ship's deck, the showcase): built sheathed or
// not, standing in the idle action of its gear's motion set.
std::optional<assets::Animated> spawn_standing_character(assets::AssetContext& ctx, engine::Commands& commands,
                                                         engine::Entity parent, std::int32_t class_number,
                                                         std::uint8_t stage, const GearLook& gear);

// Item (group, index) hung on the carrier's bone as it would sit on a character's back, with an
// offset, a turn about the bone frame's x axis (degrees) and a scale. Nothing when the item has no
// model, a model cannot be read, or the bone is not the carrier's.
std::optional<assets::ModelPart> attach_item_to_bone(assets::AssetContext& ctx, const bmd::BmdModel& carrier,
                                                     std::size_t bone, glm::vec3 offset, std::uint8_t group,
                                                     float angle_degrees, float scale, std::uint16_t index);

// 512: the hero's entity; any other index from the registry.
std::optional<engine::Entity> actor_entity_by_index(engine::Entity hero, const Actors& actors, std::uint16_t index);

// The next attack action and its speed; raises the actor's attack counter. `draw` gives the
// shared generator's next draw in [0, 1).
std::pair<std::uint64_t, float> next_attack_action(Actor& actor, const assets::Animated& model, float (*draw)());

// Shows or hides the mesh entities that draw the right-hand item (the part on bone 33).
void show_right_hand_item(engine::World& world, const assets::Animated& model, bool show);

}  // namespace orv::actors
