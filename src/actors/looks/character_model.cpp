/*
 * Builds a character's drawable model from its gear: a list of parts is collected first, each with
 * its file, its look and, for items hung on a bone, a link, and the list then goes to the model
 * builder in one call on the shared player skeleton. The placement helpers decide where a hand
 * item sits, the path helpers which file a body part comes from. Effects for certain hand items
 * are spawned after the build, because their entities join the finished model's entity list. The
 * remaining functions work on a built model or an actor: choosing the next attack, finding an
 * entity, hiding the right-hand item.
 */
#include "actors/log_target.hpp"
#include "actors/looks/character_model.hpp"

#include "actors/looks/animation_rules.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/models/model_builder.hpp"
#include "effects_core/held.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"
#include "items/item_models.hpp"
#include "monsters/monster_gear.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace orv::actors {
namespace {


// Column 3 of a glm matrix is the translation, so a point is turned first and moved second; the
// offset itself is not rotated.
glm::mat4 placed(const glm::quat& rotation, glm::vec3 translation) {
  glm::mat4 m = glm::mat4_cast(rotation);
  m[3] = glm::vec4(translation, 1.0f);
  return m;
}

// quaternion given as x, y, z, w
glm::quat q(float x, float y, float z, float w) { return glm::quat(w, x, y, z); }

// How an item rests on the back bone. left_turn tells hand_placement to give the item a further
// turn and shift when it comes from the left hand; without it both hands share one position.
struct BackRow {
  glm::quat rotation;
  glm::vec3 translation;
  bool left_turn;
};

// Picks the row by group, then by index, with the last return of each case as the group's default.
// Groups without a case, such as 0 to 3, share the row of most group 5 items. For example, group 6
// index 14 gets the translation (-28, 0, -25) and no left turn, while index 3 falls through to
// (-10, 0, 0).
BackRow back_row(const GearSlot& item) {
  const glm::quat flat = q(0.40558f, 0.40558f, 0.57923f, 0.57923f);
  const std::uint16_t i = item.index;
  switch (item.group) {
    case 4:
      if ((i >= 8 && i <= 14) || i == 16 || i == 18 || i == 19) return {q(0.17365f, 0.0f, -0.98481f, 0.0f), {-10, 8, 40}, true};
      if (i == 20) return {q(-0.38302f, 0.32139f, -0.55667f, 0.66341f), {-5, 20, 0}, false};
      return {flat, {-10, 5, 10}, true};
    case 5:
      if (i == 8) return {flat, {-10, 5, 10}, true};
      if (i == 9) return {q(-0.40558f, 0.40558f, -0.57923f, 0.57923f), {-10, 5, -10}, true};
      return {flat, {-20, 5, 40}, true};
    case 6:
      if (i == 6) return {q(0.18301f, 0.18301f, 0.68301f, 0.68301f), {-15, 0, -25}, false};
      if (i == 14 || i == 15) return {q(0.29884f, 0.29884f, 0.64086f, 0.64086f), {-28, 0, -25}, false};
      if (i == 16) return {q(0.18301f, 0.18301f, 0.68301f, 0.68301f), {-20, 0, -20}, false};
      return {flat, {-10, 0, 0}, false};
    default: return {flat, {-20, 5, 40}, true};
  }
}

// The fixed turn of a left-hand item on the back, columns as given.
glm::mat3 left_back_turn() {
  return glm::mat3(glm::vec3(0.087156f, -0.996195f, 0.0f), glm::vec3(-0.816035f, -0.071394f, 0.573576f),
                   glm::vec3(-0.571394f, -0.049990f, -0.819152f));
}

// Both ends are included: in(i, 7, 14) accepts 7 and 14.
bool in(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

// Nothing when the file cannot be read, so a returned part always has a model. Link and look stay
// at their defaults for the caller to fill.
std::optional<assets::ModelPart> part_from(assets::AssetContext& ctx, std::string_view path) {
  bmd::SharedBmd model = bmd::read_bmd(ctx.cache.models, path);
  if (!model) return std::nullopt;
  assets::ModelPart part;
  part.model = std::move(model);
  part.folder = assets::model_folder_of(path);
  return part;
}

}  // namespace

// For these indices spawn_player_model_parts adds the class's head as well as the helm; under any
// other helm the head is left out.
bool open_helm(std::uint16_t index) {
  constexpr std::uint16_t kOpen[] = {0, 2, 10, 11, 12, 13, 63, 65, 68, 70};
  return std::find(std::begin(kOpen), std::end(kOpen), index) != std::end(kOpen);
}

// Ranges include both ends, so in group 0 index 6 has no effect, 7 to 14 have one and 15 has none.
// The ammunition of group 4, indices 7 and 15, is not in the list.
bool has_held_effect(std::uint8_t group, std::uint16_t i) {
  switch (group) {
    case 0: return i == 4 || i == 5 || in(i, 7, 14) || i == 18 || i == 19 || i == 21 || i == 24 || i == 25 || i == 31;
    case 2: return i == 5 || i == 6 || i == 13 || i == 15;
    case 4: return i == 4 || i == 5 || i == 6 || i == 13 || i == 14 || in(i, 16, 22);
    case 5: return in(i, 4, 7) || i == 9 || i == 10 || i == 11 || i == 13;
    default: return false;
  }
}

// Any slot other than kLeftHand is treated as the right hand. In the hand the offset is the
// identity, so the item follows the hand bone exactly.
HandPlacement hand_placement(const GearSlot& item, std::size_t hand_slot, bool sheathed) {
  const bool left = hand_slot == kLeftHand;
  if (!sheathed && !is_ammunition(item)) return {left ? kLeftHandBone : kRightHandBone, glm::mat4(1.0f)};
  // Ammunition always takes the bows' row, sheathed or not.
  BackRow row = is_ammunition(item) ? BackRow{q(0.40558f, 0.40558f, 0.57923f, 0.57923f), {-10, 5, 10}, true}
                                    : back_row(item);
  glm::mat3 m = glm::mat3_cast(row.rotation);
  glm::vec3 t = row.translation;
  if (left && row.left_turn) {
    // Multiplying on the right applies the extra turn in the item's own frame, before the row's
    // rotation. It must come before the next line, which carries the shift (0, 10, -30) through
    // the already turned matrix.
    m = m * left_back_turn();
    t = t + m * glm::vec3(0.0f, 10.0f, -30.0f);
  }
  glm::mat4 offset(m);
  offset[3] = glm::vec4(t, 1.0f);
  return {kBackBone, offset};
}

// For "Armor", class 1, stage 2 this tries "Player/ArmorClass201.bmd" and falls back to
// "Player/ArmorClass01.bmd". The fallback is returned without a check that it can be read;
// part_from finds that out.
std::string format_part_path(assets::AssetContext& ctx, std::string_view part_name, std::int32_t class_number,
                             std::uint8_t stage) {
  if (stage >= 2) {
    std::string staged = fmt::format("Player/{}Class{}{:02}.bmd", part_name, stage, class_number);
    if (bmd::read_bmd(ctx.cache.models, staged)) return staged;
  }
  return fmt::format("Player/{}Class{:02}.bmd", part_name, class_number);
}

// A slot past kPet is a programming error and ends in engine::fatal, before the gear is indexed.
// Levels above 15 are looked up as 15.
LookSpec gear_slot_look(const GearLook& gear, std::size_t slot) {
  if (slot > kPet) engine::fatal(fmt::format("actors: gear slot {} does not exist", slot));
  const GearSlot& s = gear[slot];
  if (!s.present()) return LookSpec{};
  LookSpec look = assets::item_look_spec(s.group, s.index, std::min<std::uint8_t>(s.level, 15), s.state == 1, false);
  if (is_ammunition(s)) {
    // Arrows and bolts glow on their head mesh alone, coloured flat.
    look.only_mesh = 0;
    look.flat = true;
  }
  return look;
}

std::optional<assets::Animated> spawn_player_model_parts(assets::AssetContext& ctx, engine::Commands& commands,
                                                         engine::Entity parent, std::int32_t class_number,
                                                         std::uint8_t stage, const GearLook& gear, bool sheathed) {
  // Read before anything is spawned, so a failure returns without leaving entities behind.
  bmd::SharedBmd base = bmd::read_bmd(ctx.cache.models, kPlayerModel);
  if (!base) {
    ORV_LOG(warn, kLog, "actors: no {}: class {} cannot be built", kPlayerModel, class_number);
    return std::nullopt;
  }
  std::vector<assets::ModelPart> parts;
  struct HeldAt {
    HandPlacement at;
    GearSlot item;
    bmd::SharedBmd model;
  };
  std::vector<HeldAt> held;

  const GearSlot& helm = gear[kHelm];
  // An empty helm slot needs no extra head here, since the loop below then adds the class's own
  // "Helm" part.
  if (helm.present() && open_helm(helm.index)) {
    if (auto head = part_from(ctx, format_part_path(ctx, "Helm", class_number, stage))) parts.push_back(std::move(*head));
  }

  constexpr std::string_view kPartNames[] = {"Helm", "Armor", "Pant", "Glove", "Boot"};
  // Relies on the slots from kHelm to kBoots being consecutive and in the order of kPartNames. The
  // class part stands in only for an empty slot or an unknown item; a known item whose file cannot
  // be read leaves the slot without a part.
  for (std::size_t k = kHelm; k <= kBoots; ++k) {
    const GearSlot& s = gear[k];
    std::optional<assets::ModelPart> part;
    // An item kind the model table does not know wears the class's own part.
    if (const auto row = s.present() ? items::item_model_file(s.group, s.index) : std::nullopt) {
      part = part_from(ctx, row->path);
      if (part) part->look = gear_slot_look(gear, k);
    } else {
      part = part_from(ctx, format_part_path(ctx, kPartNames[k - kHelm], class_number, stage));
    }
    if (part) parts.push_back(std::move(*part));
  }

  for (std::size_t k : {std::size_t{kRightHand}, std::size_t{kLeftHand}}) {
    const GearSlot& s = gear[k];
    // Group 13 index 5 is never drawn as a hand item, even when it sits in a hand slot.
    if (!s.present() || (s.group == 13 && s.index == 5)) continue;
    const auto row = items::item_model_file(s.group, s.index);
    if (!row) continue;
    auto part = part_from(ctx, row->path);
    if (!part) continue;
    const HandPlacement at = hand_placement(s, k, sheathed);
    part->link = assets::PartLink{at.bone, at.offset};
    part->look = gear_slot_look(gear, k);
    // The model pointer has to be copied before the next line moves the part away; the effect
    // needs it after the build.
    if (has_held_effect(s.group, s.index)) held.push_back({at, s, part->model});
    parts.push_back(std::move(*part));
  }

  if (const GearSlot& w = gear[kWings]; w.present()) {
    if (const auto row = items::item_model_file(w.group, w.index)) {
      if (auto part = part_from(ctx, row->path)) {
        part->link = assets::PartLink{kBackBone, placed(glm::quat(1, 0, 0, 0), {0, 0, 15})};
        part->own_skeleton = true;
        part->look = gear_slot_look(gear, kWings);
        parts.push_back(std::move(*part));
      }
    }
  }

  if (gear[kPet].is(13, 1)) {
    if (auto part = part_from(ctx, "Player/Helper02.bmd")) {
      part->link = assets::PartLink{kPetBone, placed(glm::quat(1, 0, 0, 0), {20, 0, 0})};
      part->own_skeleton = true;
      part->look = gear_slot_look(gear, kPet);
      parts.push_back(std::move(*part));
    }
  }

  assets::Animated model = assets::build_item_model(ctx, commands, parent, base, std::move(parts));
  // The effect uses the same bone and offset as the item's part, so it follows the item onto the
  // back when sheathed. The item's bone matrices are worked out once here and stored with the
  // effect.
  for (const HeldAt& h : held) {
    effects::Held effect;
    effect.placement = h.at.offset;
    effect.bone = h.at.bone;
    effect.group = h.item.group;
    effect.index = h.item.index;
    effect.level = h.item.level;
    effect.item_bones = bmd::bone_matrices(*h.model, 0, 0.0f);
    model.entities.push_back(commands
                                 .spawn(std::move(effect), engine::Transform{}, engine::Visibility::Inherited,
                                        engine::ChildOf{parent})
                                 .id());
  }
  restart_action(model, kStandAction, kStandSpeed, true);
  return model;
}

std::optional<assets::Animated> spawn_standing_character(assets::AssetContext& ctx, engine::Commands& commands,
                                                         engine::Entity parent, std::int32_t class_number,
                                                         std::uint8_t stage, const GearLook& gear) {
  // Passing false for sheathed keeps weapons in the hands; ammunition still goes on the back. The
  // standing action set by the build is then replaced by the gear's idle pair.
  auto model = spawn_player_model_parts(ctx, commands, parent, class_number, stage, gear, false);
  if (!model) return std::nullopt;
  const MotionSet set = motion_set_for_gear(class_number, gear, false, false);
  model->action = set.idle.action;  // the first pose: nothing to blend from
  model->speed = set.idle.speed;
  model->blend.reset();
  return model;
}

std::optional<assets::ModelPart> attach_item_to_bone(assets::AssetContext& ctx, const bmd::BmdModel& carrier,
                                                     std::size_t bone, glm::vec3 offset, std::uint8_t group,
                                                     float angle_degrees, float scale, std::uint16_t index) {
  const auto row = items::item_model_file(group, index);
  if (!row) return std::nullopt;
  auto part = part_from(ctx, row->path);
  if (!part) return std::nullopt;
  bmd::SharedBmd base = bmd::read_bmd(ctx.cache.models, kPlayerModel);
  if (!base) return std::nullopt;
  const std::vector<glm::mat4> rest = bmd::bone_matrices(*base, 0, 0.0f);
  // Bone kBackBone is 47, so at least 48 matrices are needed before it is indexed.
  if (rest.size() < 48) return std::nullopt;
  // Only the orientation of the player's back bone is wanted; the mat3 cast drops its position.
  const glm::quat back = glm::normalize(glm::quat_cast(glm::mat3(rest[kBackBone])));
  const std::vector<glm::mat4> carried = bmd::bone_matrices(carrier, 0, 0.0f);
  if (bone >= carried.size()) return std::nullopt;
  // The link composes with the carrier's posed bone each frame: offset in the bone's frame, the
  // turn about its x axis, the back's orientation, then the scale.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), offset);
  // Each step multiplies on the right, so a vertex meets them in reverse: scale, back orientation,
  // turn, offset. The offset is therefore neither scaled nor turned.
  m = glm::rotate(m, glm::radians(angle_degrees), glm::vec3(1, 0, 0));
  m = m * glm::mat4_cast(back);
  m = glm::scale(m, glm::vec3(scale));
  part->link = assets::PartLink{bone, m};
  part->look = assets::item_look_spec(group, index, 0, false, false);
  return part;
}

std::optional<engine::Entity> actor_entity_by_index(engine::Entity hero, const Actors& actors, std::uint16_t index) {
  // The hero is answered before the registry is asked, so this index never reaches the lookup.
  if (index == kHeroIndex) return hero;
  return actors.find(index);
}

std::pair<std::uint64_t, float> next_attack_action(Actor& actor, const assets::Animated& model, float (*draw)()) {
  // The count before the increment is used, so an actor whose counter starts at 0 makes its first
  // choice with 0.
  const std::uint32_t c = actor.attack_count;
  actor.attack_count += 1;
  // These two classes choose from the model's own actions, starting from the last variant, or from
  // the set's attack while variant_action is 0. When no pick comes back, the ordinary monster rule
  // below applies.
  if (actor.is_monster() && (actor.class_number == 760 || actor.class_number == 761)) {
    const std::uint32_t actions = model.model ? static_cast<std::uint32_t>(model.model->actions.size()) : 0;
    const float f = draw ? draw() : 0.0f;
    const auto current = static_cast<std::uint32_t>(actor.variant_action ? actor.variant_action : actor.attack.action);
    if (const auto pick = monsters::monster_variant_pick(actor.class_number, current, actions, f)) {
      actor.variant_action = *pick;
      return {*pick, actor.attack.speed};
    }
  }
  if (actor.is_monster()) {
    std::uint64_t action = actor.attack.action;
    // For monsters without a player look whose attack is action 3, counts 0, 1, 2, 3 give actions
    // 3, 4, 4, 3: one in three keeps action 3.
    if (action == 3 && !actor.player_look && c % 3 != 0) action = 4;
    return {action, actor.attack.speed};
  }
  const std::uint64_t action = attack_action_for_gear(actor.body, gear_of(actor.look), actor.on_safe_tile, c);
  // An action without a speed of its own plays at the speed of the actor's attack pair.
  return {action, action_speed(action, actor.attack_speed, actor.magic_speed).value_or(actor.attack.speed)};
}

// Gathers the mesh ids of the parts linked to the right-hand bone, including their look layers,
// then sets the visibility of the model's entities that draw one of them. A sheathed item is
// linked to the back bone, so it is not matched and stays as it was.
void show_right_hand_item(engine::World& world, const assets::Animated& model, bool show) {
  std::vector<engine::AssetId> handles;
  for (std::size_t p = 0; p < model.parts.size(); ++p) {
    const assets::ModelPart& part = model.parts[p];
    if (!part.link || part.link->bone != kRightHandBone) continue;
    for (const auto& h : part.display)
      if (h) handles.push_back(h->id());
    for (const assets::LookLayer& layer : model.look_layers)
      if (layer.part == p) handles.push_back(layer.mesh.id());
  }
  if (handles.empty()) return;
  const engine::Visibility wanted = show ? engine::Visibility::Inherited : engine::Visibility::Hidden;
  for (engine::Entity e : model.entities) {
    const engine::Mesh3d* mesh = world.get<engine::Mesh3d>(e);
    if (!mesh || std::find(handles.begin(), handles.end(), mesh->mesh.id()) == handles.end()) continue;
    world.set_if_neq(e, wanted);
  }
}

}  // namespace orv::actors
