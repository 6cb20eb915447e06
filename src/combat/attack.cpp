// The hero's attack flow: the attack intent is followed into reach, waits for the hero to stand
// still and for its last action, refuses to shoot without ammunition, is paced, and sends the
// attack with the swing's sound, turn, arrow and action.
#include "player_core/hero_state.hpp"
#include "actors/actor_seams.hpp"
#include "actors/messages/arrow_nocks.hpp"
#include "actors/looks/animation_rules.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "combat/combat_systems.hpp"
#include "combat_core/pk_states.hpp"
#include "combat_core/targeting.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "inventory/bag_search.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "player_core/path_search.hpp"
#include "shell/content.hpp"
#include "skills_core/swing_sound.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>

namespace orv::combat {
namespace {

// Measured between tile indices in a straight line: a diagonal neighbour at 1.41 tiles is in
// reach, a tile two steps away along an axis (2.0) is not. pursue_attack also compares the reach
// with this value to tell a shot from a blow.
constexpr float kMeleeReach = 1.8f;
// The swing being sent counts too, so the eighth one without a hit reported on that index sets the
// bar.
constexpr std::uint32_t kSwingsBeforeBar = 8;
constexpr float kBarSeconds = 30.0f;
// 25 x 0.6 frames per second as the 32-bit sum comes out.
constexpr float kPlainSwingSpeed = 15.000001f;

bool ranged(const actors::GearSlot& s) { return s.present() && actors::shooting_weapon(s.group, s.index); }

// Group 4 also holds the ammunition: indices 7 and 15 belong to neither this test nor the crossbow
// one, because arrows_or_reload looks for them as bolts and arrows.
bool is_bow(const std::optional<items::Item>& item) {
  if (!item || item->group != 4) return false;
  const auto i = item->index;
  return i <= 6 || i == 17 || (i >= 20 && i <= 24);
}
bool is_crossbow(const std::optional<items::Item>& item) {
  if (!item || item->group != 4) return false;
  const auto i = item->index;
  return (i >= 8 && i <= 14) || i == 16 || i == 18 || i == 19;
}

std::string tile_text(player::Tile t) { return fmt::format("[{}, {}]", t.first, t.second); }

bool ctrl_held(const engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  return keys && keys->any_pressed({engine::KeyCode::ControlLeft, engine::KeyCode::ControlRight});
}

bool left_held(const engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  return mouse && mouse->pressed(engine::MouseButton::Left);
}

}  // namespace

// Slots are copied by position, so `worn` must keep the same slot order as the gear and be at
// least as long.
actors::GearLook hero_gear(const player::Player& control) {
  actors::GearLook gear;
  for (std::size_t k = 0; k < gear.slots.size(); ++k) {
    const player::HeroGearSlot& s = control.worn[k];
    gear[k] = actors::GearSlot{s.index, s.group, s.level, s.spare, s.state};
  }
  return gear;
}

// pursue_attack and choose_cursor both build their facts here, so the cursor and the attack judge
// a target by the same data. An actor that is no player gets class byte 255, and a player carries
// the owner marker even without an owner.
skills::TargetFacts target_facts(const actors::Actor& actor) {
  skills::TargetFacts facts;
  facts.index = actor.index;
  facts.name = actor.name;
  const bool player = actor.kind == actors::ActorKind::Player;
  facts.owner_marker = player || actor.owner.has_value();
  facts.kind = static_cast<std::uint16_t>(actor.kind);
  facts.monster_type = actor.class_number;
  facts.class_byte = player ? static_cast<std::uint8_t>(actor.body) : std::uint8_t{255};
  // The monsters without a name box are the ones the hero fights; NPCs carry a name box.
  facts.monster_flag = actor.is_monster() && actor.plain_monster;
  facts.x = actor.tile.first;
  facts.y = actor.tile.second;
  return facts;
}

float attack_reach(const actors::GearLook& gear, bool long_reach) {
  if (ranged(gear[actors::kRightHand]) || ranged(gear[actors::kLeftHand])) return long_reach ? 8.0f : 6.0f;
  return kMeleeReach;
}

// False covers two cases: the ammunition is on its way to the hand, or there is none to load. The
// caller sends no swing in either case.
bool arrows_or_reload(inventory::Inventory& inventory, const net::Server* server, chat::ChatLog* chat, Quiver& quiver,
                      float now) {
  const item_info::Equipment worn = inventory::worn_equipment(inventory);
  std::uint8_t ammo_slot = 0;
  std::uint16_t ammo_index = 0;
  // The ammunition lies in the hand opposite the weapon: a bow in slot 1 takes index 15 in slot 0,
  // a crossbow in slot 0 takes index 7 in slot 1.
  if (is_bow(worn[1])) {
    ammo_slot = 0;
    ammo_index = 15;
  } else if (is_crossbow(worn[0])) {
    ammo_slot = 1;
    ammo_index = 7;
  } else {
    return true;
  }
  const auto& in_hand = worn[ammo_slot];
  if (in_hand && in_hand->group == 4 && in_hand->index == ammo_index && in_hand->durability != 0) return true;
  // After a reload at 20.0 s, calls up to and including 21.0 s return here, with neither a second
  // move nor a refusal notice while the ammunition is still on its way.
  if (now - quiver.last_reload <= 1.0f) return false;

  const inventory::ItemKind kind{4, ammo_index};
  const inventory::BagFind found = inventory::find_bag_item(inventory, std::span(&kind, 1), false, 0);
  // Only an empty hand is filled. If anything still lies in the ammunition slot, a used-up stack
  // included, the refusal below is shown instead.
  if (found.found && !in_hand) {
    if (server) net::send_item_move(*server, 0, found.slot, 0, ammo_slot);
    inventory::push_pending_move(inventory, 1, found.slot);
    quiver.last_reload = now;
    ORV_LOG(info, "orv_client::combat", "skills: no arrows, reloading bag slot {} into {}", found.slot, ammo_slot);
    if (chat) chat::post_notice(*chat, item_info::game_text(250), engine::Color{100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f});
    return false;
  }
  if (now - quiver.last_refusal > 5.0f) {
    quiver.last_refusal = now;
    ORV_LOG(info, "orv_client::combat", "skills: no arrows, refused");
    if (chat) chat::post_notice(*chat, item_info::game_text(251), engine::Color{1.0f, 30.0f / 255.0f, 0.0f, 1.0f});
  }
  return false;
}

// Each call ends in one of three ways: the target is dropped, it is kept and the call returns to
// wait or walk, or one swing goes out. Nothing about the wait is stored, so every condition is
// tested afresh on the next call.
void pursue_attack(engine::World& world) {
  auto* control_ptr = player::hero_state(world);
  if (!control_ptr) return;
  player::Player& c = *control_ptr;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  const float dt = time ? time->delta_secs : 0.0f;
  // Counted down before the target test, so the time also runs off while the hero has no target.
  c.swing_countdown = std::max(c.swing_countdown - dt, 0.0f);
  if (!c.attack_target) return;
  const std::uint16_t index = *c.attack_target;

  const auto* registry = world.get_resource<actors::Actors>();
  // The intent holds a network index, not an entity, so it is looked up on each call; an actor
  // that has gone or is dying ends the pursuit here.
  const auto target_entity = registry ? registry->find(index) : std::nullopt;
  const actors::Actor* actor = target_entity ? world.get<actors::Actor>(*target_entity) : nullptr;
  if (!actor || actor->dying) {
    c.attack_target.reset();
    return;
  }

  const auto* map = world.get_resource<world::TerrainMap>();
  const std::span<const std::uint8_t> attributes =
      map ? std::span<const std::uint8_t>(map->terrain.attributes) : std::span<const std::uint8_t>{};
  const skills::TargetGround ground{map ? map->record.map : std::uint16_t{0}, attributes};
  static const PkStates kNoStates{};
  const auto* pk_ptr = world.get_resource<PkStates>();
  // Asked again on each call with the present Control key, PK states and tiles, so a target can
  // stop being one while the hero is still walking to it.
  if (!skills::can_attack_target(target_facts(*actor), ctrl_held(world), pk_ptr ? *pk_ptr : kNoStates, ground,
                                 c.tile.first, c.tile.second)) {
    ORV_LOG(info, "orv_client::combat", "combat: player {} no longer a target", index);
    c.attack_target.reset();
    return;
  }

  const player::Tile target_tile = actor->tile;
  const std::int32_t dx = target_tile.first - c.tile.first;
  const std::int32_t dy = target_tile.second - c.tile.second;
  // With offsets 3 and 4 this gives 5.0: within a bow's 6 tiles, but a melee hero has to walk.
  const float distance = std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy);
  const actors::GearLook gear = hero_gear(c);
  const float reach = attack_reach(gear, shell::content_enabled(12));

