/*
 * Keeps the hero's drawn body in step with its state. On each pass own_model gathers the worn
 * items, the safe zone, the transformation and the weapons' place into one BuiltFor key, and only
 * when that key differs from the last are the old parts despawned and a new body built: the class
 * model in its gear, or a bare player body with a monster child. follow_hero_parts then replays
 * the hero's action on that child. The shared state sits in HeroLook and Player on the hero's
 * entity, so spawn_hero has to come first; without a hero the other two systems return at once.
 */
#include "player/hero_model.hpp"

#include "actors/actor.hpp"
#include "actors/messages/actor_bodies.hpp"
#include "actors/looks/animation_rules.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/shadow.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/core/visibility.hpp"
#include "inventory/inventory.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "orv/terrain/terrain.hpp"
#include "player/hero_seams.hpp"
#include "player/log_target.hpp"
#include "player/stance.hpp"
#include "player_core/gm_skin.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace orv::player {

namespace {

// The look the hero is drawn in: a game master's "/skin" first, then the server's transformation
// (the ring's comes after both, in the worn rules).
std::optional<std::uint16_t> drawn_transformation(engine::World& world) {
  // A skin resource that holds no monster falls through to the server's answer.
  if (const auto* skin = world.get_resource<gm::Skin>(); skin != nullptr && skin->monster) return skin->monster;
  return server_transformation(world);
}


// The excellent bits become the WornItem's options. Mind the argument order: WornItem takes the
// group before the index, while WornSlot and GearSlot below take the index first.
std::optional<WornItem> worn_item_of(const std::optional<items::Item>& item) {
  if (!item) return std::nullopt;
  return WornItem{item->group, item->index, item->level, item->excellent};
}

// The worn slots 0..8 as the hero's rules read them (mount speed, wings, stance); the spare byte
// carries a pet's option bits.
GearSlots gear_slots_of(const item_info::Equipment& worn) {
  GearSlots gear{};
  // The bound is the size of gear, so later equipment slots are left out, and an empty slot keeps
  // its default value.
  for (std::size_t k = 0; k < gear.size(); ++k)
    if (const auto& item = worn[k]) gear[k] = WornSlot{item->index, item->group, item->level, item->excellent, 0};
  return gear;
}

actors::GearLook gear_of_worn(const Worn& worn) {
  actors::GearLook gear;
  for (std::size_t k = 0; k < worn.size(); ++k) {
    if (!worn[k]) continue;
    // Option bits are passed on for the mount alone; the other slots get 0.
    gear[k] = actors::GearSlot{worn[k]->index, worn[k]->group, worn[k]->level,
                               static_cast<std::uint8_t>(k == kWornMount ? worn[k]->options : 0), 0};
  }
  return gear;
}

// Bit 0 of a tile's attribute marks the safe zone. The table holds rows of 256 tiles, so tile
// (138, 124) reads entry 138 + 256 * 124 = 31882. No tile, a tile outside 0..255 or a table that
// is too short counts as not safe.
bool safe_at(const terrain::Terrain& terrain, std::optional<Tile> tile) {
  if (!tile) return false;
  const auto [x, y] = *tile;
  if (x < 0 || y < 0 || x > 255 || y > 255) return false;
  const std::size_t at = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
  return at < terrain.attributes.size() && (terrain.attributes[at] & 1) != 0;
}

// What the current model was built for.
struct BuiltFor {
  Worn worn{};
  bool in_safe_zone = false;
  std::optional<std::uint16_t> monster;
  bool weapons_in_hand = false;
  std::int32_t class_number = 0;
  std::uint8_t class_step = 0;
  bool castle = false;
  // The defaulted comparison takes in each field, so anything new that shapes the model has to
  // become a field here, or a change of it will not cause a rebuild.
  friend bool operator==(const BuiltFor&, const BuiltFor&) = default;
};

// Kept between passes as a world local. Both start empty, so the first pass differs from any key
// and builds, and it logs no change of the weapons' place.
struct ModelMemory {
  std::optional<BuiltFor> built;
  std::optional<bool> held;  // the weapons' last place, for the change line
};

void log_part_heights(const assets::Animated& model, float scale) {
  if (!model.model) return;
  // The body is posed at frame 0 of its current action, so the logged heights do not depend on how
  // far the action has played.
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*model.model, model.action, 0.0f);
  for (const assets::ModelPart& part : model.parts) {
    // Parts with a skeleton of their own or without a bone are passed over; of the rest, only
    // those on the hand bones or the back bone are measured.
    if (part.own_skeleton || !part.link) continue;
    const bool slung = part.link->bone == actors::kBackBone;
    if (part.link->bone != actors::kRightHandBone && part.link->bone != actors::kLeftHandBone && !slung) continue;
    if (const auto h = part_height_range(bones, scale, part))
      ORV_LOG(info, kLog, "player: weapon on bone {} (slung {}) from {:.0f} to {:.0f} above the feet", h->bone, slung,
              h->lowest, h->highest);
  }
}

}  // namespace