  if (distance > reach) {
    // Keeps a walk that already leads to the target instead of searching again. The path usually
    // ends one tile short, so it is the goal that identifies it; when the target moves, the goal
    // no longer matches and a new path is searched.
    const bool walking_there = !c.path.empty() && (c.goal == target_tile || c.path.back() == target_tile);
    if (walking_there) return;
    std::deque<player::Tile> path =
        player::find_path_to_tile(player::path_hero(c), player::WalkGrid{attributes, ground.map}, target_tile.first, target_tile.second);
    // The target's own tile is cut off so that the hero stops beside it. A path holding nothing
    // but that tile becomes empty, and the pursuit is given up below.
    if (!path.empty() && path.back() == target_tile) path.pop_back();
    if (!path.empty()) {
      c.path = std::move(path);
      c.goal = target_tile;
      return;
    }
    ORV_LOG(info, "orv_client::combat", "combat: {} out of reach from {}, nowhere closer to stand", index, tile_text(c.tile));
    c.attack_target.reset();
    c.goal.reset();
    return;
  }

  // In reach: wait until the hero stands on its tile and its last action is done.
  std::optional<engine::Entity> hero;
  for (auto [e] : world.query<>(engine::With<player::Player>{})) hero = e;
  const engine::Transform* place = hero ? world.get<engine::Transform>(*hero) : nullptr;
  const assets::Animated* model = hero ? world.get<assets::Animated>(*hero) : nullptr;
  if (place) {
    // Tiles are 100 units wide, so tile 10 has its centre at 1050. The tile index can be ahead of
    // the drawn position, hence the wait until the hero is less than 1 unit from the centre.
    const float cx = (static_cast<float>(c.tile.first) + 0.5f) * 100.0f;
    const float cy = (static_cast<float>(c.tile.second) + 0.5f) * 100.0f;
    if (std::hypot(place->translation.x - cx, place->translation.y - cy) >= 1.0f) return;
  }
  if (c.swing_countdown > 0.0f) return;
  // A looping action such as idling never holds the swing back; a one-shot action must have
  // reached its last frame.
  if (model && !model->looping && !actors::action_at_last_frame(*model, false)) return;
  // A safe tile at either end only delays the swing: the target is kept, and the attack goes on
  // once both have left such tiles.
  if (safe_tile_at(attributes, c.tile.first, c.tile.second) || safe_tile_at(attributes, target_tile.first, target_tile.second))
    return;

  // Without a held button or keep_swinging, one swing uses up the intent, and so does a refusal
  // for lack of ammunition.
  const bool keep = c.keep_swinging || left_held(world);
  if (auto* inventory = world.get_resource_mut<inventory::Inventory>()) {
    Quiver& quiver = world.resource_mut<Quiver>();
    if (!arrows_or_reload(*inventory, world.get_resource<net::Server>(), world.get_resource_mut<chat::ChatLog>(), quiver,
                          now)) {
      if (!keep) c.attack_target.reset();
      return;
    }
  }

  const auto* stats = world.get_resource<canvas::Stats>();
  const std::uint16_t attack_speed = stats ? stats->attack_speed : 0;
  const std::uint16_t magic_speed = stats ? stats->magic_speed : 0;
  // Stands after all the other conditions, so only a swing that is otherwise ready asks for its
  // turn. The combat messages report the server's answers to the same Tokens. A refusal keeps the
  // target for the next call.
  if (!swing_throttle(world.resource_mut<Tokens>(), attack_speed, now)) return;

  c.path.clear();
  c.goal.reset();
  if (const auto* server = world.get_resource<net::Server>()) net::send_attack(*server, index, attack_direction(dx, dy));

  Stuck& stuck = world.resource_mut<Stuck>();
  // Any reported hit on this index erases its count. On the eighth swing the count is removed and
  // the bar set: at 100 s it holds until 130 s, and bars that have run out are cleared first. The
  // swing itself is still completed below, as `index` and `actor` do not depend on the dropped
  // target.
  if (++stuck.unanswered_swings[index] >= kSwingsBeforeBar) {
    stuck.unanswered_swings.erase(index);
    std::erase_if(stuck.barred, [now](const auto& entry) { return entry.second <= now; });
    stuck.barred[index] = now + kBarSeconds;
    c.attack_target.reset();
    ORV_LOG(info, "orv_client::combat", "combat: {} ({}) took {} swings with no answer, barred for {:.0f} s", index,
            actor->name, kSwingsBeforeBar, kBarSeconds);
  }