std::optional<PartHeights> part_height_range(std::span<const glm::mat4> carrier_bones, float scale,
                                             const assets::ModelPart& part) {
  if (!part.link || part.link->bone >= carrier_bones.size()) return std::nullopt;
  // The range starts inverted so that the first vertex sets both ends. A part whose model is
  // absent returns it as it is, with lowest above highest.
  PartHeights out{part.link->bone, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  if (!part.model) return out;
  // The offset places the part in the bone's own space and the bone then carries it, so the offset
  // stands on the right; the part's own bones are multiplied in after it below.
  const glm::mat4 m = carrier_bones[part.link->bone] * part.link->offset;
  std::vector<glm::mat4> bones = bmd::bone_matrices(*part.model, 0, 0.0f);
  for (glm::mat4& b : bones) b = m * b;
  std::tie(out.lowest, out.highest) = bmd::posed_height_range(part.model->meshes, bones, scale, out.lowest, out.highest);
  return out;
}

// Takes all it needs as arguments and reads nothing from the world; refusal_logged is both read
// and written, and the caller has to keep it from pass to pass.
WornDecision decide_worn(Worn equipment, const std::optional<WornItem>& ring1, const std::optional<WornItem>& ring2,
                         std::optional<std::uint16_t> server_state, std::uint16_t map, bool& refusal_logged) {
  WornDecision out;
  out.worn = equipment;
  std::optional<WornItem>& mount = out.worn[kWornMount];
  if (mount && mount_refused_on(*mount, map)) {
    if (!refusal_logged)
      ORV_LOG(info, kLog, "player: ({}, {}) refused on map {}, not ridden", mount->group, mount->index, map);
    refusal_logged = true;
    mount.reset();
  } else {
    // A mount the map allows, or no mount at all, clears the flag, so the next refusal is logged
    // again.
    refusal_logged = false;
  }
  out.monster = hero_transformation(server_state, ring1, ring2);
  // A transformed hero loses wings and mount from the snapshot, even a mount the map allows. The
  // worn items themselves are not touched, so both return when the transformation ends.
  if (out.monster) {
    out.worn[kWornWings].reset();
    out.worn[kWornMount].reset();
  }
  return out;
}

void spawn_hero(engine::World& world) {
  // A repeated call keeps the hero that is already there.
  if (world.single<const Player>()) return;
  assets::HeadTurn head;
  head.bone = actors::kHeadBone;
  // Height 0 and scale 0.9 are only starting values: own_model sets the height when it hangs the
  // hero under the map root, and the scale of the class when it builds the body.
  world.spawn(Player{}, HeroLook{},
              engine::Transform{glm::vec3(kHeroStartX, kHeroStartY, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                glm::vec3(0.9f)},
              engine::Visibility::Inherited, assets::Shadow{}, actors::WeaponHide{}, head);
}

// The steps before the key comparison run on every pass, because other rules read the fields they
// set on Player and HeroLook whether or not the model changes. Without a terrain map nothing is
// done.
void own_model(engine::World& world) {
  auto hero_row = world.single<HeroLook, engine::Transform>(engine::With<Player>{});
  if (!hero_row) return;
  const engine::Entity hero = std::get<0>(*hero_row);
  HeroLook& look = std::get<1>(*hero_row);
  engine::Transform& place = std::get<2>(*hero_row);
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  if (map == nullptr) return;
  const std::uint16_t map_number = map->record.map;

  // The hero lives in the map's frame: under its root, on its ground.
  const engine::ChildOf* parent = world.get<engine::ChildOf>(hero);
  // Also true when a new map has brought a new root. The hero then keeps its x and y and takes the
  // height of the new ground at that point.
  if (world.alive(map->root) && (parent == nullptr || parent->parent != map->root)) {
    place.translation.z = terrain::terrain_height_at(map->terrain, place.translation.x, place.translation.y);
    world.commands().entity(hero).insert(engine::ChildOf{map->root});
  }

  // 1-3: the snapshot, the mount rule, the transformation.
  Worn equipment{};
  // The rings are kept apart because the nine-slot snapshot does not hold them, yet decide_worn
  // needs them for the transformation.
  std::optional<WornItem> ring1, ring2;
  if (const auto* inventory = world.get_resource<inventory::Inventory>()) {
    const item_info::Equipment worn = inventory::worn_equipment(*inventory);
    for (std::size_t k = 0; k < equipment.size(); ++k) equipment[k] = worn_item_of(worn[k]);
    ring1 = worn_item_of(worn[item_info::slot::kRing1]);
    ring2 = worn_item_of(worn[item_info::slot::kRing2]);
    // The hero's rules (mount speed, wings, stance) read the same slots from its state.
    const GearSlots gear = gear_slots_of(worn);
    // Player gets the slots as the inventory has them; the developer override, the mount rule and
    // the transformation come later and change only the snapshot for the model.
    if (const Player* state = world.get<Player>(hero); state != nullptr && state->worn != gear)
      world.get_mut<Player>(hero)->worn = gear;
  }
  apply_wear_override(equipment);
  const WornDecision decided =
      decide_worn(equipment, ring1, ring2, drawn_transformation(world), map_number, look.mount_refusal_logged);

  // 4: the safe zone, the hero's one flag for every rule that reads it (the stance, the rider's
  // float, the shadow, the casts, the seats).
  const bool safe = safe_at(map->terrain, hero_tile_now(world));
  if (const Player* state = world.get<Player>(hero); state != nullptr && state->in_safe_zone != safe)
    world.get_mut<Player>(hero)->in_safe_zone = safe;

  // 5: the weapons' place.
  const assets::Animated* model = world.get<assets::Animated>(hero);
  // Before the first build there is no model to ask, so the hero counts as standing.
  const std::uint64_t action = model != nullptr ? model->action : actors::kStandAction;
  const bool held = weapons_held(map_number, safe, action);
  ModelMemory& memory = world.local<ModelMemory>();
  // A change is logged outside the safe zone, or inside it on maps 11 to 23, 52 and 53; on other
  // maps the weapons change place there without a line. The old value must be compared before it
  // is overwritten below.
  if (memory.held && *memory.held != held && (!safe || (map_number >= 11 && map_number <= 23) || map_number == 52 ||
                                               map_number == 53))
    ORV_LOG(info, kLog, "player: weapons {} for action {}", held ? "in hand" : "on the back", action);
  memory.held = held;
  const bool castle_safe = is_castle_map(map_number) && safe;
  if (castle_safe && !look.castle_safe_logged)
    ORV_LOG(info, kLog, "player: weapons kept in hand in the castle's safe zone");
  // Following the condition gives one line per entry into the zone, not one per frame.
  look.castle_safe_logged = castle_safe;

  // Written ahead of the early return, so readers of HeroLook, follow_hero_parts among them, see
  // this pass's decision even when nothing is rebuilt.
  look.worn = decided.worn;
  look.monster = decided.monster;
  look.weapons_in_hand = held;

  // 6: rebuild on a change.
  const bool castle = is_castle_map(map_number);
  const BuiltFor wanted{decided.worn, safe, decided.monster, held, look.class_number, look.class_step, castle};
  if (memory.built && *memory.built == wanted) return;
  auto ctx = assets::asset_context(world, "own_model");
  if (!ctx) return;
  // Stored only once the asset context is there, so a pass without one is tried again next time.
  // After this point a body that fails to build is tried again only when the key changes.
  memory.built = wanted;
  look.built = true;

  auto cmd = world.commands();
  std::optional<assets::Animated> previous;
  if (auto* old = world.get_mut<assets::Animated>(hero)) {
    for (engine::Entity e : old->entities) cmd.entity(e).despawn();
    // The old model is moved out, not just dropped, because the new body takes over its place in
    // the action.
    previous = std::move(*old);
  }
  for (auto [e, skin] : world.query<const HeroSkin>()) {
    (void)skin;
    // Only skins under this hero are removed; without this an earlier monster body would stay
    // beside the new one.
    const engine::ChildOf* of = world.get<engine::ChildOf>(e);
    if (of != nullptr && of->parent == hero) cmd.entity(e).despawn();
  }

  // The hero's record is read before the model's components move the entity.
  const std::int32_t class_number = look.class_number;
  const std::uint8_t class_step = look.class_step;
  const float scale = hero_model_scale(class_number);
  place.scale = glm::vec3(scale);
  Worn dressed = decided.worn;
  if (decided.monster) {
    const auto info = monsters::monster_info(*decided.monster);
    // An unknown monster number falls through to the class body below, dressed without wings and
    // mount because decide_worn has already taken them off.
    if (!info) {
      ORV_LOG(warn, kLog, "player: no monster {} to transform into; the hero keeps its own look", *decided.monster);
    } else {
      // The last field, following, starts false, which makes follow_hero_parts give the new body
      // an action on its first pass.
      const engine::Entity skin =
          world.spawn(engine::Transform{}, engine::Visibility::Inherited, assets::Shadow{}, engine::ChildOf{hero},
                      HeroSkin{*decided.monster, std::string(info->model), 0, 0.0f, false});
      actors::build_monster_body(world, skin, *decided.monster);
      ORV_LOG(info, kLog, "player: transformed into monster {} ({}, {})", *decided.monster, info->model, info->name);
      // The hero's entity keeps a player body of its own: its action and frame are what
      // follow_hero_parts reads to drive the monster child.
      actors::build_bare_player_body(world, hero);
      if (auto* built = world.get_mut<assets::Animated>(hero); built != nullptr && previous) {
        built->action = previous->action;
        built->speed = previous->speed;
        built->frame = previous->frame;
        built->looping = previous->looping;
      }
      return;
    }
  }
  if (castle) {
    dressed = castle_outfit(dressed, class_number);
    ORV_LOG(info, kLog, "player: dressed for Zaldrin Castle (class {})", class_number);
  } else {
    ORV_LOG(info, kLog, "player: dressed as class {} step {}", class_number, class_step);
  }
  const actors::GearLook gear = gear_of_worn(dressed);
  auto built = actors::spawn_player_model_parts(*ctx, cmd, hero, class_number, class_step, gear, !held);
  if (!built) {
    ORV_LOG(warn, kLog, "player: the hero's model could not be built; it stays unseen");
    // With the component gone, follow_hero_parts no longer finds the hero and leaves its parts
    // alone.
    world.remove<assets::Animated>(hero);
    return;
  }
  // A rebuild can fall in the middle of an action, for instance when a step crosses the safe
  // zone's edge. Copying the playback lets a body at frame 3.5 go on from 3.5 instead of starting
  // over.
  if (previous) {
    built->action = previous->action;
    built->speed = previous->speed;
    built->frame = previous->frame;
    built->looping = previous->looping;
    built->hold_frame = previous->hold_frame;
    built->blend = previous->blend;
  } else if (const Player* state = world.get<Player>(hero)) {
    // The first body has nothing to take over, so it starts in the stand that fits the worn gear
    // and the map.
    const StancePair stand = hero_stances(*state, map_number).stand;
    actors::restart_action(*built, stand.action, stand.speed, true);
  }
  log_part_heights(*built, scale);
  for (std::size_t hand : {kWornRight, kWornLeft}) {
    const auto& item = dressed[hand];
    if (item && item->group == 4 && (item->index == 7 || item->index == 15))
      ORV_LOG(info, kLog, "player: quiver ({}, {}) of hand {} on bone 47, the hand empty", item->group, item->index,
              hand);
  }
  // Comes last because built is moved away here, and the lines above still read it.
  world.insert(hero, std::move(*built));
}

// Does nothing until the hero has a model, and nothing while it is not transformed.
void follow_hero_parts(engine::World& world) {
  auto hero_row = world.single<const HeroLook, const assets::Animated, const Player>();
  if (!hero_row) return;
  const engine::Entity hero = std::get<0>(*hero_row);
  const HeroLook& look = std::get<1>(*hero_row);
  const assets::Animated& owner = std::get<2>(*hero_row);
  if (!look.monster) return;
  const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
  const std::uint16_t map_number = map != nullptr ? map->record.map : 0;
  // The stances the hero's stance rule chooses from.
  const Stances set = hero_stances(std::get<3>(*hero_row), map_number);
  const bool walking = owner.action == set.walk.action || owner.action == set.run.action;
  const std::uint8_t slot = follow_slot(owner.action, walking, owner.looping);
  for (auto [e, skin, model] : world.query<HeroSkin, assets::Animated>()) {
    const engine::ChildOf* of = world.get<engine::ChildOf>(e);
    if (of == nullptr || of->parent != hero) continue;
    // The same action at a lower frame than last pass means it wrapped or began again, such as
    // from 7.2 to 0.4. The test has to come before the two lines that store the new values.
    const bool restarted = owner.action == skin.last_action && owner.frame < skin.last_frame;
    skin.last_action = owner.action;
    skin.last_frame = owner.frame;
    FollowAction wanted{slot, 0.0f};
    // A skin that uses the player model takes action and speed from the player's own table. Other
    // models play the slot number as their action, at 25 times the model's table speed: 0.2 there
    // gives 5.
    if (skin.model_path == actors::kPlayerModel) {
      wanted = player_part_follow(slot);
    } else {
      wanted.speed = 25.0f * monsters::monster_action_speeds(skin.model_path)[slot];
    }
    // A body already playing the wanted action is left to run; restarting it on each pass would
    // hold it at its first frame.
    if (skin.following && model.action == wanted.action && !restarted) continue;
    skin.following = true;
    actors::restart_action(model, wanted.action, wanted.speed, owner.looping);
    ORV_LOG(info, kLog, "player: as monster {} plays {} for action {}", skin.monster, wanted.action, owner.action);
  }
}

}  // namespace orv::player