  // Only a bow or crossbow looses an arrow: melee's reach of 1.8 tiles is above one tile too.
  if (reach > kMeleeReach) {
    ORV_LOG(info, "orv_client::combat", "combat: shot at {} from {:.1f} tiles (reach {})", index, distance,
            static_cast<std::uint32_t>(reach));
    if (hero) actors::shoot_arrow(world, *hero, *target_entity, gear, 0);
  }

  // A roll from 0 to 0.9999 in steps of 0.0001. It is drawn for each swing, even one without a
  // sound, so the shared sequence moves on by one either way.
  const float r = static_cast<float>(effects::shared_rng_next() % 10000u) / 10000.0f;
  const skills::HandItem right{gear[0].index, gear[0].group, !gear[0].present()};
  const skills::HandItem left{gear[1].index, gear[1].group, !gear[1].present()};
  if (const auto sound = skills::swing_sound_for(right, left, r)) {
    const glm::vec3 at = place ? place->translation
                               : glm::vec3((static_cast<float>(c.tile.first) + 0.5f) * 100.0f,
                                           (static_cast<float>(c.tile.second) + 0.5f) * 100.0f, 0.0f);
    world.write(audio::SfxAt{std::string(*sound), at});
  }

  c.swing_countdown = 0.0f;
  c.turn_to = std::pair{static_cast<float>(dx), static_cast<float>(dy)};
  if (!keep) c.attack_target.reset();

  // The counter is passed before it is raised, so consecutive swings hand over consecutive values.
  const std::uint64_t action = actors::attack_action_for_gear(c.class_code, gear, c.in_safe_zone, c.swing_counter);
  ++c.swing_counter;
  const float speed = actors::action_speed(action, attack_speed, magic_speed).value_or(kPlainSwingSpeed);
  if (hero) {
    if (auto* animated = world.get_mut<assets::Animated>(*hero)) {
      // The old action and frame must be saved before they are overwritten, as the blend starts
      // from them. Clearing `looping` is what makes the next swing wait for this one's last frame.
      animated->blend = assets::ActionBlend{animated->action, animated->frame};
      animated->action = static_cast<std::size_t>(action);
      animated->frame = 0.0f;
      animated->speed = speed;
      animated->looping = false;
      animated->hold_frame = 0.0f;
    }
  }
}

}  // namespace orv::combat
